#pragma once

#include "tolvane/core/dir-node.h"
#include "tolvane/core/info-changed.h"
#include "tolvane/views/node-rows.h"

#include <QAbstractItemModel>
#include <vector>

/// What the list and column sources share: a pane's root node with the favorites section
/// headers of the moment (`pinnedNodes`), the rows computed once per node, indexes whose
/// internal pointers are the rows' places, and the observation of "tolvaneInfoChanged"
/// for as long as the source lives. When the source goes, its rows and nodes are freed
/// on a worker. Main thread.
class NodeTreeModel : public QAbstractItemModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NodeTreeModel)

public:
    ~NodeTreeModel() override;

    const DirNodePtr& rootNode() const { return m_rootNode; }
    /// The favorites section headers taken when the source was made.
    const std::vector<DirNodePtr>& headers() const { return m_headers; }

    /// The node of a row; the root node for an invalid index.
    DirNodePtr nodeAt(const QModelIndex& index) const;

    /// The nodes shown under `node`, computed afresh; the rows are made from it once per
    /// node.
    virtual std::vector<DirNodePtr> shown(const DirNode& node) const = 0;

    /// The notification handler: shows the info texts on screen again, reading nothing.
    virtual void infoChanged() = 0;

    QModelIndex parent(const QModelIndex& child) const override;

protected:
    NodeTreeModel(DirNodePtr rootNode, QObject* parent);

    /// The place of a row; the root's place for an invalid index.
    NodeRow* placeOf(const QModelIndex& index) const;
    /// The index of a place in the first column; invalid for the root's place.
    QModelIndex indexOf(NodeRow& place) const;
    /// The rows, built on demand by `NodeRows::rowsOf`.
    NodeRows& rows() const { return m_rows; }

    /// True for a folder node whose children are not loaded yet; never a section header.
    static bool unread(const DirNode& node);
    /// Reads one level of the folder `node` now, replacing its children.
    static void loadLevel(DirNode& node);

private:
    DirNodePtr m_rootNode;
    std::vector<DirNodePtr> m_headers;
    mutable NodeRows m_rows;
    InfoChanged::Observation m_observation;
};

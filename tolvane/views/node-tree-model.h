#pragma once

#include "tolvane/core/dir-node.h"
#include "tolvane/core/info-changed.h"
#include "tolvane/views/node-rows.h"

#include <QAbstractItemModel>
#include <unordered_map>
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
    /// True for the placeholder row that stands under a folder while it is being read.
    bool isPlaceholderRow(const QModelIndex& index) const
    {
        return index.isValid() && isPlaceholder(*placeOf(index));
    }
    /// The text of a placeholder row.
    static QString placeholderText();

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

    /// Reads the unread folder of `place` one level deep on a worker, never on the main
    /// thread, unless a read of it is under way already or the place shows rows already.
    /// Until the read lands, the place holds one placeholder row, also when another source
    /// over the same tree loads the folder first; `announce` tells the views of that row
    /// (false while a view is asking for the count of rows itself). When it lands, the
    /// placeholder goes and the folder's rows come in its place, the node's children as a
    /// read on the main thread would have set them (or left as another source set them).
    /// A read whose source has gone, or whose placeholder is no longer where it stood,
    /// is dropped.
    void readLevelLater(NodeRow& place, bool announce);
    /// True for the placeholder row of a folder being read.
    static bool isPlaceholder(const NodeRow& row);
    /// True while the folder of `place` is being read.
    bool reading(const NodeRow& place) const { return m_reading.count(place.node.get()) > 0; }

private:
    /// A folder read on a worker, with the rows it shows already made there.
    struct LevelRead {
        DirNodePtr node;
        std::vector<NodeRow> rows;
    };
    void landLevel(const DirNode* node, LevelRead read);
    /// The place whose placeholder waits for the read of `node`, found from the root along
    /// the row numbers of `trail`; none when the rows on the way have changed meanwhile.
    NodeRow* waitingPlace(const DirNode* node, const std::vector<int>& trail);
    /// Lets go of what a landed read leaves over on a worker: a large folder's rows and
    /// nodes would stall the main thread.
    static void releaseLater(LevelRead read);

    DirNodePtr m_rootNode;
    std::vector<DirNodePtr> m_headers;
    mutable NodeRows m_rows;
    InfoChanged::Observation m_observation;
    /// The folders being read, by node, each with the row numbers that lead from the root
    /// to its place: a landing finds the place afresh and never follows one that has gone.
    std::unordered_map<const DirNode*, std::vector<int>> m_reading;
};

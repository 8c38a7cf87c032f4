#pragma once

#include "tolvane/core/dir-node.h"
#include "tolvane/core/info-changed.h"
#include "tolvane/views/node-rows.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

class QTreeView;

/// The rows of a pane's list view: the pane's folder as an outline whose folders open in
/// place one level at a time, the favorites sections after the folder's own rows, and the
/// columns Name, Date Modified, Size and Kind. Reads and loads children into the pane's
/// shared node tree, so what it loads stays loaded for the pane's later views. New folder
/// sizes ("tolvaneInfoChanged") refresh the Size cells of the rows on screen and one
/// screen above and below them, reading nothing. Main thread.
class ListSource final : public QAbstractItemModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListSource)

public:
    /// The columns in order, with their identifiers "name", "date", "size" and "kind".
    enum Column { nameColumn, dateColumn, sizeColumn, kindColumn, columnTotal };

    /// The rows of `rootNode` followed by the favorites sections as they are now
    /// (`pinnedNodes`); observes "tolvaneInfoChanged" for as long as it lives.
    explicit ListSource(DirNodePtr rootNode, QObject* parent = nullptr);
    ~ListSource() override;

    const DirNodePtr& rootNode() const { return m_rootNode; }
    /// The favorites section headers taken when the source was made.
    const std::vector<DirNodePtr>& headers() const { return m_headers; }

    /// The nodes shown under `node`, computed afresh: a section header's children as they
    /// stand; any other node's children in `sortNodes` order (the computer-root order for
    /// "/"; `sortedChildren`, so a scanned folder is not sorted twice), followed by the
    /// section headers under the root. The model computes them once
    /// per node, when the node's children are loaded, and keeps them.
    std::vector<DirNodePtr> shown(const DirNode& node) const;

    /// The node of a row; the root node for an invalid index.
    DirNodePtr nodeAt(const QModelIndex& index) const;
    /// True when the row is a favorites section header (a group row).
    bool isGroupRow(const QModelIndex& index) const;

    /// What opens a double-clicked folder: the pane's `openFolder`, which applies its cables.
    void setOpenFolder(std::function<void(const std::string& path)> openFolder);
    /// The outline this source serves; kept weakly.
    void setOutline(QTreeView* outline);

    /// The double action: a folder row opens through `openFolder`; a file, a section
    /// header or a click beside the rows does nothing.
    void openClickedRow(const QModelIndex& index);

    /// The notification handler: refreshes the Size cells of the rows on screen and one
    /// screen above and below them; nothing while the outline is gone or hidden.
    void infoChanged();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    /// Folders and section headers have rows, even before a folder is read.
    bool hasChildren(const QModelIndex& parent = {}) const override;
    /// A folder not read yet.
    bool canFetchMore(const QModelIndex& parent) const override;
    /// Reads the folder one level deep and shows its rows.
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    NodeRow* placeOf(const QModelIndex& index) const;

    DirNodePtr m_rootNode;
    std::vector<DirNodePtr> m_headers;
    mutable NodeRows m_rows;
    std::function<void(const std::string&)> m_openFolder;
    QPointer<QTreeView> m_outline;
    InfoChanged::Observation m_observation;
};

#pragma once

#include "tolvane/views/node-tree-model.h"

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
class ListSource final : public NodeTreeModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListSource)

public:
    /// The columns in order, with their identifiers "name", "date", "size" and "kind".
    enum Column { nameColumn, dateColumn, sizeColumn, kindColumn, columnTotal };

    /// The rows of `rootNode` followed by the favorites sections as they are now
    /// (`pinnedNodes`); observes "tolvaneInfoChanged" for as long as it lives.
    explicit ListSource(DirNodePtr rootNode, QObject* parent = nullptr);

    /// The nodes shown under `node`, computed afresh: a section header's children as they
    /// stand; any other node's children in `sortNodes` order (the computer-root order for
    /// "/"; `sortedChildren`, so a scanned folder is not sorted twice), followed by the
    /// section headers under the root. The model computes them once
    /// per node, when the node's children are loaded, and keeps them.
    std::vector<DirNodePtr> shown(const DirNode& node) const override;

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
    void infoChanged() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    /// Folders and section headers have rows, even before a folder is read.
    bool hasChildren(const QModelIndex& parent = {}) const override;
    /// A folder not read yet and not being read.
    bool canFetchMore(const QModelIndex& parent) const override;
    /// Reads the folder one level deep on a worker; a placeholder row stands under it
    /// until its rows land.
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::function<void(const std::string&)> m_openFolder;
    QPointer<QTreeView> m_outline;
};

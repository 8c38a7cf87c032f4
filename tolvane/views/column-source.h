#pragma once

#include "tolvane/views/node-tree-model.h"

#include <QPointer>
#include <vector>

class QColumnView;

/// The rows of a pane's column view: the first column lists the folder's children and
/// then each favorites section as a title row followed by its folders; every other column
/// lists the children of the folder selected to its left. A folder's children are read,
/// into the pane's shared node tree, on a worker when its column is first shown; the
/// column shows a placeholder row until they land. Section titles
/// cannot be selected. New folder sizes ("tolvaneInfoChanged") refresh the texts of the
/// columns on screen, reading nothing. Main thread.
class ColumnSource final : public NodeTreeModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColumnSource)

public:
    /// The rows of `rootNode`, read now when it has not been read, followed by the
    /// favorites sections as they are now (`pinnedNodes`).
    explicit ColumnSource(DirNodePtr rootNode, QObject* parent = nullptr);

    /// Reads one level of a folder node whose children are not loaded; other nodes are
    /// left as they are.
    static void ensureChildren(DirNode& node);

    /// The nodes a column under `node` lists, computed afresh: its children in `sortNodes`
    /// order (the computer-root order for "/"); under the root, then each section header
    /// followed by its children as they stand.
    std::vector<DirNodePtr> shown(const DirNode& node) const override;

    /// The browser this source serves; kept weakly.
    void setBrowser(QColumnView* browser);

    /// The notification handler: the rows of every column on screen are shown again.
    void infoChanged() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    /// Starts the read of the folder of `parent` when it has not been read; until it
    /// lands, the folder has one placeholder row.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    /// Folders have columns of their own; files and section titles are leaves.
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QPointer<QColumnView> m_browser;
};

#pragma once

#include "tolvane/core/dir-node.h"
#include "tolvane/core/menu-model.h"

#include <QTreeView>
#include <functional>
#include <string>

class ListSource;

/// The outline of a pane's list view; it supplies the context menus of its rows, of the
/// favorites section headers and of the empty space below the rows. Main thread.
class TolvaneOutlineView final : public QTreeView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TolvaneOutlineView)

public:
    explicit TolvaneOutlineView(QWidget* parent = nullptr);

    /// The source of its rows.
    ListSource* source() const;

    /// The context menu for a click at `pos` in the viewport: on a row, that row alone is
    /// selected first, and a section header gives its section menu, any other row the
    /// item menu of its path; beside the rows, the empty-space menu.
    MenuModel menuAt(const QPoint& pos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

/// Makes the list views of panes.
namespace ListViewBuilder {

/// The list view of `rootNode`: its outline with the four columns, a new source kept by
/// `ListSourceRetainer`, the favorites sections expanded. A double-clicked folder goes to
/// `openFolder`.
TolvaneOutlineView* build(const DirNodePtr& rootNode,
                          std::function<void(const std::string& path)> openFolder);

} // namespace ListViewBuilder

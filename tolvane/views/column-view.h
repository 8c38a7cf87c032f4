#pragma once

#include "tolvane/core/dir-node.h"
#include "tolvane/core/menu-model.h"

#include <QColumnView>

class ColumnSource;

/// The browser of a pane's column view: selecting a folder shows its children in the next
/// column, selecting a file opens none. It supplies the context menus of the rows and of
/// the empty space in its columns. Main thread.
class TolvaneBrowser final : public QColumnView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TolvaneBrowser)

public:
    /// The narrowest a column can be made.
    static constexpr int kMinimumColumnWidth = 180;

    explicit TolvaneBrowser(QWidget* parent = nullptr);

    ColumnSource* source() const;

    /// The context menu for a click at `pos` in the viewport of `column`: a section title
    /// gives its section menu and leaves the selection alone; any other row is selected in
    /// its column first and gives the item menu of its path; beside the rows, the
    /// empty-space menu.
    MenuModel menuAt(QAbstractItemView* column, const QPoint& pos);

protected:
    QAbstractItemView* createColumn(const QModelIndex& rootIndex) override;
    /// Keeps right-button presses from the columns: only `menuAt` changes the selection
    /// for a menu, so a right-click on a section title (or beside the rows) leaves it.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

/// Makes the column views of panes.
namespace ColumnViewBuilder {

/// The column view of `rootNode` with a new source kept by `ListSourceRetainer`. The
/// browser shows its first column only; browsing never moves the pane.
TolvaneBrowser* build(const DirNodePtr& rootNode);

} // namespace ColumnViewBuilder

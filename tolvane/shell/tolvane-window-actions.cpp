// The actions that the main menu and the toolbar send to the key window: Show Info, Move
// to Trash, Add to and Remove from Favorites, the Peek style pick, and New Window.

#include "tolvane/core/computer-root.h"
#include "tolvane/core/file-info.h"
#include "tolvane/core/fmt.h"
#include "tolvane/core/pinned-file.h"
#include "tolvane/peek/styles/peek-order.h"
#include "tolvane/platform/file-io.h"
#include "tolvane/platform/ui/ui-alert.h"
#include "tolvane/platform/ui/ui-app.h"
#include "tolvane/shell/app-delegate.h"
#include "tolvane/shell/context-actions.h"
#include "tolvane/shell/preview-key-handler.h"
#include "tolvane/shell/tolvane-window.h"

#include <QVariant>

// Runs in a fixed order: makeKeyAndOrderFront makes the frame, without which setupSplitView
// returns at once, and only then is the first mode built, into a window that has its pane.
TolvaneWindowPtr TolvaneWindow::openWindow(DirNodePtr rootNode, bool isComputerRoot)
{
    TolvaneWindowPtr window = create(std::move(rootNode), isComputerRoot);
    window->makeKeyAndOrderFront();
    window->setupSplitView();
    window->switchMode(launchViewMode());
    PreviewKeyHandler::install(*window);
    return window;
}

void TolvaneWindow::newWindow()
{
    openWindow(ComputerRoot::build(), true);
}

// Tries the outline's selection, then the collection's, then the folder on show. At the computer
// root with nothing selected there is no path, and showInfo and the Favorites actions beep.
std::optional<std::string> TolvaneWindow::selectionPath() const
{
    // The window itself, not its routed pane: its first pane's folder is the fallback.
    if (std::optional<std::string> selected = PreviewKeyHandler::outlinePath(*this))
        return selected;
    if (std::optional<std::string> selected = PreviewKeyHandler::collectionPath(*this))
        return selected;
    if (m_isComputerRoot)
        return std::nullopt;
    return m_rootPath;
}

void TolvaneWindow::showInfo()
{
    const std::optional<std::string> path = selectionPath();
    if (!path) {
        uiBeep();
        return;
    }
    const FileInfo info = FileInfo::gather(*path);
    uiAlertRun(QString::fromStdString(info.name), QString::fromStdString(showInfoText(info)));
}

void TolvaneWindow::trashSelected()
{
    ContextActions::shared().trash(nullptr);
}

void TolvaneWindow::addToFavorites()
{
    const std::optional<std::string> path = selectionPath();
    bool folder = false;
    // Tested left to right: the path is read only once there is one, and pinnedAdd runs only for a
    // folder that exists, so a selected file beeps and pins nothing.
    if (!path || !fileExists(*path, &folder) || !folder || !pinnedAdd(*path, "Favorites")) {
        uiBeep();
        return;
    }
    refresh();
}

void TolvaneWindow::removeFromFavorites()
{
    const std::optional<std::string> path = selectionPath();
    if (!path || !pinnedRemove(*path)) {
        uiBeep();
        return;
    }
    // Reloads this window's sidebar, so the change shows in its rows, and its panes as well.
    refresh();
}

void TolvaneWindow::pickPeekStyle(const QVariant& style)
{
    // A value that is not a string, such as an empty QVariant, forgets the choice.
    if (style.typeId() == QMetaType::QString)
        peekStyleChoose(style.toString().toStdString());
    else
        peekStyleForget();
    // The view is built anew even when the pane already shows peek, so none made with the earlier
    // style stays up.
    switchMode(ViewMode::peek);
}

std::string showInfoText(const FileInfo& info)
{
    const std::unique_ptr<DateFormatter> dates = dateFmtMake();
    // One formatter serves both dates; a time that is not known prints as "--".
    auto date = [&dates](const std::optional<std::int64_t>& seconds) {
        return seconds ? dates->format(*seconds) : std::string("--");
    };
    return "Path: " + info.path + "\nKind: " + info.kind + "\nSize: " + Fmt::human(info.size) +
           "\nCreated: " + date(info.created) + "\nModified: " + date(info.modified) +
           "\nPermissions: " + info.permissions;
}

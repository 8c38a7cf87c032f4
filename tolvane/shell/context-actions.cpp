#include "tolvane/shell/context-actions.h"

#include "tolvane/core/pinned-file.h"
#include "tolvane/core/pinned-hues.h"
#include "tolvane/core/recents.h"
#include "tolvane/core/scanner.h"
#include "tolvane/platform/file-io.h"
#include "tolvane/platform/text.h"
#include "tolvane/platform/trash-op.h"
#include "tolvane/platform/ui/ui-alert.h"
#include "tolvane/platform/ui/ui-app.h"
#include "tolvane/platform/ui/ui-color-panel.h"
#include "tolvane/platform/ui/ui-pasteboard.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/platform/ui/ui-workspace.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/favorites-manager.h"
#include "tolvane/shell/menus/context-menu.h"
#include "tolvane/shell/sidebar-file.h"
#include "tolvane/shell/tolvane-window.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QSignalBlocker>
#include <cmath>
#include <sys/stat.h>

namespace {

/// The refresh that follows a run of colour changes.
constexpr std::chrono::milliseconds kColorRefreshDelay(150);
/// The hue of a section the palette gives none.
constexpr double kDefaultHue = 0.58;

// Menu choices reach the object through the menus' sink from the moment the window code
// is loaded; the object itself is made on the first choice.
const bool s_sinkInstalled = [] {
    contextActionSink() = [](std::string_view selector, const MenuPayload* payload) {
        ContextActions::shared().perform(selector, payload);
    };
    return true;
}();

ContextActions* s_shared = nullptr;

/// True when anything is at `path`, a symbolic link that leads nowhere included: a new
/// folder could not take its name.
bool nameTaken(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

void refreshTarget()
{
    if (TolvaneWindow* window = ContextActions::window())
        window->refresh();
}

/// The end of an edit that can be refused: a refresh when it took effect, else the beep.
void refreshOrBeep(bool changed)
{
    if (changed)
        refreshTarget();
    else
        uiBeep();
}

/// The section a payload names, when it names one.
std::optional<std::string> sectionOf(const MenuPayload* payload)
{
    return payload != nullptr ? payload->section : std::nullopt;
}

} // namespace

ContextActions& ContextActions::shared()
{
    if (s_shared == nullptr) {
        s_shared = new ContextActions;
        // Its timer must not outlive the event loop it runs in.
        uiAppAtTeardown([] {
            delete s_shared;
            s_shared = nullptr;
        });
    }
    return *s_shared;
}

ContextActions::ContextActions()
{
    (void)s_sinkInstalled;
    m_colorDebounce.setSingleShot(true);
    m_colorDebounce.setInterval(kColorRefreshDelay);
    // The window is looked up when the timer fires, not when the colour changed.
    connect(&m_colorDebounce, &QTimer::timeout, this, [] { refreshTarget(); });
}

TolvaneWindow* ContextActions::window()
{
    QWidget* active = QApplication::activeWindow();
    if (auto* frame = qobject_cast<BrowserFrame*>(active); frame != nullptr && !frame->isClosed())
        return frame->browserWindow();
    // The desktop hands the activation back to a window some time after a prompt or a
    // panel closed; until then the browser window last made key is still the one in use.
    if (active == nullptr || !active->isVisible())
        if (TolvaneWindow* key = TolvaneWindow::keyWindow())
            return key;
    const std::vector<TolvaneWindowPtr> windows = TolvaneWindow::browserWindows();
    return windows.empty() ? nullptr : windows.front().get();
}

TolvaneWindow* ContextActions::actingPane()
{
    TolvaneWindow* window = ContextActions::window();
    return window != nullptr ? window->actingPane() : nullptr;
}

std::optional<std::string> ContextActions::path(const MenuPayload* payload)
{
    if (payload != nullptr)
        return payload->path.empty() ? std::nullopt : std::optional<std::string>(payload->path);
    const TolvaneWindow* pane = actingPane();
    if (pane == nullptr)
        return std::nullopt;
    return pane->selectionPath();
}

bool ContextActions::perform(std::string_view selector, const MenuPayload* payload)
{
    using Action = void (ContextActions::*)(const MenuPayload*);
    static const std::pair<std::string_view, Action> actions[] = {
        {"open:", &ContextActions::open},
        {"openNewWindow:", &ContextActions::openNewWindow},
        {"reveal:", &ContextActions::reveal},
        {"copyPath:", &ContextActions::copyPath},
        {"trash:", &ContextActions::trash},
        {"newFolder:", &ContextActions::newFolder},
        {"refreshView:", &ContextActions::refreshView},
        {"manageFavorites:", &ContextActions::manageFavorites},
        {"favAddCurrent:", &ContextActions::favAddCurrent},
        {"favAdd:", &ContextActions::favAdd},
        {"favMove:", &ContextActions::favMove},
        {"favNewSection:", &ContextActions::favNewSection},
        {"favShift:", &ContextActions::favShift},
        {"favRemove:", &ContextActions::favRemove},
        {"sidebarAddAction:", &ContextActions::sidebarAddAction},
        {"sidebarRemoveAction:", &ContextActions::sidebarRemoveAction},
        {"sidebarShiftAction:", &ContextActions::sidebarShiftAction},
        {"sidebarRenameAction:", &ContextActions::sidebarRenameAction},
        {"sidebarAddFolderAction:", &ContextActions::sidebarAddFolderAction},
        {"sectionAddFolders:", &ContextActions::sectionAddFolders},
        {"sectionRename:", &ContextActions::sectionRename},
        {"sectionShift:", &ContextActions::sectionShift},
        {"sectionNew:", &ContextActions::sectionNew},
        {"sectionDelete:", &ContextActions::sectionDelete},
        {"sectionColor:", &ContextActions::sectionColor},
        {"sectionColorCustom:", &ContextActions::sectionColorCustom},
        {"editPalette:", &ContextActions::editPalette},
        {"recentsClearAction:", &ContextActions::recentsClearAction},
    };
    for (const auto& [name, action] : actions)
        if (name == selector) {
            (this->*action)(payload);
            return true;
        }
    return false;
}

// --- Items ---------------------------------------------------------------------------------

void ContextActions::open(const MenuPayload* payload)
{
    const std::optional<std::string> target = path(payload);
    if (!target)
        return;
    if (bool folder = false; fileExists(*target, &folder) && folder) {
        if (TolvaneWindow* window = ContextActions::window())
            window->openFolder(*target);
        return;
    }
    // Opening a file with the application the desktop assigns to it is what was asked.
    uiWorkspaceOpen(*target);
}

void ContextActions::openNewWindow(const MenuPayload* payload)
{
    if (const std::optional<std::string> target = path(payload))
        TolvaneWindow::openWindow(Scanner::scan(*target, 1), false);
}

void ContextActions::reveal(const MenuPayload* payload)
{
    if (const std::optional<std::string> target = path(payload))
        uiWorkspaceReveal(*target);
}

void ContextActions::copyPath(const MenuPayload* payload)
{
    if (const std::optional<std::string> target = path(payload))
        uiPasteboardSetString(*target);
}

void ContextActions::trash(const MenuPayload* payload)
{
    const std::optional<std::string> target = path(payload);
    if (!target)
        return;
    const TrashOp::Outcome outcome = TrashOp::trash(*target);
    if (outcome.result)
        pinnedRemove(*target);
    else
        uiErrorAlertRun(QString::fromStdString(outcome.error));
    refreshTarget();
}

// --- The target window ---------------------------------------------------------------------

void ContextActions::newFolder(const MenuPayload*)
{
    // The pane the menu was opened in: a right-click makes its pane the active one.
    const TolvaneWindow* pane = actingPane();
    if (pane == nullptr || pane->isComputerRoot()) {
        uiBeep();
        return;
    }
    const std::string& folder = pane->rootPath();
    std::string candidate = "untitled folder";
    for (int n = 2; nameTaken(folder + "/" + candidate); ++n)
        candidate = "untitled folder " + std::to_string(n);
    // A folder that cannot be made (no permission, a full disk) is simply not there.
    ::mkdir((folder + "/" + candidate).c_str(), 0777);
    refreshTarget();
}

void ContextActions::refreshView(const MenuPayload*)
{
    refreshTarget();
}

void ContextActions::manageFavorites(const MenuPayload*)
{
    FavoritesManager::shared().show();
}

void ContextActions::favAddCurrent(const MenuPayload*)
{
    const TolvaneWindow* pane = actingPane();
    refreshOrBeep(pane != nullptr && !pane->isComputerRoot() && pinnedAdd(pane->rootPath(), "Favorites"));
}

// --- Favorites of a folder -----------------------------------------------------------------

void ContextActions::favAdd(const MenuPayload* payload)
{
    const std::optional<std::string> target = path(payload);
    if (payload == nullptr || !target)
        return;
    refreshOrBeep(pinnedAdd(*target, payload->section.value_or("Favorites")));
}

void ContextActions::favMove(const MenuPayload* payload)
{
    const std::optional<std::string> section = sectionOf(payload);
    const std::optional<std::string> target = path(payload);
    if (!section || !target)
        return;
    pinnedRemove(*target);
    pinnedAdd(*target, *section);
    refreshTarget();
}

void ContextActions::favNewSection(const MenuPayload* payload)
{
    const std::optional<std::string> target = path(payload);
    if (!target)
        return;
    const std::optional<std::string> name =
        ctxPrompt("New Section", "Name for the new favorites section:", "");
    if (!name)
        return;
    pinnedRemove(*target);
    pinnedAdd(*target, *name);
    refreshTarget();
}

void ContextActions::favShift(const MenuPayload* payload)
{
    const std::optional<std::string> target = path(payload);
    if (payload == nullptr || !target)
        return;
    pinnedShift(*target, payload->delta);
    refreshTarget();
}

void ContextActions::favRemove(const MenuPayload* payload)
{
    const std::optional<std::string> target = path(payload);
    refreshOrBeep(target && pinnedRemove(*target));
}

// --- Sidebar -------------------------------------------------------------------------------

void ContextActions::sidebarAddAction(const MenuPayload* payload)
{
    const std::optional<std::string> target = path(payload);
    refreshOrBeep(target && sidebarAdd(*target));
}

void ContextActions::sidebarRemoveAction(const MenuPayload* payload)
{
    const std::optional<std::string> target = path(payload);
    if (target && sidebarRemove(*target))
        refreshTarget();
}

void ContextActions::sidebarShiftAction(const MenuPayload* payload)
{
    if (payload == nullptr)
        return;
    sidebarShift(payload->path, payload->delta);
    refreshTarget();
}

void ContextActions::sidebarRenameAction(const MenuPayload*)
{
    const std::optional<std::string> name = ctxPrompt("Rename Section", "New name:", sidebarRead().title);
    if (!name)
        return;
    // The paths are those of the file when it is written: the prompt may have been open
    // for a while.
    sidebarSetTitle(*name);
    refreshTarget();
}

void ContextActions::sidebarAddFolderAction(const MenuPayload*)
{
    const std::optional<std::vector<std::string>> chosen = uiChooseFolders(QString());
    if (!chosen)
        return;
    for (const std::string& folder : *chosen)
        sidebarAdd(folder);
    refreshTarget();
}

// --- Favorites sections --------------------------------------------------------------------

void ContextActions::sectionAddFolders(const MenuPayload* payload)
{
    const std::optional<std::string> section = sectionOf(payload);
    if (!section)
        return;
    const std::optional<std::vector<std::string>> chosen =
        uiChooseFolders(QStringLiteral("Add to ") + QString::fromStdString(*section));
    if (!chosen)
        return;
    // A folder that is a favorite already stays where it is.
    for (const std::string& folder : *chosen)
        pinnedAdd(folder, *section);
    refreshTarget();
}

void ContextActions::sectionRename(const MenuPayload* payload)
{
    const std::optional<std::string> section = sectionOf(payload);
    if (!section)
        return;
    const std::optional<std::string> name = ctxPrompt("Rename Section", "New name:", *section);
    if (!name)
        return;
    pinnedRenameSection(*section, *name);
    refreshTarget();
}

void ContextActions::sectionShift(const MenuPayload* payload)
{
    const std::optional<std::string> section = sectionOf(payload);
    if (!section)
        return;
    pinnedShiftSection(*section, payload->delta);
    refreshTarget();
}

void ContextActions::sectionNew(const MenuPayload*)
{
    const std::optional<std::string> name =
        ctxPrompt("New Section", "Name for the new favorites section:", "");
    if (name)
        refreshOrBeep(pinnedAddSection(*name));
}

void ContextActions::sectionDelete(const MenuPayload* payload)
{
    const std::optional<std::string> section = sectionOf(payload);
    if (!section)
        return;
    pinnedRemoveSection(*section);
    refreshTarget();
}

void ContextActions::sectionColor(const MenuPayload* payload)
{
    const std::optional<std::string> section = sectionOf(payload);
    if (!section)
        return;
    pinnedSetColor(*section, payload->hue);
    refreshTarget();
}

void ContextActions::sectionColorCustom(const MenuPayload* payload)
{
    const std::optional<std::string> section = sectionOf(payload);
    if (!section)
        return;
    m_pendingColorSection = section;

    QColorDialog* panel = uiColorPanel();
    connect(panel, &QColorDialog::currentColorChanged, this, &ContextActions::colorPicked,
            Qt::UniqueConnection);
    panel->setOption(QColorDialog::ShowAlphaChannel, false);

    const std::map<std::string, double> hues = pinnedAssignHues(pinnedRead().secs);
    const auto found = hues.find(*section);
    const double hue = found != hues.end() ? found->second : kDefaultHue;
    {
        // Showing the current colour is no choice of the user's.
        const QSignalBlocker quiet(panel);
        panel->setCurrentColor(uiHueColor(hue, 0.65, 0.85));
    }
    panel->show();
    panel->raise();
}

void ContextActions::colorPicked(const QColor& color)
{
    if (!m_pendingColorSection)
        return;
    // No hue for a grey: 0, as for a colour that cannot be read. The colour keeps its hue
    // in hundredths of a degree; the double of that step is what the file gets, not the
    // float the colour hands out.
    const float hue = color.toRgb().hsvHueF();
    pinnedSetColor(*m_pendingColorSection, hue < 0 ? 0.0 : std::round(double(hue) * 36000.0) / 36000.0);
    m_colorDebounce.start();
}

void ContextActions::editPalette(const MenuPayload*)
{
    // Reading the palette writes the default file when there is none.
    (void)pinnedPalette();
    uiWorkspaceOpen(pinnedPalettePath());
}

void ContextActions::recentsClearAction(const MenuPayload*)
{
    recentsClear();
    refreshTarget();
}

std::optional<std::string> ctxPrompt(const std::string& title, const std::string& message,
                                     const std::string& defaultText)
{
    const std::optional<QString> answer = uiPromptRun(
        QString::fromStdString(title), QString::fromStdString(message), QString::fromStdString(defaultText));
    if (!answer)
        return std::nullopt;
    const std::string typed = answer->toStdString();
    const std::string text(textTrimBlanks(typed));
    if (text.empty())
        return std::nullopt;
    return text;
}

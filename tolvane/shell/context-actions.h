#pragma once

#include "tolvane/core/menu-payload.h"

#include <QObject>
#include <QTimer>
#include <optional>
#include <string>
#include <string_view>

class QColor;
class TolvaneWindow;

/// The one receiver of every context-menu choice (item, favorites-section, colour and
/// empty-space menus, the sidebar's menus), of five items of the File menu (New Folder,
/// Open, Reveal in File Manager, Copy Path, Move to Trash) and of the colour panel. Each action
/// works out what it applies to, changes the file system or a configuration file and
/// then refreshes one browser window, the target window (`window`); no action refreshes
/// all windows. An action receives the payload of the menu entry that sent it, or
/// nullptr when it came from the File menu or a button. It has no validation: every
/// entry aimed at it stays enabled. Main thread.
class ContextActions final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContextActions)

public:
    /// The object, made on first use and installed as the receiver of the context menus'
    /// choices (`contextActionSink`); it lives as long as the process.
    static ContextActions& shared();

    /// The target window: the active window when it is a browser window; while no
    /// window is active (the activation is on its way back after a prompt closed), the
    /// browser window last made key; when another window of the program is active, the
    /// first open browser window; else none.
    static TolvaneWindow* window();

    /// The pane the target window's actions act on (`TolvaneWindow::actingPane`): the
    /// active pane, which a right-click makes the pane its menu was opened in; none
    /// without a target window.
    static TolvaneWindow* actingPane();

    /// The action path: the payload's path when there is a payload; otherwise, with a
    /// target window W and P its routed pane (else W itself), P's `selectionPath`: the
    /// outline selection in P, else the icon selection in P, else P's folder unless P
    /// shows the computer root. Without a target window, none.
    static std::optional<std::string> path(const MenuPayload* payload);

    /// Runs the action named by `selector` ("open:", "sectionColor:", …) with `payload`.
    /// False for a name that is no action of this object.
    bool perform(std::string_view selector, const MenuPayload* payload);

    // --- Items ---------------------------------------------------------------------------

    /// A folder opens in the target window; anything else with its default application.
    void open(const MenuPayload* payload);
    /// A new browser window on the action path, in the launch view mode.
    void openNewWindow(const MenuPayload* payload);
    /// The desktop's file viewer shows the item selected.
    void reveal(const MenuPayload* payload);
    /// The path goes to the clipboard as plain text.
    void copyPath(const MenuPayload* payload);
    /// The item goes to the Trash and leaves every favorites section; a failure is shown
    /// in an alert and leaves everything in place. Refreshes in both cases.
    void trash(const MenuPayload* payload);

    // --- The target window ---------------------------------------------------------------

    /// A new folder in the target window's own folder, named "untitled folder", else
    /// "untitled folder 2", 3, … Beeps at the computer root or without a window.
    void newFolder(const MenuPayload* payload);
    /// Only the refresh.
    void refreshView(const MenuPayload* payload);
    /// The favorites manager window.
    void manageFavorites(const MenuPayload* payload);
    /// The target window's own folder joins the section "Favorites"; beeps when it is a
    /// favorite already, at the computer root or without a window.
    void favAddCurrent(const MenuPayload* payload);

    // --- Favorites of a folder -----------------------------------------------------------

    /// The folder joins the payload's section ("Favorites" without one); beeps when it
    /// is a favorite already.
    void favAdd(const MenuPayload* payload);
    /// The folder leaves its section for the payload's section.
    void favMove(const MenuPayload* payload);
    /// Asks for a section name; the folder moves into that section, made when missing.
    void favNewSection(const MenuPayload* payload);
    /// The folder moves one place up or down (the payload's delta) in its section.
    void favShift(const MenuPayload* payload);
    /// The folder leaves every section; beeps when it was in none.
    void favRemove(const MenuPayload* payload);

    // --- Sidebar -------------------------------------------------------------------------

    /// The folder joins the sidebar's own section; beeps when it is there already.
    void sidebarAddAction(const MenuPayload* payload);
    /// The folder leaves the sidebar; nothing happens when it is not there.
    void sidebarRemoveAction(const MenuPayload* payload);
    /// The payload's folder moves one place (the payload's delta) in the sidebar.
    void sidebarShiftAction(const MenuPayload* payload);
    /// Asks for a new title of the sidebar's own section.
    void sidebarRenameAction(const MenuPayload* payload);
    /// Asks for folders and adds each to the sidebar.
    void sidebarAddFolderAction(const MenuPayload* payload);

    // --- Favorites sections --------------------------------------------------------------

    /// Asks for folders and adds each to the payload's section, skipping favorites.
    void sectionAddFolders(const MenuPayload* payload);
    /// Asks for a new title of the payload's section; an existing title merges the two.
    void sectionRename(const MenuPayload* payload);
    /// The payload's section moves one place (the payload's delta).
    void sectionShift(const MenuPayload* payload);
    /// Asks for a title and appends an empty section; beeps when the title is taken.
    void sectionNew(const MenuPayload* payload);
    /// Every section with the payload's title goes.
    void sectionDelete(const MenuPayload* payload);
    /// The payload's section takes the payload's hue (none: the automatic colour).
    void sectionColor(const MenuPayload* payload);
    /// Opens the colour panel on the payload's section and its current colour.
    void sectionColorCustom(const MenuPayload* payload);
    /// The colour panel's choice: the hue is stored in the pending section at once, and
    /// the target window is refreshed 0.15 s after the last of a run of changes.
    void colorPicked(const QColor& color);
    /// The palette file, made when missing, opens with its default application.
    void editPalette(const MenuPayload* payload);
    /// The recent folders are forgotten.
    void recentsClearAction(const MenuPayload* payload);

    /// The section the colour panel edits: none until the first "Custom…".
    const std::optional<std::string>& pendingColorSection() const { return m_pendingColorSection; }
    /// True while a colour change waits for its refresh.
    bool colorRefreshPending() const { return m_colorDebounce.isActive(); }

private:
    ContextActions();

    std::optional<std::string> m_pendingColorSection;
    QTimer m_colorDebounce;
};

/// A modal prompt for one line of text: `title` in bold, `message` below it, a field
/// holding `defaultText`, "OK" and "Cancel". The text without blanks and tabs at its
/// ends (line breaks stay) when the prompt ends with "OK" and that is not empty; else
/// none. Main thread.
std::optional<std::string> ctxPrompt(const std::string& title, const std::string& message,
                                     const std::string& defaultText);

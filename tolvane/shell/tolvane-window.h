#pragma once

#include "tolvane/core/dir-node.h"
#include "tolvane/shell/view-mode.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BrowserFrame;
class CableOverlay;
class DropOverlay;
enum class DropZone;
class PaneView;
class QColor;
class QPropertyAnimation;
class QVariant;
struct FileInfo;
class SidebarView;
class TolvaneWindow;

using TolvaneWindowPtr = std::shared_ptr<TolvaneWindow>;

/// A browser window and, at the same time, the controller of one pane. Every pane of a
/// window is a `TolvaneWindow` object with its own location, view mode, history and scan
/// state; it lends its content box to a `PaneView` of the top-level window that holds it.
/// A top-level window is its own first pane; `setupSplitView` is what makes an object a
/// top-level window, with an on-screen `BrowserFrame`, a sidebar and a pane container.
///
/// Objects are shared: a top-level window holds its panes, each pane view holds its pane,
/// the frame on screen holds its window. Everything here runs on the main thread except
/// the folder scan of `scanThenShow`, which runs on a worker and never touches the object.
class TolvaneWindow final : public QObject, public std::enable_shared_from_this<TolvaneWindow> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TolvaneWindow)

public:
    /// A window or pane object on `rootNode`: list mode, no history, no cables, titled
    /// with the node's name. It is on no screen until `makeKeyAndOrderFront`.
    static TolvaneWindowPtr create(DirNodePtr rootNode, bool isComputerRoot);
    ~TolvaneWindow() override;

    // --- The window on screen ------------------------------------------------------------

    /// Shows the object as a top-level window of 1000 × 650, centred on the screen, with
    /// its toolbar and the main menu, and makes it the key window. The window is brought
    /// to the front unless the application stays in the background.
    void makeKeyAndOrderFront();
    /// The on-screen window, or nullptr (pane objects, and a window after it closed).
    BrowserFrame* frame() const;
    /// The browser window that receives menu actions: the active window when it is a
    /// browser window, else the one last made key that is still open, else nullptr.
    static TolvaneWindow* keyWindow();
    /// The open top-level browser windows, in the order they were opened.
    static std::vector<TolvaneWindowPtr> browserWindows();

    /// The title: the window's title bar for a top-level window, the pane header's label
    /// for another pane. `titleChanged` follows every change.
    const QString& title() const { return m_title; }
    void setTitle(const QString& title);

    /// Gives the object its sidebar, pane container and first pane view. Does nothing
    /// without an on-screen window.
    void setupSplitView();

    /// Top-level window: its title bar takes the title of its active pane and its sidebar
    /// selects that pane's location. Runs after every change of the active pane, of a
    /// pane's title and of a pane's location, so the three never drift apart.
    void followActivePane();
    /// The top-level window that shows this pane (itself for a window), or nullptr while
    /// the pane is on no window.
    TolvaneWindow* hostWindow();

    /// The pane to which this window forwards navigation and mode actions: the active
    /// pane when it is another of this window's own panes, else nullptr.
    TolvaneWindow* routed() const;
    /// The pane actions of this window act on: the routed pane, else this one.
    TolvaneWindow* actingPane();
    const TolvaneWindow* actingPane() const;

    // --- Navigation ----------------------------------------------------------------------

    /// Opens a folder picked in a view: in the routed pane, along the cables when this
    /// pane feeds others, else here.
    void openFolder(const std::string& path);
    /// Opens a location in the active pane and keeps the sidebar's selection in step.
    void navigateTo(const std::string& path);
    /// Moves this very pane to `path`, with a history entry; nothing when it is there already.
    void navigateLocal(const std::string& path);
    /// Opens with Command held: a drive goes to the active pane's drive follower (a new
    /// pane to the right the first time); another folder goes to the panes the active pane
    /// feeds, or into a new pane to the right when it feeds none.
    void cmdOpen(const std::string& path);
    /// Shows `path` ("/" = the computer root) without touching the history.
    void showLocation(const std::string& path);
    /// Rescans `path` on a worker and shows it when the scan lands; dims the pane when
    /// the scan takes longer than 0.12 s. Only the newest scan of a pane lands.
    void scanThenShow(const std::string& path);
    /// The whole window again: sidebar, folder sizes, a rescan of every pane.
    void refresh();
    void goBack();
    void goForward();
    /// To the enclosing folder; from "/" and from a folder of mount points to the computer root.
    void goUp();
    void goComputer();

    /// The location shown: "/" at the computer root, else `rootPath`.
    std::string currentLocation() const;

    // --- View modes ----------------------------------------------------------------------

    /// Sets the mode and rebuilds the pane's view through the mode's builder.
    void rebuildMode(ViewMode mode);
    /// `rebuildMode` on the routed pane, else on this one.
    void switchMode(ViewMode mode);
    /// Gives the keyboard focus to the view in the pane's content box (to the first
    /// widget inside it that takes focus when the view itself takes none).
    void focusContent();

    /// Whether a toolbar item of this window is enabled: "back" and "forward" follow the
    /// history of the pane they act on; the others are enabled.
    bool validateToolbarItem(const QString& identifier) const;
    /// Asks every browser window's toolbar for its enabled states again.
    static void validateToolbars();

    // --- Window actions ------------------------------------------------------------------

    /// Opens a new top-level window on `rootNode`: shown and made key, set up, in the
    /// launch view mode, with its space-bar handler. The window keeps itself while it is
    /// open; no list holds it.
    static TolvaneWindowPtr openWindow(DirNodePtr rootNode, bool isComputerRoot);
    /// "New Window": a new top-level window on the computer root.
    static void newWindow();
    /// What Show Info and the favorites items of the main menu act on: the outline
    /// selection reached from this window's focus, else the selected icon in its own
    /// content box, else its own folder; none at the computer root with nothing selected.
    std::optional<std::string> selectionPath() const;
    /// "Show Info": an alert with the name, path, kind, size, dates and permissions of
    /// `selectionPath`; beeps when there is none.
    void showInfo();
    /// The toolbar's and the menu's trash: the context actions' "Move to Trash" on the
    /// key window's routed selection, else its folder.
    void trashSelected();
    /// "Add to Favorites": `selectionPath` joins the section "Favorites" and this window
    /// is refreshed; beeps for anything but a folder, and for a favorite.
    void addToFavorites();
    /// "Remove from Favorites": `selectionPath` leaves every section and this window is
    /// refreshed; beeps when it was in none.
    void removeFromFavorites();
    /// A pick of the Peek Style menu: `style`, the item's represented object, is stored as
    /// the Peek style when it is text (else the stored style goes), then the routed pane
    /// switches to Peek.
    void pickPeekStyle(const QVariant& style);

    // --- Panes ---------------------------------------------------------------------------

    /// Every pane view of this window, left to right and top to bottom in tree order.
    std::vector<PaneView*> paneViews() const;
    /// A new pane beside (`vertical`) or below the given one, on the same node and mode.
    void splitPane(TolvaneWindow* pane, bool vertical);
    /// A new list-mode pane on `path` to the right of the active pane; nullptr when the
    /// active pane has no view here (then `path` opens in this window instead).
    TolvaneWindow* openPaneRight(const std::string& path);
    /// Closes one pane of this window; nothing for the last pane or another window's pane.
    void closePane(TolvaneWindow* pane);
    /// Takes a pane view out of its split view, collapsing a split left with one view.
    void detachPane(PaneView* view);
    /// Makes `pane` the process-wide active pane and tints its header.
    void setActivePane(TolvaneWindow* pane);
    /// Shows the close buttons of the pane headers exactly when there are two panes or more.
    void layoutPanes();
    /// Moves the pane of `dragged` onto `target`: for the centre the two swap places, for
    /// an edge the dragged pane docks on that side of the target, in the target's split
    /// view when it has that orientation, else in a new one, with its dividers evened. The
    /// moved pane becomes active; its cables stay.
    void movePane(PaneView* dragged, PaneView* target, DropZone zone);
    /// Menu actions: "Split View Right", "Split View Down", "Close Split".
    void addPane();
    void splitPaneDown();
    void closeActivePane();

    /// The process-wide active pane, across all windows.
    static TolvaneWindow* activeHost();

    // --- Cables --------------------------------------------------------------------------
    // Called on the top-level window that holds the panes, with the panes as arguments;
    // each change ends with `linkChrome` of that window. A refused request (a self-cable,
    // a duplicate, a cycle, no unique partner) changes nothing.

    /// Cables `a` → `b` (`b` leaves its former FROM) and lets `b` show `a`'s location.
    void link(TolvaneWindow* a, TolvaneWindow* b);
    /// The same cable; `b` stays where it is.
    void linkQuiet(TolvaneWindow* a, TolvaneWindow* b);
    /// Removes every cable of `pane`, to its FROM and to its TO panes.
    void unlinkAll(TolvaneWindow* pane);
    /// Reverses the cable of `pane`: its FROM cable, else its only TO cable.
    void linkSwap(TolvaneWindow* pane);
    /// "Link Panes (Cable)": cables the active pane to the next pane of this window,
    /// or removes its cables when that cable is there already.
    void linkToggleActive();
    /// The mirror toggle of this pane: its own flag when it has a FROM, else the flags of
    /// all its TO panes together.
    void toggleMirror();
    /// The pane this one's badge and jack take their colour from: its first TO pane, else
    /// its FROM, else none.
    TolvaneWindowPtr linkPartner() const;
    /// Whether the jack menu shows the mirror as on for this pane.
    bool mirrorShown() const;
    /// Brings every pane reachable over cables from this one to `path`, each with a
    /// history entry; called at the end of every `showLocation`.
    void linkPropagate(const std::string& path);
    /// The colour of the cable between two panes: the same both ways, fixed while both live.
    static QColor cableColor(const TolvaneWindow* a, const TolvaneWindow* b);
    /// Refreshes the badges, the jacks and the cable overlay after a change of the cables
    /// or of the pane tree.
    void linkChrome();

    // --- Fields --------------------------------------------------------------------------

    const std::string& rootPath() const { return m_rootPath; }
    const DirNodePtr& rootNode() const { return m_rootNode; }
    bool isComputerRoot() const { return m_isComputerRoot; }
    ViewMode currentMode() const { return m_currentMode; }
    SidebarView* sidebarView() const;
    /// Receives the view of the pane's mode; a pane view shows it below the pane header.
    QWidget* contentBox() const { return m_contentBox; }
    /// Top-level window only: its panes in the order they were added, itself first.
    const std::vector<TolvaneWindowPtr>& panes() const { return m_panes; }
    /// Top-level window only: holds the pane views and the split views between them.
    QWidget* paneContainer() const { return m_paneContainer; }
    /// Top-level window only: the overlay that draws the cables over the panes.
    CableOverlay* cableOverlay() const;
    /// Top-level window only: the overlay of a header drag, above the cable overlay.
    DropOverlay* dropOverlay() const;
    /// The pane view that shows this pane's content box.
    PaneView* pane() const;
    void setPane(PaneView* view);

    /// The panes this one feeds by cables, and the pane that feeds this one.
    std::vector<TolvaneWindowPtr>& linkTo() { return m_linkTo; }
    TolvaneWindowPtr linkFrom() const { return m_linkFrom.lock(); }
    void setLinkFrom(const TolvaneWindowPtr& pane) { m_linkFrom = pane; }
    /// A fed pane with the mirror flag makes its feeder follow it.
    bool linkMirror() const { return m_linkMirror; }
    void setLinkMirror(bool mirror) { m_linkMirror = mirror; }
    /// The pane in which drives opened from this pane are shown.
    TolvaneWindowPtr driveFollower() const { return m_driveFollower.lock(); }
    void setDriveFollower(const TolvaneWindowPtr& pane) { m_driveFollower = pane; }

    std::int64_t scanGeneration() const { return m_scanGeneration; }
    std::optional<std::int64_t> scanPendingGen() const { return m_scanPendingGen; }
    /// Back history, most recent last.
    std::vector<std::string>& navHistory() { return m_navHistory; }
    const std::vector<std::string>& navHistory() const { return m_navHistory; }
    /// Forward history, most recent last.
    std::vector<std::string>& forwardHistory() { return m_forwardHistory; }
    const std::vector<std::string>& forwardHistory() const { return m_forwardHistory; }

    /// The alpha the content box shows or is animating to (1, or 0.5 while dimmed).
    double contentAlpha() const { return m_contentAlpha; }

Q_SIGNALS:
    void titleChanged(const QString& title);

private:
    TolvaneWindow(DirNodePtr rootNode, bool isComputerRoot);

    friend class BrowserFrame;
    /// The process-wide active pane, held.
    static TolvaneWindowPtr& activeHostRef();
    /// The frame on screen is going away: the window lets go of its panes and views.
    void frameClosed();

    void setContentAlpha(double alpha, bool animated);
    /// Moves to a freshly built computer root and rebuilds at once.
    void showComputerRoot();
    /// Back and Forward: the last location of `from` is shown, the current one goes to `to`.
    void stepHistory(std::vector<std::string>& from, std::vector<std::string>& to);
    /// Makes `node` the root node.
    void replaceRootNode(DirNodePtr node);
    /// The root node and the view of a landed scan.
    void landScan(DirNodePtr node);
    /// Removes `pane` from the TO panes of its FROM, by identity.
    static void leaveFrom(TolvaneWindow* pane);
    /// The cable of `link` without the move and without the chrome; false when refused.
    static bool attach(TolvaneWindow* a, TolvaneWindow* b);
    /// Moves the fed panes (the step shared by `openFolder` and `cmdOpen`): each fed pane
    /// that is elsewhere gets a history entry and shows `path`.
    void moveFedPanes(const std::string& path);
    /// The pane view of `pane` among this window's pane views, or nullptr.
    PaneView* paneViewOf(const TolvaneWindow* pane) const;
    /// Puts `view` right after `anchor` in the split view that holds `anchor` when its
    /// orientation is `vertical`, else into a new split view in `anchor`'s place; gives
    /// the split view that received it.
    class QSplitter* insertBeside(PaneView* anchor, PaneView* view, bool vertical);
    /// Gives `fresh` a pane view beside `anchor` (`insertBeside`), builds its view in its
    /// mode and makes it the active pane.
    void addPaneBeside(PaneView* anchor, const TolvaneWindowPtr& fresh, bool vertical);
    /// `focusContent` on the active pane when it is one of this window's.
    void focusActivePane();

    std::string m_rootPath;
    DirNodePtr m_rootNode;
    bool m_isComputerRoot = false;
    ViewMode m_currentMode = ViewMode::list;
    QPointer<QObject> m_sidebarView; // a SidebarView
    QPointer<QWidget> m_contentBox;
    std::vector<TolvaneWindowPtr> m_panes;
    std::weak_ptr<TolvaneWindow> m_activePane; // top-level window: its pane last made active
    QPointer<QWidget> m_paneContainer;
    std::weak_ptr<TolvaneWindow> m_linkFrom;
    std::vector<TolvaneWindowPtr> m_linkTo;
    std::int64_t m_scanGeneration = 0;
    std::optional<std::int64_t> m_scanPendingGen;
    bool m_linkMirror = false;
    std::weak_ptr<TolvaneWindow> m_driveFollower;
    QPointer<QWidget> m_cableOverlay; // a CableOverlay
    QPointer<QWidget> m_dropOverlay;  // a DropOverlay
    QPointer<QWidget> m_pane;         // a PaneView
    std::vector<std::string> m_navHistory;
    std::vector<std::string> m_forwardHistory;

    QString m_title;
    QPointer<QWidget> m_frame; // a BrowserFrame
    double m_contentAlpha = 1.0;
    QPointer<QPropertyAnimation> m_dimming;
};

/// The informative text of the Show Info alert for `info`, one line each: "Path: ",
/// "Kind: ", "Size: " (the one size format), "Created: " and "Modified: " (medium date,
/// short time; "--" when unknown) and "Permissions: ".
std::string showInfoText(const FileInfo& info);

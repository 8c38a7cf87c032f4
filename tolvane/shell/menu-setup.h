#pragma once

#include <QList>
#include <QString>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

/// One entry of the Peek Style submenu: a style's title and its one-line description.
struct PeekStyleEntry {
    QString title;
    QString blurb;
};

/// The main menu: built once at launch and shown in the menu bar of every browser
/// window. Items without a fixed target act on the key browser window (or, for Copy
/// and Select All, on the widget with the keyboard focus) and are disabled while there
/// is none. Each item's object name is its action ("goBack:", "setSort:", …). Main thread.
namespace MenuSetup {

/// Builds the main menu, once; later calls do nothing.
void install();
/// The main menu's top-level menus in order (empty before `install`).
const std::vector<QMenu*>& menus();
/// Shows the main menu in a window's menu bar.
void attach(QMenuBar* bar);

/// The top-level menus, each a new menu with its items.
QMenu* applicationMenu();
QMenu* fileMenu();
QMenu* editMenu();
QMenu* viewMenu();
QMenu* goMenu();
QMenu* windowMenu();

/// The Peek Style submenu for the saved style order: one item per style, the first
/// nine with ⌥⌘1 to ⌥⌘9.
QMenu* peekStyleMenu();
/// The Peek Style submenu for a given list of styles.
QMenu* peekStyleMenuOf(const std::vector<PeekStyleEntry>& styles);
/// Appends "Show Hidden Files" and the "Sort By" submenu to `menu`.
void sortMenuItems(QMenu* menu);
/// The Show Info submenu: one item per info module.
QMenu* infoMenu();

/// Replaces every "Peek Style" submenu of the main menu with one for the saved style
/// order, in the same place; the old submenus are deleted later.
void refreshPeekStyleMenu();

/// The first item of `menu` whose object name is `action`, or nullptr.
QAction* itemWithAction(const QMenu* menu, const QString& action);

} // namespace MenuSetup

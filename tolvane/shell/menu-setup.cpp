/*
 * Builds one set of menus that the menu bars of all browser windows share, and turns each choice
 * into a call on whatever is the target at that moment. The small item builders at the top each
 * stand for one kind of target: the key window, its frame, the focused widget, or one of the
 * shared action objects. The menu functions below combine them, and install() keeps the finished
 * top-level menus in one list, which attach() and refreshPeekStyleMenu() read. Until install() has
 * run that list is empty, so both do nothing.
 */
#include "tolvane/shell/menu-setup.h"

#include "tolvane/core/info-module.h"
#include "tolvane/peek/styles/peek-order.h"
#include "tolvane/platform/ui/ui-app.h"
#include "tolvane/platform/ui/ui-menu.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/context-actions.h"
#include "tolvane/shell/favorites-manager.h"
#include "tolvane/shell/settings-actions.h"
#include "tolvane/shell/settings-window.h"
#include "tolvane/shell/tolvane-window.h"

#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>
#include <QVariant>
#include <functional>

namespace {

// The reference is to the list itself, so install() fills it and the teardown step clears it
// through this function. An empty list also serves as the sign that nothing is installed.
std::vector<QMenu*>& mainMenus()
{
    static std::vector<QMenu*> s_menus;
    return s_menus;
}

/// An item whose object name names its action.
QAction* item(QMenu* menu, const QString& title, const char* action, UiMenuAction perform,
              const QKeySequence& key = {})
{
    QAction* added = uiMenuItem(menu, title, std::move(perform), key);
    // itemWithAction() finds items by this name, so changing an action string breaks lookups that
    // use it.
    added->setObjectName(QString::fromLatin1(action));
    return added;
}

/// An item whose choice `perform` carries out on the key browser window; disabled while
/// there is none.
QAction* keyWindowItem(QMenu* menu, const QString& title, const char* action,
                       std::function<void(TolvaneWindow& window, QAction* sender)> perform,
                       const QKeySequence& key = {})
{
    // The key window is looked up when the item is chosen, not when it is built, so a single item
    // serves whichever window is key by then. The null check makes a choice without a key window
    // do nothing, whatever enabled state the item last showed.
    QAction* added = item(
        menu, title, action,
        [perform = std::move(perform)](QAction* sender) {
            if (TolvaneWindow* window = TolvaneWindow::keyWindow())
                perform(*window, sender);
        },
        key);
    uiMenuSetValidator(added, [](QAction*) { return TolvaneWindow::keyWindow() != nullptr; });
    return added;
}

/// An item sent to the key browser window; disabled while there is none.
QAction* windowItem(QMenu* menu, const QString& title, const char* action, void (TolvaneWindow::*method)(),
                    const QKeySequence& key = {})
{
    // The method pointer is captured by value and called on the window found at choice time; the
    // sender is dropped because these methods take no argument.
    return keyWindowItem(
        menu, title, action, [method](TolvaneWindow& window, QAction*) { (window.*method)(); }, key);
}

/// An item sent to the key window's frame (minimize, zoom, close).
QAction* frameItem(QMenu* menu, const QString& title, const char* action, void (*perform)(BrowserFrame*),
                   const QKeySequence& key = {})
{
    // Works like keyWindowItem(), but asks for the frame rather than the window object. `perform`
    // is a plain function pointer, so a lambda passed here cannot capture anything.
    QAction* added = item(
        menu, title, action,
        [perform](QAction*) {
            if (BrowserFrame* frame = BrowserFrame::keyFrame())
                perform(frame);
        },
        key);
    uiMenuSetValidator(added, [](QAction*) { return BrowserFrame::keyFrame() != nullptr; });
    return added;
}

/// An item aimed at `ContextActions.shared`, without a payload: the action works on the
/// key window's selection or folder. Always enabled.
QAction* contextItem(QMenu* menu, const QString& title, const char* action,
                     void (ContextActions::*method)(const MenuPayload*), const QKeySequence& key)
{
    // No validator is set here, unlike in the other builders. The null payload is what tells the
    // action that it was not started with a payload of its own.
    return item(
        menu, title, action, [method](QAction*) { (ContextActions::shared().*method)(nullptr); }, key);
}

/// An item sent to the widget with the keyboard focus, when it has the slot `slot`
/// ("copy()", "selectAll()"); the program implements neither action itself.
QAction* focusItem(QMenu* menu, const QString& title, const char* action, const char* slot,
                   const QKeySequence& key)
{
    // Shared by the choice and the validator, so that both apply the same test. indexOfMethod()
    // compares whole signatures, so `slot` needs its parentheses and no spaces: "copy()" matches,
    // "copy" does not. The pointer is kept for the item's lifetime, so it must point to text that
    // lasts as long, such as a literal.
    auto responder = [slot]() -> QWidget* {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || focus->metaObject()->indexOfMethod(slot) < 0)
            return nullptr;
        return focus;
    };
    QAction* added = item(
        menu, title, action,
        [responder, slot](QAction*) {
            if (QWidget* focus = responder()) {
                // invokeMethod() wants the bare name, so the last two characters are cut: "copy()"
                // has 6, which leaves the 4 of "copy". A slot with parameters would not survive
                // this cut.
                const QByteArray name = QByteArray(slot).left(static_cast<int>(qstrlen(slot)) - 2);
                QMetaObject::invokeMethod(focus, name.constData());
            }
        },
        key);
    uiMenuSetValidator(added, [responder](QAction*) { return responder() != nullptr; });
    return added;
}

/// An item aimed at `SettingsActions.shared`, with its check mark from the settings.
QAction* settingsItem(QMenu* menu, const QString& title, const char* action,
                      void (SettingsActions::*method)(QAction*), const QKeySequence& key = {})
{
    // The action is handed on as the sender, because several items can share one method, as the
    // four sort keys do, and differ only in the data set on them.
    QAction* added = item(
        menu, title, action, [method](QAction* sender) { (SettingsActions::shared().*method)(sender); }, key);
    uiMenuSetValidator(added,
                       [](QAction* sender) { return SettingsActions::shared().validateMenuItem(sender); });
    return added;
}

QMenu* newMenu(const QString& title)
{
    // The menu starts without a parent, so whoever asks for it must give it one or delete it.
    // Submenus are made here too, so each gets its own validation on show.
    auto* menu = new QMenu(title);
    uiMenuValidateOnShow(menu);
    return menu;
}

void modeItem(QMenu* menu, const QString& title, const char* action, ViewMode mode, Qt::Key key)
{
    // The mode is captured by value, so each item keeps its own; the key is combined with the
    // command modifier here.
    keyWindowItem(
        menu, title, action, [mode](TolvaneWindow& window, QAction*) { window.switchMode(mode); },
        uiKeyEquivalent(uiCommand, key));
}

} // namespace

namespace MenuSetup {

void install()
{
    // A second run would add a second set of menus to the open frames and lose the pointers to the
    // first.
    if (!mainMenus().empty())
        return;
    // The order here is the order in the menu bar.
    mainMenus() = {applicationMenu(), fileMenu(), editMenu(), viewMenu(), goMenu(), windowMenu()};
    // The menus have no parent widget; they go with the application.
    uiAppAtTeardown([] {
        // Deleting a top-level menu takes along the submenus parented to it. Clearing the list
        // afterwards leaves no dangling pointers for menus() or attach() to hand out.
        qDeleteAll(mainMenus());
        mainMenus().clear();
    });
    // A frame opened before this point could not have received the menus from attach(), as the
    // list was still empty.
    for (BrowserFrame* frame : BrowserFrame::openFrames())
        attach(frame->menuBar());
}

const std::vector<QMenu*>& menus()
{
    return mainMenus();
}

void attach(QMenuBar* bar)
{
    // QMenuBar::addMenu() does not take ownership, so the same menus can hang in several bars and
    // outlive each window.
    for (QMenu* menu : mainMenus())
        bar->addMenu(menu);
}

QMenu* applicationMenu()
{
    // The desktop shows a menu bar per window, where an untitled menu could not be
    // opened, so the application menu carries the program's name.
    QMenu* menu = newMenu(QStringLiteral("Tolvane"));
    item(menu, QStringLiteral("About Tolvane"), "orderFrontStandardAboutPanel:", [](QAction*) {
        // The key frame is looked up at choice time and becomes the parent of the box; without one
        // the box simply has no parent.
        QMessageBox::about(BrowserFrame::keyFrame(), QStringLiteral("About Tolvane"),
                           QStringLiteral("Tolvane %1").arg(QStringLiteral(TOLVANE_VERSION)));
    });
    menu->addSeparator();
    item(
        menu, QStringLiteral("Settings\u2026"), "openSettings:", [](QAction*) { SettingsWindow::show(); },
        uiKeyEquivalent(uiCommand, Qt::Key_Comma));
    item(menu, QStringLiteral("Manage Favorites\u2026"),
         "openFavoritesManager:", [](QAction*) { FavoritesManager::shared().show(); });
    menu->addSeparator();
    QAction* quit = item(
        menu, QStringLiteral("Quit Tolvane"), "terminate:", [](QAction*) { QCoreApplication::quit(); },
        uiKeyEquivalent(uiCommand, Qt::Key_Q));
    // Sets the role outright instead of leaving Qt to guess it from the item's text, which matters
    // on platforms where Qt moves such items into a system menu.
    quit->setMenuRole(QAction::QuitRole);
    return menu;
}

QMenu* fileMenu()
{
    // Three kinds of item meet here: New Window needs no existing window, the context items stay
    // enabled and find their own target, and the favorites and close items are disabled without a
    // key window or frame.
    QMenu* menu = newMenu(QStringLiteral("File"));
    item(
        menu, QStringLiteral("New Window"), "newWindow:", [](QAction*) { TolvaneWindow::newWindow(); },
        uiKeyEquivalent(uiCommand, Qt::Key_N));
    menu->addSeparator();
    contextItem(menu, QStringLiteral("New Folder"), "newFolder:", &ContextActions::newFolder,
                uiKeyEquivalent(uiShift | uiCommand, Qt::Key_N));
    contextItem(menu, QStringLiteral("Open"), "open:", &ContextActions::open,
                uiKeyEquivalent(uiCommand, Qt::Key_O));
    // ⌘R belongs to Refresh, so that it refreshes; revealing takes ⇧⌘R.
    contextItem(menu, QStringLiteral("Reveal in File Manager"), "reveal:", &ContextActions::reveal,
                uiKeyEquivalent(uiShift | uiCommand, Qt::Key_R));
    // Key equivalents must stay distinct across all the menus, since Qt treats a shortcut held by
    // two enabled actions as ambiguous and triggers neither. The C key is used three times: ⌘C
    // copies, ⌥⌘C copies the path and ⇧⌘C goes to Computer.
    contextItem(menu, QStringLiteral("Copy Path"), "copyPath:", &ContextActions::copyPath,
                uiKeyEquivalent(uiOption | uiCommand, Qt::Key_C));
    contextItem(menu, QStringLiteral("Move to Trash"), "trash:", &ContextActions::trash,
                uiKeyEquivalent(uiCommand, Qt::Key_Backspace));
    menu->addSeparator();
    windowItem(menu, QStringLiteral("Add to Favorites"), "addToFavorites:", &TolvaneWindow::addToFavorites,
               uiKeyEquivalent(uiControl | uiCommand, Qt::Key_T));
    windowItem(menu, QStringLiteral("Remove from Favorites"),
               "removeFromFavorites:", &TolvaneWindow::removeFromFavorites);
    menu->addSeparator();
    frameItem(
        menu, QStringLiteral("Close Window"), "performClose:", [](BrowserFrame* frame) { frame->close(); },
        uiKeyEquivalent(uiCommand, Qt::Key_W));
    return menu;
}

QMenu* editMenu()
{
    QMenu* menu = newMenu(QStringLiteral("Edit"));
    // "copy:" is the object name for lookups, while "copy()" is the signature searched for on the
    // focused widget; the two are not interchangeable.
    focusItem(menu, QStringLiteral("Copy"), "copy:", "copy()", uiKeyEquivalent(uiCommand, Qt::Key_C));
    focusItem(menu, QStringLiteral("Select All"), "selectAll:", "selectAll()",
              uiKeyEquivalent(uiCommand, Qt::Key_A));
    return menu;
}

QMenu* viewMenu()
{
    QMenu* menu = newMenu(QStringLiteral("View"));
    modeItem(menu, QStringLiteral("as Icons"), "switchToIcon:", ViewMode::icon, Qt::Key_1);
    modeItem(menu, QStringLiteral("as List"), "switchToList:", ViewMode::list, Qt::Key_2);
    modeItem(menu, QStringLiteral("as Columns"), "switchToColumn:", ViewMode::column, Qt::Key_3);
    modeItem(menu, QStringLiteral("as Peek"), "switchToPeek:", ViewMode::peek, Qt::Key_4);
    windowItem(menu, QStringLiteral("Split View Right"), "addPane:", &TolvaneWindow::addPane,
               uiKeyEquivalent(uiCommand, Qt::Key_D));
    windowItem(menu, QStringLiteral("Split View Down"), "splitPaneDown:", &TolvaneWindow::splitPaneDown,
               uiKeyEquivalent(uiShift | uiCommand, Qt::Key_D));
    windowItem(menu, QStringLiteral("Close Split"), "closeActivePane:", &TolvaneWindow::closeActivePane,
               uiKeyEquivalent(uiShift | uiCommand, Qt::Key_W));
    windowItem(menu, QStringLiteral("Link Panes (Cable)"),
               "linkToggleActive:", &TolvaneWindow::linkToggleActive,
               uiKeyEquivalent(uiOption | uiCommand, Qt::Key_L));
    QMenu* peek = peekStyleMenu();
    // addMenu() does not take ownership, so the parent is set for the submenu to be deleted with
    // this menu. The window flags are passed along because setParent() without them would reset
    // them, and the submenu would stop being a popup.
    peek->setParent(menu, peek->windowFlags());
    menu->addMenu(peek);
    menu->addSeparator();
    sortMenuItems(menu);
    QMenu* info = infoMenu();
    // Parented with its flags kept, for the same reasons as the Peek Style submenu.
    info->setParent(menu, info->windowFlags());
    menu->addMenu(info);
    menu->addSeparator();
    windowItem(menu, QStringLiteral("Refresh"), "refresh:", &TolvaneWindow::refresh,
               uiKeyEquivalent(uiCommand, Qt::Key_R));
    return menu;
}

QMenu* peekStyleMenu()
{
    std::vector<PeekStyleEntry> styles;
    // The length is passed with the bytes, so the text needs no terminating zero. QString copies
    // it, so the entries do not depend on the styles afterwards.
    for (const LabVariant* style : peekOrderedTypes())
        styles.push_back(
            {QString::fromUtf8(style->title().data(), static_cast<qsizetype>(style->title().size())),
             QString::fromUtf8(style->blurb().data(), static_cast<qsizetype>(style->blurb().size()))});
    return peekStyleMenuOf(styles);
}

QMenu* peekStyleMenuOf(const std::vector<PeekStyleEntry>& styles)
{
    QMenu* menu = newMenu(QStringLiteral("Peek Style"));
    static constexpr Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                                         Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9};
    for (std::size_t i = 0; i < styles.size(); ++i) {
        // Index 0 gets ⌥⌘1 and index 8 gets ⌥⌘9; from index 9 on the sequence is empty and the
        // item has no shortcut. The shortcut thus follows a style's place in the list, not the
        // style.
        const QKeySequence key =
            i < std::size(digits) ? uiKeyEquivalent(uiOption | uiCommand, digits[i]) : QKeySequence();
        QAction* added = keyWindowItem(
            menu, styles[i].title, "pickPeekStyle:",
            [](TolvaneWindow& window, QAction* sender) { window.pickPeekStyle(sender->data()); }, key);
        // The title is what pickPeekStyle() receives, read from the item when it is chosen. As it
        // is not an index, the choice does not depend on the list's order.
        added->setData(styles[i].title);
        added->setToolTip(styles[i].blurb);
    }
    // QMenu does not show its items' tooltips unless this is switched on, and the blurbs would
    // stay hidden.
    menu->setToolTipsVisible(true);
    return menu;
}

void sortMenuItems(QMenu* menu)
{
    settingsItem(menu, QStringLiteral("Show Hidden Files"), "toggleHidden:", &SettingsActions::toggleHidden,
                 uiKeyEquivalent(uiShift | uiCommand, Qt::Key_Period));
    QMenu* sort = newMenu(QStringLiteral("Sort By"));
    sort->setParent(menu, sort->windowFlags());
    // Each pair holds the visible title and the key stored as the item's data. The title can
    // change freely, but the key is what the settings action is given to work with.
    const std::pair<const char*, const char*> keys[] = {
        {"Name", "name"}, {"Date Modified", "date"}, {"Size", "size"}, {"Kind", "kind"}};
    // All four items carry the object name "setSort:", so itemWithAction() on this submenu returns
    // the first, Name; the others have to be told apart by their data.
    for (const auto& [title, key] : keys)
        settingsItem(sort, QString::fromLatin1(title), "setSort:", &SettingsActions::setSort)
            ->setData(QString::fromLatin1(key));
    sort->addSeparator();
    settingsItem(sort, QStringLiteral("Ascending"), "toggleAscending:", &SettingsActions::toggleAscending);
    settingsItem(sort, QStringLiteral("Folders First"),
                 "toggleFoldersFirst:", &SettingsActions::toggleFoldersFirst);
    menu->addMenu(sort);
}

QMenu* infoMenu()
{
    QMenu* menu = newMenu(QStringLiteral("Show Info"));
    // One item per module, in the order the list gives them. As with the sort keys, the items
    // share one object name and the module's key in the data distinguishes them.
    for (const InfoModule* module : InfoModules::all())
        settingsItem(menu, QString::fromStdString(module->title()),
                     "toggleInfo:", &SettingsActions::toggleInfo)
            ->setData(QString::fromStdString(module->key()));
    return menu;
}

QMenu* goMenu()
{
    QMenu* menu = newMenu(QStringLiteral("Go"));
    // Like the other items here, Back is enabled by the presence of a key window alone; its state
    // says nothing about whether there is a folder to go back to.
    windowItem(menu, QStringLiteral("Back"), "goBack:", &TolvaneWindow::goBack,
               uiKeyEquivalent(uiCommand, Qt::Key_BracketLeft));
    windowItem(menu, QStringLiteral("Forward"), "goForward:", &TolvaneWindow::goForward,
               uiKeyEquivalent(uiCommand, Qt::Key_BracketRight));
    windowItem(menu, QStringLiteral("Enclosing Folder"), "goUp:", &TolvaneWindow::goUp,
               uiKeyEquivalent(uiCommand, Qt::Key_Up));
    windowItem(menu, QStringLiteral("Computer"), "goComputer:", &TolvaneWindow::goComputer,
               uiKeyEquivalent(uiShift | uiCommand, Qt::Key_C));
    return menu;
}

QMenu* windowMenu()
{
    QMenu* menu = newMenu(QStringLiteral("Window"));
    frameItem(
        menu, QStringLiteral("Minimize"),
        "performMiniaturize:", [](BrowserFrame* frame) { frame->showMinimized(); },
        uiKeyEquivalent(uiCommand, Qt::Key_M));
    // The frame's state is read at each choice, so the item toggles: a maximized frame returns to
    // its normal size, any other is maximized.
    frameItem(menu, QStringLiteral("Zoom"), "performZoom:", [](BrowserFrame* frame) {
        if (frame->isMaximized())
            frame->showNormal();
        else
            frame->showMaximized();
    });
    return menu;
}

void refreshPeekStyleMenu()
{
    for (QMenu* top : mainMenus())
        for (QAction* entry : top->actions()) {
            // actions() returned a copy of the list, so inserting and removing entries below does
            // not disturb the loop.
            QMenu* old = entry->menu();
            // The submenu is recognised by its visible text, which must therefore equal the title
            // given in peekStyleMenuOf(). Only direct entries of the top-level menus are looked
            // at, so it would not be found deeper down.
            if (old == nullptr || entry->text() != QLatin1String("Peek Style"))
                continue;
            // The entry shown in the parent is the old submenu's own menu action and goes
            // with it, so the new submenu is hung on its own action in the entry's place.
            // Its items' key equivalents work in every window that shows this menu, as
            // they reach the windows through that action.
            QMenu* fresh = peekStyleMenu();
            fresh->setParent(top, fresh->windowFlags());
            // The insertion comes before the removal because the old entry marks the place.
            top->insertMenu(entry, fresh);
            top->removeAction(entry);
            // Deletion waits for the event loop, so a refresh started from one of the old
            // submenu's own items does not destroy that item while it is still being handled.
            old->deleteLater();
            // Ends the search of this top-level menu after one replacement; the remaining menus
            // are still searched.
            break;
        }
}

QAction* itemWithAction(const QMenu* menu, const QString& action)
{
    // Submenus are not entered: "setSort:" is not found through the View menu, but it is when the
    // Sort By submenu itself is passed.
    for (QAction* entry : menu->actions())
        if (entry->objectName() == action)
            return entry;
    return nullptr;
}

} // namespace MenuSetup

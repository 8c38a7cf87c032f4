/*
 * Checks the menu bar that MenuSetup builds: titles, shortcuts, action names, enabled states and
 * check marks, and what happens when an item is triggered. Items are looked up by a path of titles
 * such as "View > Sort By > Name", which find() resolves by walking the menus afresh. States are
 * recomputed when a menu is about to show, so tests emit aboutToShow by hand before they read
 * them. Settings are checked both in memory and in the settings file, and window items against the
 * active pane.
 */
#include "tolvane/core/info-module.h"
#include "tolvane/core/settings.h"
#include "tolvane/peek/styles/peek-order.h"
#include "tolvane/platform/ui/ui-menu.h"
#include "tolvane/shell/app-delegate.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/menu-setup.h"
#include "tolvane/shell/settings-actions.h"

#include "tests/support/gui-test.h"

#include <QCoreApplication>
#include <QMenu>
#include <algorithm>

namespace {

/// Every item of a menu and its submenus, depth first, with the titles of the way there.
void collect(const QMenu* menu, const QString& way, std::vector<std::pair<QString, QAction*>>& into)
{
    for (QAction* entry : menu->actions()) {
        // A separator is an action too, but has neither title nor target worth finding.
        if (entry->isSeparator())
            continue;
        const QString here = way + QStringLiteral(" > ") + entry->text();
        // Stored before the descent, so a submenu's own entry can be found as well as the items
        // inside it.
        into.emplace_back(here, entry);
        if (entry->menu() != nullptr)
            collect(entry->menu(), here, into);
    }
}

// Collects anew on each call, so a rebuilt submenu is seen at once. The first entry with exactly
// this path wins, and an unknown path gives nullptr.
QAction* find(const QString& path)
{
    std::vector<std::pair<QString, QAction*>> all;
    for (QMenu* menu : MenuSetup::menus())
        collect(menu, menu->title(), all);
    for (const auto& [way, entry] : all)
        if (way == path)
            return entry;
    return nullptr;
}

// Installs the menus before each test, ahead of any window a test may open.
class Menus : public GuiTest {
protected:
    void SetUp() override { MenuSetup::install(); }
};

TEST_F(Menus, ItemsHaveTheirTitlesKeysAndActions)
{
    struct Item {
        const char* path;
        const char* action;
        QKeySequence key;
    };
    // An empty sequence equals the shortcut of an action that has none, so the table also proves
    // that these items carry no key.
    const QKeySequence none;
    // Holds a row for each item outside "Peek Style" and "Show Info", whose entries depend on the
    // registered styles and modules. A new menu item needs a row here, or the count below fails.
    const Item items[] = {
        {"Tolvane > About Tolvane", "orderFrontStandardAboutPanel:", none},
        {"Tolvane > Settings\u2026", "openSettings:", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {"Tolvane > Manage Favorites\u2026", "openFavoritesManager:", none},
        {"Tolvane > Quit Tolvane", "terminate:", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"File > New Window", "newWindow:", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"File > New Folder", "newFolder:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
        {"File > Open", "open:", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"File > Reveal in File Manager", "reveal:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)},
        {"File > Copy Path", "copyPath:", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)},
        {"File > Move to Trash", "trash:", QKeySequence(Qt::CTRL | Qt::Key_Backspace)},
        {"File > Add to Favorites", "addToFavorites:", QKeySequence(Qt::CTRL | Qt::META | Qt::Key_T)},
        {"File > Remove from Favorites", "removeFromFavorites:", none},
        {"File > Close Window", "performClose:", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {"Edit > Copy", "copy:", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"Edit > Select All", "selectAll:", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"View > as Icons", "switchToIcon:", QKeySequence(Qt::CTRL | Qt::Key_1)},
        {"View > as List", "switchToList:", QKeySequence(Qt::CTRL | Qt::Key_2)},
        {"View > as Columns", "switchToColumn:", QKeySequence(Qt::CTRL | Qt::Key_3)},
        {"View > as Peek", "switchToPeek:", QKeySequence(Qt::CTRL | Qt::Key_4)},
        {"View > Split View Right", "addPane:", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"View > Split View Down", "splitPaneDown:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
        {"View > Close Split", "closeActivePane:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W)},
        {"View > Link Panes (Cable)", "linkToggleActive:", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L)},
        {"View > Show Hidden Files", "toggleHidden:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period)},
        {"View > Sort By > Name", "setSort:", none},
        {"View > Sort By > Date Modified", "setSort:", none},
        {"View > Sort By > Size", "setSort:", none},
        {"View > Sort By > Kind", "setSort:", none},
        {"View > Sort By > Ascending", "toggleAscending:", none},
        {"View > Sort By > Folders First", "toggleFoldersFirst:", none},
        {"View > Refresh", "refresh:", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"Go > Back", "goBack:", QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)},
        {"Go > Forward", "goForward:", QKeySequence(Qt::CTRL | Qt::Key_BracketRight)},
        {"Go > Enclosing Folder", "goUp:", QKeySequence(Qt::CTRL | Qt::Key_Up)},
        {"Go > Computer", "goComputer:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        {"Window > Minimize", "performMiniaturize:", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"Window > Zoom", "performZoom:", none},
    };
    std::vector<std::pair<QString, QAction*>> all;
    for (QMenu* menu : MenuSetup::menus())
        collect(menu, menu->title(), all);
    std::size_t leaves = 0;
    // Counts items that open no submenu, which leaves out "Sort By" itself but keeps its entries.
    // Without the count, an extra item in the menus would go unnoticed, since the loop below looks
    // up just what the table lists.
    for (const auto& [way, entry] : all)
        if (entry->menu() == nullptr && !way.startsWith(QStringLiteral("View > Peek Style >")) &&
            !way.startsWith(QStringLiteral("View > Show Info >")))
            ++leaves;
    EXPECT_EQ(leaves, std::size(items)); // no item more, none less

    for (const Item& item : items) {
        const QAction* entry = find(QString::fromUtf8(item.path));
        // Stops with the path in the message, as the following lines dereference the entry.
        ASSERT_NE(entry, nullptr) << item.path;
        // The action's name is kept in the object name. Several items may share one, as the four
        // sort keys share "setSort:" and differ in their data.
        EXPECT_EQ(entry->objectName(), QString::fromLatin1(item.action)) << item.path;
        EXPECT_EQ(entry->shortcut(), item.key) << item.path;
    }
    // The sort items carry their keys as represented text.
    EXPECT_EQ(find(QStringLiteral("View > Sort By > Date Modified"))->data().toString(),
              QStringLiteral("date"));
    EXPECT_NE(find(QStringLiteral("View > Peek Style")), nullptr);
    EXPECT_NE(find(QStringLiteral("View > Show Info")), nullptr);
}

TEST_F(Menus, PeekStyleKeysGoByPosition)
{
    std::vector<PeekStyleEntry> styles;
    // Twelve styles are more than the nine digit keys, so the list shows both sides of the limit.
    for (int i = 1; i <= 12; ++i)
        styles.push_back({QStringLiteral("Style %1").arg(i), QStringLiteral("Blurb %1").arg(i)});
    // The caller owns the returned menu, and its actions go away with it.
    std::unique_ptr<QMenu> menu(MenuSetup::peekStyleMenuOf(styles));
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 12);
    for (int i = 0; i < 12; ++i) {
        // The digit keys have consecutive codes: i = 0 gives Ctrl+Alt+1, i = 8 gives Ctrl+Alt+9,
        // and from i = 9 on there is no key. The key belongs to the position, not to the style.
        const QKeySequence expected =
            i < 9 ? QKeySequence(Qt::CTRL | Qt::ALT | (Qt::Key_1 + i)) : QKeySequence();
        EXPECT_EQ(items[i]->shortcut(), expected) << i;
        EXPECT_EQ(items[i]->text(), styles[static_cast<std::size_t>(i)].title);
        // The data repeats the title, which tells the shared action which style was picked.
        EXPECT_EQ(items[i]->data().toString(), styles[static_cast<std::size_t>(i)].title);
        EXPECT_EQ(items[i]->toolTip(), styles[static_cast<std::size_t>(i)].blurb);
        EXPECT_EQ(items[i]->objectName(), QStringLiteral("pickPeekStyle:"));
    }
}

TEST_F(Menus, TheSubmenusListTheStylesAndTheModules)
{
    const QList<QAction*> styles = find(QStringLiteral("View > Peek Style"))->menu()->actions();
    // The submenu must follow this order, the one the user can rearrange, rather than the order of
    // registration.
    const std::vector<const LabVariant*> ordered = peekOrderedTypes();
    // Equal sizes are required before both lists are indexed with the same i.
    ASSERT_EQ(static_cast<std::size_t>(styles.size()), ordered.size());
    for (std::size_t i = 0; i < ordered.size(); ++i)
        EXPECT_EQ(styles[static_cast<int>(i)]->text().toStdString(), ordered[i]->title());

    const QList<QAction*> infos = find(QStringLiteral("View > Show Info"))->menu()->actions();
    ASSERT_EQ(static_cast<std::size_t>(infos.size()), InfoModules::all().size());
    for (std::size_t i = 0; i < InfoModules::all().size(); ++i) {
        EXPECT_EQ(infos[static_cast<int>(i)]->text().toStdString(), InfoModules::all()[i]->title());
        // Here the data is the module's key, not its title: "File Sizes" carries "file-size", for
        // example.
        EXPECT_EQ(infos[static_cast<int>(i)]->data().toString().toStdString(), InfoModules::all()[i]->key());
        EXPECT_EQ(infos[static_cast<int>(i)]->shortcut(), QKeySequence());
    }
}

TEST_F(Menus, ReorderedStylesRefreshTheSubmenuEveryTime)
{
    TolvaneWindowPtr first = openWindow(tree.mkdir("a"));
    TolvaneWindowPtr second = openWindow(tree.mkdir("b"));
    std::vector<std::string> order;
    // Starts from the registered order; the rounds below rearrange and save it.
    for (const LabVariant* style : labVariantTypes())
        order.emplace_back(style->title());

    // Each round moves the first style to the end, rebuilds the submenu, and picks the
    // second style with ⌥⌘2 in one window.
    for (TolvaneWindow* window : {second.get(), first.get()}) {
        // With styles A, B, C, D the first round gives B, C, D, A and the second C, D, A, B. The
        // second place holds C and then D, so a submenu left over from the round before would pick
        // the wrong style.
        std::rotate(order.begin(), order.begin() + 1, order.end());
        peekOrderSave(order);
        MenuSetup::refreshPeekStyleMenu();
        // Destroys now whatever was handed to deleteLater(), so the checks see the menu as it
        // stands after the cleanup.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        int entries = 0;
        // The refresh must replace the submenu, not add another. Two live actions with the same
        // shortcut would also be ambiguous to Qt, which then triggers neither.
        for (QAction* entry : MenuSetup::menus()[3]->actions())
            entries += entry->text() == QLatin1String("Peek Style") ? 1 : 0;
        EXPECT_EQ(entries, 1);
        const QAction* entry = find(QStringLiteral("View > Peek Style"));
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->menu(), nullptr);
        const QList<QAction*> styles = entry->menu()->actions();
        ASSERT_EQ(static_cast<std::size_t>(styles.size()), order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const int at = static_cast<int>(i);
            EXPECT_EQ(styles[at]->text().toStdString(), order[i]);
            EXPECT_EQ(styles[at]->shortcut(),
                      i < 9 ? QKeySequence(Qt::CTRL | Qt::ALT | (Qt::Key_1 + at)) : QKeySequence());
        }

        BrowserFrame* frame = window->frame();
        frame->activateWindow();
        // Shortcuts are matched against the active window, so the key press must wait until the
        // frame really is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        // Remembered instead of assumed to be list: in the second round the other window is
        // already in peek mode from the first.
        const ViewMode otherMode = (window == first.get() ? second : first)->currentMode();
        // The second position has Ctrl+Alt+2, so this must choose order[1] and switch this window
        // alone.
        QTest::keyClick(frame, Qt::Key_2, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(peekStyleChosen(), order[1]);
        EXPECT_EQ(window->currentMode(), ViewMode::peek);
        EXPECT_EQ((window == first.get() ? second : first)->currentMode(), otherMode);
        settle();
    }
}

TEST_F(Menus, AnAbsentInfoSwitchCountsAsOn)
{
    QMenu* info = find(QStringLiteral("View > Show Info"))->menu();
    // All entries of this submenu share the action name and the lookup returns the first match.
    // The data check below makes sure that it is the file size module.
    QAction* fileSizes = MenuSetup::itemWithAction(info, QStringLiteral("toggleInfo:"));
    ASSERT_NE(fileSizes, nullptr);
    ASSERT_EQ(fileSizes->data().toString(), QStringLiteral("file-size"));
    EXPECT_EQ(fileSizes->text(), QStringLiteral("File Sizes"));
    // Makes the menu update its marks without opening it on screen.
    Q_EMIT info->aboutToShow();
    // The test has written no settings, so nothing is stored for this module, and that is read as
    // switched on.
    EXPECT_TRUE(fileSizes->isChecked());

    // Turns the implied "on" into a stored "off". The entry must now exist in the map, since at()
    // throws for a missing key.
    fileSizes->trigger();
    EXPECT_EQ(Settings::current()->infoOn.at("file-size"), false);
    // In the file the module's key is written with the prefix "info_".
    EXPECT_NE(tree.read(".tolvane/settings.toml").find("info_file-size = false"), std::string::npos);
    Q_EMIT info->aboutToShow();
    EXPECT_FALSE(fileSizes->isChecked());

    // An item naming no module changes nothing and shows no mark.
    QAction stray(QStringLiteral("Stray"));
    stray.setObjectName(QStringLiteral("toggleInfo:"));
    stray.setData(QStringLiteral("no-such-module"));
    // Called directly, because this item belongs to no menu that could send it.
    SettingsActions::shared().toggleInfo(&stray);
    EXPECT_EQ(Settings::current()->infoOn.count("no-such-module"), 0u);
    SettingsActions::shared().validateMenuItem(&stray);
    EXPECT_FALSE(stray.isChecked());
}

TEST_F(Menus, WindowItemsNeedAKeyWindow)
{
    QAction* back = find(QStringLiteral("Go > Back"));
    // Menus are indexed from 0 in the order Tolvane, File, Edit, View, Go, Window.
    QMenu* go = MenuSetup::menus()[4];
    // No window has been opened yet, so there is nothing to go back in and the item must be off.
    Q_EMIT go->aboutToShow();
    EXPECT_FALSE(back->isEnabled());

    TolvaneWindowPtr window = openWindow(tree.mkdir("a"));
    // The state is computed when the menu is about to show, so the signal is needed again after
    // the window opens.
    Q_EMIT go->aboutToShow();
    EXPECT_TRUE(back->isEnabled());
    // The new pane becomes the active one and takes the view change, while the window's first pane
    // stays a list.
    window->addPane();
    find(QStringLiteral("View > as Columns"))->trigger();
    EXPECT_EQ(TolvaneWindow::activeHost()->currentMode(), ViewMode::column);
    EXPECT_EQ(window->currentMode(), ViewMode::list);
}

TEST_F(Menus, SettingsCheckMarksFollowTheSettings)
{
    // Leaves out the folders-first setting, so its check mark further down shows the default,
    // which is on.
    tree.write(".tolvane/settings.toml", "show_hidden = true\nsort_by = \"size\"\nascending = false\n");
    QMenu* view = MenuSetup::menus()[3];
    QMenu* sort = find(QStringLiteral("View > Sort By"))->menu();
    Q_EMIT view->aboutToShow();
    // The submenu is a menu of its own and gets its own signal before its marks are read.
    Q_EMIT sort->aboutToShow();
    EXPECT_TRUE(find(QStringLiteral("View > Show Hidden Files"))->isChecked());
    EXPECT_TRUE(find(QStringLiteral("View > Sort By > Size"))->isChecked());
    EXPECT_FALSE(find(QStringLiteral("View > Sort By > Name"))->isChecked());
    EXPECT_FALSE(find(QStringLiteral("View > Sort By > Ascending"))->isChecked());
    EXPECT_TRUE(find(QStringLiteral("View > Sort By > Folders First"))->isChecked());
    // Settings apply without a window, so these items stay enabled although none is open here.
    for (const char* path :
         {"View > Show Hidden Files", "View > Sort By > Kind", "View > Sort By > Ascending"})
        EXPECT_TRUE(find(QString::fromLatin1(path))->isEnabled()) << path;

    // An item with another action keeps its state.
    QAction other(QStringLiteral("Other"));
    other.setObjectName(QStringLiteral("goBack:"));
    other.setCheckable(true);
    other.setChecked(true);
    // True means that the item may stay enabled; the mark set above must come through untouched.
    EXPECT_TRUE(SettingsActions::shared().validateMenuItem(&other));
    EXPECT_TRUE(other.isChecked());
}

TEST_F(Menus, SettingsActionsWriteTheFileAndRefreshEveryWindow)
{
    TolvaneWindowPtr first = openWindow(tree.mkdir("a"));
    TolvaneWindowPtr second = openWindow(tree.mkdir("b"));
    // The hidden file is the sole entry of folder "a", so the child count is 1 when hidden files
    // show and 0 when they don't.
    tree.write("a/.hidden", "");
    const std::int64_t firstGeneration = first->scanGeneration();
    const std::int64_t secondGeneration = second->scanGeneration();

    QAction* hidden = find(QStringLiteral("View > Show Hidden Files"));
    hidden->trigger();
    EXPECT_TRUE(Settings::current()->showHidden);
    EXPECT_NE(tree.read(".tolvane/settings.toml").find("show_hidden = true"), std::string::npos);
    // The generation is compared without waiting, as it goes up during the trigger itself. The
    // scan's result comes later, so the children are waited for.
    EXPECT_GT(first->scanGeneration(), firstGeneration);
    EXPECT_GT(second->scanGeneration(), secondGeneration);
    EXPECT_TRUE(GUI_WAIT_FOR(first->rootNode()->children.size() == 1, 5000));

    // A second trigger goes back to the start, and the file then states false instead of dropping
    // the line.
    hidden->trigger();
    EXPECT_FALSE(Settings::current()->showHidden);
    EXPECT_NE(tree.read(".tolvane/settings.toml").find("show_hidden = false"), std::string::npos);
    EXPECT_TRUE(GUI_WAIT_FOR(first->rootNode()->children.empty(), 5000));

    QAction* kind = find(QStringLiteral("View > Sort By > Kind"));
    kind->trigger();
    EXPECT_EQ(Settings::current()->sortBy, "kind");
    // Both switches start on, so one trigger each turns them off.
    find(QStringLiteral("View > Sort By > Ascending"))->trigger();
    find(QStringLiteral("View > Sort By > Folders First"))->trigger();
    EXPECT_FALSE(Settings::current()->ascending);
    EXPECT_FALSE(Settings::current()->foldersFirst);
    // Reads the file back and compares all settings, so a value changed in memory but not saved
    // would show here.
    EXPECT_EQ(settingsLoad(), *Settings::current());

    // A sort item without text changes nothing.
    const std::string before = tree.read(".tolvane/settings.toml");
    QAction bare(QStringLiteral("Bare"));
    // The item carries no data and so names no sort key. The former key must stay, and the file
    // must keep its exact text.
    SettingsActions::shared().setSort(&bare);
    EXPECT_EQ(Settings::current()->sortBy, "kind");
    EXPECT_EQ(tree.read(".tolvane/settings.toml"), before);
}

} // namespace

/*
 * Uses the card menu as a user would: it builds the menu, follows titles to an item, runs the
 * item's action and then reads the card's file to see what changed. Check marks are settled when a
 * menu is built, so a new state needs a new menu, while actions read the file again when they run.
 * The hooks are shared state and capture a test's local variables by reference, so tests that set
 * them clear them at the end.
 */
#include "tolvane/views/cards/card-menu.h"

#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

namespace {

/// The item reached by following `titles` through the submenus.
const MenuItem* find(const MenuModel& menu, std::initializer_list<std::string> titles)
{
    const MenuModel* level = &menu;
    const MenuItem* found = nullptr;
    for (const std::string& title : titles) {
        // The previous title led to an item without a submenu, so the path cannot go on.
        if (level == nullptr)
            return nullptr;
        // Without this reset a title missing from a submenu would return the parent item instead
        // of null.
        found = nullptr;
        for (const MenuItem& item : level->items)
            if (!item.separator && item.title == title)
                found = &item;
        if (found == nullptr)
            return nullptr;
        level = found->submenu.get();
    }
    // The item belongs to the menu, so it is valid only as long as the menu; a menu built inside
    // an expression lasts just to the end of that expression.
    return found;
}

/// Picks the item at `titles` of a freshly built menu of the card.
void choose(const std::string& key, const std::string& family, std::initializer_list<std::string> titles)
{
    // The menu is kept in a variable because the item and its action live inside it.
    const MenuModel menu = cardMenu(key, family);
    const MenuItem* item = find(menu, titles);
    // A failed ASSERT leaves this function only: the test is marked as failed and goes on, but a
    // missing item is never dereferenced.
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->action);
    item->action();
}

} // namespace

TEST(CardMenu, ChoicesChangeOneFieldOfTheFileAndRefresh)
{
    TestTree tree;
    int refreshes = 0;
    cardMenuHooks().refreshAll = [&] { ++refreshes; };

    choose("downloads", "files", {"Group by", "Date"});
    CardConfig config = cardConfigLoad("downloads", "files");
    EXPECT_EQ(config.group, "date");
    // "Show groups" lists the groups of the date grouper chosen just before. Its items are on
    // while a group is visible, so the first choice of "Today" hides it and the second shows it
    // again.
    choose("downloads", "files", {"Show groups", "Today"});
    EXPECT_EQ(cardConfigLoad("downloads", "files").hidden, std::vector<std::string>{"Today"});
    EXPECT_FALSE(find(cardMenu("downloads", "files"), {"Show groups", "Today"})->on);
    choose("downloads", "files", {"Show groups", "Today"});
    EXPECT_TRUE(cardConfigLoad("downloads", "files").hidden.empty());
    // One refresh for each of the three choices; loading the config and building menus cause none.
    EXPECT_EQ(refreshes, 3);

    // A change made elsewhere after the menu was built is kept: the choice reads the file again.
    const MenuModel menu = cardMenu("downloads", "files");
    cardConfigSave("downloads", [] {
        CardConfig c = CardConfig::defaults("files");
        c.iconSize = 96;
        return c;
    }());
    find(menu, {"Layout", "List"})->action();
    config = cardConfigLoad("downloads", "files");
    EXPECT_EQ(config.layout, "list");
    EXPECT_EQ(config.iconSize, 96);
    // The menu was built while the file said "date". Getting "auto" shows that the action changed
    // the layout in the newly saved file and did not write back what the menu had seen.
    EXPECT_EQ(config.group, "auto");

    // Drives items set their numbers.
    choose("drives", "drives", {"Breakdown rows", "12"});
    choose("drives", "drives", {"Breakdown width", "Wide"});
    choose("drives", "drives", {"Icon size", "Small"});
    config = cardConfigLoad("drives", "drives");
    // Titles stand for numbers here: "12" is stored as 12, "Wide" as 280 and "Small" as 32.
    EXPECT_EQ(config.legendRows, 12);
    EXPECT_EQ(config.tileWidth, 280);
    EXPECT_EQ(config.iconSize, 32);
    cardMenuHooks() = {};
}

TEST(CardMenu, AscendingLeavesTheWindowSortReversed)
{
    TestTree tree;
    tree.write(".tolvane/settings.toml", "sort_by = \"name\"\nascending = true\n");
    const MenuModel menu = cardMenu("downloads", "files");
    EXPECT_TRUE(find(menu, {"Ascending"})->on); // the window's direction
    EXPECT_TRUE(find(menu, {"Sort by", "Same as Window (Name)"})->on);
    EXPECT_EQ(find(menu, {"Show groups"}), nullptr); // "Match Sort" under a name sort: no groups
    // The card follows the window's sort, which has its own direction, so a card direction alone
    // would have no effect. The action therefore copies the sort "name" into the card and stores
    // the opposite of the window's direction: true becomes false.
    find(menu, {"Ascending"})->action();
    CardConfig config = cardConfigLoad("downloads", "files");
    EXPECT_EQ(config.sort, "name");
    EXPECT_FALSE(config.ascending);
    // With a sort of its own the card's direction is inverted.
    choose("downloads", "files", {"Ascending"});
    EXPECT_TRUE(cardConfigLoad("downloads", "files").ascending);
    EXPECT_TRUE(find(cardMenu("downloads", "files"), {"Sort by", "Name"})->on);
    EXPECT_FALSE(find(cardMenu("downloads", "files"), {"Sort by", "Same as Window (Name)"})->on);
}

TEST(CardMenu, OpenSettingsFileCreatesItOnlyWhenMissing)
{
    TestTree tree;
    std::vector<std::string> opened;
    // The hook records the path in place of opening anything.
    cardMenuHooks().openFile = [&](const std::string& path) { opened.push_back(path); };
    int refreshes = 0;
    cardMenuHooks().refreshAll = [&] { ++refreshes; };

    const std::string path = cardConfigPath("drives");
    choose("drives", "drives", {"Open Card Settings File"});
    // The file did not exist, so choosing the item first writes the text of the family's defaults,
    // which gives the user something to edit.
    EXPECT_EQ(tree.read(".tolvane/cards/drives.toml"),
              cardConfigText("drives", CardConfig::defaults("drives")));
    tree.write(".tolvane/cards/drives.toml", "layout = breakdown\n");
    choose("drives", "drives", {"Open Card Settings File"});
    // An existing file is opened as it is, even though its text is far shorter than what saving
    // would write.
    EXPECT_EQ(tree.read(".tolvane/cards/drives.toml"), "layout = breakdown\n");
    EXPECT_EQ(opened, (std::vector<std::string>{path, path}));
    // Writing the defaults changes no setting in effect, so the cards need no refresh.
    EXPECT_EQ(refreshes, 0);
    cardMenuHooks() = {};
}

TEST(CardMenu, ValuesNoItemOffersLeaveTheSubmenuUnchecked)
{
    TestTree tree;
    // Three values the reader accepts but this menu does not list: a size between the offered
    // ones, the "keep" order, and a layout of the drives family.
    tree.write(".tolvane/cards/downloads.toml", "icon_size = 40\nsort = keep\nlayout = breakdown\n");
    const MenuModel menu = cardMenu("downloads", "files");
    for (const MenuItem& item : find(menu, {"Icon size"})->submenu->items)
        EXPECT_FALSE(item.on) << item.title;
    for (const MenuItem& item : find(menu, {"Sort by"})->submenu->items)
        EXPECT_FALSE(item.on) << item.title;
    // The layout in effect is checked: another family's key falls back to the first.
    EXPECT_TRUE(find(menu, {"Layout", "Rows"})->on);
    EXPECT_EQ(find(menu, {"Layout", "Breakdown"}), nullptr);
}

/*
 * Turns menu models into plain lines of text and compares them with the expected lines, for the
 * menus of files, folders, favorites, sections and the background. This covers the order, titles,
 * selectors and payloads without any widget. The last test then fills a real QMenu from a model
 * and follows triggered actions to the sink that receives the selector and payload. Tests that
 * depend on files or stored favorites create a TestTree first, and the palette is read from its
 * .tolvane folder.
 */
#include "tolvane/shell/menus/context-menu.h"
#include "tolvane/shell/menus/menu-widget.h"

#include "tests/support/test-tree.h"
#include "tolvane/core/pinned-file.h"
#include "tolvane/core/settings.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// One line per entry: title, [selector], {path|section|delta|hue} of its payload; the
// entries of a submenu follow, indented; "--" is a separator.
void describe(const MenuModel& menu, std::vector<std::string>& lines, const std::string& indent = {})
{
    // A folder target, for example, becomes "  Favorites [favAdd:] {/t/Work|Favorites|0|-}", where
    // the two leading spaces show that it sits one submenu deep.
    for (const MenuItem& item : menu.items) {
        if (item.separator) {
            lines.push_back(indent + "--");
            continue;
        }
        std::ostringstream line;
        line << indent << item.title;
        if (!item.selector.empty())
            line << " [" << item.selector << "]";
        if (item.payload) {
            // A missing section or hue is written as "-", which keeps it apart from an empty path
            // and from the hue 0: Red gives "|0|0" and Automatic gives "|0|-".
            const MenuPayload& p = *item.payload;
            line << " {" << p.path << "|" << p.section.value_or("-") << "|" << p.delta << "|";
            if (p.hue)
                line << *p.hue;
            else
                line << "-";
            line << "}";
        }
        if (item.swatchHue)
            line << " swatch";
        // An entry has either an action or a submenu. The comparison fails both when it has
        // neither and when it has both.
        EXPECT_EQ(item.action == nullptr, item.submenu != nullptr) << item.title;
        lines.push_back(line.str());
        if (item.submenu)
            describe(*item.submenu, lines, indent + "  ");
    }
}

// Collects the lines of a whole menu into a new list, which can be compared with the expected one
// in a single check.
std::vector<std::string> describe(const MenuModel& menu)
{
    std::vector<std::string> lines;
    describe(menu, lines);
    return lines;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(ContextMenu, ItemMenuOfAFileAFolderAndAMissingPath)
{
    TestTree tree;
    const std::string folder = tree.mkdir("Work");
    const std::string file = tree.write("notes.txt", "x");
    // path() is used without creating anything, so this entry does not exist. It gets no Open in
    // New Window, which is offered for folders.
    const std::string gone = tree.path("gone");
    const std::string p = "{" + gone + "|-|0|-}";
    MenuModel menu;
    contextFill(menu, gone, false);
    EXPECT_EQ(describe(menu), (Lines{"Open [open:] " + p, "--", "Reveal in File Manager [reveal:] " + p,
                                     "Copy Path [copyPath:] " + p, "--", "Move to Trash [trash:] " + p}));

    // The four lines are Open, a separator, Reveal in File Manager and Copy Path. Move to Trash
    // and the separator before it are left out.
    contextFill(menu, file, true);
    EXPECT_EQ(describe(menu).size(), 4u) << "a compact file menu ends with Copy Path";

    // Filling again replaces everything; a compact folder menu has no favorites entries.
    const std::string f = "{" + folder + "|-|0|-}";
    contextFill(menu, folder, true);
    EXPECT_EQ(describe(menu), (Lines{"Open [open:] " + f, "Open in New Window [openNewWindow:] " + f, "--",
                                     "Reveal in File Manager [reveal:] " + f, "Copy Path [copyPath:] " + f}));
}

TEST(ContextMenu, FolderInNoSectionOffersAddToFavorites)
{
    TestTree tree;
    const std::string folder = tree.mkdir("Work");
    const std::string f = "{" + folder + "|-|0|-}";
    MenuModel menu;
    contextFill(menu, folder, false);
    // Favorites is offered although the test has added no section. Its payload names the section
    // to add to, while New Section has none to name yet.
    EXPECT_EQ(describe(menu),
              (Lines{"Open [open:] " + f, "Open in New Window [openNewWindow:] " + f, "--",
                     "Reveal in File Manager [reveal:] " + f, "Copy Path [copyPath:] " + f, "--",
                     "Add to Sidebar [sidebarAddAction:] " + f, "Add to Favorites",
                     "  Favorites [favAdd:] {" + folder + "|Favorites|0|-}", "  --",
                     "  New Section\u2026 [favNewSection:] " + f, "--", "Move to Trash [trash:] " + f}));
}

TEST(ContextMenu, FavoriteOffersTheOtherSectionsAndItsMoves)
{
    TestTree tree;
    const std::string folder = tree.mkdir("Work");
    // The section is added before the folder is put into it. The menu then leaves Work out of the
    // targets, since the folder is already there, and the entries use favMove: in place of
    // favAdd:.
    ASSERT_TRUE(pinnedAddSection("Work"));
    ASSERT_TRUE(pinnedAdd(folder, "Work"));
    MenuModel menu;
    ctxFavoritesItems(menu, folder);
    const std::string f = "{" + folder + "|-|0|-}";
    EXPECT_EQ(describe(menu), (Lines{"Add to Sidebar [sidebarAddAction:] " + f, "Move to Section",
                                     "  Favorites [favMove:] {" + folder + "|Favorites|0|-}", "  --",
                                     "  New Section\u2026 [favNewSection:] " + f,
                                     "Move Up in Favorites [favShift:] {" + folder + "|-|-1|-}",
                                     "Move Down in Favorites [favShift:] {" + folder + "|-|1|-}",
                                     "Remove from Favorites [favRemove:] " + f}));
}

TEST(ContextMenu, SectionMenuAndItsColours)
{
    TestTree tree;
    // The colours appear in the order of the palette file. Red has the hue 0.0 on purpose, as a
    // zero must still count as a colour.
    tree.write(".tolvane/palette.toml", "Red = 0.0\nTeal = 0.5\nPlum = 0.83\n");
    const std::string s = "{|Work|0|-}";
    // Automatic uses the same selector as the colours and differs only in having no hue. The two
    // moves also share a selector, with -1 for up and 1 for down.
    EXPECT_EQ(
        describe(sectionMenu("Work")),
        (Lines{"Color", "  Red [sectionColor:] {|Work|0|0} swatch",
               "  Teal [sectionColor:] {|Work|0|0.5} swatch", "  Plum [sectionColor:] {|Work|0|0.83} swatch",
               "  --", "  Custom\u2026 [sectionColorCustom:] " + s, "  Edit Palette\u2026 [editPalette:]",
               "  Automatic [sectionColor:] " + s, "Add Folders\u2026 [sectionAddFolders:] " + s,
               "Rename Section\u2026 [sectionRename:] " + s, "Move Section Up [sectionShift:] {|Work|-1|-}",
               "Move Section Down [sectionShift:] {|Work|1|-}", "--", "New Section\u2026 [sectionNew:]",
               "Remove Section [sectionDelete:] " + s}));
}

TEST(ContextMenu, RecentSectionTitleOffersOnlyClearRecentsEvenForAFavoritesSection)
{
    TestTree tree;
    // A favorites section with the same name as the recents title exists here, and the title must
    // win.
    ASSERT_TRUE(pinnedAddSection("Recent"));
    EXPECT_EQ(describe(sectionMenu("Recent")), (Lines{"Clear Recents [recentsClearAction:]"}));
    // Once the recents are called "Lately", the name "Recent" stands for the ordinary section
    // again and brings back its full menu.
    Settings::change([](TolvaneSettings& s) { s.recentTitle = "Lately"; });
    EXPECT_EQ(describe(sectionMenu("Lately")).size(), 1u);
    EXPECT_GT(describe(sectionMenu("Recent")).size(), 1u);
}

TEST(ContextMenu, BackgroundMenu)
{
    // None of these entries carries a payload, so each line ends with its selector.
    EXPECT_EQ(describe(backgroundMenu()),
              (Lines{"New Folder [newFolder:]", "--", "New Favorites Section\u2026 [sectionNew:]",
                     "Add This Folder to Favorites [favAddCurrent:]",
                     "Manage Favorites\u2026 [manageFavorites:]", "--", "Refresh [refreshView:]"}));
}

TEST(ContextMenu, ChoicesOnScreenReachTheContextActions)
{
    TestTree tree;
    tree.write(".tolvane/palette.toml", "Teal = 0.5\n");
    // Qt menu texts use an ampersand to mark a shortcut letter. The payloads must still carry the
    // section name unchanged.
    ASSERT_TRUE(pinnedAddSection("R&D"));
    std::vector<std::pair<std::string, MenuPayload>> sent;
    // The sink is shared by the whole program. The payload arrives as a pointer, so a copy is
    // stored and the checks can run after the trigger has returned.
    contextActionSink() = [&](std::string_view selector, const MenuPayload* payload) {
        ASSERT_NE(payload, nullptr);
        sent.emplace_back(std::string(selector), *payload);
    };
    QMenu menu;
    menuFillWidget(&menu, sectionMenu("R&D"));
    const QList<QAction*> actions = menu.actions();
    // The separator counts as an action, but the colours inside the submenu do not. Position 2 is
    // therefore Rename Section and position 3 is Move Section Up.
    ASSERT_EQ(actions.size(), 8);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Color"));
    ASSERT_NE(actions[0]->menu(), nullptr);
    QAction* teal = actions[0]->menu()->actions().at(0);
    const QImage swatch = teal->icon().pixmap(12, 12).toImage();
    // The middle of the 12 by 12 icon must have the palette hue 0.5 with fixed saturation and
    // brightness.
    EXPECT_EQ(swatch.pixelColor(6, 6).rgb(), QColor::fromHsvF(0.5f, 0.65f, 0.85f).rgb());
    EXPECT_EQ(swatch.pixelColor(0, 0).alpha(), 0) << "the swatch is round";
    teal->trigger();
    actions[3]->trigger(); // Move Section Up
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Rename Section\u2026"));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].first, "sectionColor:");
    EXPECT_EQ(sent[0].second, MenuPayload("", "R&D", 0, 0.5));
    EXPECT_EQ(sent[1].first, "sectionShift:");
    EXPECT_EQ(sent[1].second, MenuPayload("", "R&D", -1, std::nullopt));
    for (QAction* action : actions)
        EXPECT_TRUE(action->isEnabled());
    // The sink refers to the local list of this test, so it is cleared before that list goes away.
    contextActionSink() = nullptr;
}

/*
 * Tests the favorites window by pressing its buttons and reading back the file they edit. The
 * fixture writes a known pinned.toml, shows the shared manager, and selects rows through the
 * outline's model. A press may ask a prompt or a folder chooser, whose answers are set beforehand,
 * then changes the file and refreshes the open window. Results are read from the file, the scan
 * generation and the beep count. The manager outlives a single test, so a file changed by hand
 * needs reload() or a new show() before the rows match it.
 */
#include "tolvane/core/pinned-file.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/ui/ui-alert.h"
#include "tolvane/platform/ui/ui-color-panel.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/shell/context-actions.h"
#include "tolvane/shell/favorites-manager.h"
#include "tolvane/shell/menu-setup.h"

#include "tests/shell/actions-fixture.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QPushButton>

namespace {

/// Two sections; ~/work/b is a favorite of both.
constexpr const char* kFile = "# mine\n"
                              "[[section]]\n"
                              "title = \"Work\"\n"
                              "paths = [\"~/work/a\", \"~/work/b\"]\n"
                              "[[section]]\n"
                              "title = \"Play\"\n"
                              "paths = [\"~/play\", \"~/work/b\"]\n";

/// A row to select: a section row, or folder `folder` of it; none when `head` is negative.
struct Pick {
    // Positions, not titles, because two sections may share a title and one folder may be in
    // several sections.
    int head = -1;
    int folder = -1;
};
constexpr Pick kNone{};
constexpr Pick kPlay{1};
// The copy of ~/work/b under Work, at {0, 1}; the one under Play would be {1, 1}.
constexpr Pick kWorkB{0, 1};

class FavoritesManagerTest : public ActionsTest {
protected:
    void SetUp() override
    {
        window = openWindow(tree.mkdir("work"));
        // The first scan has to be over before a test notes the generation, or it could be counted
        // as a button's refresh.
        ASSERT_TRUE(refreshedSince(*window, -1));
        // Written before show(), which loads the rows from it.
        tree.write(".tolvane/pinned.toml", kFile);
        manager.show();
    }
    void TearDown() override
    {
        // The choosers set by the tests capture locals by reference, so none may stay installed
        // after its test.
        uiSetFolderChooser({});
        // There is no window yet if the setup stopped before show().
        if (manager.window() != nullptr)
            manager.window()->close();
    }

    void select(Pick pick)
    {
        // This drops the selection but leaves the current index, so a pick of none returns with
        // nothing selected.
        manager.outline()->clearSelection();
        if (pick.head < 0)
            return;
        // Sections are top-level rows and folders are their children: kWorkB takes row 0, then row
        // 1 below it.
        QModelIndex row = manager.index(pick.head, 0);
        if (pick.folder >= 0)
            row = manager.index(pick.folder, 0, row);
        manager.outline()->setCurrentIndex(row);
    }

    /// Clicks the button titled `title` of the window.
    void press(const QString& title)
    {
        for (QPushButton* button : manager.window()->findChildren<QPushButton*>())
            if (button->text() == title) {
                // click() runs the handler before it returns, so prompt and chooser answers must
                // be in place by now.
                button->click();
                return;
            }
        ADD_FAILURE() << "no button " << title.toStdString();
    }

    FavoritesManager& manager = FavoritesManager::shared();
    TolvaneWindowPtr window;
};

// Runs a table of button and selection pairs, each against a fresh copy of the file.
TEST_F(FavoritesManagerTest, EachButtonEditsTheFileForTheSelection)
{
    // One string per section, in file order: the title, a colon, then the paths as the file spells
    // them.
    const std::vector<std::string> unchanged = {"Work: ~/work/a ~/work/b", "Play: ~/play ~/work/b"};
    struct Case {
        const char* button;
        Pick pick;
        std::optional<QString> typed;                   ///< the prompt's answer; none cancels
        std::optional<std::vector<std::string>> chosen; ///< the chooser's answer; none cancels
        std::vector<std::string> expected;
        // How far the scan generation must rise. A confirmed edit counts even if it changes
        // nothing, such as moving the first section up; a cancelled one or a press without a
        // usable row gives 0.
        int refreshes;
        // Rename beeps without a section row and also when its prompt is cancelled, while a
        // cancelled New Section stays silent.
        int beeps;
    };
    const std::string c = tree.mkdir("c");
    // Already a favorite under Work. Added to Play together with c, it is skipped, and only ~/c is
    // appended.
    const std::string a = tree.path("work/a");
    // Some results reach past the selected row. Removing ~/work/b under Work also takes it out of
    // Play, while moving it up changes Work alone. Renaming Play to Work joins the two sections
    // and keeps both copies of ~/work/b. With nothing selected, Add Folder puts the folder in a
    // section named Favorites at the end. A new title is trimmed, so " Misc " becomes Misc, and
    // one that already exists adds no second section.
    const std::vector<Case> cases = {
        {"Add Folder\u2026", kNone, {}, std::vector{c}, {unchanged[0], unchanged[1], "Favorites: ~/c"}, 1, 0},
        {"Add Folder\u2026", kPlay, {}, std::vector{c, a}, {unchanged[0], "Play: ~/play ~/work/b ~/c"}, 1, 0},
        {"Add Folder\u2026", kWorkB, {}, std::vector{c}, {"Work: ~/work/a ~/work/b ~/c", unchanged[1]}, 1, 0},
        {"Add Folder\u2026", kPlay, {}, std::nullopt, unchanged, 0, 0},
        {"New Section\u2026",
         kNone,
         QStringLiteral(" Misc "),
         {},
         {unchanged[0], unchanged[1], "Misc:"},
         1,
         0},
        {"New Section\u2026", kWorkB, QStringLiteral("Work"), {}, unchanged, 1, 0},
        {"New Section\u2026", kNone, std::nullopt, {}, unchanged, 0, 0},
        {"Rename\u2026", kNone, {}, {}, unchanged, 0, 1},
        {"Rename\u2026", kWorkB, {}, {}, unchanged, 0, 1},
        {"Rename\u2026", kPlay, std::nullopt, {}, unchanged, 0, 1},
        {"Rename\u2026", kPlay, QStringLiteral("Games"), {}, {unchanged[0], "Games: ~/play ~/work/b"}, 1, 0},
        {"Rename\u2026",
         kPlay,
         QStringLiteral("Work"),
         {},
         {"Work: ~/work/a ~/work/b ~/play ~/work/b"},
         1,
         0},
        {"Color\u2026", kNone, {}, {}, unchanged, 0, 1},
        {"Remove", kNone, {}, {}, unchanged, 0, 0},
        {"Remove", kPlay, {}, {}, {unchanged[0]}, 1, 0},
        {"Remove", kWorkB, {}, {}, {"Work: ~/work/a", "Play: ~/play"}, 1, 0},
        {"\u25B2", kNone, {}, {}, unchanged, 0, 0},
        {"\u25B2", kPlay, {}, {}, {unchanged[1], unchanged[0]}, 1, 0},
        {"\u25B2", kWorkB, {}, {}, {"Work: ~/work/b ~/work/a", unchanged[1]}, 1, 0},
        {"\u25B2", Pick{0}, {}, {}, unchanged, 1, 0},
        {"\u25BC", kWorkB, {}, {}, unchanged, 1, 0},
        {"\u25BC", Pick{0}, {}, {}, {unchanged[1], unchanged[0]}, 1, 0},
    };
    for (const Case& test : cases) {
        // Names the failing case, for example "Remove with 0/1" for kWorkB.
        const std::string label = std::string(test.button) + " with " + std::to_string(test.pick.head) + "/" +
                                  std::to_string(test.pick.folder);
        // The case before may have edited the file, and the rows must be reloaded before one is
        // selected.
        tree.write(".tolvane/pinned.toml", kFile);
        manager.reload();
        select(test.pick);
        // New Section always asks; Rename asks only for a section.
        const std::string button = test.button;
        if (button == "New Section\u2026" ||
            (button == "Rename\u2026" && test.pick.head >= 0 && test.pick.folder < 0))
            answerPrompt(test.typed);
        // Set for all buttons, but its check on the prompt text runs just when a chooser opens.
        // Returning no value stands for cancel.
        uiSetFolderChooser([&](const QString& prompt) {
            EXPECT_EQ(prompt, QStringLiteral("Add to Favorites"));
            return test.chosen;
        });
        // Both counters keep running through the table, so they are compared as differences.
        const int beepsBefore = beeps.count();
        const std::int64_t generation = window->scanGeneration();

        press(QString::fromUtf8(test.button));
        EXPECT_EQ(sections(), test.expected) << label;
        // Nothing is waited for here, so the refresh has to be counted during the press itself.
        EXPECT_EQ(window->scanGeneration() - generation, test.refreshes) << label;
        EXPECT_EQ(beeps.count() - beepsBefore, test.beeps) << label;
        // The comment at the top of the file must survive the rewrite.
        EXPECT_EQ(pinnedRead().header, "# mine\n") << label;
    }
}

TEST_F(FavoritesManagerTest, ColorOpensThePanelOnTheRowsSection)
{
    // A folder row stands for the section it is shown in: ~/work/b is in Play too, but the row
    // under Work gives Work.
    for (const auto& [pick, section] : {std::pair{kPlay, "Play"}, std::pair{kWorkB, "Work"}}) {
        select(pick);
        press(QStringLiteral("Color\u2026"));
        EXPECT_TRUE(uiColorPanel()->isVisible());
        EXPECT_EQ(ContextActions::shared().pendingColorSection(), section);
        // Hidden again so that the second round sees the panel opened by its own press.
        uiColorPanel()->hide();
    }
    EXPECT_EQ(beeps.count(), 0);
}

TEST_F(FavoritesManagerTest, RowsShowTheFileAsItIs)
{
    // Covers the home folder itself, a missing folder, a trailing slash, and two sections with one
    // title.
    tree.write(".tolvane/pinned.toml", "[[section]]\ntitle = \"Home\"\ncolor = 0.33\n"
                                       "paths = [\"~\", \"~/gone/deep\", \"/srv/x/\"]\n"
                                       "[[section]]\ntitle = \"Twice\"\npaths = [\"/one\"]\n"
                                       "[[section]]\ntitle = \"Twice\"\npaths = [\"/two\"]\n");
    manager.reload();
    ASSERT_EQ(manager.heads().size(), 3u);
    EXPECT_EQ(manager.rowCount(), 3);
    // A label is the last part of the path, so "/srv/x/" shows as x while its path keeps the
    // slash; "~" keeps its label but gets the full home path.
    const std::vector<FavNode> home = {
        {"~", pathHome(), "Home"}, {"deep", pathHome() + "/gone/deep", "Home"}, {"x", "/srv/x/", "Home"}};
    EXPECT_EQ(manager.kids(0), home) << "missing folders are listed too";
    // The rows of equal titles are looked up by position, so the two sections do not mix.
    EXPECT_EQ(manager.kids(1), (std::vector<FavNode>{{"one", "/one", "Twice"}}));
    EXPECT_EQ(manager.kids(2), (std::vector<FavNode>{{"two", "/two", "Twice"}}));

    const QModelIndex section = manager.index(0, 0);
    const QModelIndex folder = manager.index(0, 0, section);
    EXPECT_TRUE(manager.outline()->isExpanded(section));
    EXPECT_EQ(manager.data(section).toString(), QStringLiteral("Home"));
    // A section has no path, so its second column is empty.
    EXPECT_EQ(manager.data(manager.index(0, 1)).toString(), QString());
    EXPECT_EQ(manager.data(folder).toString(), QStringLiteral("~"));
    EXPECT_EQ(manager.data(manager.index(0, 1, section)).toString(), QString::fromStdString(pathHome()));
    EXPECT_TRUE(manager.data(section, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(manager.data(folder, Qt::FontRole).value<QFont>().bold());
    // The color number in the file is the hue; the other two values are fixed by the view.
    EXPECT_EQ(manager.data(section, Qt::ForegroundRole).value<QColor>(), uiHueColor(0.33, 0.75, 0.62));
    EXPECT_EQ(manager.data(folder, Qt::ForegroundRole).value<QColor>(), uiLabelColor());
    EXPECT_EQ(manager.data(manager.index(0, 1, section), Qt::ForegroundRole).value<QColor>(),
              uiSecondaryLabelColor());
    EXPECT_EQ(manager.outline()->textElideMode(), Qt::ElideMiddle);
    EXPECT_EQ(manager.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(manager.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Path"));
    // Folders are leaves.
    EXPECT_EQ(manager.rowCount(folder), 0);

    // A removal through the second of two sections of one title takes both.
    select(Pick{2});
    press(QStringLiteral("Remove"));
    EXPECT_EQ(sections(), std::vector<std::string>{"Home: ~ ~/gone/deep /srv/x/"});
}

TEST_F(FavoritesManagerTest, WithoutAFileTheOutlineIsEmptyAndAFolderMakesFavorites)
{
    ::unlink(tree.path(".tolvane/pinned.toml").c_str());
    // A missing file counts as an empty one.
    manager.reload();
    EXPECT_EQ(manager.rowCount(), 0);
    const std::string folder = tree.mkdir("docs");
    uiSetFolderChooser([&](const QString&) { return std::optional(std::vector{folder}); });
    press(QStringLiteral("Add Folder\u2026"));
    // The file gets the short form with ~, while the row below holds the full path. No reload() is
    // needed after the press.
    EXPECT_EQ(sections(), std::vector<std::string>{"Favorites: ~/docs"});
    ASSERT_EQ(manager.heads().size(), 1u);
    EXPECT_EQ(manager.kids(0).front().path, folder);
}

TEST_F(FavoritesManagerTest, TheSelectionFollowsAMovedOrRenamedRow)
{
    select(kWorkB);
    press(QStringLiteral("\u25B2"));
    // The first press gives b, a. If the selection had stayed on the second row, this press would
    // lift a and restore the old order; since it followed b, already at the top, nothing moves.
    press(QStringLiteral("\u25B2"));
    EXPECT_EQ(sections().front(), "Work: ~/work/b ~/work/a");
    EXPECT_EQ(manager.selected(), (FavNode{"b", tree.path("work/b"), "Work"}));

    select(kPlay);
    answerPrompt(QStringLiteral("Say \"hi\""));
    press(QStringLiteral("Rename\u2026"));
    // Double quotes in the title are stored as single ones, so the row has to be found again by
    // the stored title, not by what was typed. A node without a path is a section.
    EXPECT_EQ(manager.selected(), (FavNode{"Say 'hi'", std::nullopt, "Say 'hi'"}));
}

TEST_F(FavoritesManagerTest, BothMenuEntriesShowTheOneWindowKeptAcrossClosing)
{
    QWidget* shown = manager.window();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Manage Favorites"));
    shown->activateWindow();
    // The shortcut is delivered to the active window, so activation must be complete before the
    // key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
    QTest::keyClick(shown, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(shown->isVisible()) << "Ctrl+W closes it";

    // A hand edit shows at the next opening.
    tree.write(".tolvane/pinned.toml", "[[section]]\ntitle = \"New\"\n");
    MenuSetup::install();
    MenuSetup::itemWithAction(MenuSetup::menus()[0], QStringLiteral("openFavoritesManager:"))->trigger();
    // Closing just hides the window; the same object comes back with the rows read anew. A section
    // without paths still gets its row.
    EXPECT_EQ(manager.window(), shown);
    EXPECT_TRUE(shown->isVisible());
    ASSERT_EQ(manager.heads().size(), 1u);
    EXPECT_EQ(manager.heads().front().title, "New");

    shown->close();
    // The action needs no folder or section, so the payload is empty.
    const MenuPayload none(std::string(), std::nullopt, 0, std::nullopt);
    ContextActions::shared().perform("manageFavorites:", &none);
    EXPECT_TRUE(shown->isVisible());
    const QStringList titles = [&] {
        QStringList all;
        // Children are found in the order they were added, so this checks the order of the buttons
        // as well as their number.
        for (const QPushButton* button : shown->findChildren<QPushButton*>())
            all << button->text();
        return all;
    }();
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Add Folder\u2026"), QStringLiteral("New Section\u2026"),
                           QStringLiteral("Rename\u2026"), QStringLiteral("Color\u2026"),
                           QStringLiteral("Remove"), QStringLiteral("\u25B2"), QStringLiteral("\u25BC")}));
}

} // namespace

/*
 * Checks the registry of Peek styles, the order file that rearranges it, the command that lists it
 * and the stored choice of one style. The tests that touch files begin with a TestTree and look
 * through it at the same relative paths the code under test reads and writes. Expected orders are
 * built from one list of titles, so the registry test vouches for the list that the order tests
 * rest on. The last tests feed in files that can't be read and compare the file before and after a
 * refused save.
 */
#include "tolvane/peek/styles/lab-variant.h"
#include "tolvane/peek/styles/peek-order.h"

#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Titles = std::vector<std::string>;

// The position of a title counts as well as its spelling: the numbers in the listing test and the
// blurb looked up by index both follow from it. A new style needs a place here, an entry in the
// array of order values, and higher counts where 11 and 12 are expected.
const Titles kRegistryOrder = {"Columns Drill", "Zoom Fill",  "Row Expand", "Popover Chain",
                               "Zoom Open",     "Drill Down", "Card Stack", "Conveyor",
                               "Rows Drill",    "Peek Tabs",  "Rail Drill"};

Titles titlesOf(const std::vector<const LabVariant*>& styles)
{
    Titles titles;
    for (const LabVariant* style : styles)
        titles.emplace_back(style->title());
    return titles;
}

/// The registry order with `first` moved to the front, in that order.
Titles registryWithFirst(const Titles& first)
{
    Titles out = first;
    // The titles in `first` are copied as they come, repeats and unknown ones included, so callers
    // pass just the titles they expect to see. {"Conveyor"} gives Conveyor followed by the other
    // ten.
    for (const std::string& title : kRegistryOrder)
        if (std::find(first.begin(), first.end(), title) == first.end())
            out.push_back(title);
    return out;
}

} // namespace

TEST(LabVariant, RegistryHoldsExactlyTheElevenStylesByOrder)
{
    const auto& styles = labVariantTypes();
    EXPECT_EQ(titlesOf(styles), kRegistryOrder);
    const int orders[] = {400, 420, 430, 440, 460, 470, 480, 490, 500, 510, 520};
    // This must stop the test on a mismatch, because the loop below indexes `orders` by the size
    // of `styles`.
    ASSERT_EQ(styles.size(), std::size(orders));
    for (std::size_t i = 0; i < styles.size(); ++i) {
        EXPECT_EQ(styles[i]->order(), orders[i]);
        EXPECT_FALSE(styles[i]->blurb().empty()) << styles[i]->title();
    }
    // Index 8 is Rows Drill, the ninth title.
    EXPECT_EQ(styles[8]->blurb(), "Columns Drill turned sideways: each click adds a scrolling shelf below");
}

TEST(PeekOrder, FileCases)
{
    TestTree tree;
    const std::pair<std::string, Titles> cases[] = {
        // One line after "names": an unknown title is skipped.
        {"names = [\"Peek Tabs\", \"Nope\", \"Drill Down\"]\n",
         registryWithFirst({"Peek Tabs", "Drill Down"})},
        // Case matters.
        {"names = [\"zoom fill\"]\n", kRegistryOrder},
        // A comment mentioning names starts the list there: its quoted text counts.
        {"# the \"Conveyor\" names come below\nlist = [\"Zoom Open\"]\n", registryWithFirst({"Zoom Open"})},
        {"# the names \"Conveyor\" first\nnames = [\"Zoom Open\"]\n",
         registryWithFirst({"Conveyor", "Zoom Open"})},
        // No "names" at all, or garbage.
        {"order = [\"Zoom Open\"]\n", kRegistryOrder},
        {"\x01\x02 names \xFF\xFE \"Zoom Open\"", kRegistryOrder}, // not UTF-8
        {"", kRegistryOrder},
        // An unpaired last quote runs to the end of the text.
        {"names = [\"Conveyor\", \"Rail Drill", registryWithFirst({"Conveyor", "Rail Drill"})},
        // CR LF lines: the quotes still pair up.
        {"names = [\r\n  \"Card Stack\",\r\n]\r\n", registryWithFirst({"Card Stack"})},
    };
    // The cases share one tree and overwrite the same file, so this also requires the order to be
    // read afresh on each call; a result kept from the case before would fail the next one.
    for (const auto& [text, expected] : cases) {
        tree.write(".tolvane/peek-order.toml", text);
        EXPECT_EQ(titlesOf(peekOrderedTypes()), expected) << text;
    }
}

TEST(PeekOrder, DuplicateTitleShowsTwice)
{
    TestTree tree;
    tree.write(".tolvane/peek-order.toml", "names = [\"Zoom Fill\", \"Conveyor\", \"Zoom Fill\"]");
    const Titles titles = titlesOf(peekOrderedTypes());
    // Three listed entries plus the nine styles not listed make 12: the repeat adds a row and
    // takes none away.
    ASSERT_EQ(titles.size(), 12u);
    EXPECT_EQ(Titles(titles.begin(), titles.begin() + 4),
              (Titles{"Zoom Fill", "Conveyor", "Zoom Fill", "Columns Drill"}));
    EXPECT_EQ(peekOrderLoad(), (Titles{"Zoom Fill", "Conveyor", "Zoom Fill"}));
}

TEST(PeekOrder, SaveWritesExactBytesAndReadsBack)
{
    TestTree tree;
    // The order file stays under the home folder whatever the settings path says.
    ::setenv("TOLVANE_SETTINGS", tree.path("elsewhere/settings.toml").c_str(), 1);
    // The dash and the arrow are three bytes each in UTF-8, and the size below counts bytes. The
    // comment lines hold neither the word that starts the list nor a double quote, so reading the
    // file back yields just the saved titles.
    const std::string header =
        "# Tolvane Cmd+4 Peek style order \xE2\x80\x94 written by Rearrange \xE2\x86\x92 Done.\n"
        "# Styles not listed appear after these, in default order.\n"
        "names = [\n";
    EXPECT_EQ(header.size(), 136u);

    peekOrderSave({});
    // The header already ends its last line, so an empty list leaves a blank line between the
    // brackets. With titles, each line ends in a comma and a newline and the bracket follows
    // directly.
    EXPECT_EQ(tree.read(".tolvane/peek-order.toml"), header + "\n]\n");
    EXPECT_TRUE(peekOrderLoad().empty());

    peekOrderSave({"Columns Drill", "Zoom Fill"});
    EXPECT_EQ(tree.read(".tolvane/peek-order.toml"), header + "  \"Columns Drill\",\n  \"Zoom Fill\",\n]\n");

    // A full list leaves nothing to append, so the result must be exactly the saved order with no
    // trace of the default one.
    Titles reversed(kRegistryOrder.rbegin(), kRegistryOrder.rend());
    peekOrderSave(reversed);
    EXPECT_EQ(peekOrderLoad(), reversed);
    EXPECT_EQ(titlesOf(peekOrderedTypes()), reversed);
}

TEST(PeekStylesCommand, StarsTheChosenStyle)
{
    TestTree tree;
    int status = -1;
    std::string out = runTolvane({"peek-styles", "ignored"}, &status);
    EXPECT_EQ(status, 0);
    const std::string heading = "# " + tree.path(".tolvane/peek-order.toml") + "  saved=0  styles=11\n";
    EXPECT_EQ(out.substr(0, heading.size()), heading);
    // With no stored choice the star falls on the first row.
    EXPECT_NE(
        out.find("\n* 1\tColumns Drill \xE2\x80\x94 Classic columns of Peek plates: each click slides in "
                 "a new column to the right\n  2\tZoom Fill \xE2\x80\x94 "),
        std::string::npos);
    // One heading and eleven styles, each ended by a newline.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 12);

    // With a saved order and a stored choice, the star follows the title.
    peekOrderSave({"Rail Drill", "Unknown"});
    peekStyleChoose("Conveyor");
    EXPECT_EQ(peekStyleChosen(), "Conveyor");
    out = runTolvane({"peek-styles"});
    // The saved count is that of the titles in the file, the unknown one included, while the list
    // of styles stays at eleven.
    EXPECT_NE(out.find("saved=2  styles=11\n  1\tRail Drill \xE2\x80\x94 "), std::string::npos);
    // Conveyor is eighth in the registry; Rail Drill moving to the front pushes it to ninth.
    EXPECT_NE(out.find("\n* 9\tConveyor \xE2\x80\x94 "), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '*'), 1);

    // A stored title that names no style stars nothing.
    peekStyleChoose("Gone");
    out = runTolvane({"peek-styles"});
    EXPECT_EQ(std::count(out.begin(), out.end(), '*'), 0);
}

TEST(PeekStyleChoice, IsKeptInTheUserDefaultsFileThroughItsLink)
{
    TestTree tree;
    ASSERT_TRUE(peekStyleChoose("Conveyor"));
    EXPECT_EQ(tree.read(".config/tolvane/tolvane.conf"), "[General]\ntolvane.peekStyle=Conveyor\n");
    EXPECT_EQ(peekStyleChosen(), "Conveyor");
    // The lock QSettings also takes, gone with the change: a QSettings writer finds none.
    EXPECT_EQ(tree.read(".config/tolvane/tolvane.conf.lock"), "<missing>");

    // A file kept elsewhere through a link: the link stays, the file it names changes.
    const std::string conf = tree.path(".config/tolvane/tolvane.conf");
    ::unlink(conf.c_str());
    // The unrelated key is there to show that changing or forgetting the style leaves the other
    // settings alone.
    tree.write("dotfiles/tolvane.conf", "[General]\nother=1\ntolvane.peekStyle=Conveyor\n");
    // A relative link is resolved from the folder that holds it, so two steps up from
    // .config/tolvane lead to the tree's root.
    tree.symlink("../../dotfiles/tolvane.conf", ".config/tolvane/tolvane.conf");
    ASSERT_TRUE(peekStyleChoose("Zoom Fill"));
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and report a regular file even with the
    // link in place.
    ASSERT_EQ(::lstat(conf.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(tree.read("dotfiles/tolvane.conf"), "[General]\nother=1\ntolvane.peekStyle=Zoom Fill\n");
    EXPECT_EQ(peekStyleChosen(), "Zoom Fill");
    ASSERT_TRUE(peekStyleForget());
    EXPECT_EQ(tree.read("dotfiles/tolvane.conf"), "[General]\nother=1\n");
    EXPECT_EQ(peekStyleChosen(), std::nullopt);
}

TEST(PeekStyleChoice, AFileThatCannotBeReadHoldsNothingAndIsNeverReplaced)
{
    TestTree tree;
    const std::string conf = tree.path(".config/tolvane/tolvane.conf");
    // The byte E9 must be followed by continuation bytes in UTF-8, and here a newline comes next.
    // The setting below it is well formed, so an empty answer shows that the file is refused as a
    // whole.
    const std::string latin1 = "; caf\xE9\n[General]\ntolvane.peekStyle=Conveyor\n";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(conf.c_str(), 0644), 0); }},
        {"a 1 TB sparse file",
         [&] {
             // The file is extended to 2^40 bytes without writing them, so it takes almost no disk
             // space but could not be read whole in reasonable time.
             ASSERT_EQ(::truncate(tree.write(".config/tolvane/tolvane.conf", "").c_str(), 1LL << 40), 0);
         }},
        {"a link to itself", [&] { tree.symlink("tolvane.conf", ".config/tolvane/tolvane.conf"); }},
        {"not UTF-8", [&] { tree.write(".config/tolvane/tolvane.conf", latin1); }},
        {"mode 000",
         [&] { ::chmod(tree.write(".config/tolvane/tolvane.conf", latin1.substr(7)).c_str(), 0); }},
    };
    for (const Case& c : cases) {
        if (std::string_view(c.what) == "mode 000" && ::geteuid() == 0)
            continue; // the superuser reads it all the same
        // mkfifo makes no parent folders, so the folder has to be there first. The end of each
        // round unlinks the file, which frees the name for the next.
        tree.mkdir(".config/tolvane");
        c.make();
        struct stat before {};
        ASSERT_EQ(::lstat(conf.c_str(), &before), 0) << c.what;

        EXPECT_EQ(peekStyleChosen(), std::nullopt) << c.what;
        const auto start = std::chrono::steady_clock::now();
        int status = -1;
        const std::string out = runTolvane({"peek-styles"}, &status);
        // Opening a FIFO for reading can wait for a writer that never comes, so the time limit
        // catches a wait that does end as well as a very long read.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
        EXPECT_EQ(status, 0) << c.what;
        EXPECT_NE(out.find("\n* 1\tColumns Drill "), std::string::npos) << c.what << "\n" << out;

        const FileResult saved = peekStyleChoose("Rail Drill");
        EXPECT_FALSE(saved) << c.what;
        EXPECT_NE(saved.error.find(conf), std::string::npos) << saved.error;
        struct stat after {};
        ASSERT_EQ(::lstat(conf.c_str(), &after), 0) << c.what;
        EXPECT_EQ((after.st_mode & S_IFMT), (before.st_mode & S_IFMT)) << c.what;
        EXPECT_EQ(after.st_size, before.st_size) << c.what;
        // Replacing a file by renaming a new one over it changes the inode, so an equal number
        // shows that no such swap took place.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        // Equal inode and size would not reveal bytes changed in place, so this case is compared
        // in full as well.
        if (std::string_view(c.what) == "not UTF-8") {
            EXPECT_EQ(tree.read(".config/tolvane/tolvane.conf"), latin1);
        }
        ::chmod(conf.c_str(), 0644);
        ::unlink(conf.c_str());
    }
}

TEST(PeekOrder, SaveLeavesAFileThatCannotBeReadAsItIs)
{
    TestTree tree;
    // The titles in this text would move Zoom Fill and Peek Tabs to the front if it were parsed
    // despite the bad byte.
    const std::string latin1 = "# Caf\xE9 order\nnames = [\n  \"Zoom Fill\",\n  \"Peek Tabs\",\n]\n";
    tree.write(".tolvane/peek-order.toml", latin1);
    EXPECT_EQ(titlesOf(peekOrderedTypes()), kRegistryOrder); // read as the default order
    const FileResult saved = peekOrderSave(kRegistryOrder);
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.error.find("not UTF-8"), std::string::npos) << saved.error;
    EXPECT_EQ(tree.read(".tolvane/peek-order.toml"), latin1);
}

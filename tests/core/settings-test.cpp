/*
 * Checks the settings from text to file to the record shared within the process. settingsParse()
 * and settingsText() convert between text and a TolvaneSettings; settingsLoad() and settingsSave()
 * do so with the file. Settings::current() loads once and then hands out whole snapshots,
 * Settings::change() publishes a changed one in memory, and Settings::reload() merges in what the
 * file now says. Saving also merges: fields changed here go over the file, the others keep what
 * another process wrote. Tests that touch the file start with a fresh TestTree.
 */
#include "tolvane/core/settings.h"

#include "tolvane/platform/sys-calls.h"

#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

// Takes the variable arguments of open(2) to fit the call table. It sets errno as the real call
// would, since callers read the reason from there.
int deniedOpen(const char*, int, ...)
{
    errno = EACCES;
    return -1;
}

} // namespace

TEST(Settings, MissingEmptyOrBinaryFileGivesDefaults)
{
    TestTree tree;
    EXPECT_EQ(settingsLoad(), TolvaneSettings{});
    tree.write(".tolvane/settings.toml", "");
    EXPECT_EQ(settingsLoad(), TolvaneSettings{});
    // The length is passed because the text has a zero byte inside, where a plain C string would
    // end. The valid first line must not count either.
    tree.write(".tolvane/settings.toml", std::string("show_hidden = true\n\xFF\xFE\x00garbage", 30));
    EXPECT_EQ(settingsLoad(), TolvaneSettings{}); // not UTF-8: the whole file is ignored
    tree.write(".tolvane/settings.toml", std::string(1 << 20, 'x') + "=\nshow_hidden = true");
    EXPECT_TRUE(settingsLoad().showHidden); // a huge line and no final line feed
}

TEST(Settings, RecentCountValues)
{
    // Whole numbers are clamped to 0 through 50, so -5 gives 0 and 99 gives 50. Anything else
    // gives the default 8, and so does a number too large for 64 bits: it is treated as
    // unreadable, not clamped to 50.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"", 8},    {"abc", 8},
        {"1.5", 8}, {"12abc", 8},
        {"-5", 0},  {"99", 50},
        {"+7", 7},  {"50", 50},
        {"0", 0},   {"99999999999999999999", 8},
        {"+-3", 8}, {"12 # comment", 12},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(settingsParse(std::string("recent_count = ") + value).recentCount, expected) << value;
}

TEST(Settings, ValueRules)
{
    struct Case {
        const char* text;
        std::function<bool(const TolvaneSettings&)> check;
    };
    // The key ends at the first equals sign, keys and values are case-sensitive, and a later valid
    // line wins. A boolean is on for the exact word true, so a carriage return left at the end
    // spoils it. An unknown sort key is ignored and keeps the earlier value: date, then bogus,
    // stays date. A # starts a comment unless it stands inside quotes, and an unclosed quote is
    // kept as part of the text.
    const std::vector<Case> cases = {
        {"show_hidden = TRUE", [](const TolvaneSettings& s) { return !s.showHidden; }},
        {"show_hidden = true", [](const TolvaneSettings& s) { return s.showHidden; }},
        {"show_hidden = true\r", [](const TolvaneSettings& s) { return !s.showHidden; }},
        {"   # show_hidden = true", [](const TolvaneSettings& s) { return !s.showHidden; }},
        {"show_hidden true", [](const TolvaneSettings& s) { return !s.showHidden; }},
        {"sort_by = \"Date\"", [](const TolvaneSettings& s) { return s.sortBy == "name"; }},
        {"sort_by = size", [](const TolvaneSettings& s) { return s.sortBy == "size"; }},
        {"sort_by = \"kind\"   # name | date", [](const TolvaneSettings& s) { return s.sortBy == "kind"; }},
        {"drives_title = \"\"", [](const TolvaneSettings& s) { return s.drivesTitle == "Drives"; }},
        {"drives_title = \"My # drives\"",
         [](const TolvaneSettings& s) { return s.drivesTitle == "My # drives"; }},
        {"drives_title = Disks # comment", [](const TolvaneSettings& s) { return s.drivesTitle == "Disks"; }},
        {"drives_title = \"open", [](const TolvaneSettings& s) { return s.drivesTitle == "\"open"; }},
        {"recent_title = a = b", [](const TolvaneSettings& s) { return s.recentTitle == "a = b"; }},
        {"Show_Hidden = true", [](const TolvaneSettings& s) { return !s.showHidden; }},
        {"info_folder-size = false   # size info modules (tolvane infos)",
         [](const TolvaneSettings& s) { return s.infoOn.at("folder-size") == false; }},
        {"info_x = yes", [](const TolvaneSettings& s) { return s.infoOn.at("x") == false; }},
        {"ascending = false\nascending = true", [](const TolvaneSettings& s) { return s.ascending; }},
        {"sort_by = date\nsort_by = bogus", [](const TolvaneSettings& s) { return s.sortBy == "date"; }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.check(settingsParse(c.text))) << c.text;
}

TEST(Settings, SaveWritesTheExactTextAndReadsBack)
{
    TestTree tree;
    TolvaneSettings s;
    // The exact text is compared because people edit this file by hand. With no info entries the
    // closing comment stands on a line of its own, behind the three spaces that otherwise part it
    // from the last entry.
    EXPECT_EQ(
        settingsText(s),
        "# Tolvane settings \xE2\x80\x94 edited by Tolvane \xE2\x86\x92 Settings\xE2\x80\xA6, or by hand.\n"
        "show_hidden = false\n"
        "sort_by = \"name\"        # name | date | size | kind\n"
        "ascending = true\n"
        "folders_first = true\n"
        "show_recent = true\n"
        "recent_count = 8\n"
        "drives_title = \"Drives\"\n"
        "items_title = \"{folder}\"\n"
        "favorites_title = \"Favorites\"\n"
        "recent_title = \"Recent\"\n"
        "show_downloads = true\n"
        "   # size info modules (tolvane infos)\n");
    s.showHidden = true;
    s.sortBy = "size";
    s.recentCount = 3;
    // The # must survive the round trip, which works because titles are written in quotes.
    s.itemsTitle = "All in {folder} #1";
    s.infoOn = {{"folder-size", false}, {"drive-space", true}};
    settingsSave(s);
    const std::string text = tree.read(".tolvane/settings.toml");
    // Entries come out sorted by name, not in the order given above, and the comment follows the
    // last of them.
    EXPECT_NE(
        text.find(
            "info_drive-space = true\ninfo_folder-size = false   # size info modules (tolvane infos)\n"),
        std::string::npos);
    EXPECT_EQ(settingsLoad(), s);
}

TEST(Settings, TitlesWithQuotesOrLineBreaksCannotCorruptTheFile)
{
    TestTree tree;
    TolvaneSettings s;
    s.drivesTitle = "My \"big\" disks";
    s.recentTitle = "two\nlines\r\nshow_hidden = true";
    settingsSave(s);
    const TolvaneSettings back = settingsLoad();
    // The format has no escape for a double quote, so it becomes a single one. Titles like this do
    // not read back as they were.
    EXPECT_EQ(back.drivesTitle, "My 'big' disks");
    // Carriage return and line feed each become one space, hence two before show_hidden. Written
    // raw, the rest of the title would be a line of its own and turn the setting on.
    EXPECT_EQ(back.recentTitle, "two lines  show_hidden = true");
    EXPECT_FALSE(back.showHidden);
    EXPECT_EQ(back.sortBy, "name");
}

TEST(Settings, EmptyPathVariableUsesDefaultsAndSavesNothing)
{
    TestTree tree;
    ::setenv("TOLVANE_SETTINGS", "", 1);
    // A variable that is set but empty means there is no file at all; only an unset one leads to
    // the default path, as the last check shows.
    EXPECT_EQ(settingsPath(), "");
    EXPECT_EQ(settingsLoad(), TolvaneSettings{});
    settingsSave(TolvaneSettings{});
    // The helper returns this text for a file that does not exist, which tells it apart from an
    // empty one.
    EXPECT_EQ(tree.read(".tolvane/settings.toml"), "<missing>");
    ::unsetenv("TOLVANE_SETTINGS");
    EXPECT_EQ(settingsPath(), tree.root() + "/.tolvane/settings.toml");
}

TEST(Settings, CurrentIsLoadedOnceAndReadersSeeWholeRecords)
{
    TestTree tree;
    tree.write(".tolvane/settings.toml", "sort_by = date\n");
    EXPECT_EQ(Settings::current()->sortBy, "date");
    tree.write(".tolvane/settings.toml", "sort_by = size\n");
    EXPECT_EQ(Settings::current()->sortBy, "date"); // read once per process

    // A writer flips two fields together; a reader must never see them disagree.
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!stop) {
            // Both fields are read from one snapshot. Two calls to current() could return two
            // different records and report a tear that never happened. The loaded record, hidden
            // off and sorted by date, already fits the rule, so the reader may start before the
            // first change.
            const auto snapshot = Settings::current();
            if (snapshot->showHidden != (snapshot->sortBy == "kind"))
                ++torn;
        }
    });
    for (int i = 0; i < 20000; ++i)
        Settings::change([&](TolvaneSettings& s) {
            s.showHidden = i % 2 == 0;
            s.sortBy = s.showHidden ? "kind" : "name";
        });
    // Must come before join(), as the reader loops until it sees the flag.
    stop = true;
    reader.join();
    EXPECT_EQ(torn, 0);
}

TEST(Settings, LiveChangesAreWrittenOverWhatOthersSaved)
{
    TestTree tree;
    tree.write(".tolvane/settings.toml", "sort_by = date\n");
    ASSERT_EQ(Settings::current()->sortBy, "date");
    // Another process switches a module off and sets the sort after this one loaded.
    tree.write(".tolvane/settings.toml", "sort_by = kind\ninfo_folder-size = false\n");
    // Compared with what was loaded, showHidden is the one field changed here, so it alone goes
    // over the file. The date sort held in memory is merely old and must not overwrite kind.
    ASSERT_TRUE(settingsSave(*Settings::change([](TolvaneSettings& s) { s.showHidden = true; })));
    TolvaneSettings wanted;
    wanted.showHidden = true;
    wanted.sortBy = "kind";
    wanted.infoOn = {{"folder-size", false}};
    EXPECT_EQ(settingsLoad(), wanted);
    // A field changed back here is written too, the other process's fields stay.
    ASSERT_TRUE(settingsSave(*Settings::change([](TolvaneSettings& s) { s.showHidden = false; })));
    // False was also the value first loaded. It still counts as a change because the save above
    // made true the new point of comparison.
    wanted.showHidden = false;
    EXPECT_EQ(settingsLoad(), wanted);
}

TEST(Settings, ReloadTakesInWhatOthersSavedAndKeepsWhatIsUnsavedHere)
{
    TestTree tree;
    tree.write(".tolvane/settings.toml", "sort_by = date\n");
    ASSERT_EQ(Settings::current()->sortBy, "date");
    Settings::change([](TolvaneSettings& s) { s.showHidden = true; }); // not saved yet
    tree.write(".tolvane/settings.toml", "sort_by = kind\ninfo_folder-size = false\n");
    TolvaneSettings wanted;
    wanted.showHidden = true;
    wanted.sortBy = "kind";
    wanted.infoOn = {{"folder-size", false}};
    // The file supplies the sort and the module switch, while showHidden stays on: it was changed
    // here and has not been saved.
    EXPECT_EQ(*Settings::reload(), wanted);
    EXPECT_EQ(*Settings::current(), wanted);
    ASSERT_TRUE(settingsSave(*Settings::current()));
    EXPECT_EQ(settingsLoad(), wanted);

    // A file that cannot be read, or none, changes nothing.
    tree.write(".tolvane/settings.toml", "# Caf\xE9\nsort_by = name\n");
    EXPECT_EQ(*Settings::reload(), wanted);
    ::unlink(tree.path(".tolvane/settings.toml").c_str());
    // This differs from settingsLoad(), which gives defaults for a missing or unreadable file.
    // Here that would throw away the running settings.
    EXPECT_EQ(*Settings::reload(), wanted);
}

TEST(Settings, AFileThatCannotBeReadIsNeverReplaced)
{
    TestTree tree;
    const std::string stray = "# Caf\xE9\nshow_hidden = true\n";
    tree.write(".tolvane/settings.toml", stray);
    // Saving has to read the file first in order to merge, and it refuses when it cannot, so the
    // stray text survives.
    const FileResult refused = settingsSave(TolvaneSettings{});
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("not UTF-8"), std::string::npos) << refused.error;
    EXPECT_EQ(tree.read(".tolvane/settings.toml"), stray);

    // No permission (injected: the tests may run as root).
    tree.write(".tolvane/settings.toml", "show_hidden = true\n");
    SysCalls calls = sysCalls();
    calls.open = deniedOpen;
    {
        SysCallsOverride denied(calls);
        // Loading hides the failure behind defaults, here with showHidden off although the file
        // says true. Saving those defaults would lose the user's choice, so the save must fail as
        // well.
        EXPECT_EQ(settingsLoad(), TolvaneSettings{});
        EXPECT_FALSE(settingsSave(TolvaneSettings{}));
    }
    EXPECT_EQ(tree.read(".tolvane/settings.toml"), "show_hidden = true\n");
}

TEST(Settings, AFailedWriteSaysWhy)
{
    TestTree tree;
    SysCalls calls = sysCalls();
    // Opening still works and the failure comes with the first bytes, as on a full disk.
    calls.write = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    SysCallsOverride full(calls);
    const FileResult failed = settingsSave(TolvaneSettings{});
    // The system's own message for ENOSPC must reach the caller in the result.
    EXPECT_NE(failed.error.find("No space left on device"), std::string::npos) << failed.error;
    // No empty or half-written settings file may be left behind, because the next load would take
    // it for a real one.
    EXPECT_EQ(tree.read(".tolvane/settings.toml"), "<missing>");
}

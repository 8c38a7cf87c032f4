/*
 * Runs the `tolvane card` command through runTolvane and checks what it prints, its exit status
 * and the card files it leaves. Each test starts with a TestTree, which holds the settings and
 * card files. PrivateBus starts a dbus-daemon and puts its address in the environment;
 * CardsChangedCounter connects through that address, so the bus has to exist before the counter
 * listens. Saved values are read back in this process with cardConfigLoad.
 */
#include "tolvane/views/cards/card-config.h"

#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

const std::string kUsage = "usage: tolvane card <key> menu | set <field> <value>\n";

/// A session bus of the test's own for its lifetime, named in DBUS_SESSION_BUS_ADDRESS,
/// so that signals posted by tests running beside it never count.
class PrivateBus final {
public:
    // Leaves the address empty when the pipe, the spawn or the daemon's start fails. It reports
    // nothing itself, so a test has to check started() before it relies on the bus.
    PrivateBus()
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char program[] = "dbus-daemon";
        char session[] = "--session";
        char nofork[] = "--nofork";
        char print[] = "--print-address=1";
        char* argv[] = {program, session, nofork, print, nullptr};
        // After a failed spawn the pid is unspecified, so it is put back to 0, the value that
        // keeps the read loop and the destructor from using it.
        if (::posix_spawnp(&m_pid, program, &actions, nullptr, argv, environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        char ch = 0;
        // Reads up to the newline, which is left out of the address. This process has closed its
        // own write end, so a daemon that exits without printing ends the loop instead of blocking
        // it.
        while (m_pid != 0 && ::read(out[0], &ch, 1) == 1 && ch != '\n')
            m_address.push_back(ch);
        ::close(out[0]);
        if (!m_address.empty())
            ::setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
    }
    ~PrivateBus()
    {
        // kill() with pid 0 would signal this process's whole group. Below, SIGCONT comes first
        // because a daemon stopped by freeze() acts on SIGTERM only once it runs again.
        if (m_pid == 0)
            return;
        ::kill(m_pid, SIGCONT);
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // True also means m_pid is a real child, because an address is read only after a successful
    // spawn; freeze() relies on that.
    bool started() const { return !m_address.empty(); }

    /// Stops the bus with SIGSTOP: it still takes connections but never answers them.
    void freeze() const { ::kill(m_pid, SIGSTOP); }

private:
    pid_t m_pid = 0;
    std::string m_address;
};

/// Counts the cards-changed signals that reach this process over the session bus.
class CardsChangedCounter final : public QObject {
    Q_OBJECT
public:
    int count = 0;

    bool listen()
    {
        // The empty service and path match every sender and object. sessionBus() connects on first
        // use and keeps that connection, so the address has to be in the environment before this
        // call.
        return QDBusConnection::sessionBus().connect({}, {}, QStringLiteral("org.tolvane.Tolvane"),
                                                     QStringLiteral("cardsChanged"), this, SLOT(received()));
    }

    /// Delivers the signals that arrived until `count` reaches `wanted`, for 10 seconds at most.
    bool waitFor(int wanted)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Signals are delivered as events, so `count` can only grow inside processEvents(); a
        // plain sleep here would never see one.
        while (count < wanted && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return count >= wanted;
    }

public Q_SLOTS:
    void received() { ++count; }
};

} // namespace

// The downloads card is listed although show_downloads is false. Only the first and the last line
// are compared, so cards in between can change without touching this test.
TEST(CardsCommand, ListsEveryCardWithItsFile)
{
    TestTree tree;
    tree.mkdir("Downloads");
    tree.write(".tolvane/settings.toml", "show_downloads = false\ndrives_title = \"My Disks\"\n");
    int status = -1;
    const std::string out = runTolvane({"cards"}, &status);
    EXPECT_EQ(status, 0);
    // Without a newline in the output find() gives npos, and npos + 1 wraps to 0, so an empty
    // string is compared and the check fails.
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), "downloads  (files)  Downloads  \xE2\x86\x92 " +
                                                     tree.path(".tolvane/cards/downloads.toml") + "\n");
    const std::string drives =
        "drives  (drives)  My Disks  \xE2\x86\x92 " + tree.path(".tolvane/cards/drives.toml") + "\n";
    ASSERT_GE(out.size(), drives.size());
    EXPECT_EQ(out.substr(out.size() - drives.size()), drives);
    EXPECT_EQ(runTolvane({"card"}), out);
}

TEST(CardsCommand, PrintsTheMenuOfEachFamily)
{
    TestTree tree;
    tree.mkdir("Downloads");
    tree.write(".tolvane/settings.toml", "sort_by = \"date\"\nascending = false\n");
    int status = -1;
    const std::string files = runTolvane({"card", "downloads", "menu", "ignored"}, &status);
    EXPECT_EQ(status, 0);
    // Each entry starts with two columns for its check mark, and a submenu's entries are indented
    // by two more. The window sorts by date, so the checked sort entry names Date Modified.
    EXPECT_EQ(files, "  Layout\n"
                     "  \xE2\x9C\x93 Rows\n"
                     "    Grid\n"
                     "    List\n"
                     "  Group by\n"
                     "  \xE2\x9C\x93 Match Sort\n"
                     "    None\n"
                     "    Date\n"
                     "    Kind\n"
                     "  Show groups\n"
                     "  \xE2\x9C\x93 Today\n"
                     "  \xE2\x9C\x93 Yesterday\n"
                     "  \xE2\x9C\x93 Previous 7 Days\n"
                     "  \xE2\x9C\x93 Previous 30 Days\n"
                     "  \xE2\x9C\x93 Earlier\n"
                     "  Sort by\n"
                     "  \xE2\x9C\x93 Same as Window (Date Modified)\n"
                     "    Date Modified\n"
                     "    Name\n"
                     "    Size\n"
                     "    Kind\n"
                     "  Ascending\n"
                     "  Icon size\n"
                     "    Small\n"
                     "  \xE2\x9C\x93 Medium\n"
                     "    Large\n"
                     "    Extra Large\n"
                     "\xE2\x9C\x93 Real previews\n"
                     "\xE2\x94\x80\xE2\x94\x80\n"
                     "  Open Card Settings File\n");
    EXPECT_EQ(runTolvane({"cards", "downloads", "menu"}), files);

    EXPECT_EQ(runTolvane({"card", "drives", "menu"}), "  Layout\n"
                                                      "  \xE2\x9C\x93 Icons\n"
                                                      "    Breakdown\n"
                                                      "  Group by\n"
                                                      "    Match Sort\n"
                                                      "  \xE2\x9C\x93 None\n"
                                                      "    Date\n"
                                                      "    Kind\n"
                                                      "  Breakdown rows\n"
                                                      "    4\n"
                                                      "    6\n"
                                                      "  \xE2\x9C\x93 8\n"
                                                      "    12\n"
                                                      "  Breakdown width\n"
                                                      "    Narrow\n"
                                                      "  \xE2\x9C\x93 Medium\n"
                                                      "    Wide\n"
                                                      "  Icon size\n"
                                                      "    Small\n"
                                                      "  \xE2\x9C\x93 Medium\n"
                                                      "    Large\n"
                                                      "\xE2\x94\x80\xE2\x94\x80\n"
                                                      "  Open Card Settings File\n");
    // Printing a menu writes nothing.
    EXPECT_EQ(tree.read(".tolvane/cards/drives.toml"), "<missing>");

    // Grouped by kind, "Show groups" lists the kind groups with the hidden ones unchecked.
    tree.write(".tolvane/cards/downloads.toml", "group = kind\nhidden = Apps|Other\n");
    const std::string kind = runTolvane({"card", "downloads", "menu"});
    EXPECT_NE(
        kind.find(
            "  Show groups\n  \xE2\x9C\x93 Drives\n  \xE2\x9C\x93 Folders\n    Apps\n  \xE2\x9C\x93 Images\n"
            "  \xE2\x9C\x93 Media\n  \xE2\x9C\x93 Documents\n  \xE2\x9C\x93 Archives\n    Other\n  Sort "
            "by\n"),
        std::string::npos)
        << kind;
}

// Mistakes in the wording of a command exit with 0 and print a line. Values that are refused or
// cannot be saved exit with 1 and print nothing, as a later test checks.
TEST(CardsCommand, MistakesPrintOneLineAndChangeNothing)
{
    TestTree tree;
    // The first four have too few or too many words. Card keys are matched with their case, so
    // Drives is unknown although drives exists.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"card", "drives"}, kUsage},
        {{"card", "drives", "show"}, kUsage},
        {{"card", "drives", "set", "icon_size"}, kUsage},
        {{"card", "drives", "set", "icon_size", "64", "more"}, kUsage},
        {{"card", "Drives", "menu"}, "unknown card: Drives\n"},
        {{"cards", "downloads", "set", "layout", "grid"}, "unknown card: downloads\n"}, // no Downloads folder
        {{"card", "drives", "set", "iconsize", "64"}, "unknown field: iconsize\n"},
    };
    for (const auto& [args, line] : cases) {
        int status = -1;
        EXPECT_EQ(runTolvane(args, &status), line);
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(tree.read(".tolvane/cards/drives.toml"), "<missing>");
}

TEST(CardsCommand, SetSavesTheFileAndPostsCardsChanged)
{
    TestTree tree;
    const PrivateBus bus;
    ASSERT_TRUE(bus.started());
    int argc = 1;
    char name[] = "cli-cards-test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    CardsChangedCounter counter;
    ASSERT_TRUE(counter.listen());

    // A refused change posts nothing; the accepted one after it is the only signal.
    runTolvane({"card", "drives", "set", "colour", "red"});
    int status = -1;
    // The reply repeats the value as typed, while loading gives the limited one: 500 is printed
    // and 128 comes back.
    EXPECT_EQ(runTolvane({"card", "drives", "set", "icon_size", "500"}, &status),
              "drives: icon_size = 500\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(cardConfigLoad("drives", "drives").iconSize, 128);
    ASSERT_TRUE(counter.waitFor(1));
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(runTolvane({"card", "drives", "set", "hidden", "a|b"}), "drives: hidden = a|b\n");
    EXPECT_TRUE(counter.waitFor(2));
    EXPECT_EQ(cardConfigLoad("drives", "drives").hidden, (std::vector<std::string>{"a", "b"}));
}

// With the address cleared, a client may fall back to the bus socket in XDG_RUNTIME_DIR; pointing
// that into the tree keeps the desktop's own bus out of the test.
TEST(CardsCommand, SetWithoutSessionBusStillSaves)
{
    TestTree tree;
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", tree.path("run").c_str(), 1);
    int status = -1;
    EXPECT_EQ(runTolvane({"card", "drives", "set", "layout", "breakdown"}, &status),
              "drives: layout = breakdown\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(cardConfigLoad("drives", "drives").layout, "breakdown");
}

// Each run has to add its field without losing the others'. If one saved a copy read before
// another's change, that field would go back to its old value and the final comparison would fail.
TEST(CardsCommand, ParallelSetsAllLand)
{
    TestTree tree;
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", tree.path("run").c_str(), 1);
    const std::pair<std::string, std::string> changes[] = {
        {"layout", "breakdown"}, {"group", "date"},     {"sort", "name"},      {"ascending", "true"},
        {"thumbs", "true"},      {"icon_size", "64"},   {"collapsed", "true"}, {"hidden", "a|b"},
        {"legend_rows", "12"},   {"tile_width", "300"},
    };
    // Twenty processes at once, each field set by two of them.
    std::vector<std::thread> runs;
    // Sized before the threads start and never resized, so the pointers into it stay valid; each
    // thread writes only its own element.
    std::vector<int> statuses(20, -1);
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        // Ten changes for twenty runs: runs 3 and 13 both set ascending to true. Both write the
        // same value, so it does not matter which comes last.
        const auto& [field, value] = changes[i % std::size(changes)];
        // i, field and value are copied because they change or end with the iteration while the
        // thread may still be running.
        runs.emplace_back([&, i, field, value] {
            runTolvane({"card", "drives", "set", field, value}, &statuses[i]);
        });
    }
    for (std::thread& run : runs)
        run.join();
    EXPECT_EQ(statuses, std::vector<int>(20, 0));
    CardConfig wanted = CardConfig::defaults("drives");
    for (const auto& [field, value] : changes)
        cardConfigSet(wanted, field, value);
    EXPECT_EQ(cardConfigLoad("drives", "drives"), wanted) << tree.read(".tolvane/cards/drives.toml");
}

TEST(CardsCommand, RefusedValuesAndUnreadableFilesChangeNothing)
{
    TestTree tree;
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", tree.path("run").c_str(), 1);
    int status = -1;
    // A value that is not UTF-8 would make the whole file unreadable.
    EXPECT_EQ(runTolvane({"card", "drives", "set", "hidden", "Caf\xE9"}, &status), "");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(tree.read(".tolvane/cards/drives.toml"), "<missing>");

    // A file that cannot be read is kept byte for byte: one stray byte in a comment, a FIFO.
    const std::string stray = "# Caf\xE9\nlayout = \"breakdown\"\nicon_size = 96\n";
    tree.write(".tolvane/cards/drives.toml", stray);
    EXPECT_EQ(runTolvane({"card", "drives", "set", "sort", "date"}, &status), "");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(tree.read(".tolvane/cards/drives.toml"), stray);

    ::unlink(tree.path(".tolvane/cards/drives.toml").c_str());
    // mkfifo() fails on an existing path, hence the unlink. A blocking open for reading would wait
    // for a writer that never comes, so the command must not hang here.
    ASSERT_EQ(::mkfifo(tree.path(".tolvane/cards/drives.toml").c_str(), 0644), 0);
    EXPECT_EQ(runTolvane({"card", "drives", "set", "sort", "date"}, &status), "");
    EXPECT_EQ(status, 1);
    struct stat st {};
    // lstat() looks at the node without opening it; a save that replaced the FIFO with a regular
    // file would show in st_mode.
    ASSERT_EQ(::lstat(tree.path(".tolvane/cards/drives.toml").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_NE(runTolvane({"card", "drives", "menu"}, &status), "") << "a FIFO reads as defaults";

    // A write that fails: the folder of the file is a regular file.
    tree.write("blocker", "x");
    ::setenv("TOLVANE_SETTINGS", tree.path("blocker/settings.toml").c_str(), 1);
    EXPECT_EQ(runTolvane({"card", "drives", "set", "sort", "date"}, &status), "");
    EXPECT_EQ(status, 1);
}

TEST(CardsCommand, AStuckSessionBusIsWaitedForBriefly)
{
    TestTree tree;
    const PrivateBus bus;
    ASSERT_TRUE(bus.started());
    bus.freeze();
    const auto start = std::chrono::steady_clock::now();
    int status = -1;
    EXPECT_EQ(runTolvane({"card", "drives", "set", "sort", "date"}, &status), "drives: sort = date\n");
    EXPECT_EQ(status, 0);
    // D-Bus calls wait about 25 seconds for a reply by default, so 5 seconds allows for a slow
    // start but fails if the command waits that long.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(cardConfigLoad("drives", "drives").sort, "date");
}

#include "cli-cards-test.moc"

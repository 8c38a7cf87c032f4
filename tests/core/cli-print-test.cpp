#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

/// The tolvane executable run with `args` and its standard output on a terminal (a pty):
/// what the terminal received.
std::string runOnTerminal(std::vector<std::string> args)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return "<no pty>";
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    args.insert(args.begin(), std::getenv("TOLVANE_BINARY"));
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, slave, STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, master);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(slave);
    std::string out;
    char buffer[4096];
    ssize_t n = 0;
    // The master reads EIO once the last holder of the terminal's other end is gone.
    while (rc == 0 && ((n = ::read(master, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
        if (n > 0)
            out.append(buffer, static_cast<std::size_t>(n));
    ::close(master);
    if (rc == 0)
        ::waitpid(pid, nullptr, 0);
    return out;
}

} // namespace

TEST(CliPrint, BidirectionalControlsShowAsQuestionMarksOnATerminalOnly)
{
    TestTree tree;
    // "rtl", RIGHT-TO-LEFT OVERRIDE, "fdp.exe": a terminal would show "rtlexe.pdf".
    const std::string name = "rtl\xE2\x80\xAE"
                             "fdp.exe";
    tree.write("d/" + name, "");
    tree.write("d/iso\xE2\x81\xA6x\xE2\x81\xA9.exe", "");
    const std::string shown = runOnTerminal({"search", tree.path("d"), ".exe"});
    EXPECT_NE(shown.find("/d/rtl?fdp.exe\r\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("/d/iso?x?.exe\r\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\xE2\x80\xAE"), std::string::npos);
    EXPECT_NE(runTolvane({"search", tree.path("d"), ".exe"}).find(name + "\n"), std::string::npos)
        << "into a pipe the bytes stay";
}

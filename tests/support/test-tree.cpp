/*
 * Builds a throwaway folder tree on disk and runs the program under test against it as a child
 * process. Constructing a tree points HOME and the program's file variables into it, and
 * runTolvane passes the current environment on, so the tree must exist before the program starts.
 * The file helpers resolve their relative paths against the root fixed at construction. The
 * refused folder at the end belongs to the whole process, not to a tree.
 */
#include "tests/support/test-tree.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    ::chmod(path, 0700);
    // A non-zero result ends the walk, so the first entry that cannot be removed keeps the
    // remaining ones on disk.
    return ::remove(path);
}

void makeFolders(const std::string& path)
{
    // Starts at 1 to skip the leading slash: "/t/a" makes "/t", then "/t/a". Results are ignored
    // because mkdir also fails for folders that already exist.
    for (std::size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/')
            ::mkdir(path.substr(0, i).c_str(), 0755);
}

} // namespace

TestTree::TestTree()
{
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string.
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tolvane-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    char resolved[PATH_MAX];
    m_root = ::realpath(pattern.c_str(), resolved) != nullptr ? resolved : pattern;
    if (const char* home = std::getenv("HOME")) {
        m_hadHome = true;
        m_oldHome = home;
    }
    ::setenv("HOME", m_root.c_str(), 1);
    ::setenv("TOLVANE_SETTINGS", path(".tolvane/settings.toml").c_str(), 1);
    ::setenv("TOLVANE_PINNED", path(".tolvane/pinned.toml").c_str(), 1);
    ::setenv("TOLVANE_PALETTE", path(".tolvane/palette.toml").c_str(), 1);
    ::setenv("TOLVANE_SIDEBAR", path(".tolvane/sidebar.toml").c_str(), 1);
    ::setenv("XDG_DATA_HOME", path(".local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", path(".config").c_str(), 1);
}

// FTW_DEPTH visits a folder after its contents, so it is empty by the time it is removed; FTW_PHYS
// keeps the walk from descending through symbolic links.
TestTree::~TestTree()
{
    ::nftw(m_root.c_str(), removeEntry, 64, FTW_DEPTH | FTW_PHYS);
    if (m_hadHome)
        ::setenv("HOME", m_oldHome.c_str(), 1);
}

std::string TestTree::path(std::string_view relative) const
{
    if (relative.empty())
        return m_root;
    return m_root + "/" + std::string(relative);
}

std::string TestTree::mkdir(std::string_view relative) const
{
    const std::string p = path(relative);
    makeFolders(p);
    return p;
}

std::string TestTree::write(std::string_view relative, std::string_view data) const
{
    const std::string p = path(relative);
    makeFolders(p.substr(0, p.rfind('/')));
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot write " + p);
    const ssize_t n = ::write(fd, data.data(), data.size());
    ::close(fd);
    // There is no retry: a partial write counts as a failure, so a test never goes on with a
    // truncated file.
    if (n != static_cast<ssize_t>(data.size()))
        throw std::runtime_error("short write " + p);
    return p;
}

std::string TestTree::symlink(std::string_view target, std::string_view relative) const
{
    const std::string p = path(relative);
    makeFolders(p.substr(0, p.rfind('/')));
    if (::symlink(std::string(target).c_str(), p.c_str()) != 0)
        throw std::runtime_error("cannot link " + p);
    return p;
}

std::string TestTree::read(std::string_view relative) const
{
    const int fd = ::open(path(relative).c_str(), O_RDONLY);
    if (fd < 0)
        return "<missing>";
    std::string out;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

std::string runTolvane(const std::initializer_list<std::string>& args, int* status,
                       const std::string& workingFolder)
{
    return runTolvane(std::vector<std::string>(args), status, workingFolder);
}

std::string runTolvane(const std::vector<std::string>& args, int* status, const std::string& workingFolder)
{
    const char* binary = std::getenv("TOLVANE_BINARY");
    if (binary == nullptr)
        throw std::runtime_error("TOLVANE_BINARY is not set");
    std::vector<std::string> argvStore{binary};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into argvStore, which must therefore be complete before this loop and
    // outlive the spawn.
    for (std::string& a : argvStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, binary, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        throw std::runtime_error("spawn failed");
    }
    std::string output;
    char buffer[65536];
    ssize_t n = 0;
    // Reading ends once no write end is open, which is why the parent closed its own above.
    // Draining before waitpid matters: a child that fills the pipe would otherwise block and never
    // exit.
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    // Real exit codes run from 0 to 255, so -1 marks a child ended by a signal.
    if (status != nullptr)
        *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return output;
}

std::string& deniedFolder()
{
    static std::string s_denied;
    return s_denied;
}

DIR* opendirDenying(const char* path)
{
    // The match is on the exact spelling: "/a/" is not refused when "/a" is set.
    if (deniedFolder() == path) {
        errno = EACCES;
        return nullptr;
    }
    return ::opendir(path);
}

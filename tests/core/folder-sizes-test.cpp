/*
 * Tests the folder size walk itself and the FolderSizes cache that schedules walks in the
 * background. The walk tests compare totals with known byte counts or with du. The cache tests
 * replace openat with WalkGate, which logs each walk's start and can block it, so the order and
 * number of walks become visible. There, a hold must be set before the size is asked for, and
 * background results arrive only while the main queue is pumped. Synchronous mode does the walk
 * inside the call instead.
 */
#include "tolvane/core/folder-sizes.h"
#include "tolvane/platform/dispatch.h"
#include "tolvane/platform/sys-calls.h"

#include "tests/support/fake-volumes.h"
#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// A stand-in for openat(2) that records the walks as they start (the opening of a walk's
// root) and holds chosen walks there until the test lets them go.
struct WalkGate {
    // Guards the members below, which the walking threads and the test thread both use.
    std::mutex mutex;
    std::condition_variable changed;
    // Root paths in start order. Nothing here empties the list, so the exact counts in the tests
    // rely on starting with a fresh process.
    std::vector<std::string> started;
    std::set<std::string> held;
    std::set<std::string> failNames; // folders inside a walk that cannot be opened (EACCES)

    static WalkGate& get()
    {
        static WalkGate s_gate;
        return s_gate;
    }

    static int openat(int dirFd, const char* path, int flags)
    {
        WalkGate& gate = get();
        std::unique_lock lock(gate.mutex);
        // Only a walk's root is opened relative to the working folder; folders below it are opened
        // relative to their parent's descriptor.
        if (dirFd == AT_FDCWD) {
            gate.started.push_back(path);
            gate.changed.notify_all();
            // Waiting gives up the mutex, so other walks can still arrive. The 20 second limit
            // keeps a forgotten release from hanging the run.
            gate.changed.wait_for(lock, 20s, [&] { return gate.held.count(path) == 0; });
        } else if (gate.failNames.count(path) > 0) {
            errno = EACCES;
            return -1;
        }
        // The real call runs unlocked, so a slow open does not stall the other walks or the test.
        lock.unlock();
        return ::openat(dirFd, path, flags);
    }

    void hold(const std::string& path)
    {
        std::lock_guard lock(mutex);
        held.insert(path);
    }
    void release(const std::string& path)
    {
        std::lock_guard lock(mutex);
        held.erase(path);
        // Held walks and waitStarted share one condition, so all waiters are woken and each checks
        // its own.
        changed.notify_all();
    }
    /// Waits until `count` walks have started; returns them in start order.
    std::vector<std::string> waitStarted(std::size_t count)
    {
        std::unique_lock lock(mutex);
        // On a timeout the shorter list is returned, so callers must check its size. A count of 0
        // gives the current list at once.
        changed.wait_for(lock, 10s, [&] { return started.size() >= count; });
        return started;
    }
    std::size_t startedCount()
    {
        std::lock_guard lock(mutex);
        return started.size();
    }
};

SysCalls gatedCalls()
{
    SysCalls calls = sysCalls();
    calls.openat = WalkGate::openat;
    return calls;
}

/// Pumps the main queue until the size of `path` is known.
std::optional<std::int64_t> waitForSize(const std::string& path)
{
    std::optional<std::int64_t> size;
    // Asking for the size also queues the walk if none is known or running. After ten seconds the
    // result is still empty, which fails the caller's comparison.
    Dispatch::mainPumpUntil([&] { return (size = FolderSizes::size(path)).has_value(); }, 10s);
    return size;
}

} // namespace

TEST(FolderSizeWalk, SumsWhatIsBelowAFolder)
{
    TestTree tree;
    tree.write("f/ten", "0123456789");
    tree.write("f/.hidden", "12345");
    tree.write("big", "");
    // If the link to this file were followed, the total would jump by 1 GiB.
    ASSERT_EQ(::truncate(tree.path("big").c_str(), 1LL << 30), 0); // sparse
    const std::string link = tree.symlink(tree.path("big"), "f/link-to-big");
    struct stat linkStat {};
    ::lstat(link.c_str(), &linkStat);
    // 10 + 5 for the two files, hidden one included, plus the size of the link itself.
    EXPECT_EQ(folderSizeWalk(tree.path("f")), 15 + linkStat.st_size);

    tree.write("g/sub/deeper/file", "abc");
    tree.write("g/sub/other", "de");
    ::link(tree.path("g/sub/other").c_str(), tree.path("g/hard").c_str()); // counted per link
    ::mkfifo(tree.path("g/pipe").c_str(), 0644);
    tree.symlink("..", "g/sub/up"); // a loop, never followed
    tree.symlink("g", "g-link");
    struct stat upStat {};
    ::lstat(tree.path("g/sub/up").c_str(), &upStat);
    // 3 for the deep file, then 2 under each of the two names of the hard-linked file, plus the
    // link. The pipe and the folders add nothing.
    EXPECT_EQ(folderSizeWalk(tree.path("g")), 3 + 2 + 2 + upStat.st_size);
    EXPECT_EQ(folderSizeWalk(tree.path("g-link")), folderSizeWalk(tree.path("g"))); // the root is followed

    // A missing root counts as 0, and a root that is a file gives its own size.
    EXPECT_EQ(folderSizeWalk(tree.path("missing")), 0);
    EXPECT_EQ(folderSizeWalk(tree.path("f/ten")), 10);
}

TEST(FolderSizeWalk, UnreadablePartsAreLeftOut)
{
    TestTree tree;
    tree.write("f/kept", "1234");
    tree.write("f/locked/hidden-away", "123456789");
    tree.write("f/gone/vanished", "123");
    tree.write("f/nostat", "12345678");

    static std::string s_root;
    s_root = tree.path("f");
    SysCalls calls = sysCalls();
    calls.openat = [](int dirFd, const char* path, int flags) {
        // Names inside a walk arrive as single components, so they can be compared directly; the
        // root comes as a full path and passes through.
        if (std::strcmp(path, "locked") == 0 || std::strcmp(path, "gone") == 0) {
            errno = std::strcmp(path, "locked") == 0 ? EACCES : ENOENT;
            return -1;
        }
        return ::openat(dirFd, path, flags);
    };
    calls.fstatat = [](int dirFd, const char* name, struct stat* st, int flags) {
        if (std::strcmp(name, "nostat") == 0) {
            errno = EACCES;
            return -1;
        }
        return ::fstatat(dirFd, name, st, flags);
    };
    {
        // The block limits this override, so the second half of the test installs its own on the
        // real calls.
        SysCallsOverride faults(calls);
        // Only "kept" is left: the contents of the two unopenable folders and the file without a
        // stat drop out, and the walk still finishes.
        EXPECT_EQ(folderSizeWalk(s_root), 4);
    }

    // A folder that reports the identity of an ancestor (a bind mount of it) is not entered.
    static struct stat s_rootStat;
    ::stat(s_root.c_str(), &s_rootStat);
    // Starts again from the real calls, otherwise the openat failures above would still apply.
    calls = sysCalls();
    calls.fstatat = [](int dirFd, const char* name, struct stat* st, int flags) {
        const int rc = ::fstatat(dirFd, name, st, flags);
        if (rc == 0 && std::strcmp(name, "locked") == 0) {
            // Device and inode together identify a folder, so "locked" now looks like the root it
            // lies in. The stat copy is static because the lambda captures nothing.
            st->st_dev = s_rootStat.st_dev;
            st->st_ino = s_rootStat.st_ino;
        }
        return rc;
    };
    SysCallsOverride loop(calls);
    // The 9 bytes in "locked" are missing; "gone" and "nostat" count again, which makes 15.
    EXPECT_EQ(folderSizeWalk(s_root), 4 + 3 + 8);
}

namespace {

std::string commandOutput(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    // With no output, std::stoll in duTotal throws, so a command that cannot run does not pass as
    // a size of 0.
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

/// What `du -s -x --apparent-size -B1 -l` gives for `path`, less the folders' own sizes,
/// which du counts and a folder's total leaves out.
std::int64_t duTotal(const std::string& path)
{
    // -l counts a hard-linked file under each name and -x stays on one file system, as the walk
    // does.
    const std::int64_t du =
        std::stoll(commandOutput("du -s -x --apparent-size -B1 -l '" + path + "' 2>/dev/null"));
    struct stat root {};
    ::stat(path.c_str(), &root);
    std::int64_t folders = 0;
    // find -xdev still lists a mount point, with the mounted file system's device number, whereas
    // du -x skips it. The device is therefore printed so that such folders can be sorted out.
    std::istringstream lines(
        commandOutput("find '" + path + "' -xdev -type d -printf '%D %s\\n' 2>/dev/null"));
    std::uint64_t dev = 0;
    std::int64_t size = 0;
    while (lines >> dev >> size)
        folders += dev == root.st_dev ? size : 0;
    return du - folders;
}

/// A mount that is undone when the test ends; empty when mounting is not allowed here.
struct TestMount {
    // Set only when the mount succeeded, so the destructor never detaches something this object
    // did not mount.
    std::string target;
    TestMount(const std::string& source, const std::string& at, const char* type, unsigned long flags)
    {
        if (::mount(source.c_str(), at.c_str(), type, flags, nullptr) == 0)
            target = at;
    }
    ~TestMount()
    {
        if (!target.empty())
            ::umount2(target.c_str(), MNT_DETACH);
    }
};

} // namespace

TEST(FolderSizeWalk, SameTotalsAsDuOnDeepLinkedAndMountedTrees)
{
    TestTree tree;
    // 300 levels of 31-character names, a 10-byte file in each: the paths below grow far
    // past PATH_MAX, so the fixture is made relative to each new folder.
    int fd = ::open(tree.mkdir("deep").c_str(), O_RDONLY | O_DIRECTORY);
    // Each level adds 27 letters, 4 digits and a slash, so 300 levels make about 9600 characters
    // against a PATH_MAX of 4096.
    for (int i = 0; i < 300 && fd >= 0; ++i) {
        const std::string name = std::string(27, static_cast<char>('a' + i % 26)) + std::to_string(1000 + i);
        ::mkdirat(fd, name.c_str(), 0755);
        // The child is opened before its parent is closed, because the parent's descriptor is the
        // way to reach it.
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        const int file = ::openat(next, "file", O_WRONLY | O_CREAT, 0644);
        EXPECT_EQ(::write(file, "0123456789", 10), 10);
        ::close(file);
        ::close(fd);
        fd = next;
    }
    ::close(fd);
    tree.write("links/sub/data", std::string(700, 'x'));
    ::link(tree.path("links/sub/data").c_str(), tree.path("links/hard").c_str());
    tree.symlink("..", "links/sub/up");
    tree.symlink(tree.path("links"), "links/sub/again");
    // Another file system inside the folder, and the folder mounted inside itself.
    tree.write("mounted/kept", "12345");
    // Both mounts are declared after the tree, so they are undone before the tree is removed.
    const TestMount other("none", tree.mkdir("mounted/other"), "tmpfs", 0);
    const TestMount loop(tree.path("mounted"), tree.mkdir("mounted/sub/loop"), nullptr, MS_BIND);
    // Written only once the tmpfs is there, so the 9 bytes lie on another file system and must not
    // count.
    if (!other.target.empty())
        tree.write("mounted/other/elsewhere", "123456789");

    const std::vector<std::string> folders = {tree.path("deep"), tree.path("links"), tree.path("mounted")};
    // The folders go through three routes that must agree with du: all together, one at a time,
    // and alone through the multi-root call.
    const std::vector<std::int64_t> together = folderSizeWalkAll(folders, 4);
    // 300 files of 10 bytes, checked without du as well.
    EXPECT_EQ(folderSizeWalk(folders[0]), 3000);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::int64_t expected = duTotal(folders[i]);
        EXPECT_EQ(folderSizeWalk(folders[i]), expected) << folders[i];
        EXPECT_EQ(together[i], expected) << folders[i];
        EXPECT_EQ(folderSizeWalkAll({folders[i]}, 3).front(), expected) << folders[i];
    }
    commandOutput("rm -rf '" + folders[0] + "'"); // deeper than the tree's own removal reaches
    if (other.target.empty() || loop.target.empty())
        std::cout << "note: mounts not allowed here; the mounted cases were not checked\n";
}

TEST(FolderSizeWalk, ManyRootsOnSeveralThreads)
{
    // More folders than descriptors may be open at once, each with its own total.
    TestTree tree;
    std::vector<std::string> folders;
    std::vector<std::int64_t> expected;
    for (int i = 0; i < 300; ++i) {
        // Sizes differ between neighbours (0 to 96 bytes, then from 0 again), so a total stored at
        // the wrong position would show.
        tree.write("many/f" + std::to_string(i) + "/s/file",
                   std::string(static_cast<std::size_t>(i % 97), 'x'));
        folders.push_back(tree.path("many/f" + std::to_string(i)));
        expected.push_back(i % 97);
    }
    folders.push_back(tree.path("many/f3/s/file")); // a file gives its own size
    expected.push_back(3);
    folders.push_back(tree.path("missing"));
    expected.push_back(0);
    struct rlimit old {};
    ::getrlimit(RLIMIT_NOFILE, &old);
    struct rlimit few = old;
    // 128 descriptors for 302 roots: one held open per root would run out. Only the soft limit is
    // lowered, which allows it to be raised again afterwards.
    few.rlim_cur = 128;
    ::setrlimit(RLIMIT_NOFILE, &few);
    const std::vector<std::int64_t> totals = folderSizeWalkAll(folders, 6);
    ::setrlimit(RLIMIT_NOFILE, &old);
    // Compared after the limit is restored, so a failure report is not short of descriptors.
    EXPECT_EQ(totals, expected);
}

TEST(FolderSizes, OneWalkPerFolderUntilForgotten)
{
    TestTree tree;
    tree.write("a/file", "123");
    const std::string a = tree.path("a");
    WalkGate& gate = WalkGate::get();
    // Held before the first request, so the walk is certain to be unfinished during the checks
    // that follow.
    gate.hold(a);
    SysCallsOverride gated(gatedCalls());

    EXPECT_EQ(FolderSizes::size(a), std::nullopt);
    // Waits until the walk really runs; forget would otherwise meet a request that is still
    // queued.
    EXPECT_EQ(gate.waitStarted(1).size(), 1u);
    EXPECT_EQ(FolderSizes::size(a), std::nullopt); // queues nothing more
    FolderSizes::forget(a);                        // leaves the running walk alone
    EXPECT_EQ(FolderSizes::size(a), std::nullopt);
    gate.release(a);
    EXPECT_EQ(waitForSize(a), 3);
    EXPECT_EQ(FolderSizes::size(a), 3);
    // Four requests and a forget during the walk still led to a single walk.
    EXPECT_EQ(gate.startedCount(), 1u);

    // Now the walk is finished, so forget drops the stored size and the next request starts a
    // second walk.
    FolderSizes::forget(a);
    EXPECT_EQ(FolderSizes::size(a), std::nullopt);
    EXPECT_EQ(waitForSize(a), 3);
    EXPECT_EQ(gate.startedCount(), 2u);
}

TEST(FolderSizes, NewestRequestFirstAndTwoWalksPerLane)
{
    TestTree tree;
    WalkGate& gate = WalkGate::get();
    SysCallsOverride gated(gatedCalls());
    // These two occupy both places of the lane, so the five requests after them have to queue.
    const std::vector<std::string> blockers = {tree.mkdir("x"), tree.mkdir("y")};
    std::vector<std::string> queued;
    for (const char* name : {"A", "B", "C", "D", "E"})
        queued.push_back(tree.mkdir(name));
    for (const std::string& path : blockers)
        gate.hold(path);
    for (const std::string& path : queued)
        gate.hold(path);

    for (const std::string& path : blockers)
        FolderSizes::size(path);
    // The queue must not fill before both blockers run, or a newer request could take a place
    // first.
    ASSERT_EQ(gate.waitStarted(2).size(), 2u);
    for (const std::string& path : queued)
        FolderSizes::size(path);

    // The lane is full: nothing else starts until a walk ends; then the newest goes first.
    EXPECT_FALSE(Dispatch::mainPumpUntil([&] { return gate.startedCount() > 2; }, 200ms));
    gate.release(blockers[0]);
    gate.release(blockers[1]);
    std::vector<std::string> started = gate.waitStarted(4);
    ASSERT_EQ(started.size(), 4u);
    // Two places came free together, so E and D may start in either order and are compared as a
    // set.
    EXPECT_EQ(std::set<std::string>(started.begin() + 2, started.end()),
              (std::set<std::string>{queued[4], queued[3]}));
    EXPECT_FALSE(Dispatch::mainPumpUntil([&] { return gate.startedCount() > 4; }, 200ms));
    // From here one walk ends at a time, which makes the order exact: E ends and C starts, D ends
    // and B starts, C ends and A starts.
    gate.release(queued[4]);
    EXPECT_EQ(gate.waitStarted(5).back(), queued[2]);
    gate.release(queued[3]);
    EXPECT_EQ(gate.waitStarted(6).back(), queued[1]);
    gate.release(queued[2]);
    EXPECT_EQ(gate.waitStarted(7).back(), queued[0]);
    for (const std::string& path : queued)
        gate.release(path);
    for (const std::string& path : queued)
        EXPECT_EQ(waitForSize(path), 0);
}

TEST(FolderSizes, LanesOfDifferentVolumesRunIndependently)
{
    TestTree tree;
    const std::string backup = tree.mkdir("Backup");
    FakeVolumes::get().mount(backup, "/dev/sdb1", 100, 50);
    WalkGate& gate = WalkGate::get();
    // The gate and the invented mount table go into one set of calls, so both are in force
    // together.
    SysCalls calls = gatedCalls();
    calls.mountInfo = FakeVolumes::calls().mountInfo;
    SysCallsOverride gated(calls);
    tree.symlink(backup, "link-to-backup");

    // A lane is named after the mount point that holds the path.
    EXPECT_EQ(FolderSizes::lane(tree.mkdir("Backup/Photos/2020")), backup);
    // The link is resolved first: by its text this path would belong to the root volume.
    EXPECT_EQ(FolderSizes::lane(tree.path("link-to-backup/Photos")), backup);
    EXPECT_EQ(FolderSizes::lane(tree.mkdir("home/docs")), "/");
    // Shares the letters of "Backup" but is not below it, so whole path components must be
    // compared.
    EXPECT_EQ(FolderSizes::lane(tree.path("BackupX")), "/");

    const std::vector<std::string> walks = {tree.mkdir("Backup/one"), tree.mkdir("Backup/two"),
                                            tree.mkdir("home/one"), tree.mkdir("home/two")};
    for (const std::string& path : walks)
        gate.hold(path);
    for (const std::string& path : walks)
        FolderSizes::size(path);
    // Two walks per volume are all held, yet four start. One limit of two shared by both volumes
    // would leave this list at two.
    const std::vector<std::string> started = gate.waitStarted(4);
    EXPECT_EQ(std::set<std::string>(started.begin(), started.end()),
              std::set<std::string>(walks.begin(), walks.end()));
    for (const std::string& path : walks)
        gate.release(path);
    for (const std::string& path : walks)
        EXPECT_EQ(waitForSize(path), 0);
}

TEST(FolderSizes, ForgetDropsAPathAndWhatIsBelowIt)
{
    TestTree tree;
    const std::vector<std::string> paths = {tree.mkdir("a"), tree.mkdir("a/b/c"), tree.mkdir("ab")};
    WalkGate& gate = WalkGate::get();
    SysCallsOverride gated(gatedCalls());
    // Each size call below walks before it returns, so walks can be counted without pumping the
    // queue.
    FolderSizes::setSynchronous();
    EXPECT_TRUE(FolderSizes::synchronous());
    for (const std::string& path : paths)
        EXPECT_EQ(FolderSizes::size(path), 0);
    const auto walksOf = [&](const std::string& path) {
        // A count of 0 never waits, so this is a locked copy of the log so far. Nothing is held in
        // this test; the gate only records.
        const std::vector<std::string> started = gate.waitStarted(0);
        return std::count(started.begin(), started.end(), path);
    };
    for (const std::string& path : paths)
        EXPECT_EQ(walksOf(path), 1);

    // Drops the folder and its descendants, including a/b/c, although a/b itself was never asked
    // for.
    FolderSizes::forget(tree.path("a"));
    for (const std::string& path : paths)
        FolderSizes::size(path);
    EXPECT_EQ(walksOf(paths[0]), 2);
    EXPECT_EQ(walksOf(paths[1]), 2);
    EXPECT_EQ(walksOf(paths[2]), 1); // "/ab" is not below "/a"

    // Each absolute path lies below the root, so this empties the whole cache.
    FolderSizes::forget("/");
    for (const std::string& path : paths)
        FolderSizes::size(path);
    EXPECT_EQ(walksOf(paths[2]), 2);
}

TEST(FolderSizes, SynchronousModeWalksAtOnceAndThenCaches)
{
    TestTree tree;
    tree.write("f/a", "12345");
    const std::string f = tree.path("f");
    WalkGate& gate = WalkGate::get();
    SysCallsOverride gated(gatedCalls());
    FolderSizes::setSynchronous();
    EXPECT_EQ(FolderSizes::size(f), 5);
    // The new file is not noticed: the stored 5 is returned until the path is forgotten.
    tree.write("f/b", "678");
    EXPECT_EQ(FolderSizes::size(f), 5);
    EXPECT_EQ(gate.startedCount(), 1u);
    EXPECT_EQ(FolderSizes::size(tree.path("missing")), 0); // and 0 is cached
    EXPECT_EQ(FolderSizes::size(tree.path("missing")), 0);
    EXPECT_EQ(Dispatch::mainPump(), 0); // nothing announced, nothing queued
}

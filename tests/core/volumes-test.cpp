/*
 * Checks how volumes are measured, listed and turned into the children of the computer root. Apart
 * from the first test, which asks the running system, each test describes its mounts in the shared
 * FakeVolumes and then installs the fake's system calls through a SysCallsOverride kept as a local
 * variable. The functions under test then run unchanged on top of those calls. In mount(), the two
 * numbers are total and free blocks of 4096 bytes, so 100 and 40 stand for 409600 bytes in all and
 * 163840 free.
 */
#include "tolvane/core/computer-root.h"
#include "tolvane/core/drive-space.h"
#include "tolvane/core/scanner.h"
#include "tolvane/core/volume-list.h"
#include "tolvane/platform/host-name.h"
#include "tolvane/platform/sys-calls.h"

#include "tests/support/fake-volumes.h"
#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;

namespace {

std::vector<std::string> names(const std::vector<Volume>& volumes)
{
    std::vector<std::string> out;
    for (const Volume& v : volumes)
        out.push_back(v.name);
    return out;
}

// Keeps the order of the nodes, which the tests compare. A null node is not allowed, as each one
// is dereferenced.
std::vector<std::string> names(const std::vector<DirNodePtr>& nodes)
{
    std::vector<std::string> out;
    for (const DirNodePtr& n : nodes)
        out.push_back(n->name);
    return out;
}

// A monotonic clock that the test moves.
std::atomic<std::int64_t> s_nowSeconds{1000};
// Ignores the clock's id, so whichever clock is asked for answers with s_nowSeconds, in whole
// seconds.
int fakeClock(clockid_t, timespec* now)
{
    now->tv_sec = s_nowSeconds.load();
    now->tv_nsec = 0;
    return 0;
}

} // namespace

TEST(DriveSpace, MountPointsOnly)
{
    TestTree tree;
    // No override is in place here, so the size depends on the machine and can only be checked to
    // be above 0.
    const std::optional<Volume> root = driveSpace("/");
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->name, "/");
    EXPECT_EQ(root->path, "/");
    EXPECT_GT(root->totalBytes, 0);
    EXPECT_EQ(driveSpace(tree.mkdir("folder")), std::nullopt);

    // A link to a mount point counts as one, but name and path come from the link and not from its
    // target.
    const std::string link = tree.symlink("/", "link-to-root");
    const std::optional<Volume> linked = driveSpace(link);
    ASSERT_TRUE(linked.has_value());
    EXPECT_EQ(linked->name, "link-to-root");
    EXPECT_EQ(linked->path, link);
}

TEST(DriveSpace, AnswersAreKeptForFiveSeconds)
{
    TestTree tree;
    FakeVolumes& fake = FakeVolumes::get();
    fake.mount(tree.mkdir("vol"), "/dev/sdz1", 100, 40);
    SysCalls calls = FakeVolumes::calls();
    // The clock is replaced in the copied table before the override is made from it; the other
    // calls stay the fake's.
    calls.clock_gettime = fakeClock;
    SysCallsOverride override(calls);

    // Named like a mount point, so that only its file system can tell it is none.
    const std::string missing = tree.path("missing/vol");
    EXPECT_EQ(driveSpace(missing), std::nullopt);
    EXPECT_EQ(driveSpace(tree.path("vol")), (Volume{"vol", tree.path("vol"), 409600, 163840}));
    // One call for each of the two paths: the failed answer costs a call too, and is kept like the
    // good one.
    EXPECT_EQ(fake.statvfsCalls, 2);
    // At an age of 4 seconds both answers still come from memory, so the count stays at 2.
    s_nowSeconds += 4;
    EXPECT_EQ(driveSpace(missing), std::nullopt);
    EXPECT_TRUE(driveSpace(tree.path("vol")).has_value());
    EXPECT_EQ(fake.statvfsCalls, 2);
    // At an age of exactly 5 seconds the answer has expired, and asking for the missing path makes
    // the third call.
    s_nowSeconds += 1;
    EXPECT_EQ(driveSpace(missing), std::nullopt);
    EXPECT_EQ(fake.statvfsCalls, 3);
}

TEST(VolumeList, SortedByCodePointsWithoutSkippedOrEmptyVolumes)
{
    TestTree tree;
    FakeVolumes& fake = FakeVolumes::get();
    fake.mount(tree.mkdir("b"), "/dev/sdb1", 100, 50);
    fake.mount(tree.mkdir("B"), "/dev/sdc1", 100, 50);
    fake.mount(tree.mkdir("a"), "/dev/sdd1", 100, 50);
    fake.mount(tree.mkdir("Recovery"), "/dev/sde1", 100, 50);
    fake.mount(tree.mkdir("VM"), "/dev/sdf1", 100, 50);
    fake.mount(tree.mkdir("no-blocks"), "/dev/sdg1", 0, 0);
    fake.mount(tree.write("a-file", ""), "/dev/sdh1", 100, 50);
    fake.mount(tree.mkdir("sys-like"), "sysfs", 100, 50); // not device-backed, not below /mnt
    SysCallsOverride override(FakeVolumes::calls());

    const std::vector<Volume> volumes = VolumeList::mounted();
    // Capital letters have lower code points than small ones, so "B" comes before "a", and "/"
    // before both. "Recovery" and "VM" are left out by name, "no-blocks" for its size of 0, and
    // "a-file" because it is no folder.
    EXPECT_EQ(names(volumes), (std::vector<std::string>{"/", "B", "a", "b"}));
    EXPECT_EQ(volumes[1], (Volume{"B", tree.path("B"), 409600, 204800}));
}

TEST(VolumeList, AHangingProbeDelaysTheListByAtMostThreeSeconds)
{
    TestTree tree;
    FakeVolumes& fake = FakeVolumes::get();
    fake.mount(tree.mkdir("fine"), "/dev/sdb1", 100, 50);
    // The assignment names the folder whose probe hangs and passes the same path on as the mount
    // point.
    fake.mount(fake.hanging = tree.mkdir("stuck"), "/dev/sdc1", 100, 50);
    SysCallsOverride override(FakeVolumes::calls());

    for (int call = 0; call < 2; ++call) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<Volume> volumes = VolumeList::mounted();
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(names(volumes), (std::vector<std::string>{"/", "fine"}));
        // The lower bound shows that the list does wait for the stuck probe, the upper one that it
        // gives up on it. Both rounds must take this long.
        EXPECT_GE(took, 2900ms);
        EXPECT_LT(took, 4500ms);
    }
    EXPECT_EQ(fake.hangingCalls, 1); // the second call waited for the first call's probe
    // Once released, the probe can answer, and the volume that was left out twice joins the list.
    fake.releaseHanging();
    EXPECT_EQ(names(VolumeList::mounted()), (std::vector<std::string>{"/", "fine", "stuck"}));
}

TEST(ComputerRoot, HomeThenTheVolumesUnsorted)
{
    TestTree tree;
    FakeVolumes& fake = FakeVolumes::get();
    fake.mount(tree.mkdir("small"), "/dev/sdb1", 100, 90);
    fake.mount(tree.mkdir("large"), "/dev/sdc1", 100, 10);
    fake.mount(tree.mkdir("Recovery"), "/dev/sdd1", 100, 10);
    SysCallsOverride override(FakeVolumes::calls());

    const DirNodePtr root = ComputerRoot::build();
    EXPECT_EQ(root->path, "/");
    EXPECT_EQ(root->name, hostPrettyName().empty() ? "Computer" : hostPrettyName());
    EXPECT_TRUE(root->isDir);
    EXPECT_TRUE(root->childrenLoaded);
    // The volumes keep the name order of VolumeList::mounted(), which also drops "Recovery"; Home
    // is put before them.
    ASSERT_EQ(names(root->children), (std::vector<std::string>{"Home", "/", "large", "small"}));
    EXPECT_EQ(root->children[0]->path, tree.root());
    // Home is not measured, while a volume's size is its used space: 100 - 10 = 90 blocks for
    // "large".
    EXPECT_EQ(root->children[0]->size, 0);
    EXPECT_EQ(root->children[2]->path, tree.path("large"));
    EXPECT_EQ(root->children[2]->size, 90 * 4096);
    for (const DirNodePtr& child : root->children) {
        EXPECT_TRUE(child->isDir);
        EXPECT_FALSE(child->childrenLoaded);
    }
    // The views order them by used bytes, largest first; Home (0 bytes) comes last.
    const std::vector<DirNodePtr> sorted = sortNodes(root->children, true);
    EXPECT_EQ(sorted.back()->name, "Home");
    // With four children in all, these last three also put "/" first.
    EXPECT_EQ(names(std::vector<DirNodePtr>(sorted.end() - 3, sorted.end())),
              (std::vector<std::string>{"large", "small", "Home"}));
}

TEST(ComputerRoot, OnlyHomeWithoutVolumes)
{
    TestTree tree;
    FakeVolumes& fake = FakeVolumes::get();
    // Replaces the whole mount table with one line in the format of Linux's mountinfo, so that "/"
    // is the only mount.
    fake.table = "1 0 8:1 / / rw - ext4 /dev/vda rw\n";
    fake.blocks["/"] = {0, 0}; // a root without blocks is no volume either
    SysCallsOverride override(FakeVolumes::calls());
    EXPECT_EQ(VolumeList::mounted(), std::vector<Volume>{});
    EXPECT_EQ(names(ComputerRoot::build()->children), std::vector<std::string>{"Home"});
}

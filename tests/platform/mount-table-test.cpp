/*
 * Covers the path from mount table text to answers: parsing lines into entries, choosing which to
 * show, and finding the mount that holds a path. Those steps take handmade tables, so they do not
 * depend on the machine. The last two tests use the running system, one of them from a forked
 * child that reports through its exit status.
 */
#include "tolvane/platform/mount-table.h"

#include "tests/support/test-tree.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(MountTable, ParsesEntriesAndDecodesEscapes)
{
    // The number of optional fields before " - " varies: none in the first line, two in the
    // second. Type and source must be found from that separator. Escapes are octal, so \040 is 32,
    // a space, and \134 is 92, a backslash. The garbage line and the relative mount point are
    // dropped, while a missing source is kept as empty, leaving four of six.
    const std::string text =
        "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
        "36 35 98:0 /mnt1 /media/me/My\\040Disk rw,noatime master:1 shared:2 - vfat /dev/sdb1 rw\n"
        "40 28 0:50 / /srv/back\\134slash rw - nfs4 server:/export rw\n"
        "garbage line\n"
        "41 28 0:51 / relative rw - tmpfs tmpfs rw\n"
        "42 28 0:52 / /tmp/no-source rw - tmpfs\n";
    const std::vector<MountEntry> entries = mountTableParse(text);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], (MountEntry{"/", "/dev/vda", "ext4"}));
    EXPECT_EQ(entries[1], (MountEntry{"/media/me/My Disk", "/dev/sdb1", "vfat"}));
    EXPECT_EQ(entries[2], (MountEntry{"/srv/back\\slash", "server:/export", "nfs4"}));
    EXPECT_EQ(entries[3], (MountEntry{"/tmp/no-source", "", "tmpfs"}));
}

TEST(MountTable, VisibleMounts)
{
    // A tmpfs shows only below /media, /run/media or /mnt: "/mnt/data" does, but "/mnt" itself and
    // "/mntx/a" do not. The root shows even as an overlay.
    const struct {
        MountEntry entry;
        bool visible;
    } cases[] = {
        {{"/", "overlay", "overlay"}, true},           {{"/home", "/dev/sda3", "ext4"}, true},
        {{"/media/me/stick", "tmpfs", "tmpfs"}, true}, {{"/run/media/me/cam", "fuse", "fuse"}, true},
        {{"/mnt/data", "tmpfs", "tmpfs"}, true},       {{"/srv/share", "nas:/share", "nfs4"}, true},
        {{"/net", "//nas/share", "cifs"}, true},       {{"/proc", "proc", "proc"}, false},
        {{"/dev/shm", "tmpfs", "tmpfs"}, false},       {{"/mnt", "tmpfs", "tmpfs"}, false},
        {{"/mntx/a", "tmpfs", "tmpfs"}, false},        {{"/run/user/1000", "tmpfs", "tmpfs"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mountIsVisible(c.entry), c.visible) << c.entry.mountPoint;

    // The second mount on /mnt/a covers the first, so only the later entry, /dev/sdc1, may remain.
    const std::vector<MountEntry> table = {{"/", "/dev/vda", "ext4"},
                                           {"/proc", "proc", "proc"},
                                           {"/mnt/a", "/dev/sdb1", "ext4"},
                                           {"/mnt/a", "/dev/sdc1", "ext4"}};
    EXPECT_EQ(mountsVisible(table),
              (std::vector<MountEntry>{{"/", "/dev/vda", "ext4"}, {"/mnt/a", "/dev/sdc1", "ext4"}}));
}

TEST(MountTable, MountPointOfTakesTheLongestHoldingMount)
{
    const std::vector<MountEntry> table = {
        {"/", "/dev/vda", "ext4"}, {"/mnt/a", "/dev/sdb1", "ext4"}, {"/mnt/a/b", "/dev/sdc1", "ext4"}};
    EXPECT_EQ(mountPointOf(table, "/mnt/a/b/c"), "/mnt/a/b");
    // "/mnt/a/b" is a prefix of this text but not a parent folder, so matching has to stop at
    // whole components.
    EXPECT_EQ(mountPointOf(table, "/mnt/a/bc"), "/mnt/a");
    EXPECT_EQ(mountPointOf(table, "/mnt/a"), "/mnt/a");
    EXPECT_EQ(mountPointOf(table, "/home"), "/");
    EXPECT_EQ(mountPointOf({}, "/home"), "/");
}

TEST(MountTable, SpaceOfTheRootAndOfAMissingPath)
{
    const std::optional<MountSpace> root = mountSpace("/");
    ASSERT_TRUE(root.has_value());
    EXPECT_GT(root->totalBytes, 0);
    EXPECT_LE(root->freeBytes, root->totalBytes);
    EXPECT_FALSE(mountSpace("/no/such/path/here").has_value());
}

TEST(MountTable, CurrentTableIsReadAgainOnlyAfterAMount)
{
    TestTree tree;
    const std::string point = tree.mkdir("point");
    // The mount happens in a child with a mount namespace of its own, kept private so that
    // nothing reaches the machine's table.
    const pid_t child = ::fork();
    // The child leaves only through _exit, which skips the exit handlers and stream flushing it
    // would otherwise repeat from the parent's copied state. Status 77 means the mounts could not
    // be set up.
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(77);
        const auto before = mountTableCurrent();
        if (mountTableCurrent() != before)
            ::_exit(1);
        if (::mount("tolvane-test", point.c_str(), "tmpfs", 0, nullptr) != 0)
            ::_exit(77);
        const auto after = mountTableCurrent();
        // A changed result alone is not enough: status 0 also needs the new mount point to be
        // listed.
        const bool seen = std::any_of(after->begin(), after->end(),
                                      [&](const MountEntry& e) { return e.mountPoint == point; });
        ::umount(point.c_str());
        ::_exit(after != before && seen ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status is meaningful only after a normal exit, so a child killed by a signal must
    // fail here first.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: read again without a change, 2: a mount not seen";
}

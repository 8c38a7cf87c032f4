/*
 * Checks that items move into the right Trash with a matching info file, and that a failed move
 * leaves nothing behind. The home Trash lies inside the TestTree, under .local/share. A second
 * volume is imitated by altering the device number that stat and lstat report below one folder,
 * and failing moves by replacing renameat2. The replaced calls last as long as the
 * SysCallsOverride in the enclosing block; checks placed after such a block see the real system
 * again.
 */
#include "tolvane/platform/trash-op.h"

#include "tests/support/test-tree.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/sys-calls.h"

#include <cerrno>
#include <ctime>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const std::string& path)
{
    struct stat st {};
    // lstat makes a link count as existing even when its target is gone.
    return ::lstat(path.c_str(), &st) == 0;
}

std::string homeTrash(const TestTree& tree, std::string_view rest)
{
    return tree.path(".local/share/Trash/" + std::string(rest));
}

/// A folder of the test tree that the trash code sees as a volume of its own.
std::string s_fakeVolume;

int shifted(int rc, const char* path, struct stat* st)
{
    // A failed call is passed on as it is, since its stat buffer holds nothing to alter. The size
    // of the shift doesn't matter as long as the number differs from that of the folders outside.
    if (rc == 0 && pathIsUnder(path, s_fakeVolume))
        st->st_dev += 1000;
    return rc;
}

SysCalls fakeVolumeCalls(const std::string& volume)
{
    s_fakeVolume = volume;
    SysCalls calls = sysCalls();
    // These lambdas capture nothing and find the folder through s_fakeVolume, so there is one
    // imitated volume at a time, the last one passed in. They call the system directly, because
    // the table from sysCalls() may hold these same lambdas while the override is in force.
    calls.stat = [](const char* p, struct stat* st) { return shifted(::stat(p, st), p, st); };
    calls.lstat = [](const char* p, struct stat* st) { return shifted(::lstat(p, st), p, st); };
    return calls;
}

} // namespace

TEST(TrashOp, MovesIntoTheHomeTrashWithItsInfo)
{
    TestTree tree;
    const std::string file = tree.write("docs/report.txt", "data");
    const std::time_t before = std::time(nullptr);
    const TrashOp::Outcome outcome = TrashOp::trash(file);
    ASSERT_TRUE(outcome.result) << outcome.error;
    EXPECT_EQ(outcome.result->path, file);
    EXPECT_EQ(outcome.result->trashPath, homeTrash(tree, "files/report.txt"));
    EXPECT_FALSE(exists(file));
    EXPECT_EQ(tree.read(".local/share/Trash/files/report.txt"), "data");

    const std::string info = tree.read(".local/share/Trash/info/report.txt.trashinfo");
    std::smatch m;
    // regex_match has to cover the entire text, and a dot doesn't match a newline, so the file
    // must be exactly these three lines.
    ASSERT_TRUE(std::regex_match(info, m, std::regex("\\[Trash Info\\]\nPath=(.*)\nDeletionDate=(.*)\n")))
        << info;
    EXPECT_EQ(m[1].str(), file);
    std::tm local{};
    ::localtime_r(&before, &local);
    char year[8];
    std::strftime(year, sizeof year, "%Y-", &local);
    // Of the date, just the year is compared with the local clock; the check below covers the form
    // of the rest.
    EXPECT_TRUE(m[2].str().starts_with(year));
    EXPECT_TRUE(std::regex_match(m[2].str(), std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d")));

    // The same name again, and a folder, given relative with a trailing slash.
    const std::string second = tree.write("other/report.txt", "two");
    tree.write("box/inner", "x");
    const TrashOp::Outcome again = TrashOp::trash(second);
    ASSERT_TRUE(again.result) << again.error;
    // The number goes before the extension, and the info file takes the same new name, so the two
    // halves can still be paired.
    EXPECT_EQ(again.result->trashPath, homeTrash(tree, "files/report 2.txt"));
    EXPECT_EQ(tree.read(".local/share/Trash/files/report.txt"), "data");
    EXPECT_TRUE(exists(homeTrash(tree, "info/report 2.txt.trashinfo")));

    // The relative path below is resolved from the working directory.
    ASSERT_EQ(::chdir(tree.root().c_str()), 0);
    const TrashOp::Outcome folder = TrashOp::trash("box/");
    ASSERT_TRUE(folder.result) << folder.error;
    // The result repeats the path as the caller gave it, while the info file holds the absolute
    // one without the trailing slash.
    EXPECT_EQ(folder.result->path, "box/");
    EXPECT_EQ(tree.read(".local/share/Trash/files/box/inner"), "x");
    EXPECT_NE(tree.read(".local/share/Trash/info/box.trashinfo").find("Path=" + tree.path("box") + "\n"),
              std::string::npos);
}

TEST(TrashOp, NamesThatAreNotUtf8AndLinks)
{
    TestTree tree;
    const std::string odd = tree.write("bad\xFF name%.txt", "z");
    const TrashOp::Outcome outcome = TrashOp::trash(odd);
    ASSERT_TRUE(outcome.result) << outcome.error;
    EXPECT_EQ(outcome.result->trashPath, homeTrash(tree, "files/bad\xFF name%.txt"));
    EXPECT_EQ(tree.read(".local/share/Trash/files/bad\xFF name%.txt"), "z");
    // The info file's own name keeps the raw bytes, but the path inside is percent-encoded: FF
    // becomes %FF, the space %20 and the percent sign %25, while slashes stay.
    EXPECT_NE(
        tree.read(".local/share/Trash/info/bad\xFF name%.txt.trashinfo").find("/bad%FF%20name%25.txt\n"),
        std::string::npos);

    // A link goes to the Trash itself; what it points to stays.
    const std::string target = tree.write("target", "t");
    const std::string link = tree.symlink(target, "link");
    ASSERT_TRUE(TrashOp::trash(link).result);
    // Reading the target shows it was not moved; the lstat below shows that the entry in the Trash
    // is still a link and not a copy of the target.
    EXPECT_EQ(tree.read("target"), "t");
    struct stat st {};
    ASSERT_EQ(::lstat(homeTrash(tree, "files/link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(TrashOp, FailuresLeaveTheItemInPlace)
{
    TestTree tree;
    const TrashOp::Outcome missing = TrashOp::trash(tree.path("nothing.txt"));
    EXPECT_FALSE(missing.result);
    EXPECT_EQ(missing.error, "The file \xE2\x80\x9Cnothing.txt\xE2\x80\x9D doesn\xE2\x80\x99t exist.");
    EXPECT_EQ(tree.read(".local/share/Trash/files/nothing.txt"), "<missing>");

    const std::string file = tree.write("locked.txt", "keep");
    SysCalls calls = sysCalls();
    // Just the move is refused. The info file that claims the name is handled by real calls, so
    // the check after the block shows whether it was taken away again.
    calls.renameat2 = [](int, const char*, int, const char*, unsigned) {
        errno = EACCES;
        return -1;
    };
    {
        SysCallsOverride denied(calls);
        const TrashOp::Outcome outcome = TrashOp::trash(file);
        EXPECT_FALSE(outcome.result);
        EXPECT_NE(outcome.error.find("permission"), std::string::npos) << outcome.error;
    }
    EXPECT_EQ(tree.read("locked.txt"), "keep");
    EXPECT_FALSE(exists(homeTrash(tree, "info/locked.txt.trashinfo"))) << "the claimed name is given back";

    // Neither path ends in a name that an entry in the Trash could take.
    EXPECT_FALSE(TrashOp::trash("/").result);
    EXPECT_FALSE(TrashOp::trash(tree.path(".")).result);
}

TEST(TrashOp, ItemsOnAnotherVolumeUseThatVolumesTrash)
{
    TestTree tree;
    const std::string volume = tree.mkdir("vol");
    const std::string file = tree.write("vol/sub/song.ogg", "music");
    const std::string uid = std::to_string(::getuid());
    {
        SysCallsOverride fake(fakeVolumeCalls(volume));
        const TrashOp::Outcome outcome = TrashOp::trash(file);
        ASSERT_TRUE(outcome.result) << outcome.error;
        EXPECT_EQ(outcome.result->trashPath, volume + "/.Trash-" + uid + "/files/song.ogg");
    }
    // Inside a volume's own Trash the path is relative to the top of that volume. It starts at 13
    // because "[Trash Info]" and its newline take up the first 13 characters.
    EXPECT_EQ(tree.read("vol/.Trash-" + uid + "/info/song.ogg.trashinfo").find("Path=sub/song.ogg\n"), 13u);
    EXPECT_EQ(tree.read(".local/share/Trash/files/song.ogg"), "<missing>");

    // The administrator's sticky .Trash takes precedence; a plain one is passed over.
    tree.mkdir("vol/.Trash");
    const std::string plain = tree.write("vol/a.txt", "a");
    {
        SysCallsOverride fake(fakeVolumeCalls(volume));
        EXPECT_EQ(TrashOp::trash(plain).result->trashPath, volume + "/.Trash-" + uid + "/files/a.txt");
        // The leading 1 is the sticky bit, the one thing that was lacking. From here on the shared
        // folder is used, with a subfolder named after the user id instead of a suffix.
        ASSERT_EQ(::chmod(tree.path("vol/.Trash").c_str(), 01777), 0);
        const std::string sticky = tree.write("vol/b.txt", "b");
        EXPECT_EQ(TrashOp::trash(sticky).result->trashPath, volume + "/.Trash/" + uid + "/files/b.txt");
    }
}

TEST(TrashOp, VolumeWithoutUsableTrash)
{
    TestTree tree;
    const std::string volume = tree.mkdir("vol");
    const std::string file = tree.write("vol/keep.txt", "k");
    // A regular file occupies the name of the user's Trash folder, and there is no shared .Trash
    // to turn to.
    tree.write("vol/.Trash-" + std::to_string(::getuid()), "not a folder");
    SysCallsOverride fake(fakeVolumeCalls(volume));
    const TrashOp::Outcome outcome = TrashOp::trash(file);
    EXPECT_FALSE(outcome.result);
    EXPECT_NE(outcome.error.find("no usable Trash"), std::string::npos) << outcome.error;
    // The home Trash is not used as a substitute; the item stays where it was.
    EXPECT_TRUE(exists(file));
}

TEST(TrashOp, MountPointMakesNothingOutsideItsVolume)
{
    // The item is the top of its own volume: its parent folder is on another device.
    TestTree tree;
    const std::string volume = tree.mkdir("vol");
    tree.write("vol/inside.txt", "i");
    const std::string uid = std::to_string(::getuid());
    {
        SysCallsOverride fake(fakeVolumeCalls(volume));
        const TrashOp::Outcome outcome = TrashOp::trash(volume);
        EXPECT_FALSE(outcome.result);
        EXPECT_NE(outcome.error.find("its volume has no usable Trash"), std::string::npos) << outcome.error;
    }
    EXPECT_EQ(tree.read("vol/inside.txt"), "i");
    // These are the places where a Trash might have been started: beside the volume, inside the
    // item that was to be moved, and in the home folder.
    EXPECT_FALSE(exists(tree.path(".Trash-" + uid)));
    EXPECT_FALSE(exists(tree.path("vol/.Trash-" + uid)));
    EXPECT_FALSE(exists(homeTrash(tree, "")));
}

TEST(TrashOp, FoldersMadeForAFailedMoveAreRemoved)
{
    TestTree tree;
    const std::string volume = tree.mkdir("vol");
    const std::string file = tree.write("vol/keep.txt", "k");
    const std::string own = "vol/.Trash-" + std::to_string(::getuid());
    SysCalls calls = fakeVolumeCalls(volume);
    calls.renameat2 = [](int, const char*, int, const char*, unsigned) {
        // EXDEV is what a rename across file systems reports. It comes after the Trash folders
        // have been made, so there is something to clear away.
        errno = EXDEV;
        return -1;
    };
    {
        // The whole Trash was made for this move: it goes again.
        SysCallsOverride fake(calls);
        EXPECT_FALSE(TrashOp::trash(file).result);
    }
    EXPECT_FALSE(exists(tree.path(own)));

    // A Trash folder that was there stays; only "files", made now, goes when "info"
    // turns out to be no folder.
    tree.mkdir(own);
    // "files" can be made but "info" can't, which stops the work halfway through the setup.
    tree.write(own + "/info", "not a folder");
    {
        SysCallsOverride fake(fakeVolumeCalls(volume));
        const TrashOp::Outcome outcome = TrashOp::trash(file);
        EXPECT_FALSE(outcome.result);
        EXPECT_NE(outcome.error.find("no usable Trash"), std::string::npos) << outcome.error;
    }
    EXPECT_TRUE(exists(tree.path(own)));
    // Cleaning up covers what this attempt made: the older Trash folder and the file named "info"
    // must both outlast it.
    EXPECT_FALSE(exists(tree.path(own + "/files")));
    EXPECT_EQ(tree.read(own + "/info"), "not a folder");
    EXPECT_EQ(tree.read("vol/keep.txt"), "k");
}

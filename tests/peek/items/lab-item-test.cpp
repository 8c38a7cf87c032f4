/*
 * Checks how paths become the items of the Peek views: which entries a folder gives, in which
 * order and up to which limit, and what is read for files, folders, links, missing paths and
 * drives. labChildren() lists paths, labStat() describes one path, and labChildItems() gives the
 * described children in one go, so one test compares it with the other two combined. Real files in
 * a temporary tree serve most tests; system calls are replaced where listing has to fail or
 * volumes have to be made up.
 */
#include "tolvane/core/fmt.h"
#include "tolvane/peek/items/lab-item.h"
#include "tolvane/platform/sys-calls.h"

#include "tests/support/fake-volumes.h"
#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

namespace {

// Strips the folder and the slash after it, checking that each path starts with them. A path
// shorter than that prefix makes substr() throw, which fails the test as well.
std::vector<std::string> lastComponents(const std::vector<std::string>& paths, const std::string& folder)
{
    std::vector<std::string> out;
    for (const std::string& path : paths) {
        EXPECT_EQ(path.substr(0, folder.size() + 1), folder + "/");
        out.push_back(path.substr(folder.size() + 1));
    }
    return out;
}

} // namespace

TEST(LabChildren, NaturalOrderWithoutDotEntriesUpToTheLimit)
{
    TestTree tree;
    const std::string folder = tree.mkdir("f");
    for (const char* name : {"file10", "file9", ".hidden", "File1", "b", "A"})
        tree.write(std::string("f/") + name, "x");

    // Case is ignored and digits are compared as numbers: 1, 9, 10. A plain text order would put
    // "File1" before "b" and "file10" before "file9".
    EXPECT_EQ(lastComponents(labChildren(folder, 80), folder),
              (std::vector<std::string>{"A", "b", "File1", "file9", "file10"}));
    // The limit cuts the sorted list, not the order in which the entries are read.
    EXPECT_EQ(lastComponents(labChildren(folder, 2), folder), (std::vector<std::string>{"A", "b"}));
    // A limit of 0 and a missing folder both give an empty list; neither is reported as an error.
    EXPECT_TRUE(labChildren(folder, 0).empty());
    EXPECT_TRUE(labChildren(tree.path("missing"), 80).empty());
    // The folder's path is joined as it stands.
    EXPECT_EQ(labChildren(folder + "/", 1), (std::vector<std::string>{folder + "//A"}));
}

TEST(LabChildren, ThreeHundredEntriesLimitedToTheFirstEightyInNaturalOrder)
{
    TestTree tree;
    const std::string folder = tree.mkdir("many");
    // Written from 300 down, so the order of creation is the reverse of the expected one.
    for (int i = 300; i >= 1; --i)
        tree.write("many/n" + std::to_string(i), "");
    const std::vector<std::string> names = lastComponents(labChildren(folder, 80), folder);
    ASSERT_EQ(names.size(), 80u);
    EXPECT_EQ(names.front(), "n1");
    // As text, "n10" would follow "n1" directly. By number, n9 is at index 8 and n10 at index 9,
    // and a limit of 80 ends at n80.
    EXPECT_EQ(names[8], "n9");
    EXPECT_EQ(names[9], "n10");
    EXPECT_EQ(names.back(), "n80");
}

TEST(LabStat, ReadsFilesFoldersLinksAndMissingPaths)
{
    TestTree tree;
    tree.write("docs/a.txt", std::string(512, 'x'));
    tree.write("docs/.secret", "");
    tree.mkdir("docs/sub");
    tree.symlink(tree.path("docs"), "link");

    // The name is taken from the second argument, not from the path.
    const LabItem file = labStat(tree.path("docs/a.txt"), "shown");
    EXPECT_EQ(file.name, "shown");
    EXPECT_FALSE(file.isDir);
    EXPECT_EQ(file.bytes, 512);
    // A count of -1 marks an item that is no folder, and a capacity of 0 one that is no drive.
    EXPECT_EQ(file.count, -1);
    EXPECT_EQ(file.capacity, 0);
    EXPECT_TRUE(file.date.has_value());
    EXPECT_EQ(file.group, "Documents");
    EXPECT_NE(file.kind, "Document"); // the type's own description

    const LabItem folder = labStat(tree.path("docs"), "docs");
    EXPECT_TRUE(folder.isDir);
    EXPECT_EQ(folder.count, 2); // the dot entry is not counted
    // The sizes of the files inside are not added up for a folder.
    EXPECT_EQ(folder.bytes, 0);
    EXPECT_EQ(folder.kind, "Folder");
    EXPECT_EQ(folder.group, "Folders");

    const LabItem link = labStat(tree.path("link"), "link");
    EXPECT_EQ(link.name, "link");
    // The link is resolved for the path and for what is counted, while the name stays the one
    // passed in.
    EXPECT_EQ(link.path, tree.path("docs"));
    EXPECT_TRUE(link.isDir);
    EXPECT_EQ(link.count, 2);

    // A missing path still gives an item: a file without size or date, with the fallback kind and
    // group.
    const LabItem missing = labStat(tree.path("gone"), "gone");
    EXPECT_EQ(missing.path, tree.path("gone"));
    EXPECT_FALSE(missing.isDir);
    EXPECT_EQ(missing.count, -1);
    EXPECT_EQ(missing.bytes, 0);
    EXPECT_FALSE(missing.date.has_value());
    EXPECT_EQ(missing.kind, "Document");
    EXPECT_EQ(missing.group, "Other");
}

TEST(LabStat, AFolderThatCannotBeListedCountsZero)
{
    TestTree tree;
    const std::string locked = tree.mkdir("locked");
    tree.write("locked/a", "");
    // Starts from the current table and makes both ways of opening a folder fail. The calls that
    // read a path's type are left alone, so the folder is still recognized as one. Permission bits
    // would not do here, since they do not hold back root.
    SysCalls calls = sysCalls();
    calls.openat = [](int, const char*, int) {
        errno = EACCES;
        return -1;
    };
    calls.opendir = [](const char*) -> DIR* {
        errno = EACCES;
        return nullptr;
    };
    SysCallsOverride override(calls);
    const LabItem item = labStat(locked, "locked");
    EXPECT_TRUE(item.isDir);
    // The count is 0 and not -1, which is kept for items that are no folders.
    EXPECT_EQ(item.count, 0);
    EXPECT_TRUE(labChildItems(locked, 80).empty());
    EXPECT_TRUE(labChildren(locked, 80).empty());
}

TEST(LabChildItems, EqualLabStatOfEachChildInOrder)
{
    TestTree tree;
    tree.write("top/file10.png", "");
    tree.write("top/file9.txt", "abc");
    tree.write("top/.dot", "");
    tree.write("top/dir/x", "");
    tree.write("top/dir/.y", "");
    tree.symlink(tree.path("top/dir"), "top/alias");
    // A link to nowhere is still an entry. The order is alias, broken, dir, file9.txt, file10.png,
    // which makes five without the dot file.
    tree.symlink(tree.path("nowhere"), "top/broken");
    // Reached through a link, so the items' paths are resolved.
    tree.symlink(tree.path("top"), "via");

    const std::vector<LabItem> items = labChildItems(tree.path("via"), 80);
    std::vector<LabItem> expected;
    // Builds the expected items the long way, naming each after what follows the last slash of its
    // unresolved path.
    for (const std::string& child : labChildren(tree.path("via"), 80))
        expected.push_back(labStat(child, child.substr(child.rfind('/') + 1)));
    EXPECT_EQ(items, expected);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].name, "alias");
    EXPECT_EQ(items[0].path, tree.path("top/dir"));
    // "alias" and "dir" lead to the same folder and have the same path, yet both stay in the list.
    EXPECT_EQ(items[2].path, tree.path("top/dir"));
    EXPECT_EQ(items[2].count, 1);
    EXPECT_EQ(items[3].name, "file9.txt");
    EXPECT_EQ(items[3].path, tree.path("top/file9.txt"));
    EXPECT_EQ(items[4].group, "Images");
    EXPECT_EQ(labChildItems(tree.path("via"), 2).size(), 2u);
    EXPECT_TRUE(labChildItems(tree.path("via"), 0).empty());
}

TEST(LabMeta, DrivesFoldersAndFiles)
{
    // Sets four fields and leaves the others at their defaults.
    auto item = [](bool isDir, std::int64_t count, std::int64_t bytes, std::int64_t capacity) {
        LabItem made;
        made.isDir = isDir;
        made.count = count;
        made.bytes = bytes;
        made.capacity = capacity;
        return made;
    };
    // A folder's line is its count, with -1 read as 0 and the singular for 1. A capacity above 0
    // makes the line a drive's: 1000 - 300 = 700 free, and the count of 3 is not mentioned.
    const struct {
        LabItem item;
        std::string meta;
    } cases[] = {
        {item(true, 1, 0, 0), "1 item"},
        {item(true, 0, 0, 0), "0 items"},
        {item(true, -1, 0, 0), "0 items"},
        {item(true, 12, 0, 0), "12 items"},
        {item(false, -1, 512, 0), Fmt::human(512)},
        {item(true, 3, 300, 1000), Fmt::human(700) + " free of " + Fmt::human(1000)},
        // A volume of capacity 0 is no drive: its folder line.
        {item(true, 3, 300, 0), "3 items"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(labMeta(c.item), c.meta);
}

TEST(LabDataOverview, HomeThenTheVolumesAsDrives)
{
    TestTree tree;
    FakeVolumes& fake = FakeVolumes::get();
    // The root is the table's first mount but has no blocks, so it is left out, and the volume
    // mounted below is the one drive.
    fake.table = "1 0 8:1 / / rw - ext4 /dev/vda rw\n";
    fake.blocks["/"] = {0, 0};
    const std::string volume = tree.mkdir("vol");
    tree.write("vol/a", "");
    tree.write("vol/b", "");
    fake.mount(volume, "/dev/sdb1", 100, 25);
    SysCallsOverride override(FakeVolumes::calls());

    const std::vector<LabItem> items = labDataOverview();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "Home");
    EXPECT_EQ(items[0].path, tree.root());
    EXPECT_FALSE(items[0].isDrive());
    EXPECT_EQ(items[1].name, "vol");
    EXPECT_EQ(items[1].path, volume);
    EXPECT_TRUE(items[1].isDir);
    EXPECT_EQ(items[1].capacity, 100 * 4096);
    // For a drive, bytes is the used space: 100 - 25 = 75 blocks. The count is that of the entries
    // in its folder.
    EXPECT_EQ(items[1].bytes, 75 * 4096);
    EXPECT_EQ(items[1].count, 2);
    EXPECT_EQ(items[1].kind, "Drive");
    EXPECT_EQ(items[1].group, "Drives");
}

/*
 * Covers two registries, the info modules that describe an item in a line of text and the groups
 * that sort items by kind. Both are filled by static Registrar objects and listed by order(), and
 * two extra classes registered here test the edges of that. Further tests follow the settings that
 * switch modules off, the combined infoLine, and drive figures from fake volumes. Folder sizes
 * arrive later on the main loop, so that test has to pump it.
 */
#include "tolvane/core/info-module.h"
#include "tolvane/core/lab-group-kind.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/dispatch.h"
#include "tolvane/platform/sys-calls.h"

#include "tests/support/fake-volumes.h"
#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Throws on an unknown key, since a reference has no way to say that nothing was found.
const InfoModule& module(const std::string& key)
{
    for (const InfoModule* m : InfoModules::all())
        if (m->key() == key)
            return *m;
    throw std::runtime_error("no module " + key);
}

std::vector<std::string> keys(const std::vector<const InfoModule*>& modules)
{
    std::vector<std::string> out;
    for (const InfoModule* m : modules)
        out.push_back(m->key());
    return out;
}

// A module without a key stays out of the list.
class EmptyKeyInfo final : public InfoModule {
public:
    // With -5 it would come first in the list if it were let in, so the registry test would notice
    // it at once. It does not override key().
    std::int64_t order() const override { return -5; }
};
// Registration happens during static initialisation, so the class is in place for the tests in
// this program, not just for one of them.
const ClassRegistry<InfoModule>::Registrar<EmptyKeyInfo> s_emptyKey;

// A group that sorts first but is registered last.
class GroupEarly final : public LabGroupKind {
public:
    std::int64_t order() const override { return -1; }
    std::string title() const override { return "Early"; }
    // None of the other cases below uses this type, so coming first in the order takes no item
    // away from another group.
    bool matches(bool, const std::optional<std::string>& type) const override { return type == "test/early"; }
};
const ClassRegistry<LabGroupKind>::Registrar<GroupEarly> s_early;

} // namespace

TEST(InfoModules, RegistryHoldsTheThreeModulesInOrder)
{
    EXPECT_EQ(keys(InfoModules::all()),
              (std::vector<std::string>{"file-size", "folder-size", "drive-space"}));
    std::vector<std::string> titles;
    for (const InfoModule* m : InfoModules::all())
        titles.push_back(m->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"File Sizes", "Folder Sizes", "Drive Space"}));
    // Compares addresses: both calls must return the same list and not one built anew.
    EXPECT_EQ(&InfoModules::all(), &InfoModules::all());
}

TEST(InfoModules, EnabledFollowsTheSettings)
{
    TestTree tree;
    // A module that has no entry in infoOn counts as on, which is why the other two remain.
    Settings::change([](TolvaneSettings& s) { s.infoOn = {{"folder-size", false}}; });
    EXPECT_EQ(keys(InfoModules::enabled()), (std::vector<std::string>{"file-size", "drive-space"}));
    Settings::change([](TolvaneSettings& s) { s.infoOn = {{"folder-size", true}, {"file-size", false}}; });
    EXPECT_EQ(keys(InfoModules::enabled()), (std::vector<std::string>{"folder-size", "drive-space"}));
}

TEST(InfoModules, InfoLines)
{
    TestTree tree;
    tree.write("docs/a", std::string(2000, 'x'));
    // The size comes from the node, so no such file has to exist: 4301 / 1024 = 4.2 KB.
    const DirNode file("notes.txt", tree.path("notes.txt"), false, 4301);
    const DirNode folder("docs", tree.path("docs"), true, 0);
    const DirNode root("/", "/", true, 0);
    DirNode header("Favorites", "pinned://Favorites", false, 0);
    // The flag alone makes this a header; the other fields would pass for a file of 0 bytes.
    header.isSectionHeader = true;

    EXPECT_EQ(infoLine(file), "4.2 KB");
    EXPECT_EQ(infoLine(folder), "\xE2\x80\xA6"); // queued
    std::optional<std::string> line;
    // The first call only queued the folder. Each round asks again and keeps the answer in line,
    // until the ellipsis gives way to the size: 2000 / 1024 is 1.95, shown as 2.0 KB.
    Dispatch::mainPumpUntil([&] { return (line = infoLine(folder)) != "\xE2\x80\xA6"; }, 10s);
    EXPECT_EQ(line, "2.0 KB");
    // A mount point gets its drive space alone; the root is never walked.
    const std::optional<std::string> rootLine = infoLine(root);
    ASSERT_TRUE(rootLine.has_value());
    EXPECT_NE(rootLine->find(" free of "), std::string::npos);
    // The bytes are a middle dot in UTF-8, which must not appear when one module alone supplies
    // the line.
    EXPECT_EQ(rootLine->find("\xC2\xB7"), std::string::npos);
    EXPECT_EQ(infoLine(header), std::nullopt);

    Settings::change([](TolvaneSettings& s) {
        s.infoOn = {{"file-size", false}, {"folder-size", false}, {"drive-space", false}};
    });
    EXPECT_EQ(infoLine(file), std::nullopt);
    EXPECT_EQ(infoLine(root), std::nullopt);
}

TEST(InfoModules, DriveSpaceOfAVolumeWithoutCapacity)
{
    TestTree tree;
    FakeVolumes::get().mount(tree.mkdir("empty-vol"), "/dev/sdb1", 0, 0);
    // The fake calls apply while this object lives, so the questions to the modules have to come
    // before the end of the scope.
    SysCallsOverride override(FakeVolumes::calls());
    const DirNode vol("empty-vol", tree.path("empty-vol"), true, 0);
    const InfoModule& drive = module("drive-space");
    EXPECT_EQ(drive.text(vol), "0 B free of 0 B");
    // With no capacity the share cannot be worked out by division, as 0 / 0 is not a number; the
    // answer is a plain 0.0.
    EXPECT_EQ(drive.fraction(vol), 0.0);
    EXPECT_EQ(drive.pair(vol), (InfoPair{"0 B used", "0 B"}));
    EXPECT_EQ(module("folder-size").text(vol), std::nullopt);
    EXPECT_EQ(infoLine(vol), "0 B free of 0 B");

    // A folder inside the volume is not its mount point, so the drive module has nothing to say
    // about it.
    const DirNode inside("sub", tree.mkdir("empty-vol/sub"), true, 0);
    EXPECT_EQ(drive.text(inside), std::nullopt);
    EXPECT_EQ(drive.fraction(inside), std::nullopt);
    EXPECT_EQ(drive.pair(inside), std::nullopt);
}

TEST(InfoModules, UsedShareOfAVolume)
{
    TestTree tree;
    // The counts are in blocks of 4096 bytes: 2^20 of them make 4 GB and 2^18 make 1 GB.
    FakeVolumes::get().mount(tree.mkdir("vol"), "/dev/sdb1", 1 << 20, 1 << 18); // 4 GB, 1 GB free
    SysCallsOverride override(FakeVolumes::calls());
    const DirNode vol("vol", tree.path("vol"), true, 0);
    EXPECT_EQ(module("drive-space").text(vol), "1.0 GB free of 4.0 GB");
    // The share is the used part: (4 - 1) / 4 = 0.75.
    EXPECT_DOUBLE_EQ(*module("drive-space").fraction(vol), 0.75);
    EXPECT_EQ(module("drive-space").pair(vol), (InfoPair{"3.0 GB used", "1.0 GB"}));
    // Only folders are volumes: a file mounted over a file is none.
    const DirNode file("vol", tree.path("vol"), false, 0);
    EXPECT_EQ(module("drive-space").text(file), std::nullopt);
}

TEST(LabGroups, RegistryOrderTitlesAndHues)
{
    std::vector<std::string> titles;
    std::vector<std::optional<double>> hues;
    for (const LabGroupKind* kind : labGroupKinds()) {
        titles.push_back(kind->title());
        hues.push_back(kind->hue());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Early", "Drives", "Folders", "Apps", "Images", "Media",
                                                "Documents", "Archives", "Other"}));
    // The first entry is empty because GroupEarly does not override hue().
    EXPECT_EQ(hues, (std::vector<std::optional<double>>{std::nullopt, 0.08, 0.58, 0.75, 0.33, 0.92, 0.14,
                                                        0.03, std::nullopt}));
}

TEST(LabGroups, GroupOfAnItem)
{
    // Folder flag and type decide together. Without a type the flag alone settles it, as Folders
    // or Other. A folder typed application/x-desktop still goes to Apps, although Folders stands
    // before Apps in the registry, so the folder flag by itself is not enough to claim an item.
    const struct {
        bool isDir;
        std::optional<std::string> type;
        const char* group;
    } cases[] = {
        {true, std::nullopt, "Folders"},
        {false, std::nullopt, "Other"},
        {true, "inode/directory", "Folders"},
        {true, "image/png", "Folders"}, // a folder is never an image, medium, document or archive
        {true, "application/pdf", "Folders"},
        {true, "application/x-desktop", "Apps"},
        {false, "application/x-desktop", "Apps"}, // also text, but Apps come first
        {false, "application/x-pie-executable", "Apps"},
        {false, "image/svg+xml", "Images"}, // also text
        {false, "video/mp4", "Media"},
        {false, "audio/flac", "Media"},
        {false, "text/markdown", "Documents"},
        {false, "application/pdf", "Documents"},
        {false, "application/x-compressed-tar", "Archives"},
        {false, "application/octet-stream", "Other"},
        {false, "test/early", "Early"}, // a group registered elsewhere joins by its order
    };
    for (const auto& c : cases)
        EXPECT_EQ(labGroup(c.isDir, c.type), c.group) << c.isDir << " " << c.type.value_or("-");
    // Drives is a registered group with a title and a hue, yet no flag and type in the table leads
    // to it.
    for (const auto& c : cases)
        EXPECT_NE(labGroup(c.isDir, c.type), "Drives");
}

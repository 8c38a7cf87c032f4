/*
 * Checks which download folders are collected from the home folder and the attached volumes, in
 * what order and without repeats, and how a folder's title names the drive it lies on. A
 * TestTree's root plays the home folder and the volumes are plain values pointing into it. The
 * titles are worked out from paths alone, so that test creates no folders.
 */
#include "tolvane/views/cards/card-pipeline.h"

#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

using Paths = std::vector<std::string>;

TEST(CardDownloads, FoldersOfTheUserAndOfEachVolumeOnce)
{
    TestTree tree;
    tree.mkdir("Downloads");
    tree.mkdir("media/Backup/Downloads");
    tree.symlink(tree.path("Downloads"), "media/Link/Downloads"); // the user's own folder again
    tree.write("media/Odd/Downloads", "a file");
    tree.mkdir("media/Empty");
    // Of the five entries one adds a folder: "Link" leads back to the home folder's Downloads,
    // "Odd" has a file of that name, "Empty" has nothing, and the second "Backup" repeats the
    // first.
    const std::vector<Volume> volumes = {{"Backup", tree.path("media/Backup"), 10, 5},
                                         {"Link", tree.path("media/Link"), 10, 5},
                                         {"Odd", tree.path("media/Odd"), 10, 5},
                                         {"Empty", tree.path("media/Empty"), 10, 5},
                                         {"Backup", tree.path("media/Backup"), 10, 5}};
    EXPECT_EQ(downloadsFolders(volumes),
              (Paths{tree.path("Downloads"), tree.path("media/Backup/Downloads")}));

    // Without the user's folder only the volumes' remain.
    ::rmdir(tree.path("Downloads").c_str());
    EXPECT_EQ(downloadsFolders(volumes), (Paths{tree.path("media/Backup/Downloads")}));
}

TEST(CardDownloads, TitlesNameTheAttachedDrive)
{
    TestTree tree;
    // The mount points are nested on purpose: a path below media/backup/inner lies on all four
    // volumes.
    const std::vector<Volume> volumes = {{"/", "/", 10, 5},
                                         {"home", tree.root(), 10, 5}, // the home folder's own disk
                                         {"Backup Disk", tree.path("media/backup"), 10, 5},
                                         {"Inner", tree.path("media/backup/inner"), 10, 5}};
    EXPECT_EQ(downloadsTitle(tree.path("Downloads"), volumes), "Downloads");
    const std::string onDrive = downloadsTitle(tree.path("media/backup/Downloads"), volumes);
    EXPECT_EQ(onDrive, "Downloads \xC2\xB7 Backup Disk");
    // The card's key is made from the title, so the drive's name also gives that card a settings
    // file of its own.
    EXPECT_EQ(cardKey(onDrive), "downloads-backup-disk");
    // The innermost volume that holds the folder names it, so "Inner" wins over "Backup Disk".
    EXPECT_EQ(downloadsTitle(tree.path("media/backup/inner/x/Downloads"), volumes),
              "Downloads \xC2\xB7 Inner");
    // "media/backupx" starts with the text "media/backup" but is not inside it; a plain prefix
    // comparison would name the wrong drive.
    EXPECT_EQ(downloadsTitle(tree.path("media/backupx/Downloads"), volumes), "Downloads");
    EXPECT_EQ(cardKey(downloadsTitle(tree.path("Downloads"), volumes)), "downloads");
}

TEST(CardDownloads, TheDesktopsDownloadFolderComesFirst)
{
    TestTree tree;
    tree.write(".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n");
    tree.mkdir("Fetched");
    tree.mkdir("Downloads");
    tree.mkdir("vol/Downloads");
    // The configured folder replaces the usual one: "Downloads" exists as well but is not listed,
    // while the volume is still searched for that name.
    EXPECT_EQ(downloadsFolders({{"vol", tree.path("vol"), 1, 1}}),
              (Paths{tree.path("Fetched"), tree.path("vol/Downloads")}));
}

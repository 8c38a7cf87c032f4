#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

namespace {

const std::string kAllOn = "on   file-size     File Sizes\n"
                           "on   folder-size   Folder Sizes\n"
                           "on   drive-space   Drive Space\n";

} // namespace

TEST(InfosCommand, ListsAndSwitchesModules)
{
    TestTree tree;
    int status = -1;
    EXPECT_EQ(runTolvane({"infos"}, &status), kAllOn);
    EXPECT_EQ(status, 0);

    EXPECT_EQ(runTolvane({"infos", "off", "folder-size"}, &status), "on   file-size     File Sizes\n"
                                                                    "off  folder-size   Folder Sizes\n"
                                                                    "on   drive-space   Drive Space\n");
    EXPECT_EQ(status, 0);
    const std::string settings = tree.read(".tolvane/settings.toml");
    EXPECT_NE(settings.find("\ninfo_folder-size = false"), std::string::npos) << settings;

    EXPECT_EQ(runTolvane({"infos", "on", "folder-size"}, &status), kAllOn);
    EXPECT_NE(tree.read(".tolvane/settings.toml").find("\ninfo_folder-size = true"), std::string::npos);
}

TEST(InfosCommand, BadRequestsExitWithOneAndWriteNothing)
{
    TestTree tree;
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"infos", "on"}, "Usage: tolvane infos [on|off <key>]\n"},
        {{"infos", "toggle", "file-size"}, "Usage: tolvane infos [on|off <key>]\n"},
        {{"infos", "off", "file-size", "extra"}, "Usage: tolvane infos [on|off <key>]\n"},
        {{"infos", "on", "File-Size"}, "Unknown info module: File-Size  (see: tolvane infos)\n"},
    };
    for (const auto& [args, line] : cases) {
        int status = -1;
        EXPECT_EQ(runTolvane(args, &status), line);
        EXPECT_EQ(status, 1);
    }
    EXPECT_EQ(tree.read(".tolvane/settings.toml"), "<missing>");
}

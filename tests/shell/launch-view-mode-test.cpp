/*
 * Checks how the start arguments choose a view mode: launchViewModeOf is given lists directly,
 * then launchViewMode works on the list recorded for the process. List is both the mode for number
 * 2 and the fallback for a missing or unusable number.
 */
#include "tolvane/shell/app-delegate.h"

#include <gtest/gtest.h>

namespace {

TEST(LaunchViewMode, ReadsTheNumberAfterTheFirstViewFlag)
{
    struct Case {
        std::vector<std::string> args;
        ViewMode mode;
    };
    // With "2" before "1", list shows that the first flag wins, since the last would give icon.
    const Case cases[] = {
        {{"tolvane"}, ViewMode::list},
        {{"tolvane", "--view"}, ViewMode::list},
        {{"tolvane", "--view", "1"}, ViewMode::icon},
        {{"tolvane", "--view", "3", "/tmp"}, ViewMode::column},
        {{"tolvane", "/tmp", "--view", "+4"}, ViewMode::peek},
        {{"tolvane", "--view", "0"}, ViewMode::list},
        {{"tolvane", "--view", "7"}, ViewMode::list},
        {{"tolvane", "--view", "x"}, ViewMode::list},
        {{"tolvane", "--view", "-2"}, ViewMode::list},
        {{"tolvane", "--view", ""}, ViewMode::list},
        {{"tolvane", "--view", "1.0"}, ViewMode::list},
        {{"tolvane", "--view", "99999999999999999999"}, ViewMode::list},
        {{"tolvane", "--view", "2", "--view", "1"}, ViewMode::list},
        {{"--view", "1"}, ViewMode::icon}, // the program path takes part in the search too
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args)
            shown += "[" + arg + "]";
        EXPECT_EQ(launchViewModeOf(c.args), c.mode) << shown;
    }
}

TEST(LaunchViewMode, UsesTheRecordedProcessArguments)
{
    // This must run before the recording, because the recorded list is shared by the whole
    // process.
    EXPECT_EQ(launchViewMode(), ViewMode::list);
    appRecordArguments({"tolvane", "--view", "3"});
    EXPECT_EQ(launchViewMode(), ViewMode::column);
}

} // namespace

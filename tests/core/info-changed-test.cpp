/*
 * Checks that infoChangedPost gathers requests from several threads into one delayed call of the
 * observers on the main thread, and that an observer is called only while its Observation lives.
 * Posts arrive only while Dispatch::mainPumpUntil runs the main loop.
 */
#include "tolvane/core/info-changed.h"
#include "tolvane/platform/dispatch.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

TEST(InfoChanged, ABurstOfRequestsGivesOnePostAfterTheFirst)
{
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::duration> posts;
    const Clock::time_point start = Clock::now();
    InfoChanged::Observation observation = InfoChanged::observe([&] {
        EXPECT_TRUE(Dispatch::isMainThread());
        posts.push_back(Clock::now() - start);
    });
    infoChangedPost();
    std::thread([] {
        infoChangedPost();
        infoChangedPost();
    }).join();
    EXPECT_TRUE(Dispatch::mainPumpUntil([&] { return !posts.empty(); }, 10s));
    EXPECT_GE(posts[0], 300ms);
    // Nothing more comes of the burst; a later request starts a new window.
    EXPECT_FALSE(Dispatch::mainPumpUntil([&] { return posts.size() > 1; }, 400ms));
    const Clock::time_point second = Clock::now();
    infoChangedPost();
    EXPECT_TRUE(Dispatch::mainPumpUntil([&] { return posts.size() == 2; }, 10s));
    // Posts are timed from start, so the second request's own offset is taken off to get its
    // delay.
    EXPECT_GE(posts[1] - (second - start), 300ms);
}

TEST(InfoChanged, RemovedObserversAreNotCalled)
{
    int first = 0, second = 0;
    // Declared before a, whose callback captures it, but registered after it, so that a's callback
    // runs first and can still remove it.
    InfoChanged::Observation b;
    InfoChanged::Observation a = InfoChanged::observe([&] {
        ++first;
        b.reset(); // removed during the post that reaches it next
    });
    b = InfoChanged::observe([&] { ++second; });
    {
        InfoChanged::Observation gone = InfoChanged::observe([] { FAIL() << "removed observer called"; });
    }
    infoChangedPost();
    EXPECT_TRUE(Dispatch::mainPumpUntil([&] { return first == 1; }, 10s));
    EXPECT_EQ(second, 0);
}

#pragma once

#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/lab-animate.h"

#include "tests/support/test-tree.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

/// A test of the Peek views: a temporary home, animations that end at once, no slow motion.
class PeekTest : public ::testing::Test {
protected:
    PeekTest()
    {
        uiAnim::setTimeScale(0);
        labSetSlow(false);
    }
    ~PeekTest() override
    {
        uiAnim::setTimeScale(1);
        settle();
    }

    /// Runs queued calls and deferred deletions.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    /// `count` items named "item1"… that are files (no file behind them).
    static std::vector<LabItem> fileItems(std::size_t count)
    {
        std::vector<LabItem> items;
        for (std::size_t i = 0; i < count; ++i) {
            LabItem item;
            item.name = "item" + std::to_string(i + 1);
            item.path = "/nonexistent/item" + std::to_string(i + 1);
            item.kind = "Document";
            item.group = "Other";
            items.push_back(item);
        }
        return items;
    }

    TestTree tree;
};

/// Waits up to `ms` milliseconds, running the event loop, until `condition` holds.
#define PEEK_WAIT_FOR(condition, ms) QTest::qWaitFor([&] { return static_cast<bool>(condition); }, ms)

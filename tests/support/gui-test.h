#pragma once

#include "tolvane/core/scanner.h"
#include "tolvane/shell/tolvane-window.h"

#include "tests/support/test-tree.h"

#include <QTest>
#include <gtest/gtest.h>

/// A test of the window side: a temporary home folder, and the browser windows it
/// opens closed again at the end.
class GuiTest : public ::testing::Test {
protected:
    ~GuiTest() override;

    /// A top-level browser window on `path`, shown, set up and in `mode`, as the
    /// application opens its launch windows.
    TolvaneWindowPtr openWindow(const std::string& path, ViewMode mode = ViewMode::list);

    /// Runs the deferred deletions and pending layouts of the event loop.
    static void settle();

    TestTree tree;
};

/// Waits up to `ms` milliseconds, running the event loop, until `condition` holds.
#define GUI_WAIT_FOR(condition, ms) QTest::qWaitFor([&] { return static_cast<bool>(condition); }, ms)

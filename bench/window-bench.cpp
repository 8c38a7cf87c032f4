// The main thread of a browser window while one pane navigates into a large folder and
// back: the longest stall of the event loop, measured by a 1 ms timer that records how
// late it fires, and the time until each scan has landed. Prints one line of
// "key=value" fields for bench/window.py.
//
//     tolvane-window-bench FOLDER [RUNS]

#include "bench/stall-meter.h"
#include "tolvane/core/scanner.h"
#include "tolvane/platform/ui/ui-app.h"
#include "tolvane/shell/tolvane-window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

/// Runs the event loop until the pane shows `path` with no scan pending.
double landMilliseconds(const TolvaneWindow& window, const std::string& path, const QElapsedTimer& since)
{
    while (window.scanPendingGen() || window.rootNode()->path != path)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return static_cast<double>(since.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tolvane-window-bench FOLDER [RUNS]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    // The window's files (settings, sidebar, recent folders) go to a home of its own.
    std::string home = "/tmp/tolvane-bench-XXXXXX";
    if (::mkdtemp(home.data()) == nullptr)
        return 1;
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("TOLVANE_SETTINGS");
    ::unsetenv("TOLVANE_SIDEBAR");
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    uiAppSetup();
    TolvaneWindowPtr window = TolvaneWindow::create(Scanner::scan(home, 1), false);
    window->makeKeyAndOrderFront();
    window->setupSplitView();
    window->switchMode(ViewMode::list);

    StallMeter meter;
    std::vector<double> stalls, landIn, landBack;
    for (int run = 0; run < runs; ++run) {
        meter.start();
        QElapsedTimer clock;
        clock.start();
        window->navigateLocal(folder);
        landIn.push_back(landMilliseconds(*window, folder, clock));
        clock.start();
        window->goBack();
        landBack.push_back(landMilliseconds(*window, home, clock));
        stalls.push_back(meter.stopMilliseconds());
    }
    std::printf("stall_ms=%.2f worst_stall_ms=%.2f land_in_ms=%.1f land_back_ms=%.1f children=%zu\n",
                median(stalls), *std::max_element(stalls.begin(), stalls.end()), median(landIn),
                median(landBack), Scanner::scan(folder, 1)->children.size());
    uiAppTeardown();
    std::string remove = "rm -rf '" + home + "'";
    return std::system(remove.c_str()) == 0 ? 0 : 1;
}

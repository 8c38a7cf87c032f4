// The main thread of a browser window while one pane navigates into a large folder and
// back, or while a large folder is expanded in place in the list or column view: the
// longest stall of the event loop, measured by a 1 ms timer that records how late it
// fires, and the time until each read has landed. Prints one line of "key=value" fields
// for bench/window.py.
//
//     tolvane-window-bench FOLDER [RUNS]
//     tolvane-window-bench --expand list|column FOLDER [RUNS]   (a pane on FOLDER's parent)

#include "bench/bench-home.h"
#include "bench/stall-meter.h"
#include "tolvane/core/scanner.h"
#include "tolvane/platform/ui/ui-app.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/tolvane-window.h"
#include "tolvane/views/column-source.h"
#include "tolvane/views/column-view.h"
#include "tolvane/views/list-source.h"
#include "tolvane/views/list-view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

/// Runs the event loop until the pane shows `path` with no scan pending.
double landMilliseconds(const TolvaneWindow& window, const std::string& path, const QElapsedTimer& since)
{
    benchRunUntil([&] { return !window.scanPendingGen() && window.rootNode()->path == path; });
    return benchSince(since);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename View> View* viewOf(const TolvaneWindow& pane)
{
    return pane.contentBox()->findChild<View*>(QString(), Qt::FindDirectChildrenOnly);
}

/// Expands the row of `folder` in a fresh pane on its parent, `runs` times; each pane
/// reads the folder anew.
int benchExpand(bool list, const std::string& folder, int runs)
{
    const std::string parent = folder.substr(0, folder.rfind('/'));
    StallMeter meter;
    std::vector<double> stalls, landed;
    std::size_t rows = 0;
    for (int run = 0; run < runs; ++run) {
        TolvaneWindowPtr window = TolvaneWindow::create(Scanner::scan(parent, 1), false);
        window->makeKeyAndOrderFront();
        window->setupSplitView();
        window->switchMode(list ? ViewMode::list : ViewMode::column);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        NodeTreeModel* source = nullptr;
        QModelIndex row;
        const auto find = [&](NodeTreeModel* model) {
            for (int i = 0; model != nullptr && i < model->rowCount(); ++i)
                if (model->nodeAt(model->index(i, 0))->path == folder)
                    row = model->index(i, 0);
            source = model;
        };
        TolvaneOutlineView* outline = list ? viewOf<TolvaneOutlineView>(*window) : nullptr;
        TolvaneBrowser* browser = list ? nullptr : viewOf<TolvaneBrowser>(*window);
        find(outline   ? static_cast<NodeTreeModel*>(outline->source())
             : browser ? static_cast<NodeTreeModel*>(browser->source())
                       : nullptr);
        if (!row.isValid()) {
            std::fprintf(stderr, "no row for %s\n", folder.c_str());
            return 1;
        }
        const DirNodePtr node = source->nodeAt(row);
        meter.start();
        QElapsedTimer clock;
        clock.start();
        if (outline)
            outline->expand(row);
        else
            browser->setCurrentIndex(row);
        benchRunUntil([&] { return node->childrenLoaded && source->rowCount(row) > 1; });
        landed.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        for (int i = 0; i < 20; ++i) // the rows are laid out and painted
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        stalls.push_back(meter.stopMilliseconds());
        rows = node->children.size();
        window->frame()->close();
        window.reset();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::printf("stall_ms=%.2f worst_stall_ms=%.2f land_ms=%.1f children=%zu\n", median(stalls),
                *std::max_element(stalls.begin(), stalls.end()), median(landed), rows);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tolvane-window-bench FOLDER [RUNS]\n");
        return 2;
    }
    const bool expand = std::string(argv[1]) == "--expand";
    if (expand && argc < 4) {
        std::fprintf(stderr, "usage: tolvane-window-bench --expand list|column FOLDER [RUNS]\n");
        return 2;
    }
    const std::string folder = argv[expand ? 3 : 1];
    const int runsAt = expand ? 4 : 2;
    const int runs = argc > runsAt ? std::max(1, std::atoi(argv[runsAt])) : 5;
    // The window's files (settings, sidebar, recent folders) go to a home of its own.
    const std::string home = benchPrivateHome();
    if (home.empty())
        return 1;

    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    uiAppSetup();
    if (expand) {
        const int status = benchExpand(std::string(argv[2]) == "list", folder, runs);
        uiAppTeardown();
        return std::system(("rm -rf '" + home + "'").c_str()) == 0 ? status : 1;
    }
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

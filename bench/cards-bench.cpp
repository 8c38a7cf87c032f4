// The cards of the computer root, measured offscreen. Prints one line of "key=value"
// fields for bench/cards.py (and, for breakdown, the largest child's path on a second line).
//
//     tolvane-cards-bench breakdown FOLDER   a drive breakdown tile of FOLDER: the time until
//                                            its legend first shows, until its largest child's
//                                            size shows, and the cost of one repaint, steady
//                                            and right after an info-changed post
//     tolvane-cards-bench root               a window on the computer root in icon mode (HOME
//                                            and its Downloads folder come from the caller):
//                                            the time until it is painted, and the strip
//                                            tiles realised
//     tolvane-cards-bench scan FOLDER        one one-level scan of FOLDER, as the icon view
//                                            makes for a Downloads card

#include "bench/bench-home.h"
#include "tolvane/core/computer-root.h"
#include "tolvane/core/folder-sizes.h"
#include "tolvane/core/info-changed.h"
#include "tolvane/core/scanner.h"
#include "tolvane/platform/ui/collection-view.h"
#include "tolvane/platform/ui/ui-app.h"
#include "tolvane/shell/tolvane-window.h"
#include "tolvane/views/drive-breakdown-rows.h"
#include "tolvane/views/drive-breakdown-view.h"
#include "tolvane/views/drive-children.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <string>
#include <vector>

namespace {

void runUntil(const std::function<bool()>& done, int timeoutMs = 600000,
              const std::source_location where = std::source_location::current())
{
    benchRunUntil(done, timeoutMs, where);
}

/// Paints `tile` as the icon view does, into an image of the tile's size; milliseconds.
double paint(const DriveBreakdownView& tile, QImage& image)
{
    QElapsedTimer clock;
    clock.start();
    image.fill(Qt::transparent);
    QPainter painter(&image);
    tile.draw(painter, QRectF(0, 0, image.width(), image.height()));
    painter.end();
    return benchSince(clock);
}

int benchBreakdown(const std::string& folder)
{
    DriveBreakdownView tile;
    tile.node = DirNode::make(folder, folder, true, 0);
    QImage image(220, 68 + 14 * (tile.rows + 1), QImage::Format_ARGB32_Premultiplied);

    // Every post repaints the tile, as the icon view repaints its visible tiles.
    QElapsedTimer clock;
    clock.start();
    double firstRowsMs = -1;
    std::vector<std::pair<double, std::vector<DriveRow>>> shown; // what each repaint showed
    double postPaintMs = 0;
    int postPaints = 0;
    const auto repaint = [&] {
        const double ms = paint(tile, image);
        const auto rows = driveBreakdownRows(folder, static_cast<std::size_t>(tile.rows));
        if (rows) {
            if (firstRowsMs < 0)
                firstRowsMs = benchSince(clock);
            shown.emplace_back(benchSince(clock), *rows);
            postPaintMs = std::max(postPaintMs, ms);
            ++postPaints;
        }
    };
    InfoChanged::Observation observation = InfoChanged::observe(repaint);
    repaint();
    const auto allKnown = [&] {
        const DriveChildren::Children children = DriveChildren::of(folder);
        if (!children)
            return false;
        for (const DirNodePtr& child : *children)
            if (child->isDir && !FolderSizes::size(child->path))
                return false;
        return true;
    };
    runUntil(allKnown);
    const double knownMs = benchSince(clock);
    // The post that announces the last sizes; it may have come already, in the turn of the
    // event loop that stored the last of them.
    const std::uint64_t generation = InfoChanged::generation();
    const bool posted = benchWaitUntil([&] { return InfoChanged::generation() > generation; }, 2000);
    const double allKnownMs = posted ? benchSince(clock) : knownMs;

    // The largest child at the end, and the first repaint that showed its size.
    const std::vector<DriveRow> final = *driveBreakdownRows(folder, 1);
    double largestMs = -1;
    if (!final.empty())
        for (const auto& [at, rows] : shown) {
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [&](const DriveRow& r) { return r.name == final.front().name; });
            if (row != rows.end() && row->size == final.front().size) {
                largestMs = at;
                break;
            }
        }

    // Steady repaints, and repaints right after a new generation (the rows sorted anew).
    QElapsedTimer steadyClock;
    steadyClock.start();
    const int steadyRuns = 500;
    for (int i = 0; i < steadyRuns; ++i)
        paint(tile, image);
    const double steadyMs = benchSince(steadyClock) / steadyRuns;
    std::vector<double> fresh;
    for (int i = 0; i < 21; ++i) {
        const std::uint64_t before = InfoChanged::generation();
        infoChangedPost();
        runUntil([&] { return InfoChanged::generation() > before; }, 2000);
        fresh.push_back(paint(tile, image));
    }
    std::sort(fresh.begin(), fresh.end());
    const DriveChildren::Children children = DriveChildren::of(folder);
    std::printf("children=%zu first_rows_ms=%.1f largest_ms=%.1f all_known_ms=%.1f steady_repaint_ms=%.4f "
                "fresh_repaint_ms=%.4f fresh_worst_ms=%.4f post_repaints=%d\n",
                children ? children->size() : 0, firstRowsMs, largestMs, allKnownMs, steadyMs,
                fresh[fresh.size() / 2], fresh.back(), postPaints);
    std::printf("%s\n",
                final.empty()
                    ? ""
                    : (folder == "/" ? "/" + final.front().name : folder + "/" + final.front().name).c_str());
    return 0;
}

/// Notes when a widget has been painted.
class PaintWatch final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

int benchRoot()
{
    QElapsedTimer clock;
    clock.start();
    TolvaneWindowPtr window = TolvaneWindow::create(ComputerRoot::build(), true);
    window->makeKeyAndOrderFront();
    window->setupSplitView();
    window->switchMode(ViewMode::icon);
    CollectionView* view = nullptr;
    runUntil([&] {
        view = window->contentBox()->findChild<CollectionView*>();
        return view != nullptr;
    });
    PaintWatch watch;
    view->viewport()->installEventFilter(&watch);
    runUntil([&] { return watch.painted; });
    const double shownMs = benchSince(clock);
    view->viewport()->removeEventFilter(&watch);
    std::size_t tiles = 0;
    std::size_t strips = 0;
    for (CollectionView* inner : view->findChildren<CollectionView*>()) {
        ++strips;
        tiles += inner->visibleCells().size();
    }
    std::printf("shown_ms=%.1f strips=%zu strip_tiles=%zu\n", shownMs, strips, tiles);
    return 0;
}

int benchScan(const std::string& folder)
{
    QElapsedTimer clock;
    clock.start();
    const DirNodePtr node = Scanner::scan(folder, 1);
    std::printf("scan_ms=%.1f entries=%zu\n", benchSince(clock), node->children.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || (std::string(argv[1]) != "root" && argc < 3)) {
        std::fprintf(stderr, "usage: tolvane-cards-bench breakdown FOLDER | root | scan FOLDER\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    uiAppSetup();
    const std::string mode = argv[1];
    int status = 2;
    if (mode == "breakdown")
        status = benchBreakdown(argv[2]);
    else if (mode == "root")
        status = benchRoot();
    else if (mode == "scan")
        status = benchScan(argv[2]);
    uiAppTeardown();
    std::fflush(stdout);
    std::_Exit(status); // walks of other folders may still run
}

// Peek mode's reading and drawing, measured in one process. Prints one line of
// "key=value" fields for bench/peek.py.
//
//     tolvane-peek-bench items FOLDER RUNS   labChildItems of FOLDER (limit 1000), the
//                                           fastest and the median of RUNS reads
//     tolvane-peek-bench render FOLDER RUNS  a Peek mode view of FOLDER's first 1000
//                                           items: each render (folder card, favorites,
//                                           first paint), fastest and median
//     tolvane-peek-bench pour COUNT          COUNT tiles pouring in on a shown window:
//                                           frames painted per second while they move

#include "bench/bench-home.h"
#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/lab-animate.h"
#include "tolvane/peek/peek-mode-view.h"
#include "tolvane/peek/peek-tiles.h"
#include "tolvane/platform/ui/ui-app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void pump(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void printMinMedian(const char* key, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("%s_min_ms=%.3f %s_median_ms=%.3f ", key, values.front(), key, values[values.size() / 2]);
}

int items(const std::string& folder, int runs)
{
    std::vector<double> times;
    std::size_t count = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        count = labChildItems(folder, 1000).size();
        times.push_back(benchSince(clock));
    }
    printMinMedian("items", times);
    std::printf("items=%zu\n", count);
    return 0;
}

/// Counts the frames a window paints: each update request flushes one.
class FrameCounter final : public QObject {
public:
    int frames = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            ++frames;
        return false;
    }
};

int render(const std::string& folder, int runs)
{
    QElapsedTimer readClock;
    readClock.start();
    std::vector<LabItem> read = labChildItems(folder, 1000);
    const double readMs = benchSince(readClock);
    PeekModeView view(read);
    view.setFolderName("bench");
    view.resize(1000, 700);
    view.show();
    pump(200);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        view.render();
        view.scroll()->widget()->repaint();
        QCoreApplication::processEvents();
        times.push_back(benchSince(clock));
        pump(20);
    }
    printMinMedian("render", times);
    std::printf("read_ms=%.3f items=%zu\n", readMs, read.size());
    return 0;
}

int pour(int count)
{
    std::vector<LabItem> fake;
    for (int i = 0; i < count; ++i) {
        LabItem item;
        item.name = "item " + std::to_string(i + 1);
        item.path = "/nonexistent/" + std::to_string(i);
        item.group = i % 2 ? "Images" : "Documents";
        fake.push_back(item);
    }
    QWidget window;
    window.resize(1200, 800);
    PeekTiles tiles;
    FlippedView* grid = peekTileGrid(fake, 1200, tiles, {}, &window);
    window.show();
    pump(300);
    FrameCounter counter;
    window.installEventFilter(&counter);
    std::vector<QWidget*> views;
    for (const auto& entry : tiles)
        views.push_back(entry.second);
    QElapsedTimer clock;
    clock.start();
    peekPour(views, QRect(580, 380, 40, 40));
    const double total = (peekPourDelay(static_cast<std::size_t>(count)) + labDuration(0.42)) * 1000;
    pump(static_cast<int>(total));
    const double ms = benchSince(clock);
    std::printf("frames=%d pour_ms=%.1f fps=%.1f tiles=%d\n", counter.frames, ms,
                counter.frames * 1000.0 / ms, count);
    (void)grid;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: tolvane-peek-bench items|render FOLDER RUNS | pour COUNT\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "items")
        return items(argv[2], argc > 3 ? std::atoi(argv[3]) : 5);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    uiAppSetup();
    const int status =
        mode == "render" ? render(argv[2], argc > 3 ? std::atoi(argv[3]) : 5) : pour(std::atoi(argv[2]));
    uiAppTeardown();
    return status;
}

// A cable dragged from one pane's jack across another pane, and a pane header dragged over
// the drop zones of another pane, both over list panes of a large folder in a window of
// 1280 × 800, offscreen. Each drag step is one mouse-move event, 8 ms apart, painted before
// the next. Measured: the longest stall of the main thread (the 1 ms timer of the stall
// meter), the mean time of a step, and the share of the window each step repainted; set
// against the same steps with the whole window repainted each time, which is what an
// overlay without bounded repaints would cost. Prints one line of "key=value" fields for
// bench/drags.py.
//
//     tolvane-drags-bench FOLDER [STEPS]

#include "bench/bench-home.h"
#include "bench/stall-meter.h"
#include "tolvane/core/scanner.h"
#include "tolvane/platform/ui/ui-app.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/cable-overlay.h"
#include "tolvane/shell/drop-overlay.h"
#include "tolvane/shell/jack-view.h"
#include "tolvane/shell/pane-header.h"
#include "tolvane/shell/pane-view.h"
#include "tolvane/shell/tolvane-window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

/// Adds up the area repainted under a widget that covers the window's content: the cable
/// overlay, on top of everything, is asked to paint every part that is repainted.
class PaintArea final : public QObject {
public:
    explicit PaintArea(QWidget* cover) : m_cover(cover) {}
    double area = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == m_cover)
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                area += static_cast<double>(rect.width()) * rect.height();
        return false;
    }

private:
    QWidget* m_cover;
};

struct Result {
    double stallMs = 0;
    double stepMs = 0;
    double paintedShare = 0;
    double longestStepMs = 0;
    double p95StepMs = 0;
};

/// Sends `steps` moves to `target` along a line from `from` to `to` (global points),
/// one every 8 ms, with the left button held; `fullRepaint` repaints the whole window
/// after each one as well.
Result dragAlong(QWidget* target, QWidget* window, QWidget* cover, QPointF from, QPointF to, int steps,
                 bool fullRepaint)
{
    PaintArea paints(cover);
    qApp->installEventFilter(&paints);
    auto send = [target](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(target->mapFromGlobal(at)), at, Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    StallMeter meter;
    meter.start();
    int step = 0;
    double busyMs = 0;
    double longestMs = 0;
    std::vector<double> stepTimes;
    std::function<void()> next = [&] {
        if (step == steps)
            return;
        QElapsedTimer clock;
        clock.start();
        const double t = static_cast<double>(step + 1) / steps;
        send(QEvent::MouseMove, from + (to - from) * t, Qt::LeftButton);
        if (fullRepaint)
            window->update();
        // Paint now, as the next frame would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        window->repaint(QRect());
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        busyMs += ms;
        longestMs = std::max(longestMs, ms);
        stepTimes.push_back(ms);
        ++step;
        QTimer::singleShot(8, &paints, next);
    };
    QTimer::singleShot(0, &paints, next);
    benchRunUntil([&] { return step == steps; });
    Result result;
    result.stallMs = meter.stopMilliseconds();
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    qApp->removeEventFilter(&paints);
    result.stepMs = busyMs / steps;
    result.longestStepMs = longestMs;
    std::sort(stepTimes.begin(), stepTimes.end());
    result.p95StepMs = stepTimes[stepTimes.size() * 95 / 100];
    result.paintedShare = paints.area / steps / (static_cast<double>(cover->width()) * cover->height());
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tolvane-drags-bench FOLDER [STEPS]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int steps = argc > 2 ? std::max(10, std::atoi(argv[2])) : 200;
    const std::string home = benchPrivateHome();
    if (home.empty())
        return 1;

    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    uiAppSetup();
    TolvaneWindowPtr window = TolvaneWindow::create(Scanner::scan(folder, 1), false);
    window->makeKeyAndOrderFront();
    window->setupSplitView();
    window->switchMode(ViewMode::list);
    window->frame()->resize(1280, 800);
    window->addPane(); // a second list pane on the same folder
    TolvaneWindow* other = TolvaneWindow::activeHost();
    benchRunUntil([&] { return window->rootNode()->children.size() > 1000; });
    // The rows' own work after landing (kinds, sizes asked for on screen) settles first.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    QWidget* frame = window->frame();
    JackView* jack = window->pane()->header()->jack();
    PaneView* target = other->pane();
    const QPointF jackAt(jack->mapToGlobal(jack->rect().center()));
    const QPointF farEnd(target->mapToGlobal(QPoint(target->width() * 3 / 4, target->height() * 3 / 4)));

    Result cable[2], header[2];
    for (int full = 0; full < 2; ++full) {
        cable[full] = dragAlong(jack, frame, window->cableOverlay(), jackAt, farEnd, steps, full == 1);
        PaneHeader* bar = window->pane()->header();
        const QPointF barAt(bar->mapToGlobal(QPoint(bar->width() - 60, PaneHeader::height / 2)));
        // Across the other pane through its left, centre and right zones, then down to its bottom.
        const QPointF zonesEnd(target->mapToGlobal(QPoint(target->width() - 10, target->height() - 10)));
        header[full] = dragAlong(bar, frame, window->cableOverlay(), barAt, zonesEnd, steps, full == 1);
        // Back to where it was for the next round: the drop moved the pane.
        window->movePane(window->pane(), other->pane(), DropZone::left);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::printf("rows=%zu cable_stall_ms=%.2f cable_step_ms=%.3f cable_share=%.4f cable_full_step_ms=%.3f "
                "header_stall_ms=%.2f header_step_ms=%.3f header_share=%.4f header_full_step_ms=%.3f "
                "cable_full_stall_ms=%.2f header_full_stall_ms=%.2f cable_longest_step_ms=%.2f "
                "header_longest_step_ms=%.2f cable_p95_step_ms=%.2f header_p95_step_ms=%.2f\n",
                window->rootNode()->children.size(), cable[0].stallMs, cable[0].stepMs, cable[0].paintedShare,
                cable[1].stepMs, header[0].stallMs, header[0].stepMs, header[0].paintedShare,
                header[1].stepMs, cable[1].stallMs, header[1].stallMs, cable[0].longestStepMs,
                header[0].longestStepMs, cable[0].p95StepMs, header[0].p95StepMs);
    return 0;
}

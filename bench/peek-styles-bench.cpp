// The Peek styles that open folders inside themselves, on a real display: a click at
// depth 5 on a folder of 1,000 entries (the new level's first frame after the click) and
// the frames per second of the animation that brings it in; and, on the same folder, the
// list view expanding its row. Prints one line of "key=value" fields for
// bench/peek-styles.py.
//
//     tolvane-peek-styles-bench style TITLE ROOT   ROOT/d1/…/d5/big: d1 … d5, then big
//     tolvane-peek-styles-bench list ROOT          the list view at ROOT/d1/…/d5, big expanded
//     tolvane-peek-styles-bench level TITLE ROOT   the style on the items of ROOT/d1/…/d5:
//                                                  a click on big, the frames that follow,
//                                                  and the pictures of the way back
//     tolvane-peek-styles-bench fly ROOT           Zoom Fill on 120 folders of big: the
//                                                  frames of the 120 tiles flying away

#include "bench/bench-home.h"
#include "tolvane/core/scanner.h"
#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/lab-animate.h"
#include "tolvane/peek/peek-button.h"
#include "tolvane/peek/peek-card.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/peek/peek-style-views.h"
#include "tolvane/peek/peek-transition.h"
#include "tolvane/peek/rail-drill-view.h"
#include "tolvane/peek/styles/lab-variant.h"
#include "tolvane/peek/zoom-canvas.h"
#include "tolvane/peek/zoom-fill-view.h"
#include "tolvane/peek/zoom-panel.h"
#include "tolvane/platform/ui/ui-app.h"
#include "tolvane/shell/tolvane-window.h"
#include "tolvane/views/list-source.h"
#include "tolvane/views/list-view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <string>
#include <vector>

namespace {

void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void runUntil(const std::function<bool()>& done, int timeoutMs = 30000,
              const std::source_location where = std::source_location::current())
{
    benchRunUntil(done, timeoutMs, where);
}

/// The times (ms on `clock`) of the window's repaints that painted anything inside
/// `view`: one per frame the window system is given.
class FrameWatch final : public QObject {
public:
    FrameWatch(QWidget* view, const QElapsedTimer& clock) : m_view(view), m_clock(clock)
    {
        qApp->installEventFilter(this);
    }
    ~FrameWatch() override { qApp->removeEventFilter(this); }
    std::vector<double> frames;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched == m_view->window()) {
            m_round = benchSince(m_clock);
        } else if (event->type() == QEvent::Paint && m_round >= 0) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && (widget == m_view || m_view->isAncestorOf(widget))) {
                frames.push_back(m_round);
                m_round = -1;
            }
        }
        return false;
    }

private:
    QWidget* m_view;
    const QElapsedTimer& m_clock;
    double m_round = -1;
};

PeekButton* tileNamed(const QWidget* view, const QString& name)
{
    for (PeekButton* button : view->findChildren<PeekButton*>())
        if (button->width() >= 124 && button->isVisible())
            for (const PeekLabel* label : button->findChildren<PeekLabel*>(Qt::FindDirectChildrenOnly))
                if (label->text() == name)
                    return button;
    return nullptr;
}

void press(QWidget* tile)
{
    const QPointF at(60, 50);
    QMouseEvent event(QEvent::MouseButtonPress, at, tile->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(tile, &event);
}

const LabVariant* styleTitled(const std::string& title)
{
    for (const LabVariant* style : labVariantTypes())
        if (style->title() == title)
            return style;
    return nullptr;
}

/// ROOT/d1/…/d5.
std::string deepestOf(const std::string& root)
{
    std::string deepest = root;
    for (int depth = 1; depth <= 5; ++depth)
        deepest += "/d" + std::to_string(depth);
    return deepest;
}

/// A style view of `items` in a card of a shown scroll area, as the mode view hosts it.
struct HostedStyle {
    QScrollArea area;
    QWidget* view = nullptr;

    HostedStyle(const LabVariant& style, const std::vector<LabItem>& items)
    {
        area.setWidgetResizable(false);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.resize(1000, 760);
        area.show();
        runFor(100);
        const int width = area.viewport()->width();
        labSetVisibleHeightCap(460);
        view = PeekStyleViews::build(style, items, width - 32);
        area.setWidget(new PeekComposite({new PeekCard(QStringLiteral("bench"), view, width - 32)}, width));
        runFor(300);
    }
};

/// Frames per second of the frames in [from, to] on the watch's clock.
double framesPerSecond(const std::vector<double>& frames, double from, double to, int* count)
{
    std::vector<double> in;
    for (double t : frames)
        if (t >= from && t <= to)
            in.push_back(t);
    *count = static_cast<int>(in.size());
    const double span = in.size() > 1 ? in.back() - in.front() : 0;
    return span > 0 ? (static_cast<double>(in.size()) - 1) * 1000.0 / span : 0.0;
}

int benchStyle(const std::string& title, const std::string& root)
{
    const LabVariant* style = styleTitled(title);
    if (!style)
        return 2;
    // As the mode view hosts a style: a card in a column of cards in a white scroll area.
    HostedStyle host(*style, labChildItems(root, 1000));
    QWidget* view = host.view;

    // Five levels down, each opened by a click and left to settle.
    for (int depth = 1; depth <= 5; ++depth) {
        PeekButton* tile = tileNamed(view, QStringLiteral("d%1").arg(depth));
        if (!tile) {
            std::fprintf(stderr, "no tile d%d\n", depth);
            return 1;
        }
        press(tile);
        runFor(labSlow() ? 3000 : 600);
    }
    PeekButton* big = tileNamed(view, QStringLiteral("big"));
    if (!big) {
        std::fprintf(stderr, "no tile big\n");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    FrameWatch watch(view, clock);
    press(big);
    const double built = benchSince(clock);
    runUntil([&] { return !watch.frames.empty(); });
    const double shown = watch.frames.front();
    runFor(700);
    // The frame rate while the new level moves: the frames after the first one over the
    // time they took. Near its end the fast-out curve moves less than a pixel a frame, and
    // frames that change nothing are not drawn, so the tail does not count.
    // Only frames within the animation's length count (a pour runs 0.42 s after delays of
    // up to 0.288 s).
    const double animMs = title == "Peek Tabs"    ? 708
                          : title == "Card Stack" ? 400
                          : title == "Conveyor"   ? 380
                                                  : 340;
    std::vector<double> moving;
    for (double t : watch.frames)
        if (t <= shown + animMs)
            moving.push_back(t);
    const int frames = static_cast<int>(moving.size());
    const double movingMs = frames > 1 ? moving.back() - moving.front() : 0;
    std::printf("built_ms=%.1f shown_ms=%.1f frames=%d moving_ms=%.0f fps=%.1f\n", built, shown, frames,
                movingMs, movingMs > 0 ? (frames - 1) * 1000.0 / movingMs : 0.0);
    return 0;
}

/// The click on big from the items of d5: the first frame after it, the frame rate of
/// what moves (fly-away and pour, a pour, a growing panel or a popover), the time to the
/// last frame of the level change, and the time the way back spent grabbing pictures.
int benchLevel(const std::string& title, const std::string& root)
{
    const LabVariant* style = styleTitled(title);
    if (!style)
        return 2;
    const std::string deepest = deepestOf(root);
    HostedStyle host(*style, labChildItems(deepest, 1000));
    PeekButton* big = tileNamed(host.view, QStringLiteral("big"));
    if (!big) {
        std::fprintf(stderr, "no tile big\n");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    FrameWatch watch(title == "Popover Chain" ? host.view->window() : host.view, clock);
    press(big);
    runUntil([&] { return !watch.frames.empty(); });
    const double shown = watch.frames.front();
    runFor(1500);
    // What moves: the fly-away (0.3 s) and the pour (up to 0.288 s of delays, then 0.42 s);
    // a pour alone; the panel growing for 0.42 s; the popover fading in for 0.2 s.
    const double moveMs = title == "Zoom Fill"       ? 1008
                          : title == "Rail Drill"    ? 708
                          : title == "Popover Chain" ? 200
                          : title == "Zoom Open"     ? 420
                                                     : 340;
    int frames = 0;
    const double fps = framesPerSecond(watch.frames, shown, shown + moveMs, &frames);

    // The way back, through a transition made of grabbed pictures.
    double grabMs = -1;
    if (auto* fill = qobject_cast<ZoomFillView*>(host.view)) {
        fill->jump(0);
        grabMs = peekTransitionLastGrabMs();
    } else if (auto* rail = qobject_cast<RailDrillView*>(host.view)) {
        rail->jump(0);
        grabMs = peekTransitionLastGrabMs();
    } else if (auto* canvas = qobject_cast<ZoomCanvas*>(host.view); canvas && canvas->panel()) {
        // The panel's first 80 of big are files: open its first folder as a click would.
        std::vector<LabItem> down = canvas->panel()->trail();
        for (const LabItem& item : labChildItems(down.back().path, 1000))
            if (item.isDir) {
                down.push_back(item);
                break;
            }
        canvas->panel()->show(down, PeekTransitionKind::pushFromRight);
        grabMs = peekTransitionLastGrabMs();
    }
    std::printf("shown_ms=%.1f frames=%d fps=%.1f grab_ms=%.2f\n", shown, frames, fps, grabMs);
    return 0;
}

/// Zoom Fill on 120 folders: the frames while all 120 fly away from the clicked one.
int benchFly(const std::string& root)
{
    const std::string deepest = deepestOf(root);
    std::vector<LabItem> folders;
    for (const LabItem& item : labChildItems(deepest + "/big", 1000))
        if (item.isDir && folders.size() < 120)
            folders.push_back(item);
    HostedStyle host(*styleTitled("Zoom Fill"), folders);
    PeekButton* first = tileNamed(host.view, QStringLiteral("folder000"));
    if (!first)
        return 1;
    QElapsedTimer clock;
    clock.start();
    FrameWatch watch(host.view, clock);
    press(first);
    runFor(400);
    int frames = 0;
    const double start = watch.frames.empty() ? 0 : watch.frames.front();
    const double fps = framesPerSecond(watch.frames, start, start + 300, &frames);
    std::printf("tiles=%zu frames=%d fps=%.1f\n", folders.size(), frames, fps);
    return 0;
}

int benchList(const std::string& root)
{
    const std::string deepest = deepestOf(root);
    TolvaneWindowPtr window = TolvaneWindow::create(Scanner::scan(deepest, 1), false);
    window->makeKeyAndOrderFront();
    window->setupSplitView();
    window->switchMode(ViewMode::list);
    TolvaneOutlineView* outline = nullptr;
    runUntil([&] {
        outline = window->contentBox()->findChild<TolvaneOutlineView*>();
        return outline && outline->model()->rowCount() > 0;
    });
    if (!outline)
        return 1;
    runFor(300);
    const QModelIndexList found = outline->model()->match(outline->model()->index(0, 0), Qt::DisplayRole,
                                                          QStringLiteral("big"), 1, Qt::MatchExactly);
    if (found.isEmpty()) {
        std::fprintf(stderr, "no row big\n");
        return 1;
    }
    const QModelIndex big = found.front();
    QElapsedTimer clock;
    clock.start();
    FrameWatch watch(outline->viewport(), clock);
    outline->expand(big);
    double rowsAt = -1;
    runUntil([&] {
        if (rowsAt < 0 && outline->model()->rowCount(big) > 1)
            rowsAt = benchSince(clock);
        return rowsAt >= 0 && !watch.frames.empty() && watch.frames.back() >= rowsAt;
    });
    double shown = -1;
    for (double t : watch.frames)
        if (t >= rowsAt) {
            shown = t;
            break;
        }
    std::printf("rows=%d shown_ms=%.1f\n", outline->model()->rowCount(big), shown);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: tolvane-peek-styles-bench style|level TITLE ROOT | list|fly ROOT\n");
        return 2;
    }
    const std::string mode = argv[1];
    // Frames are counted on the display the run is given, not offscreen.
    const std::string home = benchPrivateHome(false);
    if (home.empty())
        return 1;

    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    uiAppSetup();
    const int status = mode == "style" && argc >= 4   ? benchStyle(argv[2], argv[3])
                       : mode == "level" && argc >= 4 ? benchLevel(argv[2], argv[3])
                       : mode == "fly"                ? benchFly(argv[2])
                                                      : benchList(argv[2]);
    uiAppTeardown();
    std::string remove = "rm -rf '" + home + "'";
    return std::system(remove.c_str()) == 0 ? status : 1;
}

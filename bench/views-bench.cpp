// The list view of a pane on large folders and the thumbnail service on many images,
// measured on the main thread by a 1 ms timer that records how late it fires. Prints one
// line of "key=value" fields for bench/views.py.
//
//     tolvane-views-bench navigate FOLDER   time from navigation to the rows on screen,
//                                           the stall of that, of scrolling to the end,
//                                           and the memory of the folder's rows
//     tolvane-views-bench sizes FOLDER LIST the time until the sizes of the subfolders on
//                                           screen are shown, the view kept still, and
//                                           the stall meanwhile; their paths go to LIST
//     tolvane-views-bench thumbs FOLDER     thumbnails of every image in FOLDER asked for
//                                           a screenful at a time, as a fast scroll does
//     tolvane-views-bench icon FOLDER       the same navigation in icon mode: tiles on
//                                           screen, the layout of all sections, scrolling
//                                           to the end and back, widgets and cells made,
//                                           End and Home from the first tile (and in the
//                                           list view)
//     tolvane-views-bench iconthumbs FOLDER the computer root with FOLDER as the Downloads
//                                           card: previews decoded at the top, after a jump
//                                           to the middle and after a fast scroll on
//     tolvane-views-bench iconsizes FOLDER  the stall while FOLDER's subfolder sizes arrive
//                                           under the icon view, scrolled through slowly

#include "bench/bench-home.h"
#include "bench/peak-rss.h"
#include "bench/stall-meter.h"
#include "tolvane/core/computer-root.h"
#include "tolvane/core/folder-sizes.h"
#include "tolvane/core/icons/icon-thumb.h"
#include "tolvane/core/info-changed.h"
#include "tolvane/core/scanner.h"
#include "tolvane/platform/ui/ui-app.h"
#include "tolvane/shell/tolvane-window.h"
#include "tolvane/views/cards/card-config.h"
#include "tolvane/views/cards/card-pipeline.h"
#include "tolvane/views/icon-cell.h"
#include "tolvane/views/icon-source-retainer.h"
#include "tolvane/views/icon-source.h"
#include "tolvane/views/list-source.h"
#include "tolvane/views/list-view.h"
#include "tolvane/views/tolvane-collection-view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

/// Bytes of the heap in use now (freed memory that the allocator keeps does not count).
double heapBytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

/// Notes when a widget has been painted.
class PaintWatch final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { painted = true; });
        return false;
    }
};

TolvaneOutlineView* listOf(const TolvaneWindow& pane)
{
    return pane.contentBox()->findChild<TolvaneOutlineView*>(QString(), Qt::FindDirectChildrenOnly);
}

/// Notes the first paint of a list view's rows of `folder`, watching the whole application
/// from before the view exists: its first paint can come in the same turn as the scan that
/// makes it, before a watch on the view itself could be put in place.
class FirstListPaint final : public QObject {
public:
    explicit FirstListPaint(std::string folder) : m_folder(std::move(folder))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FirstListPaint() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_seen)
            return false;
        auto* outline = qobject_cast<TolvaneOutlineView*>(watched->parent());
        if (outline == nullptr || outline->viewport() != watched || outline->source() == nullptr ||
            outline->source()->rootNode()->path != m_folder)
            return false;
        m_seen = true;
        QTimer::singleShot(0, this, [this] { painted = true; });
        return false;
    }

private:
    std::string m_folder;
    bool m_seen = false;
};

/// Scrolls `outline` a page at a time to its end (or, `up`, from its end to its top), one
/// step per turn of the event loop, painting each step; returns the milliseconds it took.
double scrollToEnd(QAbstractScrollArea& outline, int stepDelayMs = 0, bool up = false)
{
    QScrollBar* bar = outline.verticalScrollBar();
    bar->setValue(up ? bar->maximum() : 0);
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    std::function<void()> step = [&] {
        if (up ? bar->value() <= 0 : bar->value() >= bar->maximum()) {
            done = true;
            return;
        }
        bar->setValue(bar->value() + (up ? -bar->pageStep() : bar->pageStep()));
        outline.viewport()->repaint();
        QTimer::singleShot(stepDelayMs, step);
    };
    QTimer::singleShot(0, step);
    benchRunUntil([&] { return done; });
    return benchSince(clock);
}

TolvaneWindowPtr openWindow(const std::string& home)
{
    TolvaneWindowPtr window = TolvaneWindow::create(Scanner::scan(home, 1), false);
    window->makeKeyAndOrderFront();
    window->setupSplitView();
    window->switchMode(ViewMode::list);
    benchRunUntil([&] { return listOf(*window) != nullptr; });
    return window;
}

/// Navigates into `folder` and waits until its rows are on screen.
TolvaneOutlineView* navigate(TolvaneWindow& window, const std::string& folder)
{
    FirstListPaint watch(folder);
    window.navigateLocal(folder);
    benchRunUntil([&] {
        const TolvaneOutlineView* outline = listOf(window);
        return !window.scanPendingGen() && outline && outline->source()->rootNode()->path == folder;
    });
    benchRunUntil([&] { return watch.painted; });
    return listOf(window);
}

int benchNavigate(const std::string& home, const std::string& folder)
{
    TolvaneWindowPtr window = openWindow(home);
    const double startRssKib = static_cast<double>(benchPeakRssKiB());
    StallMeter meter;
    const double before = heapBytes();
    meter.start();
    QElapsedTimer clock;
    clock.start();
    TolvaneOutlineView* outline = navigate(*window, folder);
    const double shownMs = benchSince(clock);
    const double landStall = meter.stopMilliseconds();
    const double after = heapBytes();
    const double peakRssKib = static_cast<double>(benchPeakRssKiB());
    const int rows = outline->source()->rowCount();
    // The nodes alone: the same folder read once more.
    double nodeBytes = heapBytes();
    {
        const DirNodePtr again = Scanner::scan(folder, 1);
        nodeBytes = heapBytes() - nodeBytes;
    }

    meter.start();
    const double scrollMs = scrollToEnd(*outline);
    const double scrollStall = meter.stopMilliseconds();

    // Leaving the folder lets its rows and nodes go.
    meter.start();
    window->goBack();
    benchRunUntil([&] {
        const TolvaneOutlineView* shown = listOf(*window);
        return !window->scanPendingGen() && shown && shown->source()->rootNode()->path == home;
    });
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double backStall = meter.stopMilliseconds();
    std::printf("rows=%d shown_ms=%.1f land_stall_ms=%.1f scroll_ms=%.0f scroll_stall_ms=%.1f "
                "back_stall_ms=%.1f bytes_per_row=%.0f node_bytes_per_row=%.0f peak_rss_kib=%.0f "
                "start_rss_kib=%.0f\n",
                rows, shownMs, landStall, scrollMs, scrollStall, backStall, (after - before) / rows,
                nodeBytes / rows, peakRssKib, startRssKib);
    return 0;
}

int benchSizes(const std::string& home, const std::string& folder, const std::string& visibleList)
{
    TolvaneWindowPtr window = openWindow(home);
    // From the navigation on: the rows on screen ask for their sizes as they first paint.
    StallMeter meter;
    meter.start();
    QElapsedTimer clock;
    clock.start();
    // Each announcement of new sizes makes the rows on screen show them.
    double lastPostMs = -1;
    const InfoChanged::Observation posts = InfoChanged::observe([&] { lastPostMs = benchSince(clock); });
    TolvaneOutlineView* outline = navigate(*window, folder);
    const double rowsMs = benchSince(clock);
    ListSource* source = outline->source();

    // The rows on screen, the view kept still: their sizes are asked for as they paint.
    std::vector<std::string> visible;
    const QRect area = outline->viewport()->rect();
    for (QModelIndex at = outline->indexAt(area.topLeft());
         at.isValid() && outline->visualRect(at).top() < area.bottom(); at = outline->indexBelow(at)) {
        const DirNodePtr node = source->nodeAt(at);
        if (node->isDir && !node->isSectionHeader)
            visible.push_back(node->path);
    }
    const auto allKnown = [&] {
        for (const std::string& path : visible)
            if (!FolderSizes::size(path))
                return false;
        return true;
    };

    benchRunUntil(allKnown);
    const double knownMs = benchSince(clock);
    // The announcement that covers the last walk comes at most 0.3 s after it: the last one
    // is when the cells show every size.
    benchRunUntil([&] { return benchSince(clock) > std::max(knownMs, lastPostMs) + 500; });
    const double shownMs = std::max(lastPostMs, 0.0);
    const double stall = meter.stopMilliseconds();
    if (FILE* out = std::fopen(visibleList.c_str(), "w")) {
        for (const std::string& path : visible)
            std::fprintf(out, "%s\n", path.c_str());
        std::fclose(out);
    }
    std::printf("visible=%zu rows_ms=%.0f known_ms=%.0f shown_ms=%.0f sizes_stall_ms=%.1f\n", visible.size(),
                rowsMs, knownMs, shownMs, stall);
    return 0;
}

/// Fills an empty `folder` with `count` photo-sized JPEG images of gradients and shapes.
void makeImages(const std::string& folder, int count)
{
    QImage image(1024, 768, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 1024, 768);
        gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 160, 220));
        gradient.setColorAt(1, QColor::fromHsv((i * 91) % 360, 200, 90));
        painter.fillRect(image.rect(), gradient);
        painter.setBrush(QColor::fromHsv((i * 53) % 360, 255, 255));
        painter.drawEllipse(QPoint(100 + (i * 13) % 800, 100 + (i * 29) % 560), 120, 90);
        painter.end();
        char name[32];
        std::snprintf(name, sizeof name, "/photo-%05d.jpg", i);
        image.save(QString::fromStdString(folder + name), "JPEG", 85);
    }
}

/// The paths of the entries of `folder` that do not start with a dot.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> files;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                files.push_back(folder + "/" + entry->d_name);
        ::closedir(dir);
    }
    return files;
}

int benchThumbs(const std::string& folder)
{
    if (DIR* dir = ::opendir(folder.c_str())) {
        int entries = 0;
        while (const dirent* entry = ::readdir(dir))
            entries += entry->d_name[0] != '.';
        ::closedir(dir);
        if (entries == 0)
            makeImages(folder, 10000);
    }
    const std::vector<std::string> images = filesIn(folder);
    std::size_t answered = 0;
    StallMeter meter;
    meter.start();
    QElapsedTimer clock;
    clock.start();
    // A screenful of 60 tiles every 16 ms: a fast scroll through the whole folder.
    std::size_t next = 0;
    std::function<void()> frame = [&] {
        for (int i = 0; i < 60 && next < images.size(); ++i, ++next)
            iconThumb(images[next], 64, [&](const std::string&, const QPixmap&) { ++answered; });
        if (next < images.size())
            QTimer::singleShot(16, frame);
    };
    QTimer::singleShot(0, frame);
    benchRunUntil([&] { return answered == images.size(); });
    const double allMs = benchSince(clock);
    std::printf("images=%zu answered=%zu all_ms=%.0f per_image_ms=%.3f thumbs_stall_ms=%.1f\n", images.size(),
                answered, allMs, allMs / static_cast<double>(std::max<std::size_t>(answered, 1)),
                meter.stopMilliseconds());
    return 0;
}

TolvaneCollectionView* iconOf(const TolvaneWindow& pane)
{
    return pane.contentBox()->findChild<TolvaneCollectionView*>(QString(), Qt::FindDirectChildrenOnly);
}

/// Waits until `view` has been painted.
void waitPainted(QAbstractScrollArea& view)
{
    PaintWatch watch;
    view.viewport()->installEventFilter(&watch);
    view.viewport()->update();
    benchRunUntil([&] { return watch.painted; });
    view.viewport()->removeEventFilter(&watch);
}

/// A window on `rootNode` in icon mode, its view painted.
TolvaneWindowPtr openIconWindow(DirNodePtr rootNode, bool isComputerRoot)
{
    TolvaneWindowPtr window = TolvaneWindow::create(std::move(rootNode), isComputerRoot);
    window->makeKeyAndOrderFront();
    window->setupSplitView();
    window->switchMode(ViewMode::icon);
    benchRunUntil([&] { return iconOf(*window) != nullptr; });
    waitPainted(*iconOf(*window));
    return window;
}

/// Milliseconds of this thread's own CPU time: what the main thread spends, whatever else
/// runs on the machine.
double threadCpuMs()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// Pages `view` from its top to its end and back, painting each page; the most CPU time
/// of the main thread one page took.
double worstPageCpuMs(QAbstractScrollArea& view)
{
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(0);
    QCoreApplication::processEvents();
    double worst = 0;
    for (int direction : {1, -1})
        while (direction > 0 ? bar->value() < bar->maximum() : bar->value() > 0) {
            const double start = threadCpuMs();
            bar->setValue(bar->value() + direction * bar->pageStep());
            view.viewport()->repaint();
            worst = std::max(worst, threadCpuMs() - start);
            QCoreApplication::processEvents();
        }
    return worst;
}

/// One key press in `view`, sent from the event loop, and the paint it brings: the main
/// thread's time for both and the longest stall the meter saw meanwhile.
struct KeyPress {
    double ms = 0;
    double stallMs = 0;
};
KeyPress pressKey(QAbstractItemView& view, int key)
{
    StallMeter meter;
    meter.start();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 2);
    KeyPress result;
    bool done = false;
    QTimer::singleShot(0, [&] {
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &press);
        view.viewport()->repaint();
        result.ms = benchSince(clock);
        done = true;
    });
    benchRunUntil([&] { return done; });
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 2);
    result.stallMs = meter.stopMilliseconds();
    return result;
}

/// Whether `index` shows wholly inside `view`'s viewport.
bool onScreen(const QAbstractItemView& view, const QModelIndex& index)
{
    const QRect rect = view.visualRect(index);
    return index.isValid() && !rect.isEmpty() && view.viewport()->rect().contains(rect);
}

int benchIcon(const std::string& home, const std::string& folder)
{
    TolvaneWindowPtr window = openIconWindow(Scanner::scan(home, 1), false);
    StallMeter meter;
    meter.start();
    QElapsedTimer clock;
    clock.start();
    window->navigateLocal(folder);
    benchRunUntil([&] {
        const TolvaneCollectionView* view = iconOf(*window);
        const IconSource* source = view ? IconSourceRetainer::sourceOf(view) : nullptr;
        return !window->scanPendingGen() && source && source->rootNode()->path == folder;
    });
    TolvaneCollectionView* view = iconOf(*window);
    waitPainted(*view);
    const double shownMs = benchSince(clock);
    const double landStall = meter.stopMilliseconds();
    std::size_t items = 0;
    for (const IconSec& sec : IconSourceRetainer::sourceOf(view)->secs())
        items += sec.nodes.size();

    // Every section laid out again, as a change of width does.
    clock.restart();
    view->invalidateLayout();
    const double layoutMs = benchSince(clock);

    meter.start();
    const double downMs = scrollToEnd(*view);
    const double upMs = scrollToEnd(*view, 0, true);
    const double scrollStall = meter.stopMilliseconds();
    const auto widgets = view->findChildren<QWidget*>().size();
    const auto cells = view->findChildren<CollectionCell*>().size();
    // The main thread's own work per page, here and in the list view of the same folder.
    const double iconPageCpu = worstPageCpuMs(*view);

    // End and Home from the first tile: the selection and the view jump to the last tile
    // and back, realising only the tiles on screen.
    const CollectionLayout& layout = view->collectionLayout();
    const int lastSection = layout.sectionCount() - 1;
    const QModelIndex first = view->itemIndex({0, 0});
    const QModelIndex last = view->itemIndex({lastSection, layout.itemCount(lastSection) - 1});
    view->setFocus();
    view->selectExactly(first);
    const KeyPress iconEnd = pressKey(*view, Qt::Key_End);
    const bool endShown = view->selectedItem() == last && onScreen(*view, last);
    const auto tilesOnScreen = [&] {
        return layout
            .itemsIn(QRectF(QPointF(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value()),
                            QSizeF(view->viewport()->size())))
            .size();
    };
    const std::size_t endCells = view->visibleCells().size();
    const std::size_t endOnScreen = tilesOnScreen();
    const KeyPress iconHome = pressKey(*view, Qt::Key_Home);
    const bool homeShown = view->selectedItem() == first && onScreen(*view, first);
    const std::size_t homeCells = view->visibleCells().size();
    const std::size_t homeOnScreen = tilesOnScreen();

    window->switchMode(ViewMode::list);
    benchRunUntil([&] { return listOf(*window) != nullptr; });
    TolvaneOutlineView* outline = listOf(*window);
    waitPainted(*outline);
    const double listPageCpu = worstPageCpuMs(*outline);
    // The same keys in the list view of the same folder.
    outline->setFocus();
    outline->setCurrentIndex(outline->model()->index(0, 0));
    const KeyPress listEnd = pressKey(*outline, Qt::Key_End);
    const KeyPress listHome = pressKey(*outline, Qt::Key_Home);
    std::printf(
        "items=%zu shown_ms=%.1f land_stall_ms=%.1f layout_ms=%.2f scroll_ms=%.0f scroll_stall_ms=%.1f "
        "widgets=%lld cells=%lld icon_page_cpu_ms=%.2f list_page_cpu_ms=%.2f end_ms=%.2f end_stall_ms=%.1f "
        "end_shown=%d end_cells=%zu end_on_screen=%zu home_ms=%.2f home_stall_ms=%.1f home_shown=%d "
        "home_cells=%zu home_on_screen=%zu list_end_ms=%.2f list_home_ms=%.2f\n",
        items, shownMs, landStall, layoutMs, downMs + upMs, scrollStall, static_cast<long long>(widgets),
        static_cast<long long>(cells), iconPageCpu, listPageCpu, iconEnd.ms, iconEnd.stallMs,
        endShown ? 1 : 0, endCells, endOnScreen, iconHome.ms, iconHome.stallMs, homeShown ? 1 : 0, homeCells,
        homeOnScreen, listEnd.ms, listHome.ms);
    return 0;
}

/// The tiles of `view` on screen that show a file, and how many of them show its preview.
std::pair<int, int> previewsShown(const CollectionView& view)
{
    int files = 0;
    int previews = 0;
    for (CollectionCell* cell : view.visibleCells())
        if (const auto* tile = dynamic_cast<const IconCell*>(cell);
            tile && tile->node() && !tile->node()->isDir) {
            ++files;
            const std::optional<QPixmap> thumb = iconThumbCached(tile->nodePath(), tile->iconSize());
            previews += thumb && thumb->cacheKey() == tile->icon().cacheKey();
        }
    return {files, previews};
}

int benchIconThumbs(const std::string& home, const std::string& folder)
{
    const std::vector<std::string> images = filesIn(folder);
    // The photos are the Downloads folder, shown as a card with previews.
    ::mkdir((home + "/.config").c_str(), 0700);
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"" << folder << "\"\n";
    // Laid out as tiles (a new Downloads card starts folded into one strip).
    CardConfig tiles = CardConfig::defaults("files");
    tiles.collapsed = false;
    cardConfigSave(cardKey(downloadsTitle(folder)), tiles);
    const auto decoded = [&] {
        int count = 0;
        for (const std::string& image : images)
            count += iconThumbCached(image, static_cast<double>(tiles.iconSize)).has_value();
        return count;
    };
    TolvaneWindowPtr window = openIconWindow(ComputerRoot::build(), true);
    TolvaneCollectionView* view = iconOf(*window);
    benchRunUntil(
        [&] {
            const auto [files, previews] = previewsShown(*view);
            return files > 0 && previews == files;
        },
        30000);
    const int top = decoded();

    // A jump to the middle: its previews come first.
    QScrollBar* bar = view->verticalScrollBar();
    StallMeter meter;
    meter.start();
    QElapsedTimer clock;
    clock.start();
    bar->setValue(bar->maximum() / 2);
    benchRunUntil(
        [&] {
            const auto [files, previews] = previewsShown(*view);
            return files > 0 && previews == files;
        },
        30000);
    const double middleMs = benchSince(clock);
    const int middle = decoded();
    const int shown = previewsShown(*view).first;

    // Twenty pages on, one every 16 ms, then a pause: only the screen it stops at decodes.
    for (int page = 0; page < 20; ++page) {
        bar->setValue(bar->value() + bar->pageStep());
        view->viewport()->repaint();
        QElapsedTimer step;
        step.start();
        benchRunUntil([&] { return step.elapsed() >= 16; });
    }
    benchRunUntil(
        [&] {
            const auto [files, previews] = previewsShown(*view);
            return files > 0 && previews == files;
        },
        30000);
    const double stall = meter.stopMilliseconds();
    std::printf("images=%zu shown=%d top_decoded=%d middle_decoded=%d after_scroll_decoded=%d middle_ms=%.0f "
                "thumbs_stall_ms=%.1f\n",
                images.size(), shown, top, middle - top, decoded() - middle, middleMs, stall);
    return 0;
}

int benchIconSizes(const std::string& folder)
{
    TolvaneWindowPtr window = openIconWindow(Scanner::scan(folder, 1), false);
    TolvaneCollectionView* view = iconOf(*window);
    std::vector<std::string> folders;
    for (const DirNodePtr& child : IconSourceRetainer::sourceOf(view)->rootNode()->children)
        if (child->isDir)
            folders.push_back(child->path);
    // Sizes are asked for as tiles show their info lines; scroll through slowly meanwhile.
    StallMeter meter;
    meter.start();
    QElapsedTimer clock;
    clock.start();
    std::size_t known = 0;
    while (clock.elapsed() < 120000) {
        scrollToEnd(*view, 16);
        known = 0;
        for (const std::string& path : folders)
            known += FolderSizes::size(path).has_value();
        if (known == folders.size())
            break;
    }
    if (known != folders.size()) {
        std::fprintf(stderr, "bench failed: the sizes of %zu of %zu folders were known after 120 s\n", known,
                     folders.size());
        return 3;
    }
    const double allMs = benchSince(clock);
    std::printf("folders=%zu known=%zu all_known_ms=%.0f sizes_stall_ms=%.1f\n", folders.size(), known, allMs,
                meter.stopMilliseconds());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: tolvane-views-bench navigate|sizes|thumbs|icon|iconthumbs|iconsizes FOLDER\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::string folder = argv[2];
    // The window's files (settings, sidebar, recent folders) go to a home of its own.
    const std::string home = benchPrivateHome();
    if (home.empty())
        return 1;

    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    uiAppSetup();
    const int status = mode == "navigate"     ? benchNavigate(home, folder)
                       : mode == "sizes"      ? benchSizes(home, folder, argc > 3 ? argv[3] : "/dev/null")
                       : mode == "icon"       ? benchIcon(home, folder)
                       : mode == "iconthumbs" ? benchIconThumbs(home, folder)
                       : mode == "iconsizes"  ? benchIconSizes(folder)
                                              : benchThumbs(folder);
    uiAppTeardown();
    std::string remove = "rm -rf '" + home + "'";
    return std::system(remove.c_str()) == 0 ? status : 1;
}

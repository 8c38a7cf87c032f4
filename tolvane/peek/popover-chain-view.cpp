/*
 * Shows folders as a cascade of popovers that starts from a grid of tiles. Folder tiles in the
 * view open level 0, and those in the popover of level k open level k + 1. The list of popovers
 * works as a stack indexed by level: opening first cuts it back to the requested level, then
 * pushes one popover. A left click on the background, a hide and destruction empty it through
 * close(0).
 */
#include "tolvane/peek/popover-chain-view.h"

#include "tolvane/peek/peek-label.h"
#include "tolvane/peek/peek-plate.h"
#include "tolvane/peek/peek-style-views.h"
#include "tolvane/platform/ui/ui-popover.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/shell/app-delegate.h"

#include <QMouseEvent>
#include <algorithm>

namespace {

/// The popovers animate unless the process was started with "--no-anim" (read at every
/// opening; "--slow" does not slow them).
bool popoversAnimate()
{
    const auto& args = appArguments();
    return std::find(args.begin(), args.end(), "--no-anim") == args.end();
}

} // namespace

PopoverChainView::PopoverChainView(std::vector<LabItem> items, int width, QWidget* parent)
    : PeekStyleView(QRect(0, 0, width, 740), parent)
{
    const PeekDrillLayout layout = PeekDrillLayout::of(items.size(), width);
    auto* grid = new FlippedView(QRect(0, 0, width, layout.height), this);
    const QPointer<PopoverChainView> self(this);
    for (std::size_t k = 0; k < items.size(); ++k) {
        PeekButton* tile = peekDrillTile(items[k], false, {}, grid);
        tile->move(layout.origin(k));
        // Replaces the handler set by peekDrillTile, whose pick is empty here, because opening
        // needs the tile as anchor.
        tile->onClick = [self, item = items[k], tile = QPointer<PeekButton>(tile)] {
            if (self && tile)
                self->open(item, tile, 0);
        };
        m_tiles.emplace_back(items[k], tile);
    }
    resize(width, std::max(layout.height, 740));
}

PopoverChainView::~PopoverChainView()
{
    // Needed besides hideEvent: after this body, a hide event no longer reaches this class's
    // handler.
    close(0);
}

void PopoverChainView::open(const LabItem& item, QWidget* anchor, std::size_t level)
{
    if (!item.isDir || anchor == nullptr)
        return;
    // With levels 0 to 2 open, a click in popover 0 asks for level 1: levels 2 and 1 close and the
    // new popover takes index 1. The clicked tile lives in popover 0, which this call leaves open,
    // so the anchor stays.
    close(level);
    const QPointer<PopoverChainView> self(this);
    FlippedView* content = popoverChainContent(item, [self, level](const LabItem& child, PeekButton* tile) {
        if (self)
            self->open(child, tile, level + 1);
    });
    auto* pop = new UiPopover(content);
    m_pops.emplace_back(pop);
    pop->showBeside(anchor, popoversAnimate());
}

void PopoverChainView::close(std::size_t level)
{
    // Popovers of a view that is no longer visible go without animation.
    const bool animated = popoversAnimate() && isVisible();
    while (m_pops.size() > level) {
        // Taken off the list before it closes, so the list is already up to date if closing leads
        // back here. A popover that is already gone reads as null and is skipped.
        QPointer<UiPopover> pop = m_pops.back();
        m_pops.pop_back();
        if (pop)
            pop->close(animated);
    }
}

void PopoverChainView::mousePressEvent(QMouseEvent* event)
{
    // Tiles take their own presses: what reaches the view is a click on its background.
    if (event->button() == Qt::LeftButton)
        close(0);
    PeekStyleView::mousePressEvent(event);
}

void PopoverChainView::hideEvent(QHideEvent* event)
{
    // A render, a navigation or the window's closing hides the view before it goes.
    close(0);
    PeekStyleView::hideEvent(event);
}

FlippedView* popoverChainContent(const LabItem& item, std::function<void(const LabItem&, PeekButton*)> pick)
{
    const std::vector<LabItem> children = labChildItems(item.path, 80);
    auto* content = new FlippedView(QRect(0, 0, 420, 340));
    peekLabel(content, QRect(14, 10, 392, 18), peekLevelTitle(labText(item.name), children.size()),
              uiSystemFont(13, QFont::Bold), uiLabelColor());
    // Three children make 2 rows and a height of 314, more than the 300 of the scroll area; an
    // empty folder makes 0 rows and a height of 10.
    const int rows = static_cast<int>((children.size() + 1) / 2);
    auto* grid = new FlippedView(QRect(0, 0, 404, 152 * rows + 10));
    for (std::size_t k = 0; k < children.size(); ++k) {
        PeekButton* tile = peekDrillTile(children[k], false, {}, grid);
        tile->move(k % 2 == 0 ? 10 : 144, 152 * static_cast<int>(k / 2) + 10);
        tile->onClick = [pick, child = children[k], tile = QPointer<PeekButton>(tile)] {
            if (pick && tile)
                pick(child, tile);
        };
    }
    peekTileScroll(content, QRect(8, 34, 404, 300), grid, Qt::Vertical);
    return content;
}

namespace {

const PeekStyleViewRegistrar s_registrar("Popover Chain", [](const std::vector<LabItem>& items, int width) {
    return new PopoverChainView(items, width);
});

} // namespace

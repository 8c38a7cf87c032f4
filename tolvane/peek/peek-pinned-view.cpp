/*
 * Builds a stack of titled sections from the pinned nodes, which are fetched anew on each call. A
 * node's children become items, the given style turns the items into a body, and header bar and
 * body go in pairs to a PeekSectionStack. The visible height cap is state outside this function,
 * so it is changed before the first body is built and put back once the stack exists.
 */
#include "tolvane/peek/peek-pinned-view.h"

#include "tolvane/core/pinned-nodes.h"
#include "tolvane/peek/lab-animate.h"
#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-card.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/peek/peek-plate.h"
#include "tolvane/peek/peek-style-views.h"
#include "tolvane/platform/ui/ui-style.h"

FlippedView* labSectionHeader(const QString& title, std::size_t count, const QColor& color,
                              const QRect& frame)
{
    auto* header = new FlippedView(frame);
    labCard(header, 6, color);
    peekLabel(header, QRect(10, 4, frame.width() - 20, 18),
              title + QStringLiteral("  \u00B7  ") + QString::number(static_cast<qulonglong>(count)),
              uiSystemFont(12, QFont::Bold), uiLabelColor());
    return header;
}

QWidget* peekPinnedView(int width, const LabVariant& style)
{
    const std::vector<DirNodePtr> nodes = pinnedNodes();
    if (nodes.empty())
        return nullptr;
    // Taken after the early return above, which therefore has nothing to restore. A new return
    // between here and the restoring call would leave 300 in force for later callers.
    const double savedCap = labVisibleHeightCap();
    labSetVisibleHeightCap(300);

    std::vector<PeekSectionStack::Part> parts;
    for (const DirNodePtr& node : nodes) {
        std::vector<LabItem> items;
        for (const DirNodePtr& child : node->children) {
            LabItem item = labStat(child->path, child->name);
            // peekPlate picks its fill from the group, so plates made for one section share a
            // colour.
            item.group = node->name;
            items.push_back(std::move(item));
        }
        const QColor color = node->hue ? labHueColor(*node->hue, 0.22, 0.98) : labWhite(0.92);
        const QString title = labText(node->name);
        FlippedView* bar = labSectionHeader(title, items.size(), color, QRect(10, 0, width - 20, 26));
        QWidget* body = nullptr;
        if (!items.empty()) {
            body = PeekStyleViews::build(style, items, width);
        } else {
            // A section without children still gets a body, 40 high, so its header is followed by
            // the hint.
            auto* empty = new FlippedView(QRect(0, 0, width, 40));
            peekLabel(empty, QRect(14, 10, width - 28, 18),
                      QStringLiteral("Empty \u2014 right-click a folder \u2192 Add to Favorites \u2192 ") +
                          title,
                      uiSystemFont(12), uiSecondaryLabelColor());
            body = empty;
        }
        parts.emplace_back(bar, body);
    }
    auto* stack = new PeekSectionStack(parts, width);
    labSetVisibleHeightCap(savedCap);
    return stack;
}

/*
 * Three kinds of container size themselves from the children they hold, each through an event
 * filter it installs on those children. A resize travels outwards: a content's resize makes its
 * card fit, and the card's own resize then makes the column restack. Each constructor adopts its
 * children and runs the layout once, since the filters react only to later resizes. Children are
 * held by QPointer, so one that is deleted elsewhere is passed over in the next layout.
 */
#include "tolvane/peek/peek-card.h"

#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/shell/menus/context-menu.h"
#include "tolvane/shell/menus/menu-widget.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QMenu>
#include <algorithm>
#include <cmath>

namespace {

bool isResize(const QEvent* event)
{
    return event->type() == QEvent::Resize;
}

/// Sets `view`'s height when it differs from `height` by more than 0.5.
void fitHeight(QWidget* view, double height)
{
    if (std::abs(view->height() - height) > 0.5)
        view->resize(view->width(), static_cast<int>(std::lround(height)));
}

/// Sets `view`'s width to `needed`, never below `least`: a view that grew sideways takes
/// the cards around it along, so that the scroll area can reach it.
void fitWidth(QWidget* view, int least, int needed)
{
    const int width = std::max(least, needed);
    if (width != view->width())
        view->resize(width, view->height());
}

} // namespace

// --- Card --------------------------------------------------------------------------------

PeekCard::PeekCard(const QString& title, QWidget* content, int width, QWidget* parent)
    : FlippedView(QRect(0, 0, width, 100), parent), m_content(content), m_width(width)
{
    labCard(this, 20, labWhite(0.962));
    peekLabel(this, QRect(20, 14, width - 40, 20), title, uiSystemFont(14, QFont::Bold), uiLabelColor());
    if (content) {
        content->setParent(this);
        content->move(0, 42);
        content->installEventFilter(this);
    }
    fit();
}

// Without a content, or once it is deleted, the card keeps the size it has.
void PeekCard::fit()
{
    if (!m_content)
        return;
    // A content 200 high gives a card 254 high. This resize is what tells a surrounding column to
    // restack.
    fitHeight(this, m_content->height() + 42 + 12);
    // `m_width` stays the starting width, so the card narrows back to it when a wide content
    // shrinks.
    fitWidth(this, m_width, m_content->x() + m_content->width());
}

bool PeekCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && isResize(event))
        fit();
    return FlippedView::eventFilter(watched, event);
}

// --- Composite ---------------------------------------------------------------------------

PeekComposite::PeekComposite(const std::vector<PeekCard*>& cards, int width, QWidget* parent)
    : FlippedView(QRect(0, 0, width, 100), parent), m_width(width)
{
    for (PeekCard* card : cards) {
        card->setParent(this);
        card->installEventFilter(this);
        m_cards.emplace_back(card);
    }
    stack();
}

// Cards 254 and 154 high go to y 16 and 286, and the column becomes 456 high; without cards it is
// 16 high. Moving a card sends no resize, so this does not call itself again.
void PeekComposite::stack()
{
    int y = 16;
    int right = 0;
    for (const QPointer<PeekCard>& card : m_cards) {
        if (!card)
            continue;
        card->move(16, y);
        y += card->height() + 16;
        right = std::max(right, 16 + card->width() + 16);
    }
    fitHeight(this, y);
    fitWidth(this, m_width, right);
}

bool PeekComposite::eventFilter(QObject* watched, QEvent* event)
{
    if (isResize(event) && qobject_cast<PeekCard*>(watched))
        stack();
    return FlippedView::eventFilter(watched, event);
}

void PeekComposite::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = menuWidget(backgroundMenu(), this);
    // The popup returns at once, so the menu has to outlive this call; it deletes itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// --- Section stack -----------------------------------------------------------------------

PeekSectionStack::PeekSectionStack(const std::vector<Part>& parts, int width, QWidget* parent)
    : FlippedView(QRect(0, 0, width, 100), parent), m_width(width)
{
    for (const auto& [bar, body] : parts) {
        bar->setParent(this);
        body->setParent(this);
        body->installEventFilter(this);
        m_parts.emplace_back(bar, body);
    }
    stack();
}

// One section with a body 100 high: the bar goes to y 4, the body to 36, and the height becomes
// 144. A section missing either half takes no room.
void PeekSectionStack::stack()
{
    int y = 4;
    int right = 0;
    for (const auto& [bar, body] : m_parts) {
        if (!bar || !body)
            continue;
        bar->move(bar->x(), y);
        y += 32;
        body->move(body->x(), y);
        y += body->height() + 8;
        right = std::max(right, body->x() + body->width());
    }
    fitHeight(this, y);
    fitWidth(this, m_width, right);
}

bool PeekSectionStack::eventFilter(QObject* watched, QEvent* event)
{
    if (isResize(event))
        stack();
    return FlippedView::eventFilter(watched, event);
}

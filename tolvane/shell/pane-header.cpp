#include "tolvane/shell/pane-header.h"

#include "tolvane/platform/ui/segmented-control.h"
#include "tolvane/platform/ui/symbol-image.h"
#include "tolvane/platform/ui/ui-label.h"
#include "tolvane/platform/ui/ui-menu.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/shell/drop-overlay.h"
#include "tolvane/shell/jack-view.h"
#include "tolvane/shell/pane-view.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

/// A press becomes a drag once the pointer has moved further than this.
constexpr double kDragThreshold = 6;

/// A borderless button showing a symbol, its tip as tool tip and as image description.
QToolButton* tool(QWidget* parent, const QIcon& image, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setIcon(image);
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    // Clicking a header button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

PaneHeader::PaneHeader(const TolvaneWindowPtr& host, TolvaneWindow* owner, QWidget* parent)
    : QWidget(parent), m_host(host),
      m_owner(owner != nullptr ? owner->weak_from_this() : std::weak_ptr<TolvaneWindow>())
{
    setFixedHeight(height);

    m_label = new UiLabel(QString(), this);
    m_label->setFont(uiSystemFont(11, QFont::DemiBold));
    m_label->setElideMode(Qt::ElideMiddle);
    // The title gives way first: the row lays out everything else at its size hint and
    // hands the title what is left, up to the width of its text (kept as its maximum),
    // so a long title is cut before the badge or a button loses a pixel.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    m_badge = new UiLabel(QString(), this);
    m_badge->setFont(uiSystemFont(9, QFont::Bold));
    m_badge->hide();

    m_seg = new SegmentedControl({symbolImage("square.grid.2x2"), symbolImage("list.bullet"),
                                  symbolImage("rectangle.split.3x1"), symbolImage("square.stack")},
                                 this);
    connect(m_seg, &SegmentedControl::activated, this, [this] { modeChanged(); });

    QToolButton* right = tool(this, symbolImage("rectangle.split.2x1"), QStringLiteral("Split right"));
    connect(right, &QToolButton::clicked, this, [this] { splitRight(); });
    QToolButton* down = tool(this, symbolImage("rectangle.split.1x2"), QStringLiteral("Split down"));
    connect(down, &QToolButton::clicked, this, [this] { splitDown(); });

    m_close = tool(this, symbolImage("xmark.circle.fill", uiSystemRed()), QStringLiteral("Close pane"));
    m_close->setToolTip(
        QStringLiteral("Close this split (%1)").arg(uiKeyText(uiCommand | uiShift, Qt::Key_W)));
    connect(m_close, &QToolButton::clicked, this, [this] { closeTapped(); });

    m_jack = new JackView(host, owner, this);

    // The spacer takes the room the title does not need and keeps the close button at the
    // right edge.
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout(this);
    row->setSpacing(6);
    row->setContentsMargins(10, 0, 8, 0);
    row->addWidget(m_label, 1);
    row->addWidget(m_seg);
    row->addWidget(right);
    row->addWidget(down);
    row->addWidget(m_jack);
    row->addWidget(m_badge);
    row->addWidget(spacer);
    row->addWidget(m_close);

    // The label follows the pane's title for as long as the header lives.
    showTitle(host->title());
    connect(host.get(), &TolvaneWindow::titleChanged, this, &PaneHeader::showTitle);

    showMode(host->currentMode());
    m_label->setTextColor(uiSecondaryLabelColor());
}

PaneHeader::~PaneHeader()
{
    // The override cursor belongs to the whole application and would outlast a header destroyed
    // during a drag.
    endDrag();
}

void PaneHeader::showMode(ViewMode mode)
{
    m_seg->setSelectedSegment(viewModeSegment(mode));
}

void PaneHeader::showTitle(const QString& title)
{
    m_label->setText(title);
    m_label->setMaximumWidth(m_label->sizeHint().width());
}

void PaneHeader::setTint(const QColor& color)
{
    m_tint = color;
    update();
}

void PaneHeader::modeChanged()
{
    const TolvaneWindowPtr pane = m_host.lock();
    const int segment = m_seg->selectedSegment();
    // A negative segment means no selection and must be caught before the cast, which would turn
    // -1 into a huge index.
    if (pane == nullptr || segment < 0)
        return;
    pane->rebuildMode(viewModeSegments[static_cast<std::size_t>(segment)]);
}

void PaneHeader::splitRight()
{
    const TolvaneWindowPtr pane = m_host.lock();
    const TolvaneWindowPtr owner = m_owner.lock();
    // The flag gives the direction: true splits to the right, false splits down.
    if (pane != nullptr && owner != nullptr)
        owner->splitPane(pane.get(), true);
}

void PaneHeader::splitDown()
{
    const TolvaneWindowPtr pane = m_host.lock();
    const TolvaneWindowPtr owner = m_owner.lock();
    if (pane != nullptr && owner != nullptr)
        owner->splitPane(pane.get(), false);
}

void PaneHeader::closeTapped()
{
    // The locked pointers keep the pane and the window alive until this method returns, even if
    // closing drops the other references to them.
    const TolvaneWindowPtr pane = m_host.lock();
    const TolvaneWindowPtr owner = m_owner.lock();
    if (pane != nullptr && owner != nullptr)
        owner->closePane(pane.get());
}

void PaneHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The tint is filled first so that the hairline stays visible on top of it.
    if (m_tint.alpha() > 0)
        painter.fillRect(rect(), m_tint);
    // A hairline under the header separates it from the pane's content.
    painter.fillRect(QRect(0, height - 1, width(), 1), uiSeparatorColor());
}

void PaneHeader::mousePressEvent(QMouseEvent* event)
{
    // The press has made the pane active already; it goes no further.
    m_dragFrom = event->globalPosition();
    // A press alone is not yet a drag, so a plain click never touches the cursor or the overlay.
    m_dragging = false;
    event->accept();
}

void PaneHeader::mouseMoveEvent(QMouseEvent* event)
{
    const TolvaneWindowPtr owner = m_owner.lock();
    const TolvaneWindowPtr pane = m_host.lock();
    // m_dragFrom is empty after endDrag, so if a drag was cancelled with the button still down,
    // further movement is ignored until the next press.
    if (!m_dragFrom || owner == nullptr || pane == nullptr || owner->dropOverlay() == nullptr)
        return;
    const std::vector<PaneView*> views = owner->paneViews();
    if (std::find(views.begin(), views.end(), pane->pane()) == views.end())
        return;
    if (!m_dragging) {
        const QPointF moved = event->globalPosition() - *m_dragFrom;
        // Moving 3 right and 4 down is a distance of 5 and remains a click; 5 and 4 give about 6.4
        // and start a drag. Once started, the drag continues even if the pointer returns to its
        // origin.
        if (std::hypot(moved.x(), moved.y()) <= kDragThreshold)
            return;
        m_dragging = true;
        // Override cursors form a stack. This runs once per drag and is matched by the single
        // restore in endDrag.
        QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
    }
    owner->dropOverlay()->track(pane->pane(), event->globalPosition());
}

void PaneHeader::mouseReleaseEvent(QMouseEvent* event)
{
    const TolvaneWindowPtr owner = m_owner.lock();
    const TolvaneWindowPtr pane = m_host.lock();
    DropOverlay* overlay = owner != nullptr ? owner->dropOverlay() : nullptr;
    if (m_dragging && pane != nullptr && overlay != nullptr && overlay->target() != nullptr) {
        // Either pane may have closed during the drag: both must still be panes here.
        const std::vector<PaneView*> views = owner->paneViews();
        PaneView* dragged = pane->pane();
        PaneView* target = overlay->target();
        const auto holds = [&views](PaneView* view) {
            // Compares addresses only, so a view that has gone is not dereferenced.
            return std::find(views.begin(), views.end(), view) != views.end();
        };
        if (holds(dragged) && holds(target)) {
            // The zone must be read before endDrag tells the overlay to finish. The drag then ends
            // before movePane rearranges the views, so the cursor and overlay are already reset.
            const DropZone zone = overlay->zone();
            endDrag();
            owner->movePane(dragged, target, zone);
        }
    }
    // Covers releases without a valid target; after a completed move it finds no drag left to
    // undo.
    endDrag();
    event->accept();
}

bool PaneHeader::event(QEvent* event)
{
    // The window passes its deactivation on to every widget inside it.
    if (event->type() == QEvent::WindowDeactivate)
        endDrag();
    // The base class dispatches to the mouse, paint and hide handlers, so it must receive the
    // deactivation event and all others too.
    return QWidget::event(event);
}

void PaneHeader::hideEvent(QHideEvent* event)
{
    // A hidden header may never receive the release that would end the drag.
    endDrag();
    QWidget::hideEvent(event);
}

void PaneHeader::endDrag()
{
    m_dragFrom.reset();
    if (!m_dragging)
        return;
    // Cleared before the calls below, so that if one of them leads back here the cursor is not
    // restored twice.
    m_dragging = false;
    QGuiApplication::restoreOverrideCursor();
    // The cursor is already restored by now, so that happens even when the window is gone.
    if (const TolvaneWindowPtr owner = m_owner.lock())
        if (DropOverlay* overlay = owner->dropOverlay())
            overlay->finish();
}

/*
 * Lets the user sort a row of titled chips by dragging. The order of m_chips is the result, and
 * the slot positions are worked out from it and the chip widths. A press stops a running slide and
 * notes where the chip was gripped; each move passes the wanted left edge to ReorderBar::drag,
 * which moves the chip and, when its rank changes, reorders m_chips and slides the others aside.
 * The release calls drop, which slides every chip into its slot.
 */
#include "tolvane/peek/reorder-bar.h"

#include "tolvane/peek/lab-animate.h"
#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/peek/peek-plate.h"
#include "tolvane/platform/ui/ui-style.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kChipHeight = 24;
constexpr int kChipTop = 3;
constexpr int kBarHeight = 30;
constexpr int kFirstX = 4;

QFont chipFont()
{
    return uiSystemFont(11, QFont::Medium);
}

LabLook chipLook(bool grabbed)
{
    return LabLook{12, grabbed ? uiAccentColor(0.22) : labWhite(0.95), 1, uiAccentColor(0.45)};
}

} // namespace

ReorderChip::ReorderChip(const std::string& title, ReorderBar* bar)
    : FlippedView(bar), m_title(title), m_bar(bar)
{
    const QString text = labText(title);
    // The measured text leaves out the grip sign; the 34 extra pixels hold it and the padding. A
    // title 50.2 wide gives 51 + 34 = 85, rounded up so that the text isn't cut.
    const int w = static_cast<int>(std::ceil(QFontMetricsF(chipFont()).horizontalAdvance(text))) + 34;
    resize(w, kChipHeight);
    setLook(chipLook(false));
    auto* label = peekLabel(this, QRect(10, 4, w - 14, 16), QStringLiteral("\u2261  ") + text, chipFont(),
                            uiLabelColor());
    // Presses on the text must reach the chip itself, or it could be grabbed only beside its
    // label.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::OpenHandCursor);
}

void ReorderChip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // Keeping the grip point stops the chip from jumping its left edge to the pointer: gripped at
    // 20 with the pointer at 150 in the bar, it goes to 130.
    m_grab = static_cast<int>(std::lround(event->position().x()));
    // A slide still running would go on moving the chip against the pointer.
    if (m_bar)
        m_bar->stopSlide();
    raise();
    setLook(chipLook(true));
}

void ReorderChip::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    event->accept();
    if (parentWidget() == nullptr || !m_bar)
        return;
    // The event's position is relative to the chip, which moves with the drag, so it is turned
    // into bar coordinates first.
    const QPointF inParent = mapToParent(event->position());
    m_bar->drag(this, static_cast<int>(std::lround(inParent.x())) - m_grab);
}

void ReorderChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    setLook(chipLook(false));
    if (m_bar)
        m_bar->drop(this);
}

ReorderBar::ReorderBar(const std::vector<std::string>& names, QWidget* parent) : FlippedView(parent)
{
    // The bar is the parent of its chips, so Qt deletes them with it and m_chips holds plain
    // pointers.
    for (const std::string& name : names)
        m_chips.push_back(new ReorderChip(name, this));
    place(nullptr, false);
}

ReorderBar::~ReorderBar()
{
    // The slide ends here, before the base destructor deletes the chips it moves.
    stopSlide();
}

std::vector<std::string> ReorderBar::names() const
{
    std::vector<std::string> titles;
    titles.reserve(m_chips.size());
    for (const ReorderChip* chip : m_chips)
        titles.push_back(chip->title());
    return titles;
}

std::vector<int> ReorderBar::slots() const
{
    // Chips 80 and 60 wide get x 4 and 90, and a third would start at 156.
    std::vector<int> xs;
    int x = kFirstX;
    for (const ReorderChip* chip : m_chips) {
        xs.push_back(x);
        x += chip->width() + gap;
    }
    return xs;
}

void ReorderBar::place(const ReorderChip* except, bool animated)
{
    stopSlide();
    const std::vector<int> xs = slots();
    std::vector<uiAnim::Step> steps;
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        ReorderChip* chip = m_chips[i];
        // The dragged chip stays under the pointer, but its slot is still counted, which leaves a
        // gap open for it.
        if (chip == except)
            continue;
        const QRect slot(xs[i], kChipTop, chip->width(), kChipHeight);
        if (animated)
            steps.push_back(labFrameStep(chip, slot));
        else
            chip->setGeometry(slot);
    }
    // The empty case is split off because xs.back() needs at least one slot.
    const int width = m_chips.empty() ? kFirstX : xs.back() + m_chips.back()->width() + gap;
    resize(width, kBarHeight);
    if (!steps.empty())
        m_slide = uiAnim::run(steps, labDuration(0.16), uiAnim::outCurve());
}

void ReorderBar::stopSlide()
{
    // The chips stay where the slide left them; the next layout goes on from there.
    if (m_slide)
        m_slide->stop();
}

void ReorderBar::drag(ReorderChip* chip, int x)
{
    const auto at = std::find(m_chips.begin(), m_chips.end(), chip);
    if (at == m_chips.end())
        return;
    const int right = width() - chip->width();
    const int clamped = std::max(std::min(x, right), 0);
    chip->move(clamped, chip->y());
    // A bar wider than its strip scrolls along with the dragged chip.
    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(chip, 24, 0);
            break;
        }

    // The others' centres come from their slots, not from where a slide has them now.
    const std::size_t index = static_cast<std::size_t>(at - m_chips.begin());
    const std::vector<int> xs = slots();
    const double centre = clamped + chip->width() / 2.0;
    // The new index is the number of other chips whose slot centre lies left of the dragged
    // centre. With three chips 80 wide the slot centres are 44, 130 and 216; the first one dragged
    // to x 95 has its centre at 135, passes only the second and gets index 1.
    std::size_t target = 0;
    for (std::size_t i = 0; i < m_chips.size(); ++i)
        if (i != index && xs[i] + m_chips[i]->width() / 2.0 < centre)
            ++target;
    // Held against an end, the chip goes to that end even when its neighbour there is so
    // much narrower that the centres could never pass.
    if (clamped == 0)
        target = 0;
    else if (clamped >= right)
        target = m_chips.size() - 1;
    if (target == index)
        return;
    // The target counts only the other chips, so it is already the index after the removal and
    // needs no shift.
    m_chips.erase(at);
    m_chips.insert(m_chips.begin() + static_cast<std::ptrdiff_t>(target), chip);
    place(chip, true);
}

void ReorderBar::drop(ReorderChip*)
{
    place(nullptr, true);
}

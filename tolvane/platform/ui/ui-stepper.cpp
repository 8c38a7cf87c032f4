/*
 * Keeps an integer between two bounds and moves it with a pair of arrow buttons. Both buttons go
 * through step, which relies on setValue to clamp the value and to disable the arrow at a bound,
 * and sends stepped only when the value changed.
 */
#include "tolvane/platform/ui/ui-stepper.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr QSize kArrowSize(20, 13);

QToolButton* arrowButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFixedSize(kArrowSize);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// A maximum below the minimum is raised to it: (5, 2) leaves the single value 5, with both arrows
// disabled.
UiStepper::UiStepper(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), m_up(arrowButton(Qt::UpArrow, this)), m_down(arrowButton(Qt::DownArrow, this)),
      m_minimum(minimum), m_maximum(std::max(minimum, maximum)), m_value(minimum)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_up);
    column->addWidget(m_down);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_up, &QToolButton::clicked, this, [this] { step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
    setValue(minimum);
}

void UiStepper::setValue(int value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    m_up->setEnabled(m_value < m_maximum);
    m_down->setEnabled(m_value > m_minimum);
}

void UiStepper::step(int delta)
{
    const int before = m_value;
    setValue(m_value + delta);
    // At 9 in a range of 0 to 9, step(+1) is clamped back to 9 and sends nothing.
    if (m_value != before)
        Q_EMIT stepped(m_value);
}

#pragma once

#include <QWidget>

class QToolButton;

/// A stepper: two small arrow buttons, one above the other, that step an integer value
/// up and down by one between a minimum and a maximum, without a field of its own (a
/// label beside it shows the value). Holding a button repeats. Main thread.
class UiStepper final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UiStepper)

public:
    UiStepper(int minimum, int maximum, QWidget* parent = nullptr);

    int value() const { return m_value; }
    /// Sets the value, limited to the range, without sending `stepped`.
    void setValue(int value);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    /// Steps the value by `delta` within the range, as a click on an arrow does; sends
    /// `stepped` when the value changed.
    void step(int delta);

Q_SIGNALS:
    /// The user stepped the value (it holds the new value already).
    void stepped(int value);

private:
    QToolButton* m_up;
    QToolButton* m_down;
    int m_minimum;
    int m_maximum;
    int m_value;
};

#pragma once

#include <QPointer>
#include <QWidget>

/// A popover: a frameless panel with rounded corners and an arrow, beside an anchor
/// widget, holding one content widget. It is a child panel of the anchor's window (never
/// a Qt::Popup, which would grab the input, close on any outside press and swallow it):
/// it stays open until `close` is called, so panels can cascade and a click in a lower
/// one leaves the upper ones alone. It follows the anchor when the anchor moves within the
/// window (scrolling) and flips to the anchor's left side when the right side has no room.
/// Main thread.
class UiPopover final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UiPopover)

public:
    /// The width of the arrow beside the content.
    static constexpr int arrow = 11;

    /// A closed popover holding `content` (which it takes; its size is the content's).
    explicit UiPopover(QWidget* content);
    ~UiPopover() override;

    QWidget* content() const { return m_content; }
    QWidget* anchor() const { return m_anchor; }
    /// True when shown to the left of its anchor for want of room on the right.
    bool flipped() const { return m_flipped; }
    bool isOpen() const { return m_open; }

    /// Shows the popover beside `anchor`'s right edge (its arrow at the anchor's middle),
    /// fading in over 0.2 s when `animated`.
    void showBeside(QWidget* anchor, bool animated);
    /// Closes the popover (fading out over 0.15 s when `animated`) and discards it. A closed
    /// popover takes no clicks.
    void close(bool animated);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void setShadow();

    QWidget* m_content;
    QPointer<QWidget> m_anchor;
    QList<QPointer<QWidget>> m_watched;
    bool m_flipped = false;
    bool m_open = false;
    int m_arrowY = 0;
};

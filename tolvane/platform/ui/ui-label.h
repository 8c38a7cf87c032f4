#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

/// A one-line, non-editable text that truncates with an ellipsis where it does not fit
/// (at its end, middle or start) instead of growing its row; it gives way before the
/// controls beside it. Main thread.
class UiLabel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UiLabel)

public:
    explicit UiLabel(const QString& text = {}, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    /// Where the ellipsis goes; Qt::ElideRight unless set.
    void setElideMode(Qt::TextElideMode mode);
    /// The text colour; the palette's window text unless set.
    void setTextColor(const QColor& color);
    QColor textColor() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_text;
    Qt::TextElideMode m_elide = Qt::ElideRight;
    QColor m_color;
};

#pragma once

#include "tolvane/peek/flipped-view.h"

#include <QFont>
#include <QString>

/// A drawn text of the Peek views: one line truncated where it does not fit (at its
/// tail, middle or head), or wrapped by word onto at most `maxLines` lines with the last
/// one truncated. It fades with the Peek view it is in. Main thread.
class PeekLabel final : public FlippedView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeekLabel)

public:
    PeekLabel(const QString& text, const QRect& frame, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const QFont& textFont() const { return m_font; }
    void setTextFont(const QFont& font);
    const QColor& textColor() const { return m_color; }
    void setTextColor(const QColor& color);
    /// Qt::AlignLeft (the default), Qt::AlignHCenter or Qt::AlignRight; the text sits at the top.
    void setAlignment(Qt::Alignment alignment);
    /// Qt::ElideMiddle unless set.
    void setElideMode(Qt::TextElideMode mode);
    /// 1 (the default): one line; more: wrapped by word, the last line truncated at its tail.
    void setMaxLines(int lines);
    int maxLines() const { return m_maxLines; }

    /// The lines as drawn at the label's width.
    QStringList shownLines() const;

protected:
    void paintContent(QPainter& painter) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    Qt::TextElideMode m_elide = Qt::ElideMiddle;
    int m_maxLines = 1;
};

/// A new label in `parent` at `frame` with the given font, colour and alignment, truncated
/// in the middle: the usual title label of the Peek views.
PeekLabel* peekLabel(QWidget* parent, const QRect& frame, const QString& text, const QFont& font,
                     const QColor& color, Qt::Alignment alignment = Qt::AlignLeft);

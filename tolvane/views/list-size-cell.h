#pragma once

#include "tolvane/core/dir-node.h"

#include <QColor>
#include <QString>

class QPainter;
class QPalette;
class QRect;

/// The Size cell of a list row: a usage bar with the free amount beside it for nodes
/// that have a used share (mount points), else the node's info text, right-aligned.
/// The list view draws one for each Size cell it paints. Main thread.
class ListSizeCell final {
public:
    /// Sets the content for `node`: the bar and the free amount from the first enabled
    /// info module that gives a share, with the info line as tooltip; otherwise the info
    /// line, or "--" without one. A section header always shows text. Then `paint(false)`.
    void fill(const DirNode& node);

    /// Sets the text colours: white for both texts on an emphasized background (a selected
    /// row in a focused list); otherwise the label colour for the text and the usage
    /// colour of the bar's share for the free amount.
    void paint(bool emphasized);

    /// Draws the cell into `cell`: the bar 4 pixels in from the left, 6 high and centred,
    /// ending 6 pixels before the free amount, which stands 4 pixels in from the right;
    /// or the text 4 pixels in from both sides. Texts are truncated at their tail.
    void draw(QPainter& painter, const QRect& cell, const QPalette& palette) const;

    bool barShown() const { return m_barShown; }
    double fraction() const { return m_fraction; }
    bool freeShown() const { return m_freeShown; }
    const QString& freeText() const { return m_freeText; }
    bool textShown() const { return m_textShown; }
    const QString& text() const { return m_text; }
    /// Empty when the cell has no tooltip.
    const QString& toolTip() const { return m_toolTip; }
    /// The colours `paint` set; an invalid text colour means the palette's text colour.
    const QColor& textColor() const { return m_textColor; }
    const QColor& freeColor() const { return m_freeColor; }

private:
    bool m_barShown = false;
    double m_fraction = 0;
    bool m_freeShown = false;
    QString m_freeText;
    bool m_textShown = true;
    QString m_text;
    QString m_toolTip;
    QColor m_textColor;
    QColor m_freeColor;
};

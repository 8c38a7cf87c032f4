/*
 * Holds the content of a Size cell in one of two forms, a usage bar with a free amount or a plain
 * text. `fill` picks the form from the enabled info modules, `paint` then sets the colours for the
 * row's state, and `draw` renders what both left behind without changing it.
 */
#include "tolvane/views/list-size-cell.h"

#include "tolvane/core/info-module.h"
#include "tolvane/views/space-bar-view.h"
#include "tolvane/views/theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

void ListSizeCell::fill(const DirNode& node)
{
    std::optional<double> fraction;
    std::optional<InfoPair> pair;
    if (!node.isSectionHeader) {
        const std::vector<const InfoModule*> modules = InfoModules::enabled();
        for (const InfoModule* module : modules) {
            // The assignment is intended: the test is whether a value is present, so a share of 0
            // also ends the search.
            if ((fraction = module->fraction(node)))
                break;
        }
        if (fraction) {
            // This search starts again at the first module, so the pair may come from a different
            // module than the share.
            for (const InfoModule* module : modules) {
                if ((pair = module->pair(node)))
                    break;
            }
        }
    }
    const std::optional<std::string> line = infoLine(node);
    // Both branches set every content field, so nothing from a previous node survives when the
    // cell is filled again.
    if (fraction) {
        m_barShown = true;
        m_fraction = *fraction;
        m_freeShown = true;
        m_freeText = pair ? QString::fromStdString(pair->right) : QString();
        m_textShown = false;
        m_text.clear();
        m_toolTip = line ? QString::fromStdString(*line) : QString();
    } else {
        m_barShown = false;
        m_fraction = 0;
        m_freeShown = false;
        m_freeText.clear();
        m_textShown = true;
        m_text = QString::fromStdString(line.value_or("--"));
        m_toolTip.clear();
    }
    // Comes last because the free amount's colour is derived from `m_fraction`.
    paint(false);
}

void ListSizeCell::paint(bool emphasized)
{
    if (emphasized) {
        m_textColor = Qt::white;
        m_freeColor = Qt::white;
        return;
    }
    m_textColor = QColor();
    m_freeColor = Theme::usageColor(m_fraction);
}

void ListSizeCell::draw(QPainter& painter, const QRect& cell, const QPalette& palette) const
{
    painter.save();
    painter.setFont(Theme::sizeFont());
    const QFontMetrics metrics(Theme::sizeFont());
    const QRect inner = cell.adjusted(4, 0, -4, 0);
    if (m_textShown) {
        painter.setPen(m_textColor.isValid() ? m_textColor : palette.color(QPalette::Text));
        painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(m_text, Qt::ElideRight, inner.width()));
    }
    int barRight = inner.right();
    if (m_freeShown) {
        // In a cell 100 wide from x 0, the inner area spans 4 to 95. A 30-pixel text starts at 66,
        // so the bar runs from 4 to 60.
        const int width = std::min(metrics.horizontalAdvance(m_freeText), inner.width());
        const QRect free(inner.right() - width + 1, inner.top(), width, inner.height());
        painter.setPen(m_freeColor);
        painter.drawText(free, Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(m_freeText, Qt::ElideRight, free.width()));
        barRight = free.left() - 6;
    }
    // A free text that fills the inner width pushes `barRight` past the left edge, and the bar is
    // left out.
    if (m_barShown && barRight > inner.left()) {
        const double top = cell.top() + (cell.height() - 6) / 2.0;
        SpaceBarView::paintBar(painter, QRectF(inner.left(), top, barRight - inner.left(), 6), m_fraction);
    }
    painter.restore();
}

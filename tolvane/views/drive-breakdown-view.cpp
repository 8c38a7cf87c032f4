/*
 * Paints a breakdown tile straight from cached values, without keeping anything between draws. One
 * draw fetches the volume and the legend rows once and hands them to the head, the bar and the
 * legend, so the colours and sizes in the bar and the legend agree. When there is no volume, the
 * rows themselves supply the total that the bar is divided by. Each part sets the fonts, pens and
 * brushes it needs, and the outer save and restore give the painter back unchanged.
 */
#include "tolvane/views/drive-breakdown-view.h"

#include "tolvane/core/drive-space.h"
#include "tolvane/core/fmt.h"
#include "tolvane/core/folder-sizes.h"
#include "tolvane/core/icons/file-icon.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/views/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

const QString kEllipsis = QStringLiteral("…");

const QFont& nameFont()
{
    static const QFont font = uiSystemFont(13, QFont::Bold);
    return font;
}

/// The tile's small text: 10 pixels, digits of one width.
const QFont& smallFont()
{
    static const QFont font = uiSystemFont(10, QFont::Normal);
    return font;
}

QString sizeText(const std::optional<std::int64_t>& size)
{
    return size ? QString::fromStdString(Fmt::human(*size)) : kEllipsis;
}

/// Draws `text` in `rect`, cut with an ellipsis at its end where it does not fit.
void drawElided(QPainter& painter, const QRectF& rect, const QString& text, Qt::Alignment align)
{
    // Measured with the painter's current font, so the caller must set the font before calling.
    const QString shown = QFontMetricsF(painter.font()).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, static_cast<int>(align | Qt::AlignTop | Qt::TextSingleLine), shown);
}

} // namespace

void DriveBreakdownView::draw(QPainter& painter, const QRectF& bounds) const
{
    if (!node)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(uiAccentColor(0.15));
        painter.drawRoundedRect(bounds, 10, 10);
    }
    const std::optional<Volume> volume = driveSpace(node->path);
    // A negative row limit is taken as 0; cast directly to an unsigned size it would become a huge
    // one.
    const std::optional<std::vector<DriveRow>> shown =
        driveBreakdownRows(node->path, static_cast<std::size_t>(std::max(rows, 0)));
    drawHead(painter, bounds, volume);
    std::int64_t total = 0;
    // A volume's full capacity is the measure for the bar. Without one it is the sum of the known
    // sizes among the rows shown, so rows of 60 and 20 beside an unknown one give 80, and their
    // segments take 0.75 and 0.25 of the bar.
    if (volume)
        total = volume->totalBytes;
    else if (shown)
        for (const DriveRow& row : *shown)
            total += row.size.value_or(0);
    drawBar(painter, bounds, volume, shown, total);
    drawRows(painter, bounds, shown);
    painter.restore();
}

void DriveBreakdownView::drawHead(QPainter& painter, const QRectF& bounds,
                                  const std::optional<Volume>& volume) const
{
    const double x = bounds.x();
    const double y = bounds.y();
    const double w = bounds.width();
    // The empty source rectangle stands for the whole pixmap.
    painter.drawPixmap(QRectF(x + 10, y + 8, 28, 28), fileIcon(node->path, 28), QRectF());

    painter.setFont(nameFont());
    painter.setPen(uiLabelColor());
    drawElided(painter, QRectF(x + 44, y + 6, w - 54, 17), QString::fromStdString(node->name), Qt::AlignLeft);

    // The status line is one run of text in two colours, cut where the tile ends.
    const QRectF status(x + 44, y + 23, w - 54, 14);
    painter.setFont(smallFont());
    QString first;
    QString second;
    QColor secondColor;
    if (volume) {
        const std::int64_t used = volume->totalBytes - volume->freeBytes;
        // A volume that reports no capacity counts as unused, which avoids dividing by zero.
        const double fraction = volume->totalBytes < 1
                                    ? 0.0
                                    : static_cast<double>(used) / static_cast<double>(volume->totalBytes);
        first = QString::fromStdString(Fmt::human(used)) + QStringLiteral(" used · ");
        second = QString::fromStdString(Fmt::human(volume->freeBytes)) + QStringLiteral(" free");
        secondColor = Theme::usageColor(fraction);
    } else {
        first = sizeText(FolderSizes::size(node->path));
    }
    painter.save();
    // The clip is undone by the restore below, so the bar and the legend are not cut to the status
    // line.
    painter.setClipRect(status);
    painter.setPen(uiSecondaryLabelColor());
    drawElided(painter, status, first, Qt::AlignLeft);
    if (!second.isEmpty()) {
        // The second run starts where the first one ends, measured in the same small font. The
        // space and dot that part them belong to the first run and are drawn in its colour.
        const double advance = QFontMetricsF(painter.font()).horizontalAdvance(first);
        painter.setPen(secondColor);
        drawElided(painter, status.adjusted(advance, 0, 0, 0), second, Qt::AlignLeft);
    }
    painter.restore();
}

void DriveBreakdownView::drawBar(QPainter& painter, const QRectF& bounds, const std::optional<Volume>& volume,
                                 const std::optional<std::vector<DriveRow>>& shown, std::int64_t total) const
{
    const QRectF bar(bounds.x() + 10, bounds.y() + 44, bounds.width() - 20, 6);
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(bar, 3, 3);
    // The segments are plain rectangles; the clip rounds the outer ends of the bar and cuts off
    // whatever would run past it.
    painter.setClipPath(clip);
    QColor background = Theme::barBackground();
    background.setAlphaF(0.5f);
    painter.fillRect(bar, background);
    // With nothing to measure against, only the background shows and no share is divided by zero.
    if (total >= 1) {
        const double whole = static_cast<double>(total);
        // Without a volume everything counted is in use, so the grey covers the full bar before
        // the rows are laid over it.
        const double used = volume ? static_cast<double>(volume->totalBytes - volume->freeBytes) : whole;
        // On a bar 200 wide, a volume of 100 with 25 free gets 150 of grey. A row of 50 then
        // covers the first 100 of it, and the grey left over is used space that no known row
        // accounts for.
        painter.fillRect(QRectF(bar.x(), bar.y(), used / whole * bar.width(), bar.height()),
                         QColor(128, 128, 128));
        double x = bar.x();
        if (shown)
            for (const DriveRow& row : *shown) {
                // An unknown size takes no width, so the next known row follows directly on the
                // one before.
                if (!row.size)
                    continue;
                const double width = static_cast<double>(*row.size) / whole * bar.width();
                painter.fillRect(QRectF(x, bar.y(), width, bar.height()), row.color);
                x += width;
            }
    }
    painter.restore();
}

void DriveBreakdownView::drawRows(QPainter& painter, const QRectF& bounds,
                                  const std::optional<std::vector<DriveRow>>& shown) const
{
    const double x = bounds.x();
    const double w = bounds.width();
    double y = bounds.y() + 58;
    painter.setFont(smallFont());
    if (shown)
        for (const DriveRow& row : *shown) {
            // The dot is filled without an outline; both texts need a pen again, so each sets its
            // own.
            painter.setPen(Qt::NoPen);
            painter.setBrush(row.color);
            painter.drawEllipse(QRectF(x + 12, y + 4, 6, 6));
            painter.setPen(uiSecondaryLabelColor());
            drawElided(painter, QRectF(x + w - 80, y, 70, 14), sizeText(row.size), Qt::AlignRight);
            painter.setPen(uiLabelColor());
            // The name ends 84 from the right edge, 4 before the size column begins, so a long
            // name is cut short of the size.
            drawElided(painter, QRectF(x + 24, y, w - 108, 14), QString::fromStdString(row.name),
                       Qt::AlignLeft);
            y += 14;
        }
    // Drawn even when no rows are known, in which case it stands in the place of the first row.
    painter.setPen(uiSecondaryLabelColor());
    painter.drawText(QRectF(x + 24, y, w - 34, 14), static_cast<int>(Qt::AlignLeft | Qt::AlignTop),
                     kEllipsis);
}

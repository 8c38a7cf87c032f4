/*
 * Draws items as pictures on coloured plates and writes their captions. peekPlate chooses between
 * a grid of a folder's children and a single picture, and parents either one to the plate, which
 * then owns it. Both views paint through drawFitted, which keeps proportions and draws nothing for
 * a null pixmap. PeekImage shows the file icon until a thumbnail is stored, and the stored
 * thumbnail triggers a repaint.
 */
#include "tolvane/peek/peek-plate.h"

#include "tolvane/core/icons/file-icon.h"
#include "tolvane/core/icons/icon-thumb.h"
#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/platform/ui/ui-style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

/// `pixmap` scaled proportionally to fit `box`, centred in it.
QRectF fitted(const QPixmap& pixmap, const QRectF& box)
{
    const QSizeF size = pixmap.deviceIndependentSize();
    // An empty size would make the divisions below divide by zero.
    if (size.isEmpty())
        return box;
    // The tighter side decides: a 64 × 32 pixmap in a 100 × 100 box gets min(1.5625, 3.125), so it
    // is shown 100 × 50, starting 25 down.
    const double scale = std::min(box.width() / size.width(), box.height() / size.height());
    const QSizeF shown = size * scale;
    return QRectF(box.x() + (box.width() - shown.width()) / 2, box.y() + (box.height() - shown.height()) / 2,
                  shown.width(), shown.height());
}

void drawFitted(QPainter& painter, const QPixmap& pixmap, const QRectF& box)
{
    if (pixmap.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target is in logical units but the source rectangle is in the pixmap's own pixels. With
    // the logical size as source, a pixmap of ratio 2 would show only its top left quarter.
    painter.drawPixmap(fitted(pixmap, box), pixmap, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
}

} // namespace

QString labText(const std::string& bytes)
{
    // The length is passed along, so a zero byte inside the name does not cut it short.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// --- Icon grid ---------------------------------------------------------------------------

PeekIconGrid::PeekIconGrid(std::vector<std::string> paths, const QRect& frame, int cols, QWidget* parent)
    : FlippedView(frame, parent), m_paths(std::move(paths)), m_cols(std::max(1, cols))
{
}

QRectF PeekIconGrid::iconRect(std::size_t index) const
{
    // The constructor keeps m_cols at 1 or more, which the divisions here rely on. Cells are
    // square, so rows follow from the width and not from the frame's height. At width 200 with 2
    // columns the cell is 100 and the side 86; index 3 is row 1, column 1, at (107, 107).
    const double cell = static_cast<double>(width()) / m_cols;
    const double side = 0.86 * cell;
    const auto row = static_cast<double>(index / static_cast<std::size_t>(m_cols));
    const auto column = static_cast<double>(index % static_cast<std::size_t>(m_cols));
    return QRectF((cell - side) / 2 + cell * column, (cell - side) / 2 + cell * row, side, side);
}

void PeekIconGrid::paintContent(QPainter& painter)
{
    for (std::size_t i = 0; i < m_paths.size(); ++i) {
        const QRectF box = iconRect(i);
        drawFitted(painter, fileIcon(m_paths[i], std::ceil(box.width())), box);
    }
}

PeekIconGrid* labIconGrid(const std::vector<std::string>& paths, const QRect& rect, int cols, QWidget* parent)
{
    return new PeekIconGrid(paths, rect, cols, parent);
}

// --- Picture -----------------------------------------------------------------------------

PeekImage::PeekImage(const std::string& path, const QRect& frame, QWidget* parent)
    : FlippedView(frame, parent), m_path(path)
{
}

void PeekImage::requestThumbnail()
{
    if (m_asked)
        return;
    // Stays set whatever the answer is, so later paints do not ask again; if a null image comes
    // back, the file icon goes on being drawn.
    m_asked = true;
    // The answer may come after the view is gone (every render discards the plates):
    // it is applied only while this view lives.
    iconThumbFor(
        this, [this] { return m_path; }, m_path, std::max(width(), height()),
        [this](const std::string&, const QPixmap& image) {
            m_thumb = image;
            update();
        });
}

void PeekImage::paintContent(QPainter& painter)
{
    requestThumbnail();
    const QRectF box = rect();
    drawFitted(painter, m_thumb.isNull() ? fileIcon(m_path, std::max(width(), height())) : m_thumb, box);
}

PeekImage* labThumb(const std::string& path, const QRect& frame, QWidget* parent)
{
    return new PeekImage(path, frame, parent);
}

// --- Plate and caption -------------------------------------------------------------------

FlippedView* peekPlate(const LabItem& item, int side, int cols, QWidget* parent)
{
    auto* plate = new FlippedView(QRect(0, 0, side, side), parent);
    labCard(plate, 0.22 * side, labGroupColor(item.group));
    // Clamped before it is squared: 0 would ask for no children, while 3 asks for up to 9.
    cols = std::max(1, cols);
    if (item.isDir) {
        std::vector<std::string> children = labChildren(item.path, static_cast<std::size_t>(cols) * cols);
        if (!children.empty()) {
            // For a side of 100 the inset is 7 and the grid is 86 wide. A folder that yields no
            // children falls through to the single picture, which is 74 wide and starts at 13.
            const int inset = static_cast<int>(std::lround(0.07 * side));
            labIconGrid(children, QRect(inset, inset, side - 2 * inset, side - 2 * inset), cols, plate);
            return plate;
        }
    }
    const int thumb = static_cast<int>(std::lround(0.74 * side));
    const int origin = (side - thumb) / 2;
    labThumb(item.path, QRect(origin, origin, thumb, thumb), plate);
    return plate;
}

void peekCaption(const LabItem& item, QWidget* into, int y, int w)
{
    const QString name = labText(item.name);
    const QString meta = QString::fromStdString(labMeta(item));
    const QString tip = name + QLatin1Char('\n') + meta;
    const QFont nameFont = uiSystemFont(12);
    // The label is w − 4 wide and the test leaves 4 more to spare. At w = 124 a name measuring 116
    // stays on one line, and one of 117 takes the wrapped form.
    if (std::ceil(QFontMetricsF(nameFont).horizontalAdvance(name)) <= w - 8) {
        PeekLabel* title =
            peekLabel(into, QRect(2, y, w - 4, 16), name, nameFont, uiLabelColor(), Qt::AlignHCenter);
        title->setToolTip(tip);
        peekLabel(into, QRect(2, y + 18, w - 4, 14), meta, uiSystemFont(10), uiSecondaryLabelColor(),
                  Qt::AlignHCenter);
        return;
    }
    // The two lines use the room of the meta line, so for a long name the meta text is found only
    // in the tool tip.
    PeekLabel* title =
        peekLabel(into, QRect(2, y - 1, w - 4, 32), name, uiSystemFont(11), uiLabelColor(), Qt::AlignHCenter);
    title->setMaxLines(2);
    title->setToolTip(tip);
}

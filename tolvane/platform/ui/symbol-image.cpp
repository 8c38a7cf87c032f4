/*
 * Turns symbol names into icons, drawn by small functions in a 16 × 16 square or taken from the
 * icon theme. One table maps each name to its drawing and, for some, a theme icon. An untinted
 * request prefers the theme icon if it renders visibly and remembers the result by name, while a
 * tinted one is drawn afresh in its colour. Drawn icons go through `SymbolEngine`, which picks the
 * colour, scales the painter and calls the drawing. The cache is a plain static map without a
 * lock, so calls must not overlap across threads.
 */
#include "tolvane/platform/ui/symbol-image.h"

#include "tolvane/platform/ui/ui-style.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace {

/// Draws a symbol into a 16 × 16 design square; the painter is already scaled and set
/// up with the symbol's colour as pen and brush colour.
using Drawing = void (*)(QPainter& p, const QColor& color);

// The width is in design units and scales with the icon: 1.5 becomes 3 pixels in a 32-pixel icon.
QPen strokePen(const QColor& color, double width = 1.5)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Leaves its pen and the empty brush set on the painter; the split and stack drawings rely on that
// for the lines they add afterwards.
void drawFrame(QPainter& p, const QColor& color, const QRectF& rect, double radius = 2.0)
{
    p.setPen(strokePen(color, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(rect, radius, radius);
}

void chevronLeft(QPainter& p, const QColor& c)
{
    p.setPen(strokePen(c, 1.8));
    p.drawPolyline(QPolygonF({QPointF(10, 3), QPointF(5, 8), QPointF(10, 13)}));
}

// The left chevron mirrored about x = 8, so 10 becomes 6 and 5 becomes 11.
void chevronRight(QPainter& p, const QColor& c)
{
    p.setPen(strokePen(c, 1.8));
    p.drawPolyline(QPolygonF({QPointF(6, 3), QPointF(11, 8), QPointF(6, 13)}));
}

void infoCircle(QPainter& p, const QColor& c)
{
    p.setPen(strokePen(c, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(strokePen(c, 1.6));
    p.drawLine(QPointF(8, 7.2), QPointF(8, 11.5));
    // Without a pen the dot keeps its radius of 1; a stroke would enlarge it.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(8, 4.8), 1.0, 1.0);
}

void circleOutline(QPainter& p, const QColor& c)
{
    p.setPen(strokePen(c, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
}

void ellipsisCircle(QPainter& p, const QColor& c)
{
    // The outline comes first because it clears the brush that the dots need.
    circleOutline(p, c);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (double x : {5.0, 8.0, 11.0})
        p.drawEllipse(QPointF(x, 8), 1.0, 1.0);
}

void plusCircle(QPainter& p, const QColor& c)
{
    circleOutline(p, c);
    p.setPen(strokePen(c, 1.4));
    p.drawLine(QPointF(8, 5), QPointF(8, 11));
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
}

void chevronUpCircle(QPainter& p, const QColor& c)
{
    circleOutline(p, c);
    p.setPen(strokePen(c, 1.5));
    p.drawPolyline(QPolygonF({QPointF(5.2, 9.4), QPointF(8, 6.6), QPointF(10.8, 9.4)}));
}

void chevronDownCircle(QPainter& p, const QColor& c)
{
    circleOutline(p, c);
    p.setPen(strokePen(c, 1.5));
    p.drawPolyline(QPolygonF({QPointF(5.2, 6.8), QPointF(8, 9.6), QPointF(10.8, 6.8)}));
}

void trash(QPainter& p, const QColor& c)
{
    p.setPen(strokePen(c, 1.3));
    // An inherited brush would fill the can, since `drawPath` fills open paths too. The path has
    // no top edge; the lid line at y = 4 closes it visually.
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(2.5, 4), QPointF(13.5, 4));
    p.drawPolyline(QPolygonF({QPointF(6, 4), QPointF(6.3, 2.2), QPointF(9.7, 2.2), QPointF(10, 4)}));
    QPainterPath can;
    can.moveTo(3.8, 4);
    can.lineTo(4.6, 13.8);
    can.lineTo(11.4, 13.8);
    can.lineTo(12.2, 4);
    p.drawPath(can);
    p.drawLine(QPointF(6.6, 6.5), QPointF(6.8, 11.5));
    p.drawLine(QPointF(9.4, 6.5), QPointF(9.2, 11.5));
}

void grid(QPainter& p, const QColor& c)
{
    // Squares of 5 starting at 2 and 9 leave a gap of 2 between them and a margin of 2 on both
    // sides.
    for (const QPointF& at : {QPointF(2, 2), QPointF(9, 2), QPointF(2, 9), QPointF(9, 9)})
        drawFrame(p, c, QRectF(at, QSizeF(5, 5)), 1.2);
}

void listBullet(QPainter& p, const QColor& c)
{
    for (double y : {3.5, 8.0, 12.5}) {
        // Set again on each pass, because the line of the previous row turned the pen back on.
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(2.8, y), 1.2, 1.2);
        p.setPen(strokePen(c, 1.3));
        p.drawLine(QPointF(6, y), QPointF(14, y));
    }
}

void split3x1(QPainter& p, const QColor& c)
{
    drawFrame(p, c, QRectF(1.5, 2.5, 13, 11));
    // The dividers sit near the thirds of the 13-wide frame: 1.5 + 13 / 3 is about 5.8, and 1.5 +
    // 26 / 3 about 10.2.
    p.drawLine(QPointF(5.8, 2.5), QPointF(5.8, 13.5));
    p.drawLine(QPointF(10.2, 2.5), QPointF(10.2, 13.5));
}

void split2x1(QPainter& p, const QColor& c)
{
    drawFrame(p, c, QRectF(1.5, 2.5, 13, 11));
    p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
}

void split1x2(QPainter& p, const QColor& c)
{
    drawFrame(p, c, QRectF(1.5, 2.5, 13, 11));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
}

void squareStack(QPainter& p, const QColor& c)
{
    drawFrame(p, c, QRectF(4.5, 1.5, 10, 10));
    // Only the left and bottom edges of the rear square are traced, outside the front frame, so
    // nothing has to be hidden behind it.
    QPainterPath back;
    back.moveTo(2, 4.5);
    back.lineTo(2, 13);
    back.quadTo(2, 14.5, 3.5, 14.5);
    back.lineTo(12, 14.5);
    p.drawPath(back);
}

void xmark(QPainter& p, const QColor& c)
{
    p.setPen(strokePen(c, 1.6));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

void xmarkCircleFill(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    // The cross is cut out of the disc, so it shows whatever lies below.
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    // Only the alpha of the pen counts in this mode, so opaque black cuts fully even when the
    // disc's colour is translucent. The mode stays set until `SymbolEngine::paint` restores the
    // painter.
    p.setPen(strokePen(Qt::black, 1.6));
    p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
}

// The placeholder for names that are not in the table, so that a lookup still yields something to
// draw.
void unknown(QPainter& p, const QColor& c)
{
    drawFrame(p, c, QRectF(2.5, 2.5, 11, 11), 3);
}

struct Symbol {
    const char* themeName; ///< the icon theme's counterpart, or nullptr
    Drawing drawing;
};

// The transparent comparator `std::less<>` lets a `string_view` be looked up without building a
// string. The table is built on first use, so it does not depend on the order in which static
// objects are initialised.
const std::map<std::string, Symbol, std::less<>>& symbols()
{
    static const std::map<std::string, Symbol, std::less<>> s_symbols = {
        {"chevron.left", {"go-previous-symbolic", chevronLeft}},
        {"chevron.right", {"go-next-symbolic", chevronRight}},
        {"info.circle", {"help-about-symbolic", infoCircle}},
        // The icon theme has no circled counterparts of these four.
        {"ellipsis.circle", {nullptr, ellipsisCircle}},
        {"plus.circle", {nullptr, plusCircle}},
        {"chevron.up.circle", {nullptr, chevronUpCircle}},
        {"chevron.down.circle", {nullptr, chevronDownCircle}},
        {"trash", {"user-trash-symbolic", trash}},
        {"square.grid.2x2", {"view-grid-symbolic", grid}},
        {"list.bullet", {"view-list-bullet-symbolic", listBullet}},
        {"rectangle.split.3x1", {nullptr, split3x1}},
        {"rectangle.split.2x1", {nullptr, split2x1}},
        {"rectangle.split.1x2", {nullptr, split1x2}},
        {"square.stack", {nullptr, squareStack}},
        {"xmark", {"window-close-symbolic", xmark}},
        {"xmark.circle.fill", {nullptr, xmarkCircleFill}},
    };
    return s_symbols;
}

/// Paints a drawing at any size, in a fixed colour or in the label colour of the
/// moment (so a palette change is followed).
class SymbolEngine final : public QIconEngine {
public:
    SymbolEngine(Drawing drawing, std::optional<QColor> tint) : m_drawing(drawing), m_tint(std::move(tint)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color = m_tint ? *m_tint : uiLabelColor();
        // Replaces the label colour's own alpha; a tint keeps the alpha it came with.
        if (!m_tint)
            color.setAlphaF(0.85f);
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.35f);
        const double side = std::min(rect.width(), rect.height());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Centres the square before scaling, so the offset stays in the caller's units. A 32 × 20
        // rectangle gives a side of 20, an offset of 6 across and 0 down, and a scale of 1.25.
        painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / 16.0, side / 16.0);
        m_drawing(*painter, color);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new `QImage` has undefined contents, and the drawings leave much of the square
        // untouched.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        painter.end();
        return QPixmap::fromImage(image);
    }

    // The copy keeps an absent tint absent, so it goes on following the label colour.
    QIconEngine* clone() const override { return new SymbolEngine(m_drawing, m_tint); }

private:
    Drawing m_drawing;
    std::optional<QColor> m_tint;
};

Drawing drawingFor(std::string_view name)
{
    const auto found = symbols().find(name);
    return found == symbols().end() ? unknown : found->second.drawing;
}

} // namespace

QIcon symbolImage(std::string_view name)
{
    // Checking that a theme icon renders costs a rasterisation, so each name is decided once.
    static std::map<std::string, QIcon, std::less<>> s_cache;
    if (const auto cached = s_cache.find(name); cached != s_cache.end())
        return cached->second;
    QIcon icon;
    const auto found = symbols().find(name);
    if (found != symbols().end() && found->second.themeName != nullptr) {
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(found->second.themeName));
        if (symbolIconPaints(themed))
            icon = themed;
    }
    // Still null when the name is unknown, has no theme counterpart, or its theme icon is missing
    // or renders blank. `QIcon` takes ownership of the engine, which reads the label colour at
    // each paint, so caching the icon does not freeze its colour.
    if (icon.isNull())
        icon = QIcon(new SymbolEngine(drawingFor(name), std::nullopt));
    // Unknown names are stored as well, so the map gains an entry for each distinct name asked
    // for.
    s_cache.emplace(std::string(name), icon);
    return icon;
}

// Skips the theme and the cache, as a theme icon would not take on the tint; each call makes a new
// engine.
QIcon symbolImage(std::string_view name, const QColor& tint)
{
    return QIcon(new SymbolEngine(drawingFor(name), tint));
}

bool symbolIconPaints(const QIcon& icon, const QSize& size)
{
    if (icon.isNull())
        return false;
    // Converted so that each pixel has an alpha to read. The scan stops at the first pixel that is
    // not fully transparent, and an empty image falls through to false.
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// True also for names without a theme counterpart; false means `symbolImage` would give the
// placeholder.
bool symbolImageIsKnown(std::string_view name)
{
    return symbols().find(name) != symbols().end();
}

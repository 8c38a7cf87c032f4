/*
 * Hands out shared colours and fonts as references to function-local statics, which are built on
 * the first call and stay valid until exit. Only the section title colour is worked out on each
 * call and returned by value.
 */
#include "tolvane/views/theme.h"

#include "tolvane/platform/ui/ui-style.h"


namespace Theme {

const QColor& barBackground()
{
    static const QColor colour(0xaa, 0xaa, 0xaa);
    return colour;
}

const QColor& barNormal()
{
    static const QColor colour(0x34, 0xc7, 0x59);
    return colour;
}

const QColor& barWarning()
{
    static const QColor colour(0xff, 0x95, 0x00);
    return colour;
}

const QColor& barDanger()
{
    static const QColor colour(0xff, 0x3b, 0x30);
    return colour;
}

const QColor& usageColor(double fraction)
{
    // The higher limit must be tested first: 0.95 also exceeds 0.7 and would otherwise come back
    // as the warning colour.
    if (fraction > 0.9)
        return barDanger();
    if (fraction > 0.7)
        return barWarning();
    return barNormal();
}

const QFont& sizeFont()
{
    static const QFont font = uiSystemFont(11, QFont::Normal);
    return font;
}

const QFont& rowFont()
{
    static const QFont font = uiSystemFont(13, QFont::Normal);
    return font;
}

const QFont& sectionTitleFont()
{
    static const QFont font = uiSystemFont(11, QFont::DemiBold);
    return font;
}

QColor sectionTitleColor(std::optional<double> hue)
{
    // This tests for a missing hue, not a zero one: 0 still yields a tinted colour.
    if (!hue)
        return uiSecondaryLabelColor();
    return uiHueColor(*hue, 0.75, 0.62);
}

} // namespace Theme

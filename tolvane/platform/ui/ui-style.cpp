/*
 * Supplies fonts and colours, most of them built from the application's font and palette as they
 * are at the call, so a value a caller keeps does not follow a later change. Secondary, tertiary
 * and separator colours are the window text at lower alpha and blend with what lies beneath; the
 * uiSystem colours are fixed.
 */
#include "tolvane/platform/ui/ui-style.h"

#include <QApplication>
#include <QPalette>
#include <cmath>

QFont uiSystemFont(double size, QFont::Weight weight)
{
    QFont font = QApplication::font();
    // Pixel sizes are whole numbers: 11.5 becomes 12.
    font.setPixelSize(qRound(size));
    font.setWeight(weight);
    return font;
}

QColor uiLabelColor()
{
    return QApplication::palette().color(QPalette::WindowText);
}

QColor uiSecondaryLabelColor()
{
    QColor color = uiLabelColor();
    color.setAlphaF(0.5f);
    return color;
}

QColor uiHueColor(double hue, double saturation, double brightness)
{
    // fromHsvF takes hues from 0 to 1, and subtracting the floor wraps negative ones too: -0.25
    // becomes 0.75.
    return QColor::fromHsvF(static_cast<float>(hue - std::floor(hue)), static_cast<float>(saturation),
                            static_cast<float>(brightness), 1.0f);
}

QColor uiTertiaryLabelColor()
{
    QColor color = uiLabelColor();
    color.setAlphaF(0.26f);
    return color;
}

QColor uiAccentColor()
{
    return QApplication::palette().color(QPalette::Highlight);
}

QColor uiAccentColor(double alpha)
{
    QColor color = uiAccentColor();
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

QColor uiSystemRed()
{
    return QColor(255, 59, 48);
}

QColor uiSystemBlue()
{
    return QColor(0, 122, 255);
}

QColor uiSystemIndigo()
{
    return QColor(88, 86, 214);
}

QColor uiSystemPurple()
{
    return QColor(175, 82, 222);
}

QColor uiSystemPink()
{
    return QColor(255, 45, 85);
}

QColor uiSystemOrange()
{
    return QColor(255, 149, 0);
}

QColor uiSeparatorColor()
{
    QColor color = uiLabelColor();
    color.setAlphaF(0.15f);
    return color;
}

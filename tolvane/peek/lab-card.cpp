/*
 * Supplies the looks and colours that Peek cards and tiles share. labCard and peekRing each
 * replace the whole look, so the later call wins and a ring drops the card's fill and border.
 * Group colours are looked up by title at each call, so they follow the current favorites hues.
 */
#include "tolvane/peek/lab-card.h"

#include "tolvane/core/lab-group-kind.h"
#include "tolvane/core/pinned-nodes.h"
#include "tolvane/peek/flipped-view.h"
#include "tolvane/platform/ui/ui-style.h"

void labCard(FlippedView* view, double radius, const QColor& fill)
{
    view->setLook(labCardLook(radius, fill));
}

LabLook labCardLook(double radius, const QColor& fill)
{
    return LabLook{radius, fill, 0.5, uiSeparatorColor()};
}

void peekRing(FlippedView* view)
{
    view->setLook(LabLook{16, uiAccentColor(0.08), 2.5, uiAccentColor()});
}

QColor labHueColor(double hue, double saturation, double brightness)
{
    // Only the hue is clamped; QColor gives an invalid colour for a saturation or brightness
    // outside 0 to 1, and FlippedView paints no fill for that.
    return QColor::fromHsvF(static_cast<float>(std::clamp(hue, 0.0, 1.0)), static_cast<float>(saturation),
                            static_cast<float>(brightness));
}

QColor labWhite(double white)
{
    return QColor::fromRgbF(static_cast<float>(white), static_cast<float>(white), static_cast<float>(white));
}

QColor labGroupColor(const std::string& group)
{
    for (const LabGroupKind* kind : labGroupKinds()) {
        if (kind->title() != group)
            continue;
        if (const auto hue = kind->hue())
            return labHueColor(*hue, 0.18, 0.98);
        // A kind without a hue still falls through to the favorites hues.
        break;
    }
    const auto& hues = pinnedHueRegistry();
    if (const auto found = hues.find(group); found != hues.end())
        return labHueColor(found->second, 0.18, 0.98);
    return labWhite(0.92);
}

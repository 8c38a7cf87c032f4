/*
 * Lays out one row of buttons from left to right, with a separator after each but the last. A
 * running x places everything, and each button reports its position in `names` through `onJump`.
 * The last one is coloured differently but can still be clicked.
 */
#include "tolvane/peek/peek-breadcrumb.h"

#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-button.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/platform/ui/ui-style.h"

#include <QFontMetricsF>
#include <cmath>

FlippedView* peekBreadcrumb(const std::vector<QString>& names, int width, std::function<void(int)> onJump,
                            QWidget* parent)
{
    auto* bar = new FlippedView(QRect(0, 0, width, 30), parent);
    const QFont font = uiSystemFont(13, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    int x = 12;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        // Rounding up keeps the text from being cut; an advance of 40.2 gives 41 + 18 = 59.
        const int cw = static_cast<int>(std::ceil(metrics.horizontalAdvance(names[i]))) + 18;
        auto* crumb = new PeekButton(QRect(x, 5, cw, 22), bar);
        crumb->setLook(LabLook{11, last ? uiAccentColor() : labWhite(0.92), 0, {}});
        peekLabel(crumb, QRect(0, 3, cw, 16), names[i], font, last ? QColor(Qt::white) : uiLabelColor(),
                  Qt::AlignHCenter);
        // Captured by value, because a click comes after this function has returned.
        crumb->onClick = [onJump, index = static_cast<int>(i)] {
            if (onJump)
                onJump(index);
        };
        // A first button 59 wide ends at 71, so its separator starts at 75 and the next button at
        // 91.
        x += cw + 4;
        if (!last) {
            peekLabel(bar, QRect(x, 6, 12, 18), QStringLiteral("\u203A"), uiSystemFont(14),
                      uiTertiaryLabelColor());
            x += 16;
        }
    }
    return bar;
}

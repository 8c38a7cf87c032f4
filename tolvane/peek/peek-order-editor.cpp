#include "tolvane/peek/peek-order-editor.h"

#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/peek/peek-plate.h"
#include "tolvane/platform/ui/ui-style.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

PeekOrderEditorMaker& maker()
{
    static PeekOrderEditorMaker s_maker;
    return s_maker;
}

/// The titles as pills in a row, 30 high: what rearranging shows without the chip bar.
PeekOrderEditor plainRow(const std::vector<std::string>& names)
{
    auto* row = new FlippedView;
    const QFont font = uiSystemFont(11, QFont::Medium);
    const QFontMetricsF metrics(font);
    int x = 4;
    for (const std::string& name : names) {
        const QString text = labText(name);
        const int w = static_cast<int>(std::ceil(metrics.horizontalAdvance(text))) + 20;
        auto* pill = new FlippedView(QRect(x, 3, w, 24), row);
        pill->setLook(LabLook{12, labWhite(0.95), 1, uiAccentColor(0.45)});
        peekLabel(pill, QRect(10, 4, w - 14, 16), text, font, uiLabelColor());
        x += w + 6;
    }
    row->resize(x, 30);
    return PeekOrderEditor{row, [names] { return names; }};
}

} // namespace

PeekOrderEditor peekMakeOrderEditor(const std::vector<std::string>& names)
{
    if (maker())
        return maker()(names);
    return plainRow(names);
}

void peekSetOrderEditorMaker(PeekOrderEditorMaker made)
{
    maker() = std::move(made);
}

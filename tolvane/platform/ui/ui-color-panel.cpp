#include "tolvane/platform/ui/ui-color-panel.h"

#include "tolvane/platform/ui/ui-app.h"

#include <QColorDialog>
#include <QPointer>

namespace {

QPointer<QColorDialog>& panel()
{
    static QPointer<QColorDialog> s_panel;
    return s_panel;
}

} // namespace

QColorDialog* uiColorPanel()
{
    if (panel() == nullptr) {
        // A window of its own, owned by nobody: it is deleted before the windowing system ends.
        auto* dialog = new QColorDialog;
        dialog->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        dialog->setModal(false);
        dialog->setWindowTitle(QStringLiteral("Colors"));
        panel() = dialog;
        uiAppAtTeardown([] { delete panel().data(); });
    }
    return panel();
}

bool uiColorPanelExists()
{
    return panel() != nullptr;
}

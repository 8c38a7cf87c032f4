/*
 * Fills a window's toolbar from one ordered identifier list and ties the items to that window.
 * `populate` hands the identifiers one by one to `ToolbarItems::make`, then installs the validator
 * that answers for their enabled states. Actions and validator hold the window through a
 * `QPointer`, so they neither keep it alive nor reach it once it is destroyed.
 */
#include "tolvane/shell/toolbar-delegate.h"

#include "tolvane/platform/ui/symbol-image.h"
#include "tolvane/platform/ui/ui-toolbar.h"
#include "tolvane/shell/tolvane-window.h"

#include <QPointer>

ToolbarDelegate& ToolbarDelegate::shared()
{
    static ToolbarDelegate s_shared;
    return s_shared;
}

QStringList ToolbarDelegate::toolbarAllowedItemIdentifiers() const
{
    // Shares the default list, so an identifier added there is allowed as well.
    return toolbarDefaultItemIdentifiers();
}

QStringList ToolbarDelegate::toolbarDefaultItemIdentifiers() const
{
    return {QStringLiteral("back"), QStringLiteral("forward"), QString::fromLatin1(UiToolbar::flexibleSpace),
            QStringLiteral("info"), QStringLiteral("trash")};
}

void ToolbarDelegate::populate(UiToolbar* toolbar, TolvaneWindow* window) const
{
    for (const QString& identifier : toolbarDefaultItemIdentifiers())
        ToolbarItems::make(toolbar, identifier, window);
    QPointer<TolvaneWindow> target(window);
    toolbar->setValidator([target](const QString& identifier) {
        // Once the window is gone the pointer reads null and the answer is false.
        return target != nullptr && target->validateToolbarItem(identifier);
    });
}

namespace ToolbarItems {

void make(UiToolbar* toolbar, const QString& identifier, TolvaneWindow* window)
{
    if (identifier == QLatin1String(UiToolbar::flexibleSpace)) {
        toolbar->addFlexibleSpace();
        return;
    }
    QPointer<TolvaneWindow> target(window);
    // Binds a member function without arguments to the window. The null check sits in the inner
    // lambda, so it runs when the item is triggered, not when it is made.
    auto send = [target](void (TolvaneWindow::*method)()) {
        return [target, method] {
            if (target != nullptr)
                (target.data()->*method)();
        };
    };
    // An identifier that matches no branch adds nothing, so a new default identifier needs a
    // branch here too.
    if (identifier == QLatin1String("back"))
        toolbar->addItem(identifier, QStringLiteral("Back"), symbolImage("chevron.left"),
                         QStringLiteral("Back"), send(&TolvaneWindow::goBack));
    else if (identifier == QLatin1String("forward"))
        toolbar->addItem(identifier, QStringLiteral("Forward"), symbolImage("chevron.right"),
                         QStringLiteral("Forward"), send(&TolvaneWindow::goForward));
    else if (identifier == QLatin1String("info"))
        toolbar->addItem(identifier, QStringLiteral("Info"), symbolImage("info.circle"),
                         QStringLiteral("Info"), send(&TolvaneWindow::showInfo));
    else if (identifier == QLatin1String("trash"))
        toolbar->addItem(identifier, QStringLiteral("Trash"), symbolImage("trash"), QStringLiteral("Trash"),
                         send(&TolvaneWindow::trashSelected));
}

} // namespace ToolbarItems

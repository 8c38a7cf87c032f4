/*
 * Builds menus from QActions, keeping an item's action and validator in a hidden child object of
 * the item. A click or a shortcut raises triggered, which leads to uiMenuPerform, and that asks
 * the validator again before it runs the action, so the enabled state on screen is not the last
 * word. uiMenuValidateOnShow lets validators disable items only while the menu is open.
 */
#include "tolvane/platform/ui/ui-menu.h"

#include "tolvane/platform/ui/ui-app.h"

#include <QVariant>

namespace {

/// Holds an item's action and validator. A child of the item, so both live and die with it.
class ItemHandlers final : public QObject {
public:
    explicit ItemHandlers(QAction* item) : QObject(item) {}
    UiMenuAction action;
    UiMenuValidator validator;
};

ItemHandlers* handlersOf(const QAction* item)
{
    return item->findChild<ItemHandlers*>(QString(), Qt::FindDirectChildrenOnly);
}

ItemHandlers* ensureHandlers(QAction* item)
{
    if (ItemHandlers* handlers = handlersOf(item))
        return handlers;
    return new ItemHandlers(item);
}

/// The validators' answer for an item: enabled unless a validator says otherwise.
bool validated(QAction* item)
{
    const ItemHandlers* handlers = handlersOf(item);
    if (handlers == nullptr || !handlers->action)
        return false;
    return !handlers->validator || handlers->validator(item);
}

} // namespace

QKeySequence uiKeyEquivalent(int modifiers, Qt::Key key)
{
    // The modifier bits are independent and combine: uiCommand | uiShift (3) with Qt::Key_W gives
    // Ctrl+Shift+W.
    int combined = key;
    if (modifiers & uiCommand)
        combined |= Qt::CTRL;
    if (modifiers & uiShift)
        combined |= Qt::SHIFT;
    if (modifiers & uiOption)
        combined |= Qt::ALT;
    if (modifiers & uiControl)
        combined |= Qt::META;
    return QKeySequence(combined);
}

QString uiKeyText(const QKeySequence& key)
{
    return key.toString(QKeySequence::NativeText);
}

QString uiKeyText(int modifiers, Qt::Key key)
{
    return uiKeyText(uiKeyEquivalent(modifiers, key));
}

QAction* uiMenuItem(QMenu* menu, const QString& title, UiMenuAction action, const QKeySequence& key)
{
    auto* item = new QAction(title, menu);
    item->setShortcut(key);
    item->setShortcutVisibleInContextMenu(true);
    ensureHandlers(item)->action = std::move(action);
    // The parameter has been moved from by now, so the stored action decides whether the item
    // starts enabled.
    item->setEnabled(static_cast<bool>(handlersOf(item)->action));
    QObject::connect(item, &QAction::triggered, item, [item] { uiMenuPerform(item); });
    menu->addAction(item);
    return item;
}

void uiMenuSetValidator(QAction* item, UiMenuValidator validator)
{
    ensureHandlers(item)->validator = std::move(validator);
}

void uiMenuSetState(QAction* item, bool on)
{
    // Qt flips a checkable item when it is chosen, before triggered is sent; a validator that sets
    // the state overrides that flip.
    item->setCheckable(true);
    item->setChecked(on);
}

UiMenuValidator uiMenuValidator(const QAction* item)
{
    const ItemHandlers* handlers = handlersOf(item);
    return handlers != nullptr ? handlers->validator : UiMenuValidator();
}

void uiMenuValidate(QMenu* menu)
{
    // Separators and other actions without handlers keep the state they have.
    for (QAction* item : menu->actions())
        if (handlersOf(item) != nullptr)
            item->setEnabled(validated(item));
}

void uiMenuValidateOnShow(QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { uiMenuValidate(menu); });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] {
        // Qt ignores the shortcut of a disabled action, so a leftover disabled state would block
        // the key before uiMenuPerform could check it. Items without an action stay disabled.
        for (QAction* item : menu->actions())
            if (const ItemHandlers* handlers = handlersOf(item); handlers != nullptr && handlers->action)
                item->setEnabled(true);
    });
}

void uiMenuPerform(QAction* item)
{
    if (!validated(item)) {
        uiBeep();
        return;
    }
    // The action may rebuild the menu that holds the item; keep the closure alive meanwhile.
    const UiMenuAction action = handlersOf(item)->action;
    action(item);
}

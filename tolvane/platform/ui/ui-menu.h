#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>
#include <functional>

/// Menus with key equivalents and validation. An item is a QAction; its represented
/// object is the action's data (a QString where the item carries text), its state the
/// check mark. Main thread.

/// Modifier keys of a key equivalent as the menus name them: ⌘ is Control here, ⌥ Alt,
/// ⌃ Meta (the logo key) and ⇧ Shift.
enum UiModifier : int { uiCommand = 1, uiShift = 2, uiOption = 4, uiControl = 8 };

/// The key sequence of a key equivalent: a Qt key with the modifiers of `UiModifier`.
QKeySequence uiKeyEquivalent(int modifiers, Qt::Key key);

/// A key equivalent as the menus write it on this platform ("Ctrl+Shift+W"), for every
/// text that names a key: tooltips, help, alerts.
QString uiKeyText(const QKeySequence& key);

/// `uiKeyText` of `uiKeyEquivalent(modifiers, key)`.
QString uiKeyText(int modifiers, Qt::Key key);

/// What an item does when chosen; it receives the item (the sender).
using UiMenuAction = std::function<void(QAction* item)>;

/// Decides an item's state right before it shows or performs: sets its check mark (when
/// it keeps one) and answers whether it is enabled.
using UiMenuValidator = std::function<bool(QAction* item)>;

/// Appends an item titled `title` to `menu`. Choosing it, or pressing its key equivalent
/// in a window that shows the menu, validates it first: when its validator disables it
/// the system beeps and nothing else happens; otherwise `action` runs. An item without an
/// action is shown disabled.
QAction* uiMenuItem(QMenu* menu, const QString& title, UiMenuAction action, const QKeySequence& key = {});

/// Gives an item a validator.
void uiMenuSetValidator(QAction* item, UiMenuValidator validator);

/// Sets an item's check mark (the item shows one from now on).
void uiMenuSetState(QAction* item, bool on);

/// The validator of an item, or an empty one.
UiMenuValidator uiMenuValidator(const QAction* item);

/// Runs the validators of every item of `menu` (not of its submenus) now.
void uiMenuValidate(QMenu* menu);

/// Makes `menu` validate its items every time it is about to show. Items that a
/// validator disabled are enabled again when the menu closes, so that their key
/// equivalents still reach the check done when they are performed.
void uiMenuValidateOnShow(QMenu* menu);

/// Performs an item as a choice by the user would: validation, then its action.
void uiMenuPerform(QAction* item);

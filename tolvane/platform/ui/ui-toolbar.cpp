/*
 * Builds a toolbar whose items are found and validated by the identifier kept as their object
 * name. addItem and addFlexibleSpace both extend the identifier list, but only real items enter
 * m_items, the list that item and validateItems walk. validateItems combines the no-action mark
 * with the validator's answer; it runs when a validator is set and when a caller asks.
 */
#include "tolvane/platform/ui/ui-toolbar.h"

#include <QSizePolicy>
#include <QToolButton>

UiToolbar::UiToolbar(const QString& identifier, QWidget* parent) : QToolBar(parent), m_identifier(identifier)
{
    setObjectName(identifier);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    // The toolbar cannot be hidden from a context menu: it has no other form to return to.
    toggleViewAction()->setVisible(false);
}

QAction* UiToolbar::addItem(const QString& identifier, const QString& label, const QIcon& image,
                            const QString& description, std::function<void()> action)
{
    QAction* item = addAction(image, label);
    item->setObjectName(identifier);
    item->setToolTip(label);
    if (action)
        connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
    else
        item->setProperty("uiNoAction", true);
    // The accessible name goes on the button the toolbar made for the item, since a QAction has
    // none.
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(item)))
        button->setAccessibleName(description);
    m_identifiers << identifier;
    m_items << item;
    return item;
}

void UiToolbar::addFlexibleSpace()
{
    auto* space = new QWidget(this);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(space);
    m_identifiers << QString::fromLatin1(flexibleSpace);
}

QAction* UiToolbar::item(const QString& identifier) const
{
    // If an identifier was added twice, the first item is returned.
    for (QAction* item : m_items)
        if (item->objectName() == identifier)
            return item;
    return nullptr;
}

void UiToolbar::setValidator(std::function<bool(const QString&)> validator)
{
    m_validator = std::move(validator);
    validateItems();
}

void UiToolbar::validateItems()
{
    // The no-action mark is tested first, so the validator is not asked about such an item.
    for (QAction* item : m_items)
        item->setEnabled(!item->property("uiNoAction").toBool() &&
                         (!m_validator || m_validator(item->objectName())));
}

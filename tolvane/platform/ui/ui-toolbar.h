#pragma once

#include <QAction>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <functional>

/// A window toolbar of identified items shown as icons only, whose enabled states come
/// from a validator. Main thread.
class UiToolbar final : public QToolBar {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UiToolbar)

public:
    /// The identifier of the flexible space, which pushes the items after it to the far end.
    static inline const char* const flexibleSpace = "flexible-space";

    explicit UiToolbar(const QString& identifier, QWidget* parent = nullptr);

    const QString& identifier() const { return m_identifier; }

    /// Appends an item: `label` names it (tool tip and overflow menu), `description`
    /// describes its image to assistive technology, `action` runs when it is clicked. An item
    /// without an action stays disabled.
    QAction* addItem(const QString& identifier, const QString& label, const QIcon& image,
                     const QString& description, std::function<void()> action);
    /// Appends the flexible space.
    void addFlexibleSpace();

    /// The item with `identifier`, or nullptr (also for the flexible space).
    QAction* item(const QString& identifier) const;
    /// The identifiers of the items in order, the flexible space included.
    const QStringList& itemIdentifiers() const { return m_identifiers; }

    /// The validator that answers whether the item with a given identifier is enabled;
    /// without one every item is enabled.
    void setValidator(std::function<bool(const QString& identifier)> validator);
    /// Asks the validator about every item now.
    void validateItems();

private:
    QString m_identifier;
    QStringList m_identifiers;
    QList<QAction*> m_items;
    std::function<bool(const QString&)> m_validator;
};

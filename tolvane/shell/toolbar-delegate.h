#pragma once

#include <QString>
#include <QStringList>

class TolvaneWindow;
class UiToolbar;

/// The delegate of every browser window's toolbar: its items are "back", "forward", a
/// flexible space, "info" and "trash", in this order, and no others. Stateless; main thread.
class ToolbarDelegate final {
public:
    static ToolbarDelegate& shared();

    QStringList toolbarAllowedItemIdentifiers() const;
    QStringList toolbarDefaultItemIdentifiers() const;

    /// Fills `toolbar` with the default items for `window`, whose validation decides
    /// their enabled states.
    void populate(UiToolbar* toolbar, TolvaneWindow* window) const;

private:
    ToolbarDelegate() = default;
};

/// The toolbar items.
namespace ToolbarItems {

/// Appends the item with `identifier` to `toolbar`; its action goes to `window`.
void make(UiToolbar* toolbar, const QString& identifier, TolvaneWindow* window);

} // namespace ToolbarItems

#pragma once

#include <functional>

class QAction;
struct TolvaneSettings;

/// Edits the live settings record with `edit`, writes the whole record to the settings
/// file and refreshes every browser window: how every settings control of the program
/// changes a setting. Main thread.
void settingsApply(const std::function<void(TolvaneSettings&)>& edit);

/// The target of the settings items of the View menu: each change edits the live
/// settings record, writes the whole settings file and refreshes every browser window.
/// Stateless; main thread.
class SettingsActions final {
public:
    static SettingsActions& shared();

    /// "Show Hidden Files".
    void toggleHidden(QAction* item);
    /// "Ascending".
    void toggleAscending(QAction* item);
    /// "Folders First".
    void toggleFoldersFirst(QAction* item);
    /// A "Sort By" key: the item's represented text becomes the sort key, as it is.
    /// An item without text changes nothing.
    void setSort(QAction* item);
    /// A "Show Info" module: the item's represented text names the module, whose switch
    /// flips (an absent switch counts as on). An unknown key changes nothing.
    void toggleInfo(QAction* item);

    /// Sets the check mark of a settings item from the live settings; every item stays
    /// enabled. Items with other actions keep their state.
    bool validateMenuItem(QAction* item) const;

private:
    SettingsActions() = default;
};

/*
 * Turns menu items into edits of the settings record and, in the other direction, into check marks
 * read from it. Toggles and key setters pass a small lambda to settingsApply, which changes, saves
 * and refreshes in that order. Items carry their sort or module key as action data and are told
 * apart by object name during validation.
 */
#include "tolvane/shell/settings-actions.h"

#include "tolvane/core/info-module.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/ui/ui-menu.h"
#include "tolvane/shell/app-delegate.h"

#include <QAction>
#include <QVariant>
#include <functional>

namespace {

/// The represented text of an item, when it carries one.
std::optional<std::string> representedText(const QAction* item)
{
    const QVariant data = item->data();
    // The stored type must be a string already; a number such as 3 gives none instead of being
    // converted to "3".
    if (data.typeId() != QMetaType::QString)
        return std::nullopt;
    return data.toString().toStdString();
}

/// True when some info module has `key`.
bool isModuleKey(const std::string& key)
{
    for (const InfoModule* module : InfoModules::all())
        if (module->key() == key)
            return true;
    return false;
}

} // namespace

void settingsApply(const std::function<void(TolvaneSettings&)>& edit)
{
    settingsSave(*Settings::change(edit));
    tolvaneRefreshAll();
}

SettingsActions& SettingsActions::shared()
{
    static SettingsActions s_shared;
    return s_shared;
}

void SettingsActions::toggleHidden(QAction*)
{
    settingsApply([](TolvaneSettings& s) { s.showHidden = !s.showHidden; });
}

void SettingsActions::toggleAscending(QAction*)
{
    settingsApply([](TolvaneSettings& s) { s.ascending = !s.ascending; });
}

void SettingsActions::toggleFoldersFirst(QAction*)
{
    settingsApply([](TolvaneSettings& s) { s.foldersFirst = !s.foldersFirst; });
}

void SettingsActions::setSort(QAction* item)
{
    const std::optional<std::string> key = representedText(item);
    if (!key)
        return;
    // The lambda holds key by reference, so the edit has to run before this method returns.
    settingsApply([&key](TolvaneSettings& s) { s.sortBy = *key; });
}

void SettingsActions::toggleInfo(QAction* item)
{
    const std::optional<std::string> key = representedText(item);
    if (!key || !isModuleKey(*key))
        return;
    // The right side of an assignment is evaluated first, so infoModuleOn sees an absent switch
    // before operator[] inserts it: absent counts as on, and the first toggle stores false.
    settingsApply([&key](TolvaneSettings& s) { s.infoOn[*key] = !s.infoModuleOn(*key); });
}

bool SettingsActions::validateMenuItem(QAction* item) const
{
    const std::shared_ptr<const TolvaneSettings> settings = Settings::current();
    const QString action = item->objectName();
    if (action == QLatin1String("toggleHidden:")) {
        uiMenuSetState(item, settings->showHidden);
    } else if (action == QLatin1String("toggleAscending:")) {
        uiMenuSetState(item, settings->ascending);
    } else if (action == QLatin1String("toggleFoldersFirst:")) {
        uiMenuSetState(item, settings->foldersFirst);
    } else if (action == QLatin1String("setSort:")) {
        const std::optional<std::string> key = representedText(item);
        uiMenuSetState(item, key && *key == settings->sortBy);
    } else if (action == QLatin1String("toggleInfo:")) {
        const std::optional<std::string> key = representedText(item);
        // The module check matters here because an unknown key has no switch, which would
        // otherwise count as on and show a check mark.
        uiMenuSetState(item, key && isModuleKey(*key) && settings->infoModuleOn(*key));
    }
    return true;
}

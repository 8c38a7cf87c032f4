#pragma once

#include "tolvane/platform/file-io.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

/// The application's settings, kept in settings.toml.
struct TolvaneSettings {
    bool showHidden = false;             ///< list names beginning with "."
    std::string sortBy = "name";         ///< "name", "date", "size" or "kind"
    bool ascending = true;               ///< direction of the sort key
    bool foldersFirst = true;            ///< folders before files
    bool showRecent = true;              ///< show the recent-folders section
    std::int64_t recentCount = 8;        ///< 0 to 50 recent folders
    std::string drivesTitle = "Drives";  ///< title of the drives card and section
    std::string itemsTitle = "{folder}"; ///< title of a folder's own items; "{folder}" is its name
    std::string favoritesTitle = "Favorites";
    std::string recentTitle = "Recent";
    bool showDownloads = true;          ///< show the Downloads cards
    std::map<std::string, bool> infoOn; ///< info module key -> on; an absent key counts as on

    /// Whether the info module `key` is switched on: an absent key counts as on.
    bool infoModuleOn(const std::string& key) const
    {
        const auto found = infoOn.find(key);
        return found == infoOn.end() || found->second;
    }

    bool operator==(const TolvaneSettings&) const = default;
};

/// The settings file: $TOLVANE_SETTINGS when set (even when empty), else ~/.tolvane/settings.toml.
std::string settingsPath();

/// The defaults overridden by what the text of a settings file says.
TolvaneSettings settingsParse(std::string_view text);

/// The settings as the file at `settingsPath()` says; the defaults when it cannot be read
/// or is not UTF-8.
TolvaneSettings settingsLoad();

/// The whole text of the settings file for `settings`.
std::string settingsText(const TolvaneSettings& settings);

/// Writes the record to `settingsPath()` atomically, creating its folder, holding the
/// file's lock from its read to its rename. When `settings` is the live record
/// (`*Settings::current()` or what `Settings::change` answered), only the fields changed
/// since the live record was loaded or last saved are written over what the file says
/// now, so that changes another process saved meanwhile stay; any other record is written
/// whole. A file that exists but cannot be read (or is not UTF-8) is never replaced. The
/// answer says why nothing was written; the record in memory stays as changed either way.
FileResult settingsSave(const TolvaneSettings& settings);

/// The one live settings record of the process, loaded from the file on first use.
namespace Settings {

/// A consistent snapshot of the live record, safe to read from any thread. It never
/// changes; a later change publishes a new record.
std::shared_ptr<const TolvaneSettings> current();

/// Changes the live record on the main thread: `edit` receives a copy, which then
/// replaces the live record as one step. Returns the new record; callers that keep the
/// change call `settingsSave` with it.
std::shared_ptr<const TolvaneSettings> change(const std::function<void(TolvaneSettings&)>& edit);

/// Takes in what the settings file says now (changes another process saved meanwhile),
/// keeping every field this process changed and has not saved yet. A file that is
/// missing or cannot be read changes nothing. Returns the live record. Main thread.
std::shared_ptr<const TolvaneSettings> reload();

} // namespace Settings

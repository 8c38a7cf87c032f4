/*
 * Turns settings text into a record and back, and holds the process's live record together with
 * the record last loaded or saved. The first call to `current` loads the file, and `change`
 * publishes an edited copy in memory without touching the disk. `settingsSave` and `reload` meet
 * the file through a three-way merge: the difference between the two held records is this
 * process's own change and is laid over what the file says. Published records are immutable, so
 * the mutex guards just the two pointers and is not held during file access.
 */
#include "tolvane/core/settings.h"

#include "tolvane/core/config-text.h"
#include "tolvane/platform/file-io.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/text.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

constexpr std::string_view kInfoPrefix = "info_";
constexpr std::string_view kInfoComment = "   # size info modules (tolvane infos)";

const char* boolText(bool value)
{
    return value ? "true" : "false";
}

void applyPair(TolvaneSettings& s, std::string_view key, const std::string& value)
{
    // Booleans match exactly: "True" or "yes" reads as false, even for a field whose default is
    // true.
    const bool isTrue = value == "true";
    if (key == "show_hidden")
        s.showHidden = isTrue;
    else if (key == "ascending")
        s.ascending = isTrue;
    else if (key == "folders_first")
        s.foldersFirst = isTrue;
    else if (key == "show_recent")
        s.showRecent = isTrue;
    else if (key == "show_downloads")
        s.showDownloads = isTrue;
    else if (key == "sort_by") {
        // An unknown word leaves the sort key as it was, so a parsed record holds one of these
        // four.
        if (value == "name" || value == "date" || value == "size" || value == "kind")
            s.sortBy = value;
    } else if (key == "recent_count") {
        const auto number = configParseInteger(value);
        // A parsed 70 becomes 50 and -3 becomes 0; a value that is no integer gives 8.
        s.recentCount = number ? std::clamp<std::int64_t>(*number, 0, 50) : 8;
    } else if (key == "drives_title" || key == "items_title" || key == "favorites_title" ||
               key == "recent_title") {
        if (value.empty())
            return;
        if (key == "drives_title")
            s.drivesTitle = value;
        else if (key == "items_title")
            s.itemsTitle = value;
        else if (key == "favorites_title")
            s.favoritesTitle = value;
        else
            s.recentTitle = value;
    } else if (key.starts_with(kInfoPrefix)) {
        // The map key is what follows the prefix: "info_abc = true" stores "abc". A repeated key
        // takes its last value.
        s.infoOn[std::string(key.substr(kInfoPrefix.size()))] = isTrue;
    }
}

std::string quoted(std::string_view text)
{
    return "\"" + configQuotable(text) + "\"";
}

/// The live record. Readers on any thread take the pointer under the mutex and keep
/// their snapshot; the main thread publishes a changed copy. `saved` is the record as it
/// was last loaded from or saved to the file: what differs from it is what this process
/// changed.
struct LiveSettings {
    std::mutex mutex;
    std::shared_ptr<const TolvaneSettings> record;
    std::shared_ptr<const TolvaneSettings> saved;
};

/// `onto` with every field that `changed` holds differently from `base`.
void mergeChanges(TolvaneSettings& onto, const TolvaneSettings& base, const TolvaneSettings& changed)
{
    const auto take = [](auto& to, const auto& was, const auto& now) {
        if (was != now)
            to = now;
    };
    take(onto.showHidden, base.showHidden, changed.showHidden);
    take(onto.sortBy, base.sortBy, changed.sortBy);
    take(onto.ascending, base.ascending, changed.ascending);
    take(onto.foldersFirst, base.foldersFirst, changed.foldersFirst);
    take(onto.showRecent, base.showRecent, changed.showRecent);
    take(onto.recentCount, base.recentCount, changed.recentCount);
    take(onto.drivesTitle, base.drivesTitle, changed.drivesTitle);
    take(onto.itemsTitle, base.itemsTitle, changed.itemsTitle);
    take(onto.favoritesTitle, base.favoritesTitle, changed.favoritesTitle);
    take(onto.recentTitle, base.recentTitle, changed.recentTitle);
    take(onto.showDownloads, base.showDownloads, changed.showDownloads);
    // Info modules key by key: a key set, changed or removed here.
    for (const auto& [key, on] : changed.infoOn) {
        const auto was = base.infoOn.find(key);
        if (was == base.infoOn.end() || was->second != on)
            onto.infoOn[key] = on;
    }
    for (const auto& [key, on] : base.infoOn)
        if (!changed.infoOn.contains(key))
            onto.infoOn.erase(key);
}

LiveSettings& live()
{
    // Never destroyed: a folder read on a worker may still take the settings while the
    // process exits, after static objects have gone.
    static LiveSettings* const s_live = new LiveSettings;
    return *s_live;
}

} // namespace

std::string settingsPath()
{
    return configFilePath("TOLVANE_SETTINGS", "settings.toml");
}

TolvaneSettings settingsParse(std::string_view text)
{
    TolvaneSettings s;
    for (const std::string_view line : configLines(text)) {
        const auto pair = configKeyValue(line);
        // A line that yields no pair is passed over, and `applyPair` ignores unknown keys, so the
        // fields they would have set keep their defaults.
        if (pair)
            applyPair(s, pair->key, pair->value);
    }
    return s;
}

TolvaneSettings settingsLoad()
{
    const auto text = fileReadAll(settingsPath());
    if (!text || !textIsValidUtf8(*text))
        return {};
    return settingsParse(*text);
}

// Builds the text from the record alone, so hand-written comments and unknown keys in the file do
// not survive a save.
std::string settingsText(const TolvaneSettings& s)
{
    std::string t;
    t += "# Tolvane settings \xE2\x80\x94 edited by Tolvane \xE2\x86\x92 Settings\xE2\x80\xA6, or by hand.\n";
    t += std::string("show_hidden = ") + boolText(s.showHidden) + "\n";
    t += "sort_by = " + quoted(s.sortBy) + "        # name | date | size | kind\n";
    t += std::string("ascending = ") + boolText(s.ascending) + "\n";
    t += std::string("folders_first = ") + boolText(s.foldersFirst) + "\n";
    t += std::string("show_recent = ") + boolText(s.showRecent) + "\n";
    t += "recent_count = " + std::to_string(s.recentCount) + "\n";
    t += "drives_title = " + quoted(s.drivesTitle) + "\n";
    t += "items_title = " + quoted(s.itemsTitle) + "\n";
    t += "favorites_title = " + quoted(s.favoritesTitle) + "\n";
    t += "recent_title = " + quoted(s.recentTitle) + "\n";
    t += std::string("show_downloads = ") + boolText(s.showDownloads) + "\n";
    if (s.infoOn.empty()) {
        t += std::string(kInfoComment) + "\n";
    } else {
        std::size_t i = 0;
        for (const auto& [key, on] : s.infoOn) {
            t += std::string(kInfoPrefix) + key + " = " + boolText(on);
            // The comment goes on the last info line, or on a line of its own when there are none.
            if (++i == s.infoOn.size())
                t += kInfoComment;
            t += "\n";
        }
    }
    return t;
}

FileResult settingsSave(const TolvaneSettings& s)
{
    std::shared_ptr<const TolvaneSettings> base;
    {
        std::lock_guard lock(live().mutex);
        // Compares addresses, not contents: an equal copy or an older snapshot is not the live
        // record, leaves `base` null and is written whole.
        if (live().record.get() == &s)
            base = live().saved;
    }
    const FileResult result = configEditFile(settingsPath(), [&](const std::optional<std::string>& text) {
        if (!base)
            return settingsText(s);
        // Parsed inside the edit callback, so the merge starts from the file's present text;
        // without a text it starts from the defaults.
        TolvaneSettings merged = text ? settingsParse(*text) : TolvaneSettings{};
        mergeChanges(merged, *base, s);
        return settingsText(merged);
    });
    // After a failed write `saved` stays put, so the same changes still count as unsaved and the
    // next save tries them again.
    if (result && base) {
        std::lock_guard lock(live().mutex);
        // Takes `s`, not the merged record: fields another process wrote would otherwise differ
        // from the live record, pass for changes made here, and be overwritten with old values by
        // the next save.
        live().saved = std::make_shared<const TolvaneSettings>(s);
    }
    return result;
}

namespace Settings {

std::shared_ptr<const TolvaneSettings> current()
{
    // One-time load, safe against concurrent first use.
    static const bool s_loaded = [] {
        auto record = std::make_shared<const TolvaneSettings>(settingsLoad());
        std::lock_guard lock(live().mutex);
        if (!live().record) {
            // Both pointers start at the same record, so nothing counts as changed yet.
            live().saved = record;
            live().record = std::move(record);
        }
        return true;
    }();
    (void)s_loaded;
    std::lock_guard lock(live().mutex);
    return live().record;
}

std::shared_ptr<const TolvaneSettings> change(const std::function<void(TolvaneSettings&)>& edit)
{
    TolvaneSettings copy = *current();
    // Runs outside the mutex, which is not recursive, so `edit` may itself call `current`.
    edit(copy);
    auto record = std::make_shared<const TolvaneSettings>(std::move(copy));
    std::lock_guard lock(live().mutex);
    live().record = record;
    return record;
}

std::shared_ptr<const TolvaneSettings> reload()
{
    // Also makes sure the first load has happened, so both pointers dereferenced below are set.
    const std::shared_ptr<const TolvaneSettings> now = current();
    const auto text = fileReadAll(settingsPath());
    if (!text || !textIsValidUtf8(*text))
        return now;
    auto fresh = std::make_shared<const TolvaneSettings>(settingsParse(*text));
    std::lock_guard lock(live().mutex);
    // What differs between the live record and the one last loaded or saved is this
    // process's own change, still to be saved: it stays on top of what the file says.
    TolvaneSettings merged = *fresh;
    // Must come before `saved` is replaced, since it needs the old base to tell which fields
    // changed here.
    mergeChanges(merged, *live().saved, *live().record);
    live().saved = std::move(fresh);
    live().record = std::make_shared<const TolvaneSettings>(std::move(merged));
    return live().record;
}

} // namespace Settings

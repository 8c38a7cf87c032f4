#pragma once

#include "tolvane/platform/file-io.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The options of one card, kept in a small file of its own (cards/<key>.toml beside the
/// settings file). Nothing holds them in memory between uses: a change loads the file,
/// changes one field and saves the whole record, holding the file's lock in between
/// (`cardConfigEdit`). Main thread; the command line changes files from another process,
/// and the atomic write keeps every reader whole.
struct CardConfig {
    std::string layout;              ///< card layout key; empty for the family's first layout
    std::string group;               ///< grouper key, or "auto" for the grouper that matches the sort
    std::string sort;                ///< "date", "name", "size", "kind", "keep", or empty for the window's
    bool ascending = false;          ///< direction of the card's own sort
    bool thumbs = true;              ///< real previews instead of generic icons
    double iconSize = 48;            ///< 16 to 128 points
    bool collapsed = true;           ///< one sideways row until expanded
    std::vector<std::string> hidden; ///< group titles not shown
    std::int64_t legendRows = 8;     ///< breakdown: folders listed per drive, 1 to 30
    double tileWidth = 220;          ///< breakdown tile width, 140 to 600 points

    /// The options of a card of `family` without a file: "drives", or any other family.
    static CardConfig defaults(std::string_view family);

    bool operator==(const CardConfig&) const = default;
};

/// The file of the card `key`: the settings file's folder, "cards/", the key and ".toml".
std::string cardConfigPath(std::string_view key);

/// The family's defaults with the lines of the card's file applied; the defaults alone
/// when the file is missing, unreadable or not UTF-8.
CardConfig cardConfigLoad(std::string_view key, std::string_view family);

/// Sets the field whose file key is `field` ("layout", "group", "sort", "ascending",
/// "thumbs", "icon_size", "collapsed", "hidden", "legend_rows", "tile_width") from the
/// text `value`: Booleans are true for "true" alone, numbers are clamped to their range
/// and a value that is no number keeps the field. False, and nothing changed, for any
/// other field name.
bool cardConfigSet(CardConfig& config, std::string_view field, std::string_view value);

/// The whole text of the card's file: eleven commented lines.
std::string cardConfigText(std::string_view key, const CardConfig& config);

/// The family's defaults with the lines of a card file's `text` applied.
CardConfig cardConfigParse(std::string_view text, std::string_view family);

/// Writes the card's file whole, atomically under its lock, creating its folder. The
/// answer says why it failed. A change of some fields goes through `cardConfigEdit`.
FileResult cardConfigSave(std::string_view key, const CardConfig& config);

/// Changes the card's options: holds the file's lock from the read to the rename, loads
/// the record (the family's defaults without a file), lets `edit` change it and writes it
/// whole, so that changes made at the same time by other processes all land. A file that
/// exists but cannot be read, or is not UTF-8, is never replaced; the answer says why
/// nothing was written.
FileResult cardConfigEdit(std::string_view key, std::string_view family,
                          const std::function<void(CardConfig&)>& edit);

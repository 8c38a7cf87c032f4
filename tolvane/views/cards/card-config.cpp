/*
 * Turns one card's options into a small line-based text file and back. Reading starts from the
 * family's defaults and applies each `field = value` line through cardConfigSet, so a missing or
 * unknown entry still leaves a complete record; writing builds the whole text from the record
 * alone. cardConfigEdit joins both directions in one callback, while cardConfigSave writes a
 * record without reading the file first. The field names written by cardConfigText must match
 * those tested in cardConfigSet, or an option is dropped when it is read back.
 */
#include "tolvane/views/cards/card-config.h"

#include "tolvane/core/config-text.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/file-io.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/text.h"

#include <algorithm>
#include <cmath>

namespace {

const char* boolText(bool value)
{
    return value ? "true" : "false";
}

/// A number field's new value: the text read as a number and clamped; a text that is no
/// number keeps `current`, and not-a-number ends as the upper bound.
double clampedNumber(std::string_view value, double current, double low, double high)
{
    const auto number = configParseDouble(value);
    if (!number)
        return current;
    // NaN compares false with both bounds, so std::clamp would hand it back unchanged; the test
    // has to come first.
    if (std::isnan(*number))
        return high;
    return std::clamp(*number, low, high);
}

/// The whole number written for a size: the fraction dropped.
std::string wholeNumber(double value)
{
    // Infinity and NaN have no integer value to cast to, so they are written as 0, which the next
    // read clamps to the field's lower bound. A size of 48.7 is written as 48, so a save loses the
    // fraction.
    return std::isfinite(value) ? std::to_string(static_cast<long long>(value)) : "0";
}

std::string_view trimSpacesAndTabs(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // Some character that is not blank exists here, so the second search cannot fail: in "  a b "
    // the first is at 2, the last at 4, and the length is 3.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string_view trimQuotes(std::string_view text)
{
    // Takes off all quotes at either end, not one matched pair, so a value written without quotes
    // passes unchanged and `""` becomes empty.
    while (!text.empty() && text.front() == '"')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == '"')
        text.remove_suffix(1);
    return text;
}

/// A text value as the file holds it: between double quotes, so it can neither end early
/// nor spill into another line.
std::string quoted(std::string_view text)
{
    return "\"" + configQuotable(text) + "\"";
}

} // namespace

CardConfig CardConfig::defaults(std::string_view family)
{
    // Fields not assigned here keep the initial values in the struct. cardConfigParse starts from
    // this record, so these are also the values of lines that a file lacks.
    CardConfig config;
    if (family == "drives") {
        config.group = "none";
        config.sort = "keep";
        config.thumbs = false;
        config.collapsed = false;
    } else {
        config.group = "auto";
    }
    return config;
}

std::string cardConfigPath(std::string_view key)
{
    const std::string folder = pathDeletingLastComponent(settingsPath());
    const std::string file = "cards/" + std::string(key) + ".toml";
    // Without a folder the path stays relative. The slash test below avoids a doubled separator:
    // the folder "/a" and the key "drives" give "/a/cards/drives.toml".
    if (folder.empty())
        return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

bool cardConfigSet(CardConfig& config, std::string_view field, std::string_view value)
{
    // Layout, group and sort keys are stored unchecked. An unknown one is dealt with on use:
    // cardLayout takes the family's first layout, cardGrouperFor the base grouper and cardSort the
    // window's order.
    if (field == "layout")
        config.layout = value;
    else if (field == "group")
        config.group = value;
    else if (field == "sort")
        config.sort = value;
    else if (field == "ascending")
        config.ascending = value == "true";
    else if (field == "thumbs")
        config.thumbs = value == "true";
    else if (field == "collapsed")
        config.collapsed = value == "true";
    else if (field == "icon_size")
        config.iconSize = clampedNumber(value, config.iconSize, 16, 128);
    else if (field == "tile_width")
        config.tileWidth = clampedNumber(value, config.tileWidth, 140, 600);
    else if (field == "legend_rows") {
        // A value that is no whole number leaves the rows as they were, and 50 becomes 30. The
        // function returns true either way, since the answer tells only whether the field name is
        // known.
        if (const auto rows = configParseInteger(value))
            config.legendRows = std::clamp<std::int64_t>(*rows, 1, 30);
    } else if (field == "hidden") {
        // The new list replaces the old one, so an empty value shows all groups again.
        config.hidden.clear();
        std::size_t start = 0;
        // Empty pieces are skipped: "a||b" gives "a" at 0, nothing at 2 and "b" at 3. The last
        // piece has no bar after it, so its end is the text's size, and `start` then passes that
        // size and ends the loop.
        while (start <= value.size()) {
            const auto bar = std::min(value.find('|', start), value.size());
            if (bar > start)
                config.hidden.emplace_back(value.substr(start, bar - start));
            start = bar + 1;
        }
    } else {
        return false;
    }
    return true;
}

CardConfig cardConfigParse(std::string_view text, std::string_view family)
{
    CardConfig config = CardConfig::defaults(family);
    for (const std::string_view line : configLines(text)) {
        // A "#" starts a comment wherever it stands, also inside quotes.
        const std::string_view content = line.substr(0, line.find('#'));
        // The first "=" divides the line, so a value may contain another one. A line that is all
        // comment is empty by now and is skipped here.
        const auto eq = content.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view field = trimSpacesAndTabs(content.substr(0, eq));
        const std::string_view value = trimQuotes(trimSpacesAndTabs(content.substr(eq + 1)));
        // The answer is ignored, so a line with an unknown field has no effect. When a field
        // appears twice, the later usable value wins.
        cardConfigSet(config, field, value);
    }
    return config;
}

CardConfig cardConfigLoad(std::string_view key, std::string_view family)
{
    const auto text = fileReadAll(cardConfigPath(key));
    if (!text || !textIsValidUtf8(*text))
        return CardConfig::defaults(family);
    return cardConfigParse(*text, family);
}

std::string cardConfigText(std::string_view key, const CardConfig& c)
{
    // The titles are joined with the same bar that cardConfigSet splits on; the two must change
    // together.
    std::string hidden;
    for (const std::string& title : c.hidden)
        hidden += (hidden.empty() ? "" : "|") + title;
    std::string t;
    t += "# Tolvane card " + quoted(key) +
         " \xE2\x80\x94 edited by the card's \xE2\x8B\xAF menu, or by hand. Missing keys = defaults.\n";
    // The remarks after "#" are for people who edit the file by hand; cardConfigParse cuts them
    // off before it looks for a value.
    t += "layout = " + quoted(c.layout) +
         "          # rows | grid | list (files) \xC2\xB7 icons | breakdown (drives) \xC2\xB7 \"\" = first\n";
    t += "group = " + quoted(c.group) + "            # auto (match sort) | none | date | kind\n";
    t += "sort = " + quoted(c.sort) +
         "              # \"\" = same as window | date | name | size | kind | keep\n";
    t += std::string("ascending = ") + boolText(c.ascending) + "\n";
    t += std::string("thumbs = ") + boolText(c.thumbs) +
         "            # real previews instead of generic icons\n";
    t += "icon_size = " + wholeNumber(c.iconSize) + "\n";
    t += std::string("collapsed = ") + boolText(c.collapsed) + "      # one sideways row until expanded\n";
    t += "hidden = " + quoted(hidden) + "   # hidden group titles, | separated\n";
    t += "legend_rows = " + std::to_string(c.legendRows) + "   # breakdown: folders listed per drive\n";
    t += "tile_width = " + wholeNumber(c.tileWidth) + "\n";
    return t;
}

FileResult cardConfigSave(std::string_view key, const CardConfig& config)
{
    return configWriteFile(cardConfigPath(key), cardConfigText(key, config));
}

FileResult cardConfigEdit(std::string_view key, std::string_view family,
                          const std::function<void(CardConfig&)>& edit)
{
    // Parsing, editing and formatting all happen inside the callback, so the edit applies to the
    // text read under the lock and not to an older copy. The new text comes from the record alone,
    // so remarks or unknown lines added by hand are not carried over.
    return configEditFile(cardConfigPath(key), [&](const std::optional<std::string>& text) {
        CardConfig config = text ? cardConfigParse(*text, family) : CardConfig::defaults(family);
        edit(config);
        return cardConfigText(key, config);
    });
}

/*
 * Gives each favorites section a color hue, taken from its own setting or from a palette file that
 * the user can edit. The palette is read from disk again on every call, so an edit to it counts
 * the next time a hue is asked for. It feeds both ways of choosing: pinnedAssignHues hands out
 * unused hues across a whole list of sections, while pinnedHue looks at one title alone and serves
 * as the fallback once the palette is used up.
 */
#include "tolvane/core/pinned-hues.h"

#include "tolvane/core/config-text.h"
#include "tolvane/platform/file-io.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::string_view kDefaultPalette =
    "# Tolvane section colors: Name = hue (0 red \xE2\x80\xA6 0.33 green \xE2\x80\xA6 0.58 blue \xE2\x80\xA6 "
    "0.75 purple \xE2\x80\xA6 1 red)\n"
    "Blue = 0.58\n"
    "Orange = 0.08\n"
    "Green = 0.33\n"
    "Purple = 0.75\n"
    "Pink = 0.93\n"
    "Teal = 0.5\n"
    "Yellow = 0.14\n"
    "Red = 0.0\n";

std::vector<PaletteEntry> parsePalette(std::string_view text)
{
    std::vector<PaletteEntry> entries;
    for (const std::string_view raw : configLines(text)) {
        const std::string_view line = textTrimBlanks(raw);
        // The first '=' splits the line, so "Sky = 0.6" gives the name Sky and the hue 0.6. A line
        // whose value does not parse is skipped and the rest still count.
        const auto eq = line.find('=');
        if (line.starts_with('#') || eq == std::string_view::npos)
            continue;
        const auto hue = configParseDouble(textTrimBlanks(line.substr(eq + 1)));
        if (!hue)
            continue;
        entries.push_back(PaletteEntry{std::string(textTrimBlanks(line.substr(0, eq))), *hue});
    }
    return entries;
}

std::uint32_t titleHash(const std::string& title)
{
    std::uint32_t hash = 2166136261u;
    // Mixes in one whole scalar per step instead of one UTF-8 byte; for ASCII titles the two come
    // to the same. The product wraps at 2^32, as unsigned arithmetic does.
    for (const char32_t scalar : textScalars(title)) {
        hash ^= static_cast<std::uint32_t>(scalar);
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

std::string pinnedPalettePath()
{
    return configFilePath("TOLVANE_PALETTE", "palette.toml");
}

std::vector<PaletteEntry> pinnedPalette()
{
    const std::string path = pinnedPalettePath();
    if (!fileExists(path)) {
        // Made once with the defaults, never rewritten: under the lock, and only while
        // nothing is there (another process may have made it meanwhile). A failure is not
        // reported: nothing of the user's is lost, and the defaults below still apply.
        configEditFile(path, [](const std::optional<std::string>& text) -> std::optional<std::string> {
            if (text)
                return std::nullopt;
            return std::string(kDefaultPalette);
        });
    }
    std::vector<PaletteEntry> entries = parsePalette(fileReadAll(path).value_or(std::string()));
    if (entries.empty())
        entries.push_back(PaletteEntry{"Blue", 0.58});
    return entries;
}

double pinnedHue(const std::string& title, std::optional<double> stored)
{
    if (stored)
        return *stored;
    const std::vector<PaletteEntry> palette = pinnedPalette();
    // The modulo needs a palette with at least one entry, which pinnedPalette ensures. The title
    // "a" hashes to 0xe40c292c, and modulo the eight default colors that is 4, Pink 0.93. With
    // another number of palette lines the same title can land on another hue.
    return palette[titleHash(title) % palette.size()].hue;
}

std::map<std::string, double> pinnedAssignHues(const std::vector<PinnedSec>& secs)
{
    // A plain list: a hand-written "nan" must not upset an ordered set.
    std::vector<double> used;
    // Collected before any hue is handed out, so an uncolored section at the top cannot take a hue
    // that a section further down has set.
    for (const PinnedSec& sec : secs)
        if (sec.color)
            used.push_back(*sec.color);
    const std::vector<PaletteEntry> palette = pinnedPalette();
    std::map<std::string, double> hues;
    for (const PinnedSec& sec : secs) {
        if (sec.color) {
            hues[sec.title] = *sec.color;
            continue;
        }
        // Palette order decides, and hues are compared exactly. With the default palette and one
        // section set to 0.58, the first uncolored section passes over Blue and gets Orange 0.08,
        // the next one Green 0.33.
        const auto free = std::find_if(palette.begin(), palette.end(), [&](const PaletteEntry& e) {
            return std::find(used.begin(), used.end(), e.hue) == used.end();
        });
        if (free != palette.end()) {
            hues[sec.title] = free->hue;
            used.push_back(free->hue);
        } else {
            hues[sec.title] = pinnedHue(sec.title, std::nullopt);
        }
    }
    return hues;
}

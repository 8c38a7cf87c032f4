#pragma once

#include "tolvane/core/pinned-file.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

/// One named colour of palette.toml.
struct PaletteEntry {
    std::string name;
    double hue = 0; ///< 0 to 1 as written; values outside are kept as they read

    bool operator==(const PaletteEntry&) const = default;
};

/// The palette file: $TOLVANE_PALETTE when set, used unchanged, else ~/.tolvane/palette.toml.
std::string pinnedPalettePath();

/// The named colours in file order, read afresh. A missing file is first written with the
/// eight default colours; a file without one valid `Name = hue` line gives Blue 0.58 alone,
/// so the palette is never empty.
std::vector<PaletteEntry> pinnedPalette();

/// `stored` when present, else the palette hue picked by the FNV-1a hash of the title's
/// Unicode scalar values.
double pinnedHue(const std::string& title, std::optional<double> stored);

/// The hue of every section title: explicit colours first claim their hues, then each
/// uncoloured section takes the first palette hue nobody uses yet, and once the palette
/// is used up, the hash hue of its title. A title used twice maps by its last section.
std::map<std::string, double> pinnedAssignHues(const std::vector<PinnedSec>& secs);

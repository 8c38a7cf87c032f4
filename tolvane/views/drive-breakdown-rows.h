#pragma once

#include <QColor>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One legend row of a drive breakdown tile: a top-level item of the drive, its size and
/// the colour of its dot and bar segment.
struct DriveRow {
    std::string name;
    std::optional<std::int64_t> size; ///< bytes; none while unknown
    QColor color;
};

/// The legend rows of `path`, largest first, at most `max`: its children as
/// `DriveChildren::of` gives them, each sized by the folder-size service (a folder) or by
/// its own size (a file), sorted stably so that unknown sizes follow every known one (0
/// included) and equal sizes keep the scan's order; row i is coloured with the hue of
/// the fractional part of 0.12 + 0.618 × i. None while the children are unknown.
///
/// The rows are worked out once per path and info-changed generation (a partial sort of
/// the children for the rows shown) and kept until the next post, so painting many tiles
/// sorts nothing. Main thread.
std::optional<std::vector<DriveRow>> driveBreakdownRows(const std::string& path, std::size_t max);

/// The colour of legend row `index`: hue frac(0.12 + 0.618 × index), saturation 0.65,
/// brightness 0.85.
QColor driveRowColor(std::size_t index);

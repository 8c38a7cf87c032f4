#pragma once

#include <array>
#include <cstdint>
#include <optional>

/// How a pane shows its folder. The raw values are those of the "--view" flag.
enum class ViewMode : int { icon = 1, list = 2, column = 3, peek = 4 };

/// The modes in segment order of every four-segment mode control: segment i is `viewModeSegments[i]`.
inline constexpr std::array<ViewMode, 4> viewModeSegments = {ViewMode::icon, ViewMode::list, ViewMode::column,
                                                             ViewMode::peek};

/// The mode of a raw value: 1 to 4 give the modes, anything else none.
inline std::optional<ViewMode> viewModeFromRaw(std::int64_t raw)
{
    if (raw < 1 || raw > 4)
        return std::nullopt;
    return static_cast<ViewMode>(raw);
}

/// The segment of a mode in a mode control (0 to 3).
inline int viewModeSegment(ViewMode mode)
{
    return static_cast<int>(mode) - 1;
}

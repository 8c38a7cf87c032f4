#pragma once

#include <memory>
#include <optional>
#include <string>

/// What a context-menu entry carries to its action: the item's path, a favorites section,
/// a move step and a colour. Made whole and never changed; entries of one menu may share one.
class MenuPayload final {
public:
    MenuPayload(std::string path_, std::optional<std::string> section_, int delta_,
                std::optional<double> hue_)
        : path(std::move(path_)), section(std::move(section_)), delta(delta_), hue(hue_)
    {
    }

    const std::string path;                   ///< the item's path; empty in the section menus
    const std::optional<std::string> section; ///< a favorites section title
    const int delta;                          ///< -1 up, +1 down, 0 otherwise
    const std::optional<double> hue;          ///< a colour hue 0 to 1; absent means automatic

    bool operator==(const MenuPayload&) const = default;
};
using MenuPayloadPtr = std::shared_ptr<const MenuPayload>;

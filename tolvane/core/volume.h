#pragma once

#include <cstdint>
#include <string>

/// A mounted volume as the drive views, the sidebar and the command line show it.
struct Volume {
    std::string name;            ///< display name
    std::string path;            ///< the mount point (or the path it was asked for)
    std::int64_t totalBytes = 0; ///< capacity
    std::int64_t freeBytes = 0;  ///< bytes available to the user

    bool operator==(const Volume&) const = default;
};

#pragma once

// The peak resident memory of this process alone.

#include <cstdio>
#include <cstdlib>
#include <cstring>

/// The most resident memory this process has held so far, in KiB (VmHWM of
/// /proc/self/status), or -1 when it cannot be read. getrusage's ru_maxrss is not that
/// figure: it keeps the peak of the image that exec replaced, which for a program a script
/// starts through vfork is the script's own peak.
inline long benchPeakRssKiB()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kib = std::strtol(line + 6, nullptr, 10);
            break;
        }
    std::fclose(status);
    return kib;
}

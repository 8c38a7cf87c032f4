/*
 * Turns byte counts and optional dates into display text; `labDate` goes through one shared
 * formatter, while `dateFmtMake` hands each caller its own.
 */
#include "tolvane/core/fmt.h"

#include <array>
#include <charconv>

namespace Fmt {

std::string human(std::int64_t bytes)
{
    if (bytes < 1024)
        return std::to_string(bytes) + " B";
    static constexpr std::array<const char*, 4> kUnits = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1024.0;
    std::size_t unit = 0;
    // The second condition stops at the last unit, so larger counts only grow the number: 2^50
    // bytes divide down to "1024.0 TB".
    while (value >= 1024.0 && unit + 1 < kUnits.size()) {
        value /= 1024.0;
        ++unit;
    }
    // to_chars is independent of the process locale: the decimal separator is always a point.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    // `to_chars` writes no terminating zero, so the text must end at `result.ptr`.
    return std::string(buffer, result.ptr) + " " + kUnits[unit];
}

} // namespace Fmt

std::unique_ptr<DateFormatter> dateFmtMake()
{
    return std::make_unique<DateFormatter>(DateFormatter::Style::MediumDateShortTime);
}

const DateFormatter& labDateFmt()
{
    // Built on the first call and reused for the rest of the process.
    static const DateFormatter s_format(DateFormatter::Style::RelativeMediumDate);
    return s_format;
}

std::string labDate(std::optional<std::int64_t> secondsSince1970)
{
    if (!secondsSince1970)
        return "--";
    return labDateFmt().format(*secondsSince1970);
}

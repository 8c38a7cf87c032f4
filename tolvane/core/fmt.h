#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tolvane/platform/date-format.h"

#include <memory>

/// The one formatter of byte counts.
namespace Fmt {

/// Below 1024 (negatives too): the number and " B"; else one decimal and KB, MB, GB or TB
/// in steps of 1024, the unit chosen before rounding ("1024.0 KB" for 1,048,575).
std::string human(std::int64_t bytes);

} // namespace Fmt

/// A new formatter with a medium date and a short time in the user's locale.
std::unique_ptr<DateFormatter> dateFmtMake();

/// The shared relative formatter: a medium date without time, "Today" and its neighbours by name.
const DateFormatter& labDateFmt();

/// "--" without a date, else the relative medium date.
std::string labDate(std::optional<std::int64_t> secondsSince1970);

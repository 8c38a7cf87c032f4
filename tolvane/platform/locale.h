#pragma once

#include <string>

/// The ICU locale identifier of the user's locale for the given category, read from the
/// environment (LC_ALL, then the category's variable, then LANG). The C and POSIX locales
/// give an empty identifier, the root locale, so that collation stays case-insensitive.
std::string localeForCollation();

/// The locale identifier for date and time formats; the C and POSIX locales give "en_US".
std::string localeForDates();

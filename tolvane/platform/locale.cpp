/*
 * Derives ICU-style identifiers from the POSIX locale variables through one lookup and one
 * trimming step, shared by collation and dates.
 */
#include "tolvane/platform/locale.h"

#include <cstdlib>
#include <string_view>

namespace {

std::string localeFromEnvironment(const char* category)
{
    // A variable set to an empty string counts as unset.
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

/// "de_DE.UTF-8@euro" -> "de_DE"; the C and POSIX locales -> "".
std::string icuLocaleId(std::string posix)
{
    // The cut comes before the comparison, so C.UTF-8 also gives the empty identifier.
    const auto cut = posix.find_first_of(".@");
    if (cut != std::string::npos)
        posix.resize(cut);
    if (posix == "C" || posix == "POSIX")
        return {};
    return posix;
}

} // namespace

std::string localeForCollation()
{
    return icuLocaleId(localeFromEnvironment("LC_COLLATE"));
}

std::string localeForDates()
{
    std::string id = icuLocaleId(localeFromEnvironment("LC_TIME"));
    return id.empty() ? std::string("en_US") : id;
}

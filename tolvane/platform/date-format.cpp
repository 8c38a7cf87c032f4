/*
 * Turns timestamps into text with one ICU formatter, opened in the constructor and reused by each
 * format() call under a mutex. The user's locale is tried first, then en_US. If neither opens, or
 * a later step fails, format() returns an empty string.
 */
#include "tolvane/platform/date-format.h"

#include "tolvane/platform/locale.h"

#include <unicode/udat.h>
#include <unicode/ustring.h>

#include <mutex>

struct DateFormatter::Impl {
    std::mutex mutex;
    UDateFormat* format = nullptr;
};

DateFormatter::DateFormatter(Style style) : m_impl(std::make_unique<Impl>())
{
    const std::string locale = localeForDates();
    UErrorCode status = U_ZERO_ERROR;
    const UDateFormatStyle timeStyle = style == Style::MediumDateShortTime ? UDAT_SHORT : UDAT_NONE;
    const UDateFormatStyle dateStyle = style == Style::MediumDateShortTime ? UDAT_MEDIUM : UDAT_MEDIUM_RELATIVE;
    m_impl->format = udat_open(timeStyle, dateStyle, locale.c_str(), nullptr, -1, nullptr, -1, &status);
    if (U_FAILURE(status)) {
        // ICU calls return at once when the status already holds a failure, so it is reset before
        // the second try.
        status = U_ZERO_ERROR;
        m_impl->format = udat_open(timeStyle, dateStyle, "en_US", nullptr, -1, nullptr, -1, &status);
    }
}

DateFormatter::~DateFormatter()
{
    if (m_impl->format != nullptr)
        udat_close(m_impl->format);
}

std::string DateFormatter::format(std::int64_t secondsSince1970) const
{
    if (m_impl->format == nullptr)
        return {};
    UChar buffer[256];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    {
        std::lock_guard lock(m_impl->mutex);
        // ICU counts in milliseconds; the cast to double comes before the multiplication, so large
        // values cannot overflow an integer.
        length = udat_format(m_impl->format, static_cast<UDate>(secondsSince1970) * 1000.0, buffer, 256,
                             nullptr, &status);
    }
    if (U_FAILURE(status))
        return {};
    // Large enough for a full buffer: 256 UTF-16 units take at most 3 bytes each, 768 in all.
    char out[1024];
    int32_t outLength = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(out, sizeof out, &outLength, buffer, length, &status);
    if (U_FAILURE(status))
        return {};
    return std::string(out, static_cast<std::size_t>(outLength));
}

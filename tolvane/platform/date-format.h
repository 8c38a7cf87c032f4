#pragma once

#include <cstdint>
#include <memory>
#include <string>

/// A date formatter in the user's locale and time zone. Formatting is safe from any
/// thread (calls are serialized inside).
class DateFormatter final {
public:
    enum class Style {
        MediumDateShortTime, ///< "Dec 18, 2026, 10:48 PM"
        RelativeMediumDate,  ///< "Today", "Yesterday", else "Dec 18, 2026"
    };

    explicit DateFormatter(Style style);
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    /// The text of a moment given in whole seconds since 1970.
    std::string format(std::int64_t secondsSince1970) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/*
 * Pins the text forms of sizes and dates, calling the formatting functions directly with fixed
 * values.
 */
#include "tolvane/core/fmt.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(Fmt, HumanBoundaries)
{
    // The unit is chosen before rounding: 1048575 / 1024 is 1023.999, which prints as 1024.0 KB
    // rather than 1.0 MB. TB is the largest unit, so bigger values just grow.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 B"},
        {-5, "-5 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"},
        {1572864, "1.5 MB"},
        {1073741824, "1.0 GB"},
        {1099511627776, "1.0 TB"},
        {std::int64_t{1} << 51, "2048.0 TB"},
        {INT64_MAX, "8388608.0 TB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(Fmt::human(bytes), text) << bytes;
}

TEST(Fmt, HumanIgnoresTheProcessLocale)
{
    // A window process runs with the user's locale; the separator stays a point.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        std::setlocale(LC_NUMERIC, "C.UTF-8");
    EXPECT_EQ(Fmt::human(1536), "1.5 KB");
    // The locale belongs to the whole process, so it is put back for later tests.
    std::setlocale(LC_ALL, "C");
}

TEST(Fmt, Dates)
{
    // No date gives dashes, while 0 is a real moment and gives text.
    EXPECT_EQ(labDate(std::nullopt), "--");
    EXPECT_FALSE(labDate(0).empty());
    const auto a = dateFmtMake();
    const auto b = dateFmtMake();
    EXPECT_NE(a.get(), b.get());
    const std::string text = a->format(1766100000); // mid December 2025
    EXPECT_NE(text.find("2025"), std::string::npos) << text;
}

/*
 * Checks the text helpers on UTF-8 input, including bytes that are not valid UTF-8, which must
 * neither be lost nor make two names equal. Comparison and sort keys are tested against each
 * other, since callers may use either and expect one order. Non-ASCII input is spelled as hex
 * escapes.
 */
#include "tolvane/platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(Text, LowerKeepsIllFormedBytesAndMapsUnicode)
{
    EXPECT_EQ(textLower("ReadMe.TXT"), "readme.txt");
    EXPECT_EQ(textLower("\xC3\x85NGSTR\xC3\x96M"), "\xC3\xA5ngstr\xC3\xB6m"); // ÅNGSTRÖM
    // The literals are split because a hex escape takes every hex digit that follows: "\xFFB"
    // would be read as one escape.
    EXPECT_EQ(textLower("A\xFF"
                        "B"),
              "a\xFF"
              "b");
    // Two bytes become three, so the result can be longer than the input.
    EXPECT_EQ(textLower("\xC4\xB0"), "i\xCC\x87"); // İ grows to i + combining dot
    EXPECT_EQ(textUpper("tar.gz"), "TAR.GZ");
}

TEST(Text, StandardCompareIsNaturalCaseBlindAndDeterministic)
{
    // Digit runs compare as numbers, 2 before 10; by bytes "file10" would come first.
    EXPECT_LT(textStandardCompare("file2", "file10"), 0);
    EXPECT_LT(textStandardCompare("apple", "Banana"), 0);
    EXPECT_LT(textStandardCompare("Apple", "banana"), 0);
    EXPECT_EQ(textStandardCompare("same", "same"), 0);
    // Names that differ only in case are ordered, never equal.
    EXPECT_NE(textStandardCompare("readme", "README"), 0);
    // Demands exact negation, not just opposite signs.
    EXPECT_EQ(textStandardCompare("readme", "README"), -textStandardCompare("README", "readme"));
    // Two different ill-formed names both read as U+FFFD; bytes still decide.
    EXPECT_NE(textStandardCompare("\xFF", "\xFE"), 0);
}

TEST(Text, SortKeysOrderAsTheComparison)
{
    std::vector<std::string> names = {"file10", "File2", "file2", "\xC3\xA9t\xC3\xA9",
                                      "ete",    "Zed",   "a",     "\xFF"};
    // Both sorts start from the same order. std::sort is not stable, but the names all differ and
    // different names should never tie, so there is one right result.
    std::vector<std::string> byCompare = names;
    std::sort(byCompare.begin(), byCompare.end(),
              [](const std::string& a, const std::string& b) { return textStandardCompare(a, b) < 0; });
    std::vector<std::string> byKey = names;
    std::sort(byKey.begin(), byKey.end(), [](const std::string& a, const std::string& b) {
        return textStandardSortKey(a) < textStandardSortKey(b);
    });
    EXPECT_EQ(byCompare, byKey);
    EXPECT_LT(textStandardSortKey("file2"), textStandardSortKey("file10"));
}

TEST(Text, GraphemesCountAsUserPerceivedCharacters)
{
    struct Case {
        std::string text;
        std::size_t count;
    };
    // The family is three emoji and two joiners, 18 bytes in all, yet one character. The flag is
    // two regional indicators, and CR LF counts as one, giving 3 for the last row.
    const std::vector<Case> cases = {
        {"", 0},
        {"abc", 3},
        {"e\xCC\x81", 1}, // e + combining acute
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1}, // family (ZWJ)
        {"\xF0\x9F\x87\xB8\xF0\x9F\x87\xAA", 1},                                         // flag
        {"a\r\nb", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textGraphemeCount(c.text), c.count) << c.text;
}

TEST(Text, FitColumnCutsOrPadsByCharacters)
{
    EXPECT_EQ(textFitColumn("1.0 KB", 10), "1.0 KB    ");
    EXPECT_EQ(textFitColumn("0123456789AB", 10), "0123456789");
    // The four-byte emoji counts as one character, so emoji and "x" make two and one space fills
    // the column.
    EXPECT_EQ(textFitColumn("\xF0\x9F\x98\x80x", 3), "\xF0\x9F\x98\x80x ");
    EXPECT_EQ(textPadRight("\xC3\xA9", 3), "\xC3\xA9  ");
    // Padding never cuts, unlike textFitColumn.
    EXPECT_EQ(textPadRight("toolong", 3), "toolong");
}

TEST(Text, TrimBlanksKeepsLineBreaks)
{
    EXPECT_EQ(textTrimBlanks("  \tkey \t"), "key");
    EXPECT_EQ(textTrimBlanks("\xC2\xA0value\xE3\x80\x80"), "value"); // no-break and ideographic spaces
    EXPECT_EQ(textTrimBlanks("true\r"), "true\r");
    EXPECT_EQ(textTrimBlanks("   "), "");
    EXPECT_EQ(textTrimBlanks(" \xFF "), "\xFF");
}

TEST(Text, TerminalFormHidesControlsAndBadBytes)
{
    // Only the escape byte is replaced; without it the rest is plain text.
    EXPECT_EQ(textForTerminal("a\x1b[31mb"), "a?[31mb");
    // U+009B takes two bytes but gives a single "?".
    EXPECT_EQ(textForTerminal("del\x7f"
                              "c1\xC2\x9B"),
              "del?c1?");
    EXPECT_EQ(textForTerminal("bad\xFF"), "bad\xEF\xBF\xBD");
    EXPECT_EQ(textForTerminal("caf\xC3\xA9"), "caf\xC3\xA9");
    // The bidirectional embeddings, overrides and isolates; the marks (U+200F) stay.
    EXPECT_EQ(textForTerminal("\xE2\x80\xA9|\xE2\x80\xAA|\xE2\x80\xAE|\xE2\x80\xAF"),
              "\xE2\x80\xA9|?|?|\xE2\x80\xAF");
    // Probes the code points on both sides of the range: U+2065 and U+206A pass, U+2066 and U+2069
    // do not.
    EXPECT_EQ(textForTerminal("\xE2\x81\xA5|\xE2\x81\xA6|\xE2\x81\xA9|\xE2\x81\xAA|\xE2\x80\x8F"),
              "\xE2\x81\xA5|?|?|\xE2\x81\xAA|\xE2\x80\x8F");
    EXPECT_FALSE(textIsValidUtf8("\xC3"));
    EXPECT_TRUE(textIsValidUtf8("caf\xC3\xA9"));
}

/*
 * Pins down how card settings travel between a CardConfig and the card's own .toml file: the
 * defaults of each family, the exact text saved, the parsing and clamping of single fields, and
 * the reading of odd or damaged files. Tests that load or save create a TestTree first, and the
 * card paths then resolve inside it. Loading starts from the family's defaults and lets usable
 * lines override them, so many expectations compare against those defaults.
 */
#include "tolvane/views/cards/card-config.h"

#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Makes the text the file of card "k" and loads that card. The key is fixed, so successive calls
// within a test go through the same file, and a result kept from an earlier call is a separate
// CardConfig.
CardConfig withLine(const TestTree& tree, const std::string& text, const std::string& family = "files")
{
    tree.write(".tolvane/cards/k.toml", text);
    return cardConfigLoad("k", family);
}

} // namespace

TEST(CardConfig, FamilyDefaultsWithoutFile)
{
    TestTree tree;
    CardConfig files;
    files.group = "auto";
    EXPECT_EQ(cardConfigLoad("downloads", "files"), files);
    // A family name that is not known gets the same defaults as "files".
    EXPECT_EQ(CardConfig::defaults("anything else"), files);
    EXPECT_TRUE(files.thumbs && files.collapsed && files.sort.empty() && files.layout.empty());

    // Drives differ from files in these four fields; the sizes, the legend rows and the rest are
    // shared.
    CardConfig drives = files;
    drives.group = "none";
    drives.sort = "keep";
    drives.thumbs = false;
    drives.collapsed = false;
    EXPECT_EQ(cardConfigLoad("drives", "drives"), drives);
    EXPECT_EQ(cardConfigPath("drives"), tree.path(".tolvane/cards/drives.toml"));
}

TEST(CardConfig, ExactFileText)
{
    TestTree tree;
    CardConfig config = CardConfig::defaults("files");
    config.layout = "grid";
    config.iconSize = 64.7;
    config.hidden = {"Today", "Earlier"};
    cardConfigSave("downloads", config);
    // The comparison is byte for byte, so the explanatory comments and the spacing before them are
    // part of what is checked. Numbers are written without their fraction (64.7 becomes 64),
    // hidden titles are joined with bars, and fields left alone appear with their defaults, such
    // as 8 legend rows and a width of 220.
    EXPECT_EQ(tree.read(".tolvane/cards/downloads.toml"),
              "# Tolvane card \"downloads\" \xE2\x80\x94 edited by the card's \xE2\x8B\xAF menu, or by hand. "
              "Missing keys = defaults.\n"
              "layout = \"grid\"          # rows | grid | list (files) \xC2\xB7 icons | breakdown (drives) "
              "\xC2\xB7 "
              "\"\" = first\n"
              "group = \"auto\"            # auto (match sort) | none | date | kind\n"
              "sort = \"\"              # \"\" = same as window | date | name | size | kind | keep\n"
              "ascending = false\n"
              "thumbs = true            # real previews instead of generic icons\n"
              "icon_size = 64\n"
              "collapsed = true      # one sideways row until expanded\n"
              "hidden = \"Today|Earlier\"   # hidden group titles, | separated\n"
              "legend_rows = 8   # breakdown: folders listed per drive\n"
              "tile_width = 220\n");
}

TEST(CardConfig, RoundTripKeepsEveryFieldButFractions)
{
    TestTree tree;
    // Each field gets a value different from its "files" default, so a field lost on saving or
    // loading would come back as the default and fail the comparison.
    CardConfig config;
    config.layout = "list";
    config.group = "kind";
    config.sort = "size";
    config.ascending = true;
    config.thumbs = false;
    config.iconSize = 96.9;
    config.collapsed = false;
    config.hidden = {"Images", "Other stuff"};
    config.legendRows = 30;
    config.tileWidth = 333.3;
    cardConfigSave("x", config);
    CardConfig expected = config;
    // Fractions are cut off, not rounded: 96.9 comes back as 96 and 333.3 as 333.
    expected.iconSize = 96;
    expected.tileWidth = 333;
    EXPECT_EQ(cardConfigLoad("x", "files"), expected);
    EXPECT_EQ(cardConfigLoad("x", "drives"), expected); // every field is in the file

    // A text that cannot stand in the file (a line break, a double quote) cannot add a
    // line or end the value early: the file keeps its eleven lines.
    config.layout = "grid\nicon_size = 16";
    config.sort = "a\"b";
    cardConfigSave("x", config);
    const std::string text = tree.read(".tolvane/cards/x.toml");
    // One header line and ten settings make eleven. This count is what would notice an added line:
    // an extra icon_size from the layout text would stand before the real one, and the later line
    // wins on reading.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
    EXPECT_EQ(cardConfigLoad("x", "files").iconSize, 96);
}

TEST(CardConfig, SetPerField)
{
    // One call of cardConfigSet and a predicate for the field it should have changed; a predicate
    // lets text, flags, numbers and lists share one table.
    struct Case {
        const char* field;
        const char* value;
        std::function<bool(const CardConfig&)> holds;
    };
    // Flags are true for the exact text "true" and false for the other spellings tried. Numbers
    // are clamped: icon_size to 16..128, tile_width to 140..600, legend_rows to 1..30. Text that
    // is not wholly a number, including one with a blank at either end, leaves the old value, here
    // the default of 48 or 8. "1e999" overflows and gives the upper bound, as "nan" does, while
    // "-inf" gives the lower one. An integer too long to represent counts as unreadable, so it
    // leaves 8 instead of giving 30.
    const Case cases[] = {
        {"layout", "whatever", [](const CardConfig& c) { return c.layout == "whatever"; }},
        {"group", "", [](const CardConfig& c) { return c.group.empty(); }},
        {"sort", "date", [](const CardConfig& c) { return c.sort == "date"; }},
        {"ascending", "true", [](const CardConfig& c) { return c.ascending; }},
        {"thumbs", "yes", [](const CardConfig& c) { return !c.thumbs; }},
        {"collapsed", "TRUE", [](const CardConfig& c) { return !c.collapsed; }},
        {"collapsed", "1", [](const CardConfig& c) { return !c.collapsed; }},
        {"icon_size", "500", [](const CardConfig& c) { return c.iconSize == 128; }},
        {"icon_size", "8", [](const CardConfig& c) { return c.iconSize == 16; }},
        {"icon_size", "64.7", [](const CardConfig& c) { return c.iconSize == 64.7; }},
        {"icon_size", "big", [](const CardConfig& c) { return c.iconSize == 48; }},
        {"icon_size", " 64", [](const CardConfig& c) { return c.iconSize == 48; }},
        {"icon_size", "64 ", [](const CardConfig& c) { return c.iconSize == 48; }},
        {"icon_size", "nan", [](const CardConfig& c) { return c.iconSize == 128; }},
        {"icon_size", "-inf", [](const CardConfig& c) { return c.iconSize == 16; }},
        {"icon_size", "1e999", [](const CardConfig& c) { return c.iconSize == 128; }},
        {"icon_size", "", [](const CardConfig& c) { return c.iconSize == 48; }},
        {"tile_width", "100", [](const CardConfig& c) { return c.tileWidth == 140; }},
        {"tile_width", "9000", [](const CardConfig& c) { return c.tileWidth == 600; }},
        {"tile_width", "NaN", [](const CardConfig& c) { return c.tileWidth == 600; }},
        {"legend_rows", "0", [](const CardConfig& c) { return c.legendRows == 1; }},
        {"legend_rows", "99", [](const CardConfig& c) { return c.legendRows == 30; }},
        {"legend_rows", "+12", [](const CardConfig& c) { return c.legendRows == 12; }},
        {"legend_rows", "2.5", [](const CardConfig& c) { return c.legendRows == 8; }},
        {"legend_rows", "99999999999999999999999", [](const CardConfig& c) { return c.legendRows == 8; }},
        {"legend_rows", "-99999", [](const CardConfig& c) { return c.legendRows == 1; }},
        {"hidden", "a||b|",
         [](const CardConfig& c) {
             // Empty pieces are dropped: "a||b|" splits into "a", "", "b" and "", of which two
             // remain.
             return c.hidden == std::vector<std::string>{"a", "b"};
         }},
        {"hidden", " a | b",
         [](const CardConfig& c) {
             // Blanks around a title belong to it, so the pieces are not trimmed.
             return c.hidden == std::vector<std::string>{" a ", " b"};
         }},
        {"hidden", "", [](const CardConfig& c) { return c.hidden.empty(); }},
    };
    for (const Case& test : cases) {
        CardConfig config = CardConfig::defaults("files");
        // A title already in the list shows that setting "hidden" replaces the list: with an empty
        // value "was" has to disappear too.
        config.hidden = {"was"};
        // The result tells whether the field is known, not whether the value was usable: icon_size
        // "big" returns true and changes nothing.
        EXPECT_TRUE(cardConfigSet(config, test.field, test.value));
        EXPECT_TRUE(test.holds(config)) << test.field << " = '" << test.value << "'";
        // NaN or infinity in a size would slip through later comparisons and arithmetic, so
        // neither may be stored, whatever the text was.
        EXPECT_TRUE(std::isfinite(config.iconSize) && std::isfinite(config.tileWidth));
    }
    CardConfig config = CardConfig::defaults("files");
    // Field names match by the exact spelling used in the file; a capital letter, a hyphen or the
    // C++ member name is refused.
    for (const char* field : {"Layout", "icon-size", "", "iconSize"})
        EXPECT_FALSE(cardConfigSet(config, field, "grid"));
    // The same config went through all four refused calls, so this shows that none of them touched
    // it.
    EXPECT_EQ(config, CardConfig::defaults("files"));
}

TEST(CardConfig, ReaderLines)
{
    TestTree tree;
    const CardConfig defaults = CardConfig::defaults("files");
    // Unquoted reads like quoted; a comment after a value is dropped.
    EXPECT_EQ(withLine(tree, "layout = grid   # a comment\n").layout, "grid");
    // Blanks around "=" are optional.
    EXPECT_EQ(withLine(tree, "layout=\"grid\"\n").layout, "grid");
    // Tabs count as blanks, and repeated quotes at both ends are stripped, not just one pair.
    EXPECT_EQ(withLine(tree, "\tlayout\t=\t\"\"grid\"\"\t\n").layout, "grid");
    // A "#" ends the value even inside quotes.
    EXPECT_EQ(withLine(tree, "hidden = \"To#day\"\n").hidden, std::vector<std::string>{"To"});
    // Two double quotes: no hidden titles; two bars between two titles: the two titles.
    EXPECT_TRUE(withLine(tree, "hidden = \"\"\n").hidden.empty());
    // The doubled bar yields an empty piece, which is dropped just as in cardConfigSet.
    EXPECT_EQ(withLine(tree, "hidden = \"Today||Earlier\"\n").hidden,
              (std::vector<std::string>{"Today", "Earlier"}));
    // Comment lines that look like settings, and a first line holding "=", change nothing.
    EXPECT_EQ(withLine(tree, "# Tolvane card \"k\" = x\n# icon_size = 99\n#layout=grid\n"), defaults);
    // The later line wins; unknown keys and lines without "=" are skipped.
    const CardConfig twice = withLine(tree, "icon_size = 32\ncolour = red\njunk\nicon_size = 64\n");
    EXPECT_EQ(twice.iconSize, 64);
    EXPECT_EQ(twice.layout, defaults.layout);
    // Only the first "=" splits.
    EXPECT_EQ(withLine(tree, "layout = a=b\n").layout, "a=b");
}

TEST(CardConfig, BadFilesGiveDefaultsOrClampedValues)
{
    TestTree tree;
    const CardConfig defaults = CardConfig::defaults("drives");
    EXPECT_EQ(withLine(tree, "\xFF\xFE icon_size = 64\n", "drives"), defaults);                 // not UTF-8
    // The NUL is appended as a char because a string literal converted to std::string would end at
    // it, and the text under test would be just "icon_size = 6".
    EXPECT_EQ(withLine(tree, std::string("icon_size = 6") + '\0' + "4\n", "drives"), defaults); // a NUL byte
    // Lines with nothing before the "=", and a lone quote without any "=", set no field.
    EXPECT_EQ(withLine(tree, "=\n==\n = = \n\"\n", "drives"), defaults);
    // The long first line has no "=" and is skipped without stopping the reader. The 400 nines
    // exceed the range of a double, about 1.8e308, and end at the upper bound of 128.
    EXPECT_EQ(
        withLine(tree, std::string(100000, 'x') + "\nicon_size=" + std::string(400, '9') + "\n", "drives")
            .iconSize,
        128);
    // A folder with the name of the settings file cannot be read as text, and the card falls back
    // to its defaults as if the file were missing.
    tree.mkdir(".tolvane/cards/folder.toml");
    EXPECT_EQ(cardConfigLoad("folder", "drives"), defaults);

    // CR LF lines: a value that ends before a comment reads as usual, while a value
    // directly before the carriage return is no number and keeps its default.
    const CardConfig crlf =
        withLine(tree, "layout = \"grid\"   # c\r\nicon_size = 64\r\nlegend_rows = 12   # c\r\n", "drives");
    EXPECT_EQ(crlf.layout, "grid");
    EXPECT_EQ(crlf.iconSize, 48);
    EXPECT_EQ(crlf.legendRows, 12);
}

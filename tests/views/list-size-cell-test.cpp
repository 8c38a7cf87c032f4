/*
 * Checks how a ListSizeCell presents a node: as a usage bar with a free amount, or as plain text.
 * A test info module supplies the fraction and the free text from the node's path, so no real
 * drive is needed. The cell is filled from a node, then its state is read back or its drawing is
 * examined pixel by pixel. The colours are compared with those of Theme, whose thresholds have a
 * test of their own.
 */
#include "tolvane/views/list-size-cell.h"
#include "tolvane/views/space-bar-view.h"
#include "tolvane/views/theme.h"

#include "tests/support/test-tree.h"
#include "tolvane/core/info-module.h"
#include "tolvane/core/settings.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// Gives nodes whose path is "share:" and a number that number as used share, with a
// free amount and a text of its own; nothing for any other node.
class ShareInfo final : public InfoModule {
public:
    std::string key() const override { return "test-share"; }
    std::int64_t order() const override { return 5; }
    std::optional<std::string> text(const DirNode& node) const override
    {
        return share(node) ? std::optional<std::string>("share line") : std::nullopt;
    }
    std::optional<double> fraction(const DirNode& node) const override { return share(node); }
    std::optional<InfoPair> pair(const DirNode& node) const override
    {
        return share(node) ? std::optional<InfoPair>(InfoPair{"used", "7 GB"}) : std::nullopt;
    }

private:
    // The number follows the six characters of the prefix, so "share:0.7" gives 0.7. An empty
    // result makes fraction, text and pair empty as well, which is how the module stays silent on
    // other nodes.
    static std::optional<double> share(const DirNode& node)
    {
        if (!node.path.starts_with("share:"))
            return std::nullopt;
        return std::stod(node.path.substr(6));
    }
};

// This static object registers the module, so the cells find it without any call from a test.
const ClassRegistry<InfoModule>::Registrar<ShareInfo> s_registrar;

DirNode shareNode(const char* fraction)
{
    return DirNode("disk", std::string("share:") + fraction, true, 0);
}

} // namespace

TEST(Theme, UsageColoursChangeStrictlyAboveTheirThresholds)
{
    // The values sit on both sides of each limit: 0.7 is still normal and 0.7001 is a warning, 0.9
    // is still a warning and 0.91 is danger.
    struct Case {
        double fraction;
        const QColor& colour;
    } const cases[] = {{0.0, Theme::barNormal()},  {0.7, Theme::barNormal()},  {0.7001, Theme::barWarning()},
                       {0.9, Theme::barWarning()}, {0.91, Theme::barDanger()}, {1.0, Theme::barDanger()}};
    for (const Case& c : cases)
        EXPECT_EQ(Theme::usageColor(c.fraction), c.colour) << c.fraction;
    // The addresses are compared, so both calls must return the same font object and not merely
    // equal ones.
    EXPECT_EQ(&Theme::sizeFont(), &Theme::sizeFont());
    EXPECT_EQ(Theme::sizeFont().pixelSize(), 11);
}

TEST(ListSizeCell, BarWithTheFreeAmountInTheUsageColour)
{
    TestTree tree;
    // Only the test's module speaks: a folder-size walk of the made-up path would change
    // the info line ("…", then "0 B") between the cell's fill and the comparison.
    Settings::change([](TolvaneSettings& s) { s.infoOn = {{"folder-size", false}, {"drive-space", false}}; });
    // These fractions cover the three usage colours in turn: normal, warning and danger.
    for (const char* fraction : {"0.7", "0.9", "0.91"}) {
        ListSizeCell cell;
        cell.fill(shareNode(fraction));
        EXPECT_TRUE(cell.barShown());
        EXPECT_DOUBLE_EQ(cell.fraction(), std::stod(fraction));
        EXPECT_TRUE(cell.freeShown());
        EXPECT_EQ(cell.freeText(), QStringLiteral("7 GB"));
        EXPECT_FALSE(cell.textShown());
        EXPECT_EQ(cell.toolTip().toStdString(), infoLine(shareNode(fraction)).value());
        EXPECT_EQ(cell.freeColor(), Theme::usageColor(std::stod(fraction)));
        // Painting with true turns both texts white, whatever usage colour the fraction gave
        // before.
        cell.paint(true);
        EXPECT_EQ(cell.freeColor(), QColor(Qt::white));
        EXPECT_EQ(cell.textColor(), QColor(Qt::white));
    }
}

TEST(ListSizeCell, TextForEveryOtherNode)
{
    TestTree tree;
    struct Case {
        DirNode node;
        const char* text;
    };
    DirNode header("Work", "pinned://Work", false, 0);
    header.isSectionHeader = true;
    // 1536 bytes divided by 1024 is 1.5, hence "1.5 KB". The header has size 0 but must show "--"
    // and not a byte count.
    const Case cases[] = {
        {DirNode("a.txt", tree.path("a.txt"), false, 1536), "1.5 KB"},
        {header, "--"},
    };
    for (const Case& c : cases) {
        ListSizeCell cell;
        cell.fill(c.node);
        EXPECT_FALSE(cell.barShown());
        EXPECT_EQ(cell.fraction(), 0);
        EXPECT_FALSE(cell.freeShown());
        EXPECT_TRUE(cell.textShown());
        EXPECT_EQ(cell.text(), QString::fromUtf8(c.text));
        EXPECT_TRUE(cell.toolTip().isEmpty());
    }
    Settings::change([](TolvaneSettings& s) { s.infoOn["test-share"] = false; });
    ListSizeCell off;
    off.fill(shareNode("0.5"));
    EXPECT_FALSE(off.barShown()) << "a switched-off module gives no bar";
}

TEST(ListSizeCell, DrawsTheBarUpToTheFreeAmount)
{
    TestTree tree;
    ListSizeCell cell;
    cell.fill(shareNode("0.5"));
    QImage image(190, 22, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    cell.draw(painter, image.rect(), QPalette());
    // The painter is ended before the pixels are read, so that the drawing on the image is
    // complete.
    painter.end();
    // Left of the middle of the bar: used colour; at its right end: the bar background.
    EXPECT_EQ(image.pixelColor(10, 11).rgb(), Theme::barNormal().rgb());
    // Walks right along the middle row of the bar to the first white pixel, so barEnd is one past
    // the bar. Without a bar it would stay at 4 and fail the lower limit below.
    int barEnd = 4;
    while (barEnd < 190 && image.pixelColor(barEnd, 11) != Qt::white)
        ++barEnd;
    EXPECT_EQ(image.pixelColor(barEnd - 3, 11).rgb(), Theme::barBackground().rgb());
    // Six pixels centred in 22 cover y from 8 to 13, so y 11 is inside the bar and y 4 is above
    // it.
    EXPECT_EQ(image.pixelColor(10, 4), QColor(Qt::white)) << "the bar is 6 pixels high, centred";
    EXPECT_GT(barEnd, 100);
    EXPECT_LT(barEnd, 170) << "room for the free amount";
}

TEST(SpaceBarView, EightHighWithoutWidthAndFilledToItsShare)
{
    SpaceBarView bar;
    EXPECT_EQ(bar.sizeHint(), QSize(0, 8));
    EXPECT_EQ(bar.fraction(), 0);
    bar.resize(100, 8);
    // At 100 pixels wide, 0.95 fills up to about x 95: x 50 is filled, in the danger colour since
    // 0.95 is above 0.9, and x 97 is background.
    bar.setFraction(0.95);
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(50, 4).rgb(), Theme::barDanger().rgb());
    EXPECT_EQ(image.pixelColor(97, 4).rgb(), Theme::barBackground().rgb());
}

#include "tolvane/views/drive-breakdown-rows.h"
#include "tolvane/views/drive-breakdown-view.h"
#include "tolvane/views/drive-children.h"

#include "tests/support/gui-test.h"
#include "tolvane/core/folder-sizes.h"
#include "tolvane/core/info-changed.h"
#include "tolvane/platform/ui/ui-style.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

/// The children of `path` once its scan has finished (waiting up to 5 s).
DriveChildren::Children childrenOf(const std::string& path)
{
    DriveChildren::Children children;
    static_cast<void>(GUI_WAIT_FOR((children = DriveChildren::of(path)) != nullptr, 5000));
    return children;
}

std::vector<std::string> names(const std::vector<DriveRow>& rows)
{
    std::vector<std::string> out;
    for (const DriveRow& row : rows)
        out.push_back(row.name);
    return out;
}

/// A tile of `node`, at the size the icon view gives breakdown tiles of 8 rows.
QImage paintTile(const DirNodePtr& node, bool selected)
{
    DriveBreakdownView tile;
    tile.node = node;
    tile.selected = selected;
    QImage image(220, 68 + 14 * 9, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    tile.draw(painter, QRectF(0, 0, image.width(), image.height()));
    painter.end();
    return image;
}

bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace

class DriveBreakdown : public GuiTest {};

TEST_F(DriveBreakdown, ARequestWhileTheScanRunsStartsNoSecondScanAndTheListIsKept)
{
    for (int i = 0; i < 2000; ++i)
        tree.write("many/file-" + std::to_string(i), "");
    const std::string path = tree.path("many");
    const std::uint64_t before = DriveChildren::scansStarted();
    EXPECT_EQ(DriveChildren::of(path), nullptr);
    DriveChildren::of(path); // the scan is still running, or has just finished
    EXPECT_EQ(DriveChildren::scansStarted(), before + 1);

    const DriveChildren::Children children = childrenOf(path);
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->size(), 2000u);
    tree.write("many/late", ""); // a change on disk is not seen: the list stays for the process
    EXPECT_EQ(DriveChildren::of(path), children);
    EXPECT_EQ(DriveChildren::scansStarted(), before + 1);
}

TEST_F(DriveBreakdown, RowsAreLargestFirstWithUnknownSizesLastTiesInScanOrderAndTheHueSequence)
{
    tree.write("disk/big.bin", std::string(1000, 'x'));
    tree.write("disk/a-tie.txt", "12345");
    tree.write("disk/b-tie.txt", "abcde");
    tree.write("disk/zero.txt", "");
    tree.write("disk/sub/inner.bin", std::string(3000, 'y'));
    const std::string path = tree.path("disk");
    ASSERT_NE(childrenOf(path), nullptr);

    // The folder's size is asked for only now, so it is unknown in the first rows.
    const std::uint64_t generation = InfoChanged::generation();
    const auto rows = driveBreakdownRows(path, 10);
    ASSERT_TRUE(rows.has_value());
    std::vector<std::string> ties;
    for (const DirNodePtr& child : *DriveChildren::of(path))
        if (child->name.find("-tie") != std::string::npos)
            ties.push_back(child->name);
    EXPECT_EQ(names(*rows), (std::vector<std::string>{"big.bin", ties[0], ties[1], "zero.txt", "sub"}));
    EXPECT_FALSE(rows->back().size.has_value());
    EXPECT_EQ(rows->front().size, 1000);

    const double hues[] = {0.12, 0.738, 0.356, 0.974, 0.592, 0.21, 0.828, 0.446};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(driveRowColor(i).hsvHueF(), hues[i], 0.002) << i;
        EXPECT_NEAR(driveRowColor(i).hsvSaturationF(), 0.65, 0.005);
        EXPECT_NEAR(driveRowColor(i).valueF(), 0.85, 0.005);
    }
    EXPECT_EQ((*rows)[2].color, driveRowColor(2));
    EXPECT_EQ(names(*driveBreakdownRows(path, 2)), (std::vector<std::string>{"big.bin", ties[0]}));
    EXPECT_TRUE(driveBreakdownRows(path, 0)->empty());

    // Rows are kept for the generation; once the folder's size is known and announced,
    // the next generation sorts it first.
    ASSERT_TRUE(GUI_WAIT_FOR(FolderSizes::size(tree.path("disk/sub")).has_value(), 5000));
    if (InfoChanged::generation() == generation) {
        EXPECT_FALSE(driveBreakdownRows(path, 10)->back().size.has_value());
    }
    ASSERT_TRUE(GUI_WAIT_FOR(driveBreakdownRows(path, 10)->front().name == "sub", 5000));
    EXPECT_EQ(driveBreakdownRows(path, 10)->front().size, 3000);
}

TEST_F(DriveBreakdown, ATileWithoutNodeDrawsNothingAndASelectedOneIsFilledBehindItsContent)
{
    tree.write("vol/big.bin", std::string(4000, 'x'));
    tree.write("vol/small.bin", "x");
    const QImage empty = paintTile(nullptr, true);
    bool blank = true;
    for (int y = 0; y < empty.height() && blank; ++y)
        for (int x = 0; x < empty.width() && blank; ++x)
            blank = empty.pixelColor(x, y).alpha() == 0;
    EXPECT_TRUE(blank);

    const DirNodePtr node = DirNode::make("vol", tree.path("vol"), true, 0);
    ASSERT_NE(childrenOf(node->path), nullptr);
    QColor fill = uiAccentColor(0.15);
    fill = QColor::fromRgba(qPremultiply(fill.rgba()));
    const QPoint below(110, 190); // under the legend, inside the rounded corners
    const QImage selected = paintTile(node, true);
    EXPECT_TRUE(near(QColor::fromRgba(selected.pixel(below)), fill))
        << selected.pixelColor(below).name(QColor::HexArgb).toStdString();
    EXPECT_EQ(paintTile(node, false).pixelColor(below).alpha(), 0);
    EXPECT_EQ(selected.pixelColor(1, 1).alpha(), 0); // the corner is rounded off

    // Without a volume the bar is shared among the listed items: the largest first.
    const QImage plain = paintTile(node, false);
    EXPECT_TRUE(near(plain.pixelColor(40, 47), driveRowColor(0)))
        << plain.pixelColor(40, 47).name().toStdString();
}

/*
 * Checks the icon code from key to pixel: how cache keys are built, that sizes giving the same key
 * share one pixmap, which theme name a path gets, and how far a tint turns the hues. Items on disk
 * come from a TestTree made by the test itself. Whether two calls returned the same pixmap is
 * judged by QPixmap::cacheKey(), while colours are compared on images converted to ARGB32.
 */
#include "tolvane/core/icons/file-icon.h"

#include "tests/support/test-tree.h"

#include <QColor>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

TEST(FileIcon, CacheKeysTruncateTheSizeAndWriteTheHueShortest)
{
    EXPECT_EQ(iconCacheKey("/a/b", 32.0), "32|/a/b");
    EXPECT_EQ(iconCacheKey("/a/b", 32.9), "32|/a/b");
    EXPECT_EQ(iconCacheKey("/a/b", 0.5), "0|/a/b");
    // The hue gets the fewest digits that still read back as the same double: one for 0.1, sixteen
    // for 1.0 / 3.
    EXPECT_EQ(tintedIconCacheKey("/a", 0.58, 64.2), "0.58|64|/a");
    EXPECT_EQ(tintedIconCacheKey("/a", 0.1, 16), "0.1|16|/a");
    EXPECT_EQ(tintedIconCacheKey("/a", 1.0 / 3, 16), "0.3333333333333333|16|/a");
}

TEST(FileIcon, SizesThatTruncateAlikeShareOnePixmap)
{
    TestTree tree;
    const std::string file = tree.write("notes.txt", "hello");
    const QPixmap first = fileIcon(file, 32.0);
    const QPixmap second = fileIcon(file, 32.9);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_EQ(first.deviceIndependentSize().toSize(), QSize(32, 32));
    EXPECT_NE(fileIcon(file, 48).cacheKey(), first.cacheKey());
}

TEST(FileIcon, ThemeNamesByKindOfItem)
{
    TestTree tree;
    tree.mkdir("Projects");
    tree.symlink(tree.path("Projects"), "link-to-projects");
    tree.write("photo.png", "not really a picture");
    tree.write("notes.txt", "text");
    // The name follows from the path and not from the contents: photo.png holds plain text, and
    // missing.mp3 is never created.
    struct Case {
        std::string path;
        const char* icon;
    } const cases[] = {
        {tree.path("Projects"), "folder"},
        {tree.path("link-to-projects"), "folder"},
        {"/", "drive-harddisk"},
        {"/proc", "drive-harddisk"}, // a mount point of its own
        {tree.path("notes.txt"), "text-x-generic"},
        {tree.path("photo.png"), "image-x-generic"},
        {tree.path("missing.mp3"), "audio-x-generic"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileIconName(c.path).toStdString(), c.icon) << c.path;
}

TEST(FileIcon, TintTurnsHuesByTheGivenShareOfAFullTurn)
{
    // The angle is the hue's distance from 0.58 in full turns: 0.08 - 0.58 = -0.5 turn is -pi, and
    // 0.83 - 0.58 = 0.25 turn is pi / 2.
    EXPECT_DOUBLE_EQ(tintAngle(0.58), 0.0);
    EXPECT_NEAR(tintAngle(0.08), -std::numbers::pi, 1e-12);
    EXPECT_NEAR(tintAngle(0.83), std::numbers::pi / 2, 1e-12);

    TestTree tree;
    const std::string folder = tree.mkdir("Work");
    const QImage plain = fileIcon(folder, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage same = tintedIcon(folder, 0.58, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage opposite = tintedIcon(folder, 0.08, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(plain.size(), opposite.size());
    int coloured = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QColor p = plain.pixelColor(x, y);
            // Greyish pixels have no steady hue, and translucent ones lose precision to
            // premultiplied alpha.
            if (p.alpha() < 255 || p.hsvSaturationF() < 0.3)
                continue;
            ++coloured;
            const QColor s = same.pixelColor(x, y);
            EXPECT_LE(std::abs(s.red() - p.red()) + std::abs(s.green() - p.green()) +
                          std::abs(s.blue() - p.blue()),
                      3);
            double turned = opposite.pixelColor(x, y).hsvHueF() - p.hsvHueF();
            // Wraps the difference into 0 to 1, so a turn from 0.6 to 0.1 gives -0.5 and then 0.5.
            turned -= std::floor(turned);
            EXPECT_NEAR(turned, 0.5, 0.02);
        }
    }
    EXPECT_GT(coloured, 20) << "the folder icon should have coloured pixels to turn";
    EXPECT_EQ(tintedIconCached(folder, 0.08, 32).cacheKey(), tintedIconCached(folder, 0.08, 32.5).cacheKey());
}

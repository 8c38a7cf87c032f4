/*
 * Tests thumbnails at three levels: thumbnailLoad decodes or reads the on-disk cache
 * synchronously, iconThumb answers later through a callback and remembers the pixmap, and
 * iconThumbFor also ties the answer to an owner object and the path it shows now. ThumbTree moves
 * the thumbnail cache into a temporary tree, where tests plant their own cached pictures. The
 * asynchronous tests must keep the main event loop running with QTest::qWaitFor, or no answer
 * would arrive.
 */
#include "tolvane/core/icons/icon-thumb.h"

#include "tests/support/test-tree.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

// A tree whose thumbnail cache lies inside it.
struct ThumbTree {
    TestTree tree;
    // The member tree is fully built before this body runs, so its path can be used here. The
    // variable is process-wide, and the final 1 replaces a value that is already set.
    ThumbTree() { ::setenv("XDG_CACHE_HOME", tree.path(".cache").c_str(), 1); }

    std::string image(const std::string& name, QSize size, QColor colour) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const std::string path = tree.path(name);
        EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
        return path;
    }

    // Puts a picture for `path` into the cache folder `folder`, stamped with `mtime`.
    void cacheThumb(const std::string& path, const char* folder, int side, QColor colour,
                    long long mtime) const
    {
        // The cache file is named after the MD5 of the URI, not of the path, so the lookup
        // succeeds only if both sides escape the path identically.
        const QByteArray name =
            QCryptographicHash::hash(QByteArray::fromStdString(thumbnailUri(path)), QCryptographicHash::Md5)
                .toHex();
        const QString dir = QString::fromStdString(tree.path(".cache/thumbnails/")) + QLatin1String(folder);
        QDir().mkpath(dir);
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(colour);
        image.setText(QStringLiteral("Thumb::URI"), QString::fromStdString(thumbnailUri(path)));
        // The stamp is in whole seconds, like st_mtime. It has to be set before the save, which
        // writes it into the PNG as text.
        image.setText(QStringLiteral("Thumb::MTime"), QString::number(mtime));
        EXPECT_TRUE(image.save(dir + QLatin1Char('/') + QLatin1String(name) + QLatin1String(".png"), "PNG"));
    }
};

long long mtimeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mtime;
}

} // namespace

TEST(IconThumb, UriEscapesEveryByteOutsideThePathCharacters)
{
    EXPECT_EQ(thumbnailUri("/tmp/a b/Ölfarbe.png"), "file:///tmp/a%20b/%C3%96lfarbe.png");
    // Escaping goes byte by byte, so a lone 0xFF, which is not valid UTF-8, still becomes %FF.
    EXPECT_EQ(thumbnailUri("/x/(1)&[2]#%\xff"), "file:///x/(1)&%5B2%5D%23%25%FF");
}

TEST(IconThumb, DecodesImagesScaledToFitAndNothingElse)
{
    ThumbTree t;
    const std::string wide = t.image("wide.png", QSize(400, 100), Qt::red);
    const QImage scaled = thumbnailLoad(wide, 64);
    // The longer side decides the scale: 64 / 400 = 0.16, and 100 * 0.16 = 16.
    EXPECT_EQ(scaled.size(), QSize(64, 16));
    const std::string small = t.image("small.png", QSize(10, 20), Qt::red);
    EXPECT_EQ(thumbnailLoad(small, 64).size(), QSize(10, 20)) << "never enlarged";
    EXPECT_TRUE(thumbnailLoad(t.tree.write("notes.txt", "just text"), 64).isNull());
    EXPECT_TRUE(thumbnailLoad(t.tree.mkdir("Folder"), 64).isNull());
    EXPECT_TRUE(thumbnailLoad(t.tree.path("missing.png"), 64).isNull());
}

TEST(IconThumb, FreshCachedThumbnailsWinAndStaleOnesAreIgnored)
{
    ThumbTree t;
    const std::string photo = t.image("photo.png", QSize(300, 300), Qt::red);
    // The file is red and its cached picture blue, so the colour of a result tells which of the
    // two was used.
    t.cacheThumb(photo, "normal", 128, Qt::blue, mtimeOf(photo));
    EXPECT_EQ(thumbnailLoad(photo, 100).pixelColor(0, 0), QColor(Qt::blue));
    // 200 pixels need the large folder; without one the file itself is decoded.
    EXPECT_EQ(thumbnailLoad(photo, 200).pixelColor(0, 0), QColor(Qt::red));

    // Overwrites the blue picture, as URI and folder are the same, with one stamped ten seconds
    // before the photo's own time.
    t.cacheThumb(photo, "normal", 128, Qt::green, mtimeOf(photo) - 10);
    EXPECT_EQ(thumbnailLoad(photo, 100).pixelColor(0, 0), QColor(Qt::red)) << "stale thumbnail used";

    // A file this program cannot decode is shown by whatever fresh thumbnail there is.
    const std::string video = t.tree.write("clip.mp4", "not decodable");
    t.cacheThumb(video, "normal", 128, Qt::blue, mtimeOf(video));
    const QImage fromCache = thumbnailLoad(video, 256);
    // The 128 pixel picture comes back at its own size although 256 was asked for.
    EXPECT_EQ(fromCache.size(), QSize(128, 128));
    EXPECT_EQ(fromCache.pixelColor(5, 5), QColor(Qt::blue));
}

TEST(IconThumb, AnswersOnTheMainThreadAndThenFromTheCacheAtOnce)
{
    ThumbTree t;
    const std::string photo = t.image("photo.png", QSize(80, 40), Qt::red);
    int calls = 0;
    QPixmap received;
    iconThumb(photo, 32, [&](const std::string& path, const QPixmap& image) {
        EXPECT_EQ(path, photo);
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        received = image;
        ++calls;
    });
    EXPECT_EQ(calls, 0) << "a miss never answers before returning";
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 5000));
    EXPECT_FALSE(received.isNull());

    bool immediate = false;
    // The size 32.6 truncates to 32 and so finds the entry made above; the equal cache key shows
    // that no second pixmap was made.
    iconThumb(photo, 32.6, [&](const std::string&, const QPixmap& image) {
        immediate = true;
        EXPECT_EQ(image.cacheKey(), received.cacheKey());
    });
    EXPECT_TRUE(immediate);
}

TEST(IconThumb, AnswerForACellThatMovedOnOrWentIsDropped)
{
    ThumbTree t;
    const std::string a = t.image("a.png", QSize(50, 50), Qt::red);
    const std::string b = t.image("b.png", QSize(50, 50), Qt::green);

    QObject reused;
    std::string shown = a;
    bool reusedApplied = false;
    iconThumbFor(
        &reused, [&] { return shown; }, a, 48,
        [&](const std::string&, const QPixmap&) { reusedApplied = true; });
    // The cell changes its path before the event loop has run, so the answer for a meets an owner
    // that now shows something else.
    shown = "/somewhere/else.png";

    auto gone = std::make_unique<QObject>();
    bool goneApplied = false;
    iconThumbFor(
        gone.get(), [&] { return b; }, b, 48,
        [&](const std::string&, const QPixmap&) { goneApplied = true; });
    // Destroys the owner while its request is still under way.
    gone.reset();

    // The control case: its owner lives and keeps its path, so an answer must get through. Size 40
    // keeps its cache entry apart from the one for 48.
    QObject kept;
    bool keptApplied = false;
    iconThumbFor(
        &kept, [&] { return b; }, b, 40, [&](const std::string&, const QPixmap&) { keptApplied = true; });

    // Waits on the cache and not on the flags, two of which must stay false. A dropped answer
    // still leaves its pixmap in the cache.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return iconThumbCached(a, 48) && iconThumbCached(b, 48) && iconThumbCached(b, 40); }, 5000));
    EXPECT_FALSE(reusedApplied);
    EXPECT_FALSE(goneApplied);
    EXPECT_TRUE(keptApplied);
}

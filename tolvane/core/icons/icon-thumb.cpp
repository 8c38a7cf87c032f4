/*
 * Produces thumbnails on a small thread pool and delivers them on the main queue. `iconThumb`
 * answers from its own pixmap cache or starts a job, in which `thumbnailLoad` tries a large enough
 * picture from the desktop's thumbnail folders, then decodes the file, then settles for a smaller
 * thumbnail. The job carries a `QImage`; the main thread turns it into a pixmap, caches it and
 * calls the completion. `iconThumbFor` adds a check that the cell still wants the answer.
 */
#include "tolvane/core/icons/icon-thumb.h"

#include "tolvane/core/icons/file-icon.h"
#include "tolvane/core/icons/icon-cache.h"
#include "tolvane/platform/dispatch.h"
#include "tolvane/platform/paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

IconCache<QPixmap>& iconThumbCache()
{
    static IconCache<QPixmap> cache;
    return cache;
}

// Decoding runs on a few threads of its own, so a folder of many images neither starves
// other background work nor the machine. Work still waiting when the application ends is
// dropped, and the application waits only for the decodes under way.
QThreadPool& thumbPool()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        // Half the ideal thread count, kept between 1 and 4: a count of 1 halves to 0 and is
        // raised to 1, and 16 is cut to 4.
        made->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
        qAddPostRoutine([] {
            // Clearing comes first; waiting first would run every queued decode before the exit.
            thumbPool().clear();
            thumbPool().waitForDone();
        });
        return made;
    }();
    return *pool;
}

double screenScale()
{
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->devicePixelRatio() : 2.0;
}

std::string thumbnailRoot()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // A relative or empty value is ignored in favour of the home folder.
    const std::string base = cache && *cache == '/' ? std::string(cache) : pathHome() + "/.cache";
    return base + "/thumbnails";
}

QImage fitInto(QImage image, int pixels)
{
    // A smaller picture is returned as it is, never enlarged. One of 300 × 150 for 128 pixels
    // becomes 128 × 64.
    if (image.isNull() || (image.width() <= pixels && image.height() <= pixels))
        return image;
    return image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage iconReadImage(const std::string& path, int pixels)
{
    // Opened by descriptor, so the path's bytes reach the system unchanged instead of passing
    // through a `QString`.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QFile file;
    // Once opened, `file` owns the descriptor and closes it; if opening fails, it must be closed
    // by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
    // A very flat image would lose a side to rounding: 4000 × 10 for 128 pixels scales to 128 × 0,
    // which is raised to 128 × 1. The box is square, so a quarter turn applied after scaling still
    // fits.
    if (pixels > 0 && size.isValid() && (size.width() > pixels || size.height() > pixels))
        reader.setScaledSize(size.scaled(pixels, pixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

std::string thumbnailUri(const std::string& path)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // Bytes are taken as unsigned, so 0xC3 splits into 12 and 3 and gives "%C3"; a negative value
    // would index outside `hex`. A space gives "%20".
    for (const unsigned char c : path) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

QImage thumbnailFromCache(const std::string& path, int pixels, bool acceptSmaller)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    const std::string uri = thumbnailUri(path);
    // The thumbnail's name is the MD5 of the URI, so a single byte encoded differently from the
    // program that wrote it would miss the file.
    const QByteArray name =
        QCryptographicHash::hash(QByteArray::fromStdString(uri), QCryptographicHash::Md5).toHex() + ".png";
    const QByteArray mtime = QByteArray::number(static_cast<qlonglong>(st.st_mtime));
    struct Folder {
        const char* name;
        int size;
    };
    // Must stay in ascending order, since both searches below rely on it. For 200 pixels the first
    // tries 256, 512 and 1024; the second, from the back, tries 128.
    static constexpr Folder folders[] = {
        {"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}};

    const std::string root = thumbnailRoot();
    const auto fresh = [&](const Folder& folder) -> QImage {
        // The reader's own text keys cannot hold "::"; the decoded image keeps them whole.
        QImage image = iconReadImage(root + "/" + folder.name + "/" + name.toStdString(), 0);
        const QString storedUri = image.text(QStringLiteral("Thumb::URI"));
        // A picture without a stored time yields empty text, which equals no number, so it is
        // rejected.
        if (image.isNull() || image.text(QStringLiteral("Thumb::MTime")).toLatin1() != mtime ||
            (!storedUri.isEmpty() && storedUri.toStdString() != uri))
            return {};
        return image;
    };
    for (const Folder& folder : folders) {
        if (folder.size < pixels)
            continue;
        if (QImage image = fresh(folder); !image.isNull())
            return image;
    }
    if (acceptSmaller) {
        for (auto it = std::rbegin(folders); it != std::rend(folders); ++it) {
            if (it->size >= pixels)
                continue;
            if (QImage image = fresh(*it); !image.isNull())
                return image;
        }
    }
    return {};
}

QImage thumbnailLoad(const std::string& path, int pixels)
{
    struct stat st {};
    // Leaves out folders and also pipes, whose opening could block a pool thread until a writer
    // appears.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    // The cached picture may be larger than asked for, as a 256-pixel one for 200, so it is scaled
    // down.
    if (QImage cached = thumbnailFromCache(path, pixels, false); !cached.isNull())
        return fitInto(std::move(cached), pixels);
    if (QImage decoded = iconReadImage(path, pixels); !decoded.isNull())
        return decoded;
    // A smaller cached picture beats none for files that cannot be decoded here (videos,
    // documents whose thumbnails another program made).
    return fitInto(thumbnailFromCache(path, pixels, true), pixels);
}

void iconThumb(const std::string& path, double size, IconThumbCompletion completion)
{
    const std::string key = iconCacheKey(path, size);
    if (auto hit = iconThumbCache().find(key)) {
        completion(path, *hit);
        return;
    }
    const double scale = screenScale();
    // At least 1, because 0 tells `iconReadImage` not to scale at all.
    const int pixels = std::max(1, static_cast<int>(size * scale));
    // Used as the job's priority: the pool starts higher priorities first, so a rising number puts
    // later requests ahead of those still waiting.
    static std::atomic<int> s_order{0};
    thumbPool().start(
        [path, key, pixels, scale, completion = std::move(completion)] {
            QImage image = thumbnailLoad(path, pixels);
            if (image.isNull())
                return;
            // `QPixmap` belongs to the main thread, while `QImage` may cross threads, so the
            // conversion waits until here.
            Dispatch::mainAsync([path, key, scale, completion, image = std::move(image)] {
                QPixmap picture = QPixmap::fromImage(image);
                picture.setDevicePixelRatio(scale);
                iconThumbCache().store(key, picture);
                completion(path, picture);
            });
        },
        s_order.fetch_add(1, std::memory_order_relaxed));
}

std::optional<QPixmap> iconThumbCached(const std::string& path, double size)
{
    return iconThumbCache().find(iconCacheKey(path, size));
}

void iconThumbFor(const QObject* cell, std::function<std::string()> shownPath, const std::string& path,
                  double size, IconThumbCompletion apply)
{
    // `guard` is tested before `shownPath` is called, since that function may use the cell. The
    // same test applies when a cached picture is answered at once.
    iconThumb(path, size,
              [guard = QPointer<const QObject>(cell), shownPath = std::move(shownPath),
               apply = std::move(apply)](const std::string& answered, const QPixmap& image) {
                  if (guard && shownPath() == answered)
                      apply(answered, image);
              });
}

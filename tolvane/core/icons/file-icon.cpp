/*
 * Turns a path into an icon in two steps: the path gives a theme icon name, and the name gives a
 * pixmap, drawn by hand if the theme has none. Each step has its own cache, so a repeated path
 * skips the file system and different paths of one type share a pixmap. Tinting starts from the
 * plain icon, turns the hue pixel by pixel and has a third cache keyed by hue, size and path.
 */
#include "tolvane/core/icons/file-icon.h"

#include "tolvane/core/icons/icon-cache.h"
#include "tolvane/platform/paths.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>

#include <charconv>
#include <cmath>
#include <numbers>
#include <sys/stat.h>

namespace {

IconCache<QPixmap>& fileIconCache()
{
    static IconCache<QPixmap> cache;
    return cache;
}

IconCache<QPixmap>& tintedIconCache()
{
    static IconCache<QPixmap> cache;
    return cache;
}

// Pixmaps by theme icon name and size, so that the thousands of paths of one type share
// one pixmap instead of one copy each.
IconCache<QPixmap>& namedIconCache()
{
    static IconCache<QPixmap> cache;
    return cache;
}

// Without an application object there is no screen to ask, and the ratio is 1.
double screenRatio()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// A mount point lies on another device than its parent folder, or is the root itself.
bool isMountPoint(const std::string& path, const struct stat& self)
{
    if (path == "/")
        return true;
    struct stat up {};
    if (::stat(pathDeletingLastComponent(path).c_str(), &up) != 0)
        return false;
    // On one device, equal inode numbers mean that the folder and its parent are the same
    // directory, as at a root.
    return up.st_dev != self.st_dev || up.st_ino == self.st_ino;
}

// The program's own drawing for when the icon theme has nothing: a folder or a sheet.
QPixmap drawnIcon(bool folder, int size, double ratio)
{
    // The buffer is in device pixels while the painter works in logical ones: size 32 at ratio 2
    // gives 64 × 64 pixels, drawn with coordinates from 0 to 32. The ratio must therefore be set
    // before the painter is opened.
    QPixmap pix(QSize(size, size) * ratio);
    pix.setDevicePixelRatio(ratio);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    if (folder) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x43, 0x8d, 0xe6));
        p.drawRoundedRect(QRectF(s * 0.08, s * 0.18, s * 0.4, s * 0.2), s * 0.05, s * 0.05);
        p.setBrush(QColor(0x62, 0xa0, 0xea));
        p.drawRoundedRect(QRectF(s * 0.08, s * 0.26, s * 0.84, s * 0.58), s * 0.06, s * 0.06);
    } else {
        QPainterPath sheet;
        sheet.moveTo(s * 0.2, s * 0.08);
        sheet.lineTo(s * 0.6, s * 0.08);
        sheet.lineTo(s * 0.8, s * 0.28);
        sheet.lineTo(s * 0.8, s * 0.92);
        sheet.lineTo(s * 0.2, s * 0.92);
        sheet.closeSubpath();
        // The outline is 1 wide up to size 32 and grows from there, to 2 at size 64.
        p.setPen(QPen(QColor(0x9a, 0x99, 0x96), std::max(1.0, s / 32)));
        p.setBrush(Qt::white);
        p.drawPath(sheet);
    }
    return pix;
}

// The size is truncated as in `iconCacheKey`, so 32.9 gives the key "32|folder" and a 32-pixel
// icon.
QPixmap namedIcon(const QString& name, double size)
{
    const int pixels = static_cast<int>(size);
    const std::string key = std::to_string(pixels) + "|" + name.toStdString();
    return namedIconCache().findOrMake(key, [&] {
        const double ratio = screenRatio();
        const QIcon icon = QIcon::fromTheme(name);
        QPixmap pix = icon.isNull() ? QPixmap() : icon.pixmap(QSize(pixels, pixels), ratio);
        // The prefix of the name picks the drawing: "drive-harddisk" gets the folder shape,
        // "text-x-generic" the sheet.
        if (pix.isNull())
            pix =
                drawnIcon(name.startsWith(QLatin1String("folder")) || name.startsWith(QLatin1String("drive")),
                          pixels, ratio);
        return pix;
    });
}

} // namespace

std::string iconCacheKey(const std::string& path, double size)
{
    return std::to_string(static_cast<long long>(std::trunc(size))) + "|" + path;
}

std::string tintedIconCacheKey(const std::string& path, double hue, double size)
{
    char text[32];
    // `to_chars` writes no terminating zero, so the string is built from the range it filled. The
    // shortest form of a double takes at most 24 characters and fits the buffer.
    const auto end = std::to_chars(text, text + sizeof text, hue).ptr;
    return std::string(text, end) + "|" + iconCacheKey(path, size);
}

QString fileIconName(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        // A link to a folder is judged where it leads.
        struct stat link {};
        const bool isLink = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        // `st` describes the link's target, so the parent must be the target's as well. Compared
        // with the link's own parent, a link that merely leads to another device would look like a
        // mount point.
        return isMountPoint(isLink ? pathResolveSymlinks(path) : path, st) ? QStringLiteral("drive-harddisk")
                                                                           : QStringLiteral("folder");
    }

    static const QMimeDatabase database;
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    const QMimeType type = database.mimeTypeForFile(QFileInfo(file));
    // The specific icon is tried before the generic one, and a name the theme lacks is passed
    // over, so the caller gets a themed icon where possible.
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        if (!name.isEmpty() && QIcon::hasThemeIcon(name))
            return name;
    }
    return QStringLiteral("text-x-generic");
}

QPixmap fileIcon(const std::string& path, double size)
{
    // `make` runs outside the cache's lock, so the file status and MIME lookups do not hold up
    // other users of the cache.
    return fileIconCache().findOrMake(iconCacheKey(path, size),
                                      [&] { return namedIcon(fileIconName(path), size); });
}

double tintAngle(double hue)
{
    // For example, hue 0.83 gives 0.25 × 2π, a quarter turn.
    return (hue - 0.58) * 2 * std::numbers::pi;
}

QPixmap tintedIcon(const std::string& path, double hue, double size)
{
    const QPixmap plain = fileIcon(path, size);
    if (plain.isNull())
        return plain;
    // Reduces the angle to a fraction of a turn from 0 upward: hue 0.08 gives −0.5, which becomes
    // 0.5.
    double turn = std::fmod(tintAngle(hue) / (2 * std::numbers::pi), 1.0);
    if (turn < 0)
        turn += 1.0;
    // This format has 32-bit pixels whose colours are not multiplied by alpha, so a line can be
    // read as `QRgb` and half-transparent pixels keep their true hue.
    QImage image = plain.toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return plain;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            QColor color = QColor::fromRgba(line[x]);
            float h = 0, s = 0, v = 0, a = 0;
            color.getHsvF(&h, &s, &v, &a);
            if (h < 0) // grey pixels have no hue to turn
                continue;
            // `setHsvF` takes hues from 0 to 1, so a sum past the end wraps round: 0.7 + 0.5 = 1.2
            // becomes 0.2.
            double turned = h + turn;
            if (turned >= 1.0)
                turned -= 1.0;
            color.setHsvF(static_cast<float>(turned), s, v, a);
            line[x] = color.rgba();
        }
    }
    QPixmap tinted = QPixmap::fromImage(image);
    // Gives the tinted pixmap the same logical size as the plain one.
    tinted.setDevicePixelRatio(plain.devicePixelRatio());
    return tinted;
}

QPixmap tintedIconCached(const std::string& path, double hue, double size)
{
    return tintedIconCache().findOrMake(tintedIconCacheKey(path, hue, size),
                                        [&] { return tintedIcon(path, hue, size); });
}

#pragma once

#include <QPixmap>
#include <string>

/// File icons of the desktop's icon theme, plain and tinted by a hue. Each is made once
/// per cache key and then shared: the same request gives the same pixmap (equal
/// `cacheKey()`). Sizes are in logical pixels; the pixmaps carry the primary screen's
/// device pixel ratio. Main thread; the caches themselves may be used from any thread.

/// The cache key of an icon request: the size truncated toward zero, "|", and the path
/// ("32|/home/a"). Requests for 32.0 and 32.9 share one entry. `size` must be finite.
std::string iconCacheKey(const std::string& path, double size);

/// The cache key of a tinted icon: the hue in its shortest exact decimal form, "|", and
/// `iconCacheKey` ("0.58|32|/home/a").
std::string tintedIconCacheKey(const std::string& path, double hue, double size);

/// The theme icon name for the item at `path`: "drive-harddisk" for a mount point,
/// "folder" for a folder, else the icon of its MIME type, then that type's generic icon,
/// then a generic document; a missing item is judged by its name. Symbolic links are
/// followed.
QString fileIconName(const std::string& path);

/// The icon of the item at `path` at `size` × `size`, cached under `iconCacheKey`.
QPixmap fileIcon(const std::string& path, double size);

/// The hue rotation, in radians, that turns an icon toward `hue` (0 to 1 of a full
/// turn): (hue − 0.58) × 2π, so 0.58, the hue of the theme's folders, turns nothing.
double tintAngle(double hue);

/// The icon of `path` with the hue of every pixel turned by `tintAngle(hue)`; the plain
/// icon when it cannot be turned. Not cached.
QPixmap tintedIcon(const std::string& path, double hue, double size);

/// `tintedIcon`, cached under `tintedIconCacheKey`.
QPixmap tintedIconCached(const std::string& path, double hue, double size);

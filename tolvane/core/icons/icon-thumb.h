#pragma once

#include <QImage>
#include <QPixmap>
#include <functional>
#include <optional>
#include <string>

class QObject;

/// Thumbnails of files: a fresh picture from the desktop's thumbnail cache, else the file
/// decoded as an image at the size asked for. Work happens on worker threads; answers come
/// back on the main queue. Thumbnails are cached under `iconCacheKey` (file-icon.h).

/// Receives the path asked for and its thumbnail.
using IconThumbCompletion = std::function<void(const std::string& path, const QPixmap& image)>;

/// Asks for a thumbnail of `path` fitting `size` × `size` logical pixels at the primary
/// screen's pixel ratio (2 without a screen). A cached one is handed to `completion` at
/// once, before this returns. Otherwise this returns at once; when a picture can be made,
/// it is cached and `completion` runs later on the main thread; when none can (a folder,
/// a file that is no image and has no cached thumbnail), `completion` never runs and
/// nothing is cached. Requests are not merged, and the newest waiting request is served
/// first. Main thread.
void iconThumb(const std::string& path, double size, IconThumbCompletion completion);

/// The cached thumbnail of a request, if any; asks for nothing. Any thread.
std::optional<QPixmap> iconThumbCached(const std::string& path, double size);

/// `iconThumb` for a reusable cell: `apply` runs only while `cell` still exists and
/// `shownPath()` still answers `path`, so an answer that arrives after the cell moved on to
/// another item is dropped. Main thread.
void iconThumbFor(const QObject* cell, std::function<std::string()> shownPath, const std::string& path,
                  double size, IconThumbCompletion apply);

/// The thumbnail-cache URI of `path`: "file://" and the path's bytes, every byte outside
/// the unreserved and path characters written as %XX.
std::string thumbnailUri(const std::string& path);

/// The freshest fitting picture of `path` in the thumbnail cache ($XDG_CACHE_HOME, else
/// ~/.cache, then "thumbnails"): the smallest cached size that covers `pixels`, else, when
/// `acceptSmaller`, the largest one there is. A picture counts only when its
/// "Thumb::MTime" is the file's modification time and its "Thumb::URI", when present, is
/// the file's URI. A null image when there is none. Any thread.
QImage thumbnailFromCache(const std::string& path, int pixels, bool acceptSmaller);

/// The image in the file at the byte path `path` (which need not be valid UTF-8), turned
/// upright, scaled while decoding to fit `pixels` × `pixels` (0: as it is), never
/// enlarged; a null image when it cannot be read. Any thread.
QImage iconReadImage(const std::string& path, int pixels);

/// The picture of `path` fitting `pixels` × `pixels`, as cached thumbnail or decoded image
/// (scaled while decoding, never enlarged), or a null image. Any thread.
QImage thumbnailLoad(const std::string& path, int pixels);

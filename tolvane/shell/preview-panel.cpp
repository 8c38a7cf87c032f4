#include "tolvane/shell/preview-panel.h"

#include "tolvane/core/fmt.h"
#include "tolvane/core/folder-sizes.h"
#include "tolvane/core/icons/file-icon.h"
#include "tolvane/core/icons/icon-thumb.h"
#include "tolvane/platform/dispatch.h"
#include "tolvane/platform/mime-type.h"
#include "tolvane/platform/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kTextBytes = 64 * 1024;
constexpr double kIconSize = 128;
/// Pictures are decoded no larger than this, in pixels, which covers the largest window
/// the panel takes at twice the pixel density.
constexpr int kPicturePixels = 1920;

/// Counts the items shown, so a picture decoded for an earlier one is dropped.
std::uint64_t s_shown = 0;

/// Up to `limit` bytes from the start of the file, without a character cut in two at
/// the end.
std::optional<std::string> readStart(const std::string& path, std::size_t limit)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string bytes(limit, '\0');
    std::size_t filled = 0;
    while (filled < limit) {
        const ssize_t got = ::read(fd, bytes.data() + filled, limit - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(filled);
    if (filled == limit) {
        // Back over the continuation bytes to the last lead byte: a sequence that the
        // limit cut short goes.
        std::size_t lead = bytes.size();
        while (lead > 0 && bytes.size() - lead < 4 &&
               (static_cast<unsigned char>(bytes[lead - 1]) & 0xC0) == 0x80)
            --lead;
        if (lead > 0) {
            const auto first = static_cast<unsigned char>(bytes[lead - 1]);
            const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
            if (lead - 1 + length > bytes.size())
                bytes.resize(lead - 1);
        }
    }
    return bytes;
}

void decodePicture(const std::string& path, std::uint64_t shown)
{
    Dispatch::globalAsync(QoS::userInitiated, [path, shown] {
        QImage image = iconReadImage(path, kPicturePixels);
        if (image.isNull())
            return;
        Dispatch::mainAsync([image = std::move(image), shown] {
            if (shown == s_shown && UiPreviewPanel::sharedExists() && UiPreviewPanel::shared()->isVisible())
                UiPreviewPanel::shared()->setImage(image);
        });
    });
}

/// What `contentFor` gives; `picture`, when given, tells whether the item is a regular file
/// of an image type, so that one look at the item answers both.
UiPreviewContent describe(const std::string& path, bool* picture)
{
    UiPreviewContent content;
    content.title = QString::fromStdString(PreviewItem{path}.title());

    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    const bool file = exists && S_ISREG(st.st_mode);
    const std::string type = exists ? mimeTypeOfItem(pathResolveSymlinks(path)) : std::string();
    if (picture != nullptr)
        *picture = file && mimeConforms(type, MimeFamily::image);
    if (file && mimeConforms(type, MimeFamily::text))
        if (std::optional<std::string> start = readStart(path, kTextBytes)) {
            content.text = QString::fromStdString(*start);
            return content;
        }

    content.icon = fileIcon(path, kIconSize);
    const std::string comment = mimeComment(type);
    if (exists && S_ISDIR(st.st_mode))
        content.kind = QStringLiteral("Folder");
    else
        content.kind = QString::fromStdString(comment.empty() ? (type.empty() ? std::string("Document") : type) : comment);
    if (file) {
        content.size = QString::fromStdString(Fmt::human(static_cast<std::int64_t>(st.st_size)));
    } else if (exists && S_ISDIR(st.st_mode)) {
        if (const std::optional<std::int64_t> bytes = FolderSizes::size(path))
            content.size = QString::fromStdString(Fmt::human(*bytes));
    }
    return content;
}

} // namespace

std::string PreviewItem::title() const
{
    return pathLastComponent(path);
}

namespace PreviewPanel {

PreviewSource& source()
{
    static PreviewSource s_source;
    return s_source;
}

void toggle(const std::optional<std::string>& path)
{
    if (UiPreviewPanel::sharedExists() && UiPreviewPanel::shared()->isVisible()) {
        UiPreviewPanel::shared()->orderOut();
        return;
    }
    if (!path)
        return;
    source().item = PreviewItem{*path};
    const std::uint64_t shown = ++s_shown;
    bool picture = false;
    UiPreviewPanel::shared()->present(describe(*path, &picture));
    if (picture)
        decodePicture(*path, shown);
}

UiPreviewContent contentFor(const std::string& path)
{
    return describe(path, nullptr);
}

} // namespace PreviewPanel

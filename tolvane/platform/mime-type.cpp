/*
 * Answers questions about file types from Qt's MIME database. An item is classified by lstat
 * first, and what is left after the special kinds is opened so that name and content are judged
 * together; when opening fails, the name decides alone. Family tests expand a type to itself and
 * its ancestors and search that list for an exact name or a prefix. Both sides use canonical names
 * where the database knows them, because it also accepts aliases.
 */
#include "tolvane/platform/mime-type.h"

#include "tolvane/platform/paths.h"
#include "tolvane/platform/sys-calls.h"

#include <QFile>
#include <QMimeDatabase>
#include <QMimeType>
#include <QStringList>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The length is passed along because a string_view need not end in a null byte.
QString qText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// Every type that `type` is a kind of, itself first, by their canonical names.
QStringList lineage(std::string_view type)
{
    const QMimeType mime = QMimeDatabase().mimeTypeForName(qText(type));
    // An unknown type stands for itself alone, so prefix tests still work on it: an unregistered
    // image/x-foo counts as an image.
    if (!mime.isValid())
        return {qText(type)};
    QStringList names{mime.name()};
    names += mime.allAncestors();
    return names;
}

constexpr const char* kApplicationTypes[] = {"application/x-desktop", "application/x-executable",
                                             "application/x-pie-executable", "application/vnd.appimage"};

// The formats are listed one by one and compared by exact name. A type that the database derives
// from one of them, such as a document format based on application/zip, matches through its
// ancestors.
constexpr const char* kArchiveTypes[] = {"application/zip",
                                         "application/x-tar",
                                         "application/gzip",
                                         "application/x-bzip",
                                         "application/x-bzip2",
                                         "application/x-xz",
                                         "application/zstd",
                                         "application/x-lzma",
                                         "application/x-lzip",
                                         "application/x-lz4",
                                         "application/x-lzop",
                                         "application/x-compress",
                                         "application/x-7z-compressed",
                                         "application/vnd.rar",
                                         "application/x-cpio",
                                         "application/x-archive",
                                         "application/x-ace",
                                         "application/x-arj",
                                         "application/vnd.ms-cab-compressed",
                                         "application/x-stuffit"};

/// The canonical names of `names` in this database (some of them are aliases in some
/// versions of it), so they compare with the names of `lineage`.
template <std::size_t N> QStringList canonical(const char* const (&names)[N])
{
    const QMimeDatabase db;
    QStringList out;
    for (const char* name : names) {
        // A name the database lacks is kept as written, which still equals the text that lineage
        // returns for the same unknown type.
        const QMimeType mime = db.mimeTypeForName(QLatin1String(name));
        out.push_back(mime.isValid() ? mime.name() : QLatin1String(name));
    }
    return out;
}

} // namespace

std::string mimeTypeOfItem(const std::string& path)
{
    struct stat st {};
    // lstat does not follow links, so a link to a folder is reported as a link and a dangling one
    // still has a type. Any failure of the call gives the empty result.
    if (path.empty() || sysCalls().lstat(path.c_str(), &st) != 0)
        return {};
    if (S_ISDIR(st.st_mode))
        return "inode/directory";
    if (S_ISLNK(st.st_mode))
        return "inode/symlink";
    if (S_ISCHR(st.st_mode))
        return "inode/chardevice";
    if (S_ISBLK(st.st_mode))
        return "inode/blockdevice";
    if (S_ISFIFO(st.st_mode))
        return "inode/fifo";
    if (S_ISSOCK(st.st_mode))
        return "inode/socket";
    // The name only matters for its extension, so a lossy conversion of bytes that are
    // not UTF-8 does no harm; the content is read through the byte path.
    const QString name = QFile::decodeName(QByteArray::fromStdString(pathLastComponent(path)));
    const QMimeDatabase database;
    // The item may be replaced after the lstat. O_NOFOLLOW then refuses a link in its place, and
    // O_NONBLOCK keeps the open from waiting for a writer on a FIFO.
    const int fd = sysCalls().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return database.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().toStdString();
    QFile file;
    // Once this succeeds, the file object owns the descriptor and closes it on return; until then
    // it must be closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return database.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().toStdString();
    }
    return database.mimeTypeForFileNameAndData(name, &file).name().toStdString();
}

std::string mimeTypeForName(std::string_view fileName)
{
    // MatchExtension keeps the database from opening a file of that name in the current folder.
    return QMimeDatabase()
        .mimeTypeForFile(qText(fileName), QMimeDatabase::MatchExtension)
        .name()
        .toStdString();
}

bool mimeInherits(std::string_view type, std::string_view ancestor)
{
    const QMimeDatabase db;
    const QMimeType mime = db.mimeTypeForName(qText(type));
    // Without a known type there is no ancestry to search, so only equal text counts.
    if (!mime.isValid())
        return type == ancestor;
    // The ancestor is looked up first so that an alias is compared by its canonical name.
    return mime.inherits(db.mimeTypeForName(qText(ancestor)).name());
}

std::string mimeComment(std::string_view type)
{
    const QMimeType mime = QMimeDatabase().mimeTypeForName(qText(type));
    return mime.isValid() ? mime.comment().toStdString() : std::string();
}

bool mimeConforms(std::string_view type, MimeFamily family)
{
    // Both helpers below search this one list, so a type belongs to a family through itself or
    // through an ancestor, and may belong to several families.
    const QStringList names = lineage(type);
    const auto anyIn = [&names](const QStringList& wanted) {
        for (const QString& name : names)
            if (wanted.contains(name))
                return true;
        return false;
    };
    const auto anyStarts = [&names](std::initializer_list<const char*> prefixes) {
        for (const QString& name : names)
            for (const char* prefix : prefixes)
                if (name.startsWith(QLatin1String(prefix)))
                    return true;
        return false;
    };
    switch (family) {
    case MimeFamily::image:
        return anyStarts({"image/"});
    case MimeFamily::audiovisual:
        return anyStarts({"audio/", "video/"});
    case MimeFamily::text:
        return names.contains(QStringLiteral("text/plain"));
    case MimeFamily::pdf:
        return names.contains(QStringLiteral("application/pdf"));
    case MimeFamily::archive: {
        // Built at the first archive query and only read afterwards. The language makes the
        // initialization of a local static thread-safe, so concurrent first calls need no lock.
        static const QStringList s_archives = canonical(kArchiveTypes);
        return anyIn(s_archives);
    }
    case MimeFamily::application: {
        static const QStringList s_applications = canonical(kApplicationTypes);
        return anyIn(s_applications);
    }
    }
    // Reached only for a value outside the enumerators, since each case returns.
    return false;
}

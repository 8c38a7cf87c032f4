#include "tolvane/platform/mime-type.h"

#include "tolvane/platform/paths.h"
#include "tolvane/platform/sys-calls.h"

#include <QFile>
#include <QMimeDatabase>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string mimeTypeOfItem(const std::string& path)
{
    struct stat st {};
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
    const int fd = sysCalls().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return database.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().toStdString();
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return database.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().toStdString();
    }
    return database.mimeTypeForFileNameAndData(name, &file).name().toStdString();
}

/*
 * Asks Qt for the Downloads folder and returns its path as bytes in the encoding of file names.
 */
#include "tolvane/platform/user-folders.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>

std::string userDownloadsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QByteArray bytes = QFile::encodeName(folder);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

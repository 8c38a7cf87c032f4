/*
 * Hands paths to other desktop programs as percent-encoded file URLs and reports failures in an
 * alert. Opening starts a child process whose error and finished signals decide between silence
 * and an alert. Revealing sends a D-Bus call instead and turns to opening the enclosing folder
 * when that gets no good answer. Neither waits for the other program, so those outcomes arrive
 * through signals and need a running event loop.
 */
#include "tolvane/platform/ui/ui-workspace.h"

#include "tolvane/platform/paths.h"
#include "tolvane/platform/ui/ui-alert.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QStringList>

namespace {

/// How long the file manager may take to answer before the folder is opened instead.
constexpr int kRevealTimeoutMs = 5000;

/// Why an opener failed, from its exit status and its last line on standard error.
QString openFailure(int exitCode, const QByteArray& errors)
{
    // Trimming first drops the closing newline, so "a\nb\n" gives "b" and not an empty last piece.
    const QList<QByteArray> lines = errors.trimmed().split('\n');
    const QString last = lines.isEmpty() ? QString() : QString::fromLocal8Bit(lines.back().trimmed());
    if (exitCode == 3)
        return QStringLiteral("No application is set up to open this kind of item.") +
               (last.isEmpty() ? QString() : QStringLiteral("\n") + last);
    if (!last.isEmpty())
        return last;
    // Reached when the program wrote nothing: empty output splits into one empty piece, which
    // leaves `last` empty.
    return QStringLiteral("The opener ended with status %1.").arg(exitCode);
}

} // namespace

void uiWorkspaceLaunch(const QString& program, const std::string& path)
{
    const QString name = QString::fromStdString(pathLastComponent(path));
    const QString message = QStringLiteral("\u201C%1\u201D could not be opened.").arg(name);
    // A QProcess destroyed while its child runs kills that child, so it lives on the heap, owned
    // by the application until a handler below deletes it.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments({QString::fromLatin1(uiFileUrl(path).toEncoded())});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, message, program](QProcess::ProcessError error) {
                         // A crash is also followed by `finished`; handling it here too would show
                         // two alerts for one failure.
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         uiAlertRun(
                             message,
                             QStringLiteral("%1 is not installed (it comes with xdg-utils).").arg(program));
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, message](int exitCode, QProcess::ExitStatus status) {
                         // Deletion waits for the event loop, so standard error can still be read
                         // below.
                         process->deleteLater();
                         // A crash counts as a failure whatever the exit code says.
                         if (status == QProcess::NormalExit && exitCode == 0)
                             return;
                         uiAlertRun(message, openFailure(exitCode, process->readAllStandardError()));
                     });
    process->start();
}

QUrl uiFileUrl(const std::string& path)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

bool uiWorkspaceOpen(const std::string& path)
{
    // Without a desktop (offscreen) there is no opener to run: the URL handlers that may be
    // installed there answer.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return QDesktopServices::openUrl(uiFileUrl(path));
    uiWorkspaceLaunch(QStringLiteral("xdg-open"), path);
    // True says only that the opener was launched; a later failure shows in the alert.
    return true;
}

void uiWorkspaceReveal(const std::string& path)
{
    const std::string folder = pathDeletingLastComponent(path);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        uiWorkspaceOpen(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QString::fromLatin1(uiFileUrl(path).toEncoded())} << QString();
    // No answer within the timeout arrives as an error reply, so a hung file manager also leads to
    // the folder being opened.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kRevealTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, folder] {
        if (QDBusPendingReply<>(*watcher).isError())
            uiWorkspaceOpen(folder);
        // The watcher is still emitting its signal here, so it cannot be deleted directly.
        watcher->deleteLater();
    });
}

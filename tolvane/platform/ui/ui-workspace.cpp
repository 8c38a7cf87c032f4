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
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

/// How long the file manager may take to answer before the folder is opened instead.
constexpr int kRevealTimeoutMs = 5000;

/// How long an opener has to report that it failed. Some openers wait for the program
/// they start; one still running by then has started it, and its later end, with any
/// status, says nothing about the opening.
constexpr int kOpenGraceMs = 2000;

/// How much of an opener's standard error is kept: its message comes within the grace
/// period and is short; the bound also caps what the program it starts can leave there.
constexpr off_t kErrorCaptureBytes = 64 * 1024;

/// What the watcher process tells about the opener it started, on its report pipe.
struct OpenerReport {
    enum Kind : int { exited, signalled, running, notStarted };
    Kind kind;
    /// The exit status, the signal, or the error number of the failed start.
    int value;
};

/// Async-signal-safe: used between fork and exec.
void sendReport(int fd, OpenerReport::Kind kind, int value)
{
    const OpenerReport report{kind, value};
    [[maybe_unused]] const ssize_t written = ::write(fd, &report, sizeof report);
}

long long monotonicMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

/// Starts `program` (a path) with `argument` through a watcher process: the watcher
/// forks the opener, with standard input and output on `nullFd` and standard error on
/// `errorsFd`, waits for it at most kOpenGraceMs, sends one report on `reportFd` and
/// ends. The opener is thus never a child of this process, and nothing here waits for
/// what it opens. Returns the watcher's process id, or -1 (errno set).
pid_t startWatched(const QByteArray& program, const QByteArray& argument, int nullFd, int errorsFd,
                   int reportFd)
{
    char* const argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(argument.constData()),
                          nullptr};
    const pid_t watcher = ::fork();
    if (watcher != 0)
        return watcher;

    // The watcher: from here on only async-signal-safe calls. Its own child is reaped
    // here, with the default handling of SIGCHLD, and nothing is blocked for the opener.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    ::sigemptyset(&plain.sa_mask);
    ::sigaction(SIGCHLD, &plain, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    const pid_t opener = ::fork();
    if (opener == 0) {
        ::dup2(nullFd, STDIN_FILENO);
        ::dup2(nullFd, STDOUT_FILENO);
        ::dup2(errorsFd, STDERR_FILENO);
        ::execv(argv[0], argv);
        sendReport(reportFd, OpenerReport::notStarted, errno);
        ::_exit(127);
    }
    if (opener < 0) {
        sendReport(reportFd, OpenerReport::notStarted, errno);
        ::_exit(0);
    }
    const long long deadline = monotonicMs() + kOpenGraceMs;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(opener, &status, WNOHANG);
        if (ended == opener) {
            if (WIFSIGNALED(status))
                sendReport(reportFd, OpenerReport::signalled, WTERMSIG(status));
            else
                sendReport(reportFd, OpenerReport::exited, WEXITSTATUS(status));
            ::_exit(0);
        }
        if ((ended < 0 && errno != EINTR) || monotonicMs() >= deadline) {
            sendReport(reportFd, OpenerReport::running, 0);
            ::_exit(0);
        }
        const timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

/// What has been written to the capture `fd` (see `openErrorsFile`): the bytes before its
/// offset, which it shares with the opener's standard error.
QByteArray capturedErrors(int fd)
{
    const off_t written = fd < 0 ? -1 : ::lseek(fd, 0, SEEK_CUR);
    if (written <= 0)
        return {};
    QByteArray errors(static_cast<qsizetype>(std::min(written, kErrorCaptureBytes)), Qt::Uninitialized);
    const ssize_t got = ::pread(fd, errors.data(), static_cast<size_t>(errors.size()), 0);
    errors.resize(got > 0 ? static_cast<qsizetype>(got) : 0);
    return errors;
}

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

/// Why `program` did not start: `error` is the error number of the attempt.
QString startFailure(const QString& program, int error)
{
    if (error == ENOENT)
        return QStringLiteral("%1 is not installed (it comes with xdg-utils).").arg(program);
    return QStringLiteral("%1 could not be started: %2")
        .arg(program, QString::fromLocal8Bit(::strerror(error)));
}

/// The reason for the alert, from the watcher's reports, or nothing when the item
/// opened: the opener ended well, was still running at the end of the grace period
/// (it has started a program and waits for it), or it or the program it waited for
/// ended by a signal (a shell reports that as a status above 128). Only an opener that
/// ended at once with an error status, or did not start, failed.
std::optional<QString> outcome(const QByteArray& reports, int errorsFd, const QString& program)
{
    std::vector<OpenerReport> said(static_cast<size_t>(reports.size()) / sizeof(OpenerReport));
    std::memcpy(said.data(), reports.constData(), said.size() * sizeof(OpenerReport));
    for (const OpenerReport& report : said)
        if (report.kind == OpenerReport::notStarted)
            return startFailure(program, report.value);
    if (said.empty() || said.front().kind != OpenerReport::exited)
        return std::nullopt;
    const int status = said.front().value;
    if (status == 0 || status > 128)
        return std::nullopt;
    return openFailure(status, capturedErrors(errorsFd));
}

/// Where an opener's standard error goes: an anonymous memory file of kErrorCaptureBytes,
/// sealed at that size. The program that the opener starts inherits it and may write there
/// for as long as it runs, also after this process has closed its copy (once the opener is
/// judged) or has ended. A file never blocks a writer and never kills it with SIGPIPE, as a
/// pipe whose reader has gone would; and as its size cannot change, writes that do not fit
/// fail with EPERM instead of growing it, so what a long-lived program writes costs at most
/// kErrorCaptureBytes of memory, held by that program alone. A memory file needs no
/// folder, so neither a read-only nor a full TMPDIR matters. -1 when none can be made (the
/// reason is then the exit status alone).
int openErrorsFile()
{
    const int fd = ::memfd_create("tolvane-opener-errors", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    if (::ftruncate(fd, kErrorCaptureBytes) != 0 ||
        ::fcntl(fd, F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// Shows the alert of a failed open once the caller has returned.
void alertLater(const QString& message, const QString& reason)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [message, reason] { uiAlertRun(message, reason); },
        Qt::QueuedConnection);
}

} // namespace

void uiWorkspaceLaunch(const QString& program, const std::string& path)
{
    const QString name = QString::fromStdString(pathLastComponent(path));
    const QString message = QStringLiteral("\u201C%1\u201D could not be opened.").arg(name);
    const QString found =
        program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        alertLater(message, startFailure(program, ENOENT));
        return;
    }
    int report[2] = {-1, -1};
    const int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nullFd < 0 || ::pipe2(report, O_CLOEXEC | O_NONBLOCK) != 0) {
        const int error = errno;
        if (nullFd >= 0)
            ::close(nullFd);
        alertLater(message, startFailure(program, error));
        return;
    }
    const int errorsFd = openErrorsFile();
    const pid_t watcher = startWatched(QFile::encodeName(found), uiFileUrl(path).toEncoded(), nullFd,
                                       errorsFd >= 0 ? errorsFd : nullFd, report[1]);
    const int forkError = errno;
    ::close(nullFd);
    ::close(report[1]);
    if (watcher < 0) {
        ::close(report[0]);
        if (errorsFd >= 0)
            ::close(errorsFd);
        alertLater(message, startFailure(program, forkError));
        return;
    }

    // The reports end when the watcher has ended (the opener's copy of the pipe closes
    // when it starts), so waiting for the watcher then takes no time.
    auto* notifier = new QSocketNotifier(report[0], QSocketNotifier::Read, QCoreApplication::instance());
    notifier->setObjectName(QStringLiteral("openerWatch"));
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [notifier, watcher, reportFd = report[0], errorsFd, program, message,
                      reports = QByteArray()]() mutable {
                         char buffer[64];
                         const ssize_t got = ::read(reportFd, buffer, sizeof buffer);
                         if (got > 0) {
                             reports.append(buffer, got);
                             return;
                         }
                         if (got < 0 && (errno == EINTR || errno == EAGAIN))
                             return;
                         notifier->setEnabled(false);
                         notifier->deleteLater();
                         ::close(reportFd);
                         while (::waitpid(watcher, nullptr, 0) < 0 && errno == EINTR) {
                         }
                         const std::optional<QString> reason = outcome(reports, errorsFd, program);
                         if (errorsFd >= 0)
                             ::close(errorsFd);
                         if (reason)
                             uiAlertRun(message, *reason);
                     });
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

#include "tolvane/platform/ui/ui-alert.h"
#include "tolvane/platform/ui/ui-pasteboard.h"
#include "tolvane/platform/ui/ui-workspace.h"

#include "tests/support/test-tree.h"
#include "tests/support/ui-fakes.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// A file manager on the session bus that records what it is asked to show.
class FakeFileManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;

public Q_SLOTS:
    // Q_SCRIPTABLE matters because the object is registered with ExportScriptableSlots, which
    // exports only slots marked this way. The class info above sets the interface name that
    // callers address.
    Q_SCRIPTABLE void ShowItems(const QStringList& uris, const QString&) { shown << uris; }
};

/// An opener at `relative` in `tree` that runs the shell lines `body` (mode 0755).
std::string fakeOpener(const TestTree& tree, const std::string& relative, const std::string& body)
{
    const std::string path = tree.write(relative, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
}

/// Runs the posted work until every opener launched so far has been judged.
bool openersJudged()
{
    return QTest::qWaitFor(
        [] {
            return QCoreApplication::instance()
                ->findChildren<QSocketNotifier*>(QStringLiteral("openerWatch"), Qt::FindDirectChildrenOnly)
                .isEmpty();
        },
        10000);
}

/// How many processes have `parent` as their parent.
int childrenOf(pid_t parent)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat) || stat.rfind(')') == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(stat.rfind(')') + 1));
        char state = 0;
        pid_t ppid = 0;
        if (rest >> state >> ppid && ppid == parent)
            ++count;
    }
    return count;
}

/// Whether the process `pid` exists and has not ended.
bool isRunning(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat) || stat.rfind(')') == std::string::npos)
        return false;
    const char state = stat[stat.rfind(')') + 2];
    return state != 'Z' && state != 'X';
}

/// Whether this process has a descriptor open on the file `file`.
bool holdsFile(const struct stat& file)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        struct stat st {};
        if (::stat(entry.path().c_str(), &st) == 0 && st.st_dev == file.st_dev && st.st_ino == file.st_ino)
            return true;
    }
    return false;
}

} // namespace

TEST(Workspace, FileUrlsKeepEveryByteOfThePath)
{
    // The name mixes characters with a meaning in URLs, a two-byte UTF-8 letter and two bytes that
    // are not UTF-8 at all.
    const std::string odd = std::string("/tmp/a b#?%/caf\xC3\xA9/\xFF\xFE.txt");
    const QUrl url = uiFileUrl(odd);
    EXPECT_TRUE(url.isValid());
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(url.scheme(), QStringLiteral("file"));
    // The fully encoded path is plain ASCII, so toLatin1() loses nothing, and undoing the percent
    // encoding gives back the original bytes. A decoded QString could not hold \xFF and \xFE
    // faithfully.
    EXPECT_EQ(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString(), odd);
    EXPECT_EQ(uiFileUrl("/home/a").toString(), QStringLiteral("file:///home/a"));
}

TEST(Workspace, OpenHandsTheFileUrlToTheDesktop)
{
    UrlRecorder recorder;
    EXPECT_TRUE(uiWorkspaceOpen("/tmp/x y.txt"));
    EXPECT_EQ(recorder.paths(), std::vector<std::string>{"/tmp/x y.txt"});
}

TEST(Workspace, AnOpenerThatFailsAtOnceOrCannotStartIsReportedInAnAlert)
{
    TestTree tree;
    const std::string file = tree.write("notes.xyz", "x");
    const std::string unrunnable = tree.write("bin/unrunnable", "#!/bin/sh\nexit 0\n");
    ::chmod(unrunnable.c_str(), 0644);
    const std::pair<std::string, QString> cases[] = {
        {fakeOpener(tree, "bin/missing-file", "echo \"xdg-open: file '$1' does not exist\" >&2\nexit 2\n"),
         QStringLiteral("does not exist")},
        {fakeOpener(tree, "bin/no-method",
                    "echo \"opener: no method available for opening '$1'\" >&2\nexit 3\n"),
         QStringLiteral("No application is set up to open this kind of item.")},
        {fakeOpener(tree, "bin/failed", "echo 'viewer: cannot open display' >&2\nexit 4\n"),
         QStringLiteral("viewer: cannot open display")},
        {tree.path("bin/not-there"), QStringLiteral("is not installed")},
        {unrunnable, QStringLiteral("could not be started: Permission denied")},
    };
    // The opener's message is kept whatever TMPDIR is: a folder that is missing or read-only,
    // or a file (where nothing can be made even with the rights to write anywhere).
    const QByteArray oldTmp = qgetenv("TMPDIR");
    const std::string readOnly = tree.mkdir("tmp-read-only");
    ::chmod(readOnly.c_str(), 0555);
    const std::string tmps[] = {oldTmp.toStdString(), tree.path("tmp-missing"), readOnly,
                                tree.write("tmp-file", "")};
    for (const std::string& tmp : tmps) {
        qputenv("TMPDIR", QByteArray::fromStdString(tmp));
        for (const auto& [program, reason] : cases) {
            QStringList texts;
            acceptNextAlert(texts);
            uiWorkspaceLaunch(QString::fromStdString(program), file);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !texts.isEmpty(); }, 5000)) << program << " " << tmp;
            EXPECT_EQ(texts.front(), QStringLiteral("\u201Cnotes.xyz\u201D could not be opened."));
            EXPECT_TRUE(texts.join(QLatin1Char('\n')).contains(reason))
                << tmp << ": " << texts.join(QLatin1Char('|')).toStdString();
            ASSERT_TRUE(openersJudged());
        }
    }
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);

    // A program name is looked up on PATH.
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(tree.path("bin")));
    QStringList texts;
    acceptNextAlert(texts);
    uiWorkspaceLaunch(QStringLiteral("no-method"), file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !texts.isEmpty(); }, 5000));
    qputenv("PATH", oldPath);
    EXPECT_TRUE(texts.join(QLatin1Char('\n')).contains(QStringLiteral("No application is set up")));
    EXPECT_TRUE(openersJudged());
}

TEST(Workspace, AnOpenedProgramThatEndsLaterOrByASignalRaisesNoAlert)
{
    TestTree tree;
    const std::string file = tree.write("notes.xyz", "x");
    // Openers that wait for the program they start: it ends well; it is closed by a signal
    // after a while (the shell reports 143); the opener itself is killed; the program
    // outlives the grace period and then fails. The last one notes its parent then.
    const std::string programs[] = {
        fakeOpener(tree, "bin/fine", "exit 0\n"),
        fakeOpener(tree, "bin/terminated", "sleep 0.5\necho Terminated >&2\nexit 143\n"),
        fakeOpener(tree, "bin/killed", "kill -TERM $$\n"),
        fakeOpener(tree, "bin/late",
                   "sleep 2.5\ncut -d' ' -f4 /proc/$$/stat > \"" + tree.path("late-parent") +
                       "\"\necho 'viewer: lost' >&2\nexit 1\n"),
    };
    // Every alert that shows is noted and closed.
    QStringList texts;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&texts] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            texts << labelTexts(dialog);
            clickButton(dialog, QStringLiteral("OK"));
        }
    });
    closer.start(10);
    for (const std::string& program : programs)
        uiWorkspaceLaunch(QString::fromStdString(program), file);
    ASSERT_TRUE(openersJudged());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.read("late-parent") != "<missing>"; }, 10000));
    QTest::qWait(200);
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();
    // Nothing here waits for an opener that is still running: it is not this process's child.
    EXPECT_NE(std::stoi(tree.read("late-parent")), static_cast<int>(::getpid()));
}

TEST(Workspace, AProgramThatWritesOnToItsStandardErrorKeepsRunningAndNothingHereGrows)
{
    TestTree tree;
    const std::string file = tree.write("notes.xyz", "x");
    // Each opener leaves behind a program that writes to its standard error without end and
    // notes its process id; one opener ends at once, the other outlives the grace period.
    const auto opener = [&tree](const std::string& name, const std::string& end) {
        return fakeOpener(tree, "bin/" + name,
                          "line=$(printf '%0512d' 0)\n"
                          "{ while :; do echo \"$line\"; done; } >&2 2>/dev/null &\n"
                          "echo $! > \"" +
                              tree.path(name + ".pid") + "\"\n" + end);
    };
    const std::string names[] = {"quick", "slow"};
    uiWorkspaceLaunch(QString::fromStdString(opener("quick", "exit 0\n")), file);
    uiWorkspaceLaunch(QString::fromStdString(opener("slow", "sleep 2.5\nexit 0\n")), file);
    std::vector<pid_t> writers;
    const auto stopWriters = qScopeGuard([&writers] {
        for (const pid_t writer : writers)
            ::kill(writer, SIGKILL);
    });
    for (const std::string& name : names) {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return tree.read(name + ".pid").find('\n') != std::string::npos; }, 5000));
        writers.push_back(std::stoi(tree.read(name + ".pid")));
    }
    ASSERT_TRUE(openersJudged());
    // Every watcher has ended: this process has no child left.
    EXPECT_EQ(childrenOf(::getpid()), 0);

    const auto captureOf = [](pid_t writer) {
        struct stat st {};
        if (::stat(("/proc/" + std::to_string(writer) + "/fd/1").c_str(), &st) != 0)
            st = {};
        return st;
    };
    QTest::qWait(500);
    std::vector<blkcnt_t> used;
    for (const pid_t writer : writers)
        used.push_back(captureOf(writer).st_blocks);
    QTest::qWait(500);
    for (size_t i = 0; i < writers.size(); ++i) {
        // Still running: not killed by a write to its standard error, with no reader left.
        EXPECT_TRUE(isRunning(writers[i])) << names[i];
        // What it writes to is bounded and no longer grows, and this process holds none of it.
        const struct stat capture = captureOf(writers[i]);
        ASSERT_NE(capture.st_ino, 0U) << names[i];
        EXPECT_EQ(capture.st_blocks, used[i]) << names[i];
        EXPECT_LE(capture.st_blocks * 512, 1 << 20) << names[i];
        EXPECT_FALSE(holdsFile(capture)) << names[i];
    }
}

TEST(Workspace, RevealWithoutAFileManagerOpensTheFolder)
{
    UrlRecorder recorder;
    uiWorkspaceReveal("/tmp/some folder/item.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.urls().empty(); }, 10000));
    // The desktop is given the folder that holds the item, not the item itself.
    EXPECT_EQ(recorder.paths(), std::vector<std::string>{"/tmp/some folder"});
}

TEST(Workspace, RevealAsksTheFileManagerToShowTheItem)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    FakeFileManager manager;
    // The object is exported before the service name is claimed, so a caller that finds the name
    // also finds the object.
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportScriptableSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    UrlRecorder recorder;

    uiWorkspaceReveal("/tmp/some folder/\xFF.txt");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !manager.shown.isEmpty(); }, 10000));
    // The space arrives as %20 and the lone byte as %FF.
    EXPECT_EQ(manager.shown, QStringList{QStringLiteral("file:///tmp/some%20folder/%FF.txt")});

    // Once the file manager is gone, revealing opens the folder; the bus answers in
    // order, so by then the first reveal has had its answer and opened nothing.
    bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    uiWorkspaceReveal("/tmp/other/item");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.urls().empty(); }, 10000));
    // The list is compared as a whole, so it would also fail had the first reveal opened
    // "/tmp/some folder".
    EXPECT_EQ(recorder.paths(), std::vector<std::string>{"/tmp/other"});
}

TEST(Pasteboard, PathsGoThereAsPlainText)
{
    uiPasteboardSetString("/home/a/caf\xC3\xA9");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("/home/a/caf\u00E9"));

    // A name that is not UTF-8 keeps its bytes.
    uiPasteboardSetString("/home/a/\xFF");
    // The raw data is compared because text() would decode it and replace the invalid byte.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")),
              QByteArray("/home/a/\xFF"));
}

TEST(Prompt, GivesTheFieldsTextOnOkAndNothingOnCancel)
{
    // uiPromptRun() returns only once the dialog is closed, so the code that fills it in and
    // closes it has to be waiting beforehand.
    whenModalOpens([](QWidget* dialog) {
        EXPECT_TRUE(labelTexts(dialog).contains(QStringLiteral("New name:")));
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("promptField"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), QStringLiteral("Work"));
        EXPECT_EQ(field->selectedText(), QStringLiteral("Work"));
        EXPECT_EQ(field->size(), QSize(260, 24));
        // The surrounding spaces must come back unchanged: the prompt does not trim what was
        // typed.
        field->setText(QStringLiteral(" Play "));
        clickButton(dialog, QStringLiteral("OK"));
    });
    EXPECT_EQ(
        uiPromptRun(QStringLiteral("Rename Section"), QStringLiteral("New name:"), QStringLiteral("Work")),
        QStringLiteral(" Play "));

    whenModalOpens([](QWidget* dialog) { clickButton(dialog, QStringLiteral("Cancel")); });
    // Cancelling gives no value at all, which callers can tell from an empty text confirmed with
    // OK.
    EXPECT_EQ(
        uiPromptRun(QStringLiteral("Rename Section"), QStringLiteral("New name:"), QStringLiteral("Work")),
        std::nullopt);
}

#include "ui-workspace-test.moc"

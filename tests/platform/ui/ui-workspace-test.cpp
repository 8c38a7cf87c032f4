/*
 * Checks how the program hands paths to the desktop: as file URLs to open, as a request to a file
 * manager over D-Bus, and as clipboard text, and how it talks to the user through alerts and
 * prompts. Paths are treated as raw bytes, so several cases use names that are not valid UTF-8.
 * Handlers for modal dialogs are armed before the call that opens the dialog, and results that
 * arrive later are awaited with a time limit.
 */
#include "tolvane/platform/ui/ui-alert.h"
#include "tolvane/platform/ui/ui-pasteboard.h"
#include "tolvane/platform/ui/ui-workspace.h"

#include "tests/support/test-tree.h"
#include "tests/support/ui-fakes.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

TEST(Workspace, AnOpenerThatFailsOrIsMissingIsReportedInAnAlert)
{
    TestTree tree;
    const std::string opener = tree.write(
        "bin/opener", "#!/bin/sh\necho \"opener: no method available for opening '$1'\" >&2\nexit 3\n");
    ::chmod(opener.c_str(), 0755);
    const std::string file = tree.write("notes.xyz", "x");
    const std::pair<QString, QString> cases[] = {
        {QString::fromStdString(opener),
         QStringLiteral("No application is set up to open this kind of item.")},
        {QString::fromStdString(tree.path("bin/missing")), QStringLiteral("is not installed")},
    };
    for (const auto& [program, reason] : cases) {
        QStringList texts;
        whenModalOpens([&texts](QWidget* dialog) {
            // The labels are read before the click, since the dialog may be gone afterwards.
            texts = labelTexts(dialog);
            clickButton(dialog, QStringLiteral("OK"));
        });
        uiWorkspaceLaunch(program, file);
        // Stopping here on a timeout keeps front() from being called on an empty list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !texts.isEmpty(); }, 5000)) << program.toStdString();
        EXPECT_EQ(texts.front(), QStringLiteral("\u201Cnotes.xyz\u201D could not be opened."));
        EXPECT_TRUE(texts.join(QLatin1Char('\n')).contains(reason))
            << texts.join(QLatin1Char('|')).toStdString();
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

#include "tolvane/core/config-text.h"
#include "tolvane/core/settings.h"
#include "tolvane/shell/save-alert.h"

#include "tests/support/gui-test.h"
#include "tests/support/ui-fakes.h"

#include <QApplication>
#include <cstdlib>

TEST(SaveAlert, AFailedSaveIsShownOnceUntilASaveOfTheFileSucceeds)
{
    TestTree tree;
    SaveAlert::install();
    int alerts = 0;
    QString text;
    // The settings file's folder is a regular file: nothing can be saved there.
    tree.write("blocker", "x");
    const std::string broken = tree.path("blocker/settings.toml");
    ::setenv("TOLVANE_SETTINGS", broken.c_str(), 1);
    acceptNextAlert(alerts, text);
    EXPECT_FALSE(settingsSave(TolvaneSettings{}));
    ASSERT_TRUE(GUI_WAIT_FOR(alerts == 1, 5000));
    EXPECT_TRUE(text.startsWith(QStringLiteral("The change could not be saved."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(broken))) << text.toStdString();

    // The same file failing again says nothing more.
    acceptNextAlert(alerts, text);
    EXPECT_FALSE(settingsSave(TolvaneSettings{}));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(alerts, 1);
    QWidget* pending = QApplication::activeModalWidget();
    ASSERT_EQ(pending, nullptr);

    // A success re-arms it: the next failure of the file is shown again.
    SaveAlert::report(broken, FileResult{});
    EXPECT_FALSE(settingsSave(TolvaneSettings{}));
    ASSERT_TRUE(GUI_WAIT_FOR(alerts == 2, 5000));
    configSetSaveObserver({});
}

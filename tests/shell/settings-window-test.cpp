/*
 * Works the controls of the settings window and compares the live settings record, the settings
 * file and the number of window refreshes with what each step should cause. The fixture resets the
 * record, opens a browser window and then shows the settings window, whose controls the helpers
 * find by text, type or position. A control's change goes to the record and the file and makes the
 * browser window scan again, which its scan generation counts. Record and settings window are
 * shared by all tests here, so they rely on the reset and on the window being closed at the end.
 */
#include "tolvane/core/info-module.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/ui/ui-stepper.h"
#include "tolvane/shell/favorites-manager.h"
#include "tolvane/shell/menu-setup.h"
#include "tolvane/shell/settings-actions.h"
#include "tolvane/shell/settings-window.h"

#include "tests/shell/actions-fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cstdlib>
#include <functional>

namespace {

class SettingsWindowTest : public ActionsTest {
protected:
    void SetUp() override
    {
        // The live record and the window outlast a test; each test starts from the defaults.
        Settings::change([](TolvaneSettings& s) { s = TolvaneSettings{}; });
        window = openWindow(tree.mkdir("work"));
        // The first scan has to be over before a test notes the scan generation, or it would be
        // counted as a refresh caused by a control.
        ASSERT_TRUE(refreshedSince(*window, -1));
        SettingsWindow::show();
        settings = SettingsWindow::window();
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp failed, and then the pointer may still be
        // null.
        if (settings != nullptr)
            settings->close();
    }

    QCheckBox* box(const char* title) const
    {
        // The search covers nested children too, so the checkbox is found however deep in the
        // layout it sits.
        for (QCheckBox* found : settings->findChildren<QCheckBox*>())
            if (found->text() == QString::fromUtf8(title))
                return found;
        ADD_FAILURE() << "no checkbox " << title;
        return nullptr;
    }
    /// The title fields in the order of their rows.
    QLineEdit* field(int row) const { return settings->findChildren<QLineEdit*>().at(row); }
    UiStepper* stepper() const { return settings->findChild<UiStepper*>(); }
    QComboBox* popUp() const { return settings->findChild<QComboBox*>(); }
    // Found by the start of its text, as the number that follows changes with the setting.
    QLabel* recentLabel() const
    {
        for (QLabel* label : settings->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Keep ")))
                return label;
        return nullptr;
    }
    void press(const char* title) const
    {
        // The return ends the search at the first match, so a click that changes the window's
        // children cannot disturb the loop.
        for (QPushButton* button : settings->findChildren<QPushButton*>())
            if (button->text() == QString::fromUtf8(title))
                return button->click();
        ADD_FAILURE() << "no button " << title;
    }
    // Setting the text in code does not count as finished input; the Return key is what makes the
    // field commit it.
    static void commit(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    TolvaneWindowPtr window;
    // Not owned: the window belongs to SettingsWindow and is the same one from test to test.
    QWidget* settings = nullptr;
};

// The steps build on each other: each starts from the record the one before left, so their order
// matters. The title steps also show how input is cleaned: "  Disks\t" is stored as "Disks", and
// double quotes become single ones, as in My 'best'.
TEST_F(SettingsWindowTest, EachControlWritesItsOneFieldAndRefreshesOnce)
{
    struct Case {
        const char* control;
        std::function<void()> act;
        // Makes the one expected change on a copy of the record taken before the act.
        std::function<void(TolvaneSettings&)> expect;
    };
    const std::vector<Case> cases = {
        {"hidden", [&] { box("Show hidden files")->click(); },
         [](TolvaneSettings& s) { s.showHidden = true; }},
        {"sort",
         [&] {
             // Changing the index in code does not emit activated(), which stands for a choice by
             // the user, so the signal is sent by hand after it.
             popUp()->setCurrentIndex(2);
             Q_EMIT popUp()->activated(2);
         },
         [](TolvaneSettings& s) { s.sortBy = "size"; }},
        {"ascending", [&] { box("Ascending")->click(); }, [](TolvaneSettings& s) { s.ascending = false; }},
        {"folders", [&] { box("Folders first")->click(); },
         [](TolvaneSettings& s) { s.foldersFirst = false; }},
        {"recent", [&] { box("Show Recent section in Favorites")->click(); },
         [](TolvaneSettings& s) { s.showRecent = false; }},
        {"stepper", [&] { stepper()->findChildren<QToolButton*>().at(1)->click(); },
         [](TolvaneSettings& s) { s.recentCount = 7; }},
        {"downloads", [&] { box("Show Downloads cards")->click(); },
         [](TolvaneSettings& s) { s.showDownloads = false; }},
        {"drives", [&] { commit(field(0), QStringLiteral("  Disks\t")); },
         [](TolvaneSettings& s) { s.drivesTitle = "Disks"; }},
        {"items", [&] { commit(field(1), QStringLiteral("In {folder}")); },
         [](TolvaneSettings& s) { s.itemsTitle = "In {folder}"; }},
        {"favorites", [&] { commit(field(2), QStringLiteral("My \"best\"")); },
         [](TolvaneSettings& s) { s.favoritesTitle = "My 'best'"; }},
        {"recent title", [&] { commit(field(3), QStringLiteral("Lately")); },
         [](TolvaneSettings& s) { s.recentTitle = "Lately"; }},
    };
    for (const Case& test : cases) {
        // Whole records are compared, so a control that also altered some other field would fail
        // here.
        TolvaneSettings expected = *Settings::current();
        test.expect(expected);
        // Noted before the act, so that the difference below counts only this step's refreshes.
        const std::int64_t generation = window->scanGeneration();
        test.act();
        EXPECT_EQ(*Settings::current(), expected) << test.control;
        // Loaded apart from the live record, which could be right while the file is not.
        EXPECT_EQ(settingsLoad(), expected) << test.control << ": the file holds the same";
        // Exactly one: zero would leave the window stale, and two would mean that one change was
        // announced twice.
        EXPECT_EQ(window->scanGeneration() - generation, 1) << test.control;
    }
    EXPECT_EQ(recentLabel()->text(), QStringLiteral("Keep 7 recent folders"));
    EXPECT_EQ(field(2)->text(), QStringLiteral("My 'best'")) << "the field shows what is stored";
}

TEST_F(SettingsWindowTest, InfoChecksStoreAnExplicitSwitchEachWay)
{
    const std::vector<const InfoModule*>& modules = InfoModules::all();
    ASSERT_FALSE(modules.empty());
    QCheckBox* first = box(modules.front()->title().c_str());
    // The reset left the map of switches empty, so a module without an entry has to show as
    // checked.
    EXPECT_TRUE(first->isChecked()) << "no entry counts as on";
    first->click();
    EXPECT_EQ(settingsLoad().infoOn, (std::map<std::string, bool>{{modules.front()->key(), false}}));
    first->click();
    // Switching back on stores true and does not drop the entry.
    EXPECT_EQ(settingsLoad().infoOn, (std::map<std::string, bool>{{modules.front()->key(), true}}));
    const QStringList expected = [&] {
        QStringList titles;
        for (const InfoModule* module : modules)
            titles << QString::fromStdString(module->title());
        return titles;
    }();
    QStringList shown;
    // Keeps only the checkboxes titled like a module, in the order found, so the comparison covers
    // missing, doubled and misplaced ones.
    for (QCheckBox* check : settings->findChildren<QCheckBox*>())
        if (expected.contains(check->text()))
            shown << check->text();
    EXPECT_EQ(shown, expected);
}

// setChecked() emits toggled() but not clicked(), so a state set in code must not be taken for a
// choice by the user.
TEST_F(SettingsWindowTest, WhatChangesNothing)
{
    const std::int64_t generation = window->scanGeneration();
    // A state set in code, a field emptied or left blank, a stepper at its end.
    box("Ascending")->setChecked(false);
    commit(field(0), QString());
    commit(field(3), QStringLiteral(" \t "));
    // Unlike a title that is stored in a changed form, a blank one is not written back over the
    // field.
    EXPECT_EQ(field(3)->text(), QStringLiteral(" \t ")) << "the field keeps what was typed";
    stepper()->setValue(50);
    stepper()->findChildren<QToolButton*>().at(0)->click();
    EXPECT_EQ(*Settings::current(), TolvaneSettings{});
    // The file must not even exist, so the reset in SetUp may not create it either.
    EXPECT_EQ(tree.read(".tolvane/settings.toml"), "<missing>");
    EXPECT_EQ(window->scanGeneration(), generation);
}

TEST_F(SettingsWindowTest, ShowingAgainKeepsTheWindowAndShowsChangesMadeElsewhere)
{
    // Closed first, so that the changes below happen while the window is hidden and have to be
    // picked up when it shows again.
    settings->close();
    Settings::change([](TolvaneSettings& s) {
        s.sortBy = "weird";
        s.recentCount = 3;
    });
    MenuSetup::install();
    // The defaults have hidden files off, so one trigger turns them on.
    MenuSetup::itemWithAction(MenuSetup::menus()[3], QStringLiteral("toggleHidden:"))->trigger();
    ASSERT_TRUE(Settings::current()->showHidden);

    MenuSetup::itemWithAction(MenuSetup::menus()[0], QStringLiteral("openSettings:"))->trigger();
    // The same pointer: the window was hidden and reused, not built anew.
    EXPECT_EQ(SettingsWindow::window(), settings);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_TRUE(box("Show hidden files")->isChecked());
    EXPECT_EQ(popUp()->currentText(), QStringLiteral("Name")) << "an unknown key shows as Name";
    EXPECT_EQ(recentLabel()->text(), QStringLiteral("Keep 3 recent folders"));
    EXPECT_EQ(stepper()->value(), 3);

    box("Show hidden files")->click();
    EXPECT_FALSE(Settings::current()->showHidden);
    // The list already stands at Name, yet choosing it must replace the unknown key "weird" with
    // "name" in the file.
    Q_EMIT popUp()->activated(0);
    EXPECT_EQ(settingsLoad().sortBy, "name");
}

TEST_F(SettingsWindowTest, ASwitchSavedFromTheCommandLineShowsAtTheNextShow)
{
    const InfoModule* module = InfoModules::all().front();
    ASSERT_TRUE(box(module->title().c_str())->isChecked());
    int status = -1;
    // The command changes the file and not the record the window shows; the next show() has to
    // bring the two together.
    runTolvane({"infos", "off", module->key()}, &status);
    ASSERT_EQ(status, 0);
    // Noted after the command, so the one refresh counted below comes from showing the window.
    const std::int64_t generation = window->scanGeneration();
    SettingsWindow::show();
    EXPECT_FALSE(box(module->title().c_str())->isChecked());
    EXPECT_FALSE(Settings::current()->infoModuleOn(module->key()));
    EXPECT_EQ(window->scanGeneration() - generation, 1) << "the windows follow";
}

TEST_F(SettingsWindowTest, RevealConfigFolderOpensTheSettingsFolder)
{
    const QString here = QDir::currentPath();
    struct Case {
        std::string settingsPath;
        std::vector<std::string> opened;
    };
    // A path with a folder opens that folder, and a bare file name opens the current one. A case
    // without an expected folder must beep once and open nothing.
    const std::vector<Case> cases = {
        {tree.path("x/s.toml"), {tree.path("x")}},
        {"s.toml", {here.toStdString()}},
        {"", {}},
    };
    for (const Case& test : cases) {
        ::setenv("TOLVANE_SETTINGS", test.settingsPath.c_str(), 1);
        // The lists of opened paths and beeps keep growing over the cases, so each case looks only
        // at what was added after this point.
        const std::size_t openedBefore = urls.paths().size();
        const int beepsBefore = beeps.count();
        press("Reveal Config Folder");
        std::vector<std::string> opened = urls.paths();
        opened.erase(opened.begin(), opened.begin() + static_cast<std::ptrdiff_t>(openedBefore));
        EXPECT_EQ(opened, test.opened) << test.settingsPath;
        EXPECT_EQ(beeps.count() - beepsBefore, test.opened.empty() ? 1 : 0) << test.settingsPath;
    }
}

TEST_F(SettingsWindowTest, ManageFavoritesOpensTheManager)
{
    press("Manage Favorites\u2026");
    ASSERT_NE(FavoritesManager::shared().window(), nullptr);
    EXPECT_TRUE(FavoritesManager::shared().window()->isVisible());
    // The manager is shared, so its window would otherwise stay open for later tests.
    FavoritesManager::shared().window()->close();
}

} // namespace

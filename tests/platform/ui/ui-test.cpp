/*
 * Checks the small building blocks of the interface: drawn symbols, menu items, toolbar, segmented
 * control and icon theme. Menus and toolbars share one pattern, in which a validator callback
 * decides whether an item is enabled and an item without an action stays disabled. The tests
 * change a captured flag and then trigger validation, by emitting the menu's signals by hand or by
 * calling the toolbar directly, so no menu has to be opened.
 */
#include "tolvane/platform/ui/segmented-control.h"
#include "tolvane/platform/ui/symbol-image.h"
#include "tolvane/platform/ui/ui-menu.h"
#include "tolvane/platform/ui/ui-toolbar.h"

#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(SymbolImage, EveryNameGivesAnIconThatPaints)
{
    for (const char* name :
         {"chevron.left", "chevron.right", "info.circle", "trash", "square.grid.2x2", "list.bullet",
          "rectangle.split.3x1", "rectangle.split.2x1", "rectangle.split.1x2", "square.stack", "xmark",
          "xmark.circle.fill", "ellipsis.circle", "plus.circle", "chevron.up.circle", "chevron.down.circle",
          "no.such.symbol"}) {
        // The last name is unknown on purpose: it must still give an icon that paints, so a
        // missing symbol never leaves a blank button, while symbolImageIsKnown() reports it as
        // missing.
        EXPECT_TRUE(symbolIconPaints(symbolImage(name))) << name;
        EXPECT_TRUE(symbolIconPaints(symbolImage(name, Qt::red))) << name;
        EXPECT_EQ(symbolImageIsKnown(name), std::string_view(name) != "no.such.symbol") << name;
    }
    EXPECT_FALSE(symbolImageIsKnown("no.such.symbol"));
}

TEST(SymbolImage, TintColoursTheDrawing)
{
    const QImage image = symbolImage("xmark.circle.fill", QColor(255, 0, 0)).pixmap(QSize(32, 32)).toImage();
    const QColor edge = image.pixelColor(6, 16); // inside the disc, off the cross
    EXPECT_EQ(edge.red(), 255);
    EXPECT_EQ(edge.green(), 0);
    EXPECT_EQ(image.pixelColor(16, 16).alpha(), 0); // the cross is cut out
}

TEST(UiMenu, KeyEquivalentsMapCommandToControl)
{
    // Command becomes Ctrl, option becomes Alt and control becomes Meta. Control needs a key of
    // its own, or control with command would collapse into plain Ctrl.
    EXPECT_EQ(uiKeyEquivalent(uiCommand, Qt::Key_D), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(uiKeyEquivalent(uiShift | uiCommand, Qt::Key_W),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    EXPECT_EQ(uiKeyEquivalent(uiOption | uiCommand, Qt::Key_1), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1));
    EXPECT_EQ(uiKeyEquivalent(uiControl | uiCommand, Qt::Key_T),
              QKeySequence(Qt::CTRL | Qt::META | Qt::Key_T));
}

TEST(UiMenu, ValidatorsDecideStateAndWhetherTheActionRuns)
{
    QMenu menu;
    uiMenuValidateOnShow(&menu);
    int runs = 0;
    bool allowed = false;
    QAction* item = uiMenuItem(&menu, QStringLiteral("Thing"), [&runs](QAction*) { ++runs; });
    // The validator has two results: it sets the check mark itself and returns whether the item is
    // enabled. `allowed` is captured by reference, so each validation sees its current value.
    uiMenuSetValidator(item, [&allowed](QAction* sender) {
        uiMenuSetState(sender, allowed);
        return allowed;
    });
    // An empty action marks an item that can never run; unlike the one above, it stays disabled
    // even after the menu hides.
    QAction* dead = uiMenuItem(&menu, QStringLiteral("Not yet"), UiMenuAction());

    Q_EMIT menu.aboutToShow();
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(dead->isEnabled());
    Q_EMIT menu.aboutToHide(); // enabled again, so its key equivalent reaches the check below
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(dead->isEnabled());

    // The item is enabled again by now, so it is the second validation, made on triggering, that
    // keeps `runs` at 0.
    item->trigger();
    EXPECT_EQ(runs, 0); // refused: validated before it performs

    allowed = true;
    Q_EMIT menu.aboutToShow();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_EQ(runs, 1);
}

TEST(UiToolbar, ItemsFollowTheValidator)
{
    UiToolbar toolbar(QStringLiteral("T"));
    int backs = 0;
    toolbar.addItem(QStringLiteral("back"), QStringLiteral("Back"), symbolImage("chevron.left"),
                    QStringLiteral("Back"), [&backs] { ++backs; });
    toolbar.addFlexibleSpace();
    toolbar.addItem(QStringLiteral("info"), QStringLiteral("Info"), symbolImage("info.circle"),
                    QStringLiteral("Info"), {});
    EXPECT_EQ(toolbar.itemIdentifiers(),
              (QStringList{QStringLiteral("back"), QString::fromLatin1(UiToolbar::flexibleSpace),
                           QStringLiteral("info")}));
    // A space has an identifier in the list but no action to return.
    EXPECT_EQ(toolbar.item(QString::fromLatin1(UiToolbar::flexibleSpace)), nullptr);

    bool backEnabled = false;
    toolbar.setValidator(
        [&backEnabled](const QString& id) { return id != QLatin1String("back") || backEnabled; });
    // Setting the validator applies it at once, without a call to validateItems().
    EXPECT_FALSE(toolbar.item(QStringLiteral("back"))->isEnabled());
    EXPECT_FALSE(toolbar.item(QStringLiteral("info"))->isEnabled()); // no action: never enabled
    backEnabled = true;
    // Changing the flag alone does nothing; the toolbar asks again only when told to.
    toolbar.validateItems();
    EXPECT_TRUE(toolbar.item(QStringLiteral("back"))->isEnabled());
    toolbar.item(QStringLiteral("back"))->trigger();
    EXPECT_EQ(backs, 1);
}

TEST(SegmentedControl, AClickSelectsAndReportsTheSegment)
{
    SegmentedControl control(
        {symbolImage("square.grid.2x2"), symbolImage("list.bullet"), symbolImage("trash")});
    control.resize(control.sizeHint());
    QSignalSpy activated(&control, &SegmentedControl::activated);
    control.setSelectedSegment(1);
    EXPECT_EQ(activated.count(), 0); // selecting in code reports nothing
    // Five pixels from the right edge falls in the last of the three segments, index 2.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(control.width() - 5, control.height() / 2));
    EXPECT_EQ(control.selectedSegment(), 2);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.front().front().toInt(), 2);
    // Valid indexes are 0 to 2, so 7 clears the selection and does not clamp to the last segment.
    control.setSelectedSegment(7);
    EXPECT_EQ(control.selectedSegment(), -1);
}

} // namespace

namespace {

TEST(UiApp, TheIconThemeIsFound)
{
    // Without the theme's folders on the search path every theme icon comes back empty.
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("Adwaita"));
    EXPECT_TRUE(QIcon::hasThemeIcon(QStringLiteral("folder")));
    EXPECT_FALSE(QIcon::fromTheme(QStringLiteral("go-previous-symbolic")).isNull());
}

} // namespace

/*
 * Drives PeekModeView and the cards, section stacks and style views under it, and compares
 * geometry, titles, stored files and render counts with exact numbers. A typical test writes its
 * files into the temporary home, builds a view with shown(), acts on it, lets the event loop run
 * with settle(), and reads the result back through composite(), cardTitle() and barTitles(). Files
 * and settings have to be in place before shown(), because the first render has happened by the
 * time it returns. The chosen style, the settings and the order editor maker live outside the
 * view, so tests that change them put them back. The last test opens folders in each style and
 * compares the scroll position with one computed independently.
 */
#include "tests/peek/peek-fixture.h"

#include "tolvane/core/config-text.h"
#include "tolvane/core/settings.h"
#include "tolvane/peek/peek-button.h"
#include "tolvane/peek/peek-card.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/peek/peek-mode-view.h"
#include "tolvane/peek/peek-style-views.h"
#include "tolvane/peek/peek-tiles.h"
#include "tolvane/peek/styles/lab-variant.h"
#include "tolvane/peek/styles/peek-order.h"
#include "tolvane/platform/ui/segmented-control.h"
#include "tolvane/shell/menu-setup.h"
#include "tolvane/shell/save-alert.h"

#include "tests/support/ui-fakes.h"

#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <set>

namespace {

class PeekModeViewTest : public PeekTest {
protected:
    // The rearrange test installs a maker that captures one of its locals by reference, so it must
    // not stay installed once that test is over.
    ~PeekModeViewTest() override { peekSetOrderEditorMaker({}); }

    /// A shown mode view of `items`, `width` wide, rendered once.
    std::unique_ptr<PeekModeView> shown(std::vector<LabItem> items, int width = 700)
    {
        auto view = std::make_unique<PeekModeView>(std::move(items));
        view->setFolderName("Stuff");
        // Geometry checks count on the height of 500: the strip takes 42, which leaves 458 for the
        // scroll area.
        view->resize(width, 500);
        view->show();
        settle();
        return view;
    }

    // Null when the scroll area holds some other widget, so callers assert on it first. A later
    // render replaces the widget, so fetch the pointer again after one.
    static PeekComposite* composite(const PeekModeView& view)
    {
        return qobject_cast<PeekComposite*>(view.scroll()->widget());
    }

    // Relies on the title being the first label directly inside the card. The direct-children
    // search keeps the tile captions deeper in the content from being taken for it.
    static QString cardTitle(const PeekCard* card)
    {
        const auto labels = card->findChildren<PeekLabel*>(Qt::FindDirectChildrenOnly);
        return labels.isEmpty() ? QString() : labels.front()->text();
    }

    // Returns copies, so a list taken before a rearrangement can still be compared with the bar
    // afterwards.
    static std::vector<QString> barTitles(const PeekModeView& view)
    {
        std::vector<QString> titles;
        for (int i = 0; i < view.bar()->segmentCount(); ++i)
            titles.push_back(view.bar()->segmentLabel(i));
        return titles;
    }

    // Replaces the whole favorites file. An empty string leaves no sections, and the view then has
    // the folder card alone.
    void writeFavorites(const std::string& sections) { tree.write(".tolvane/pinned.toml", sections); }
};

} // namespace

TEST_F(PeekModeViewTest, RendersTheFolderCardAtTheContentWidth)
{
    writeFavorites("");
    const auto view = shown(fileItems(9));
    EXPECT_EQ(view->renderCount(), 1);
    // Measured rather than assumed to be 700, since the vertical scroll bar takes its share of the
    // width.
    const int width = view->scroll()->viewport()->width();
    EXPECT_EQ(view->renderedWidth(), width);
    EXPECT_EQ(view->scroll()->geometry(), QRect(0, 42, 700, 458));
    PeekComposite* cards = composite(*view);
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->cards().size(), 1u); // no favorites, no Favorites card
    const PeekCard* folder = cards->cards()[0];
    EXPECT_EQ(cardTitle(folder), QStringLiteral("Stuff"));
    EXPECT_EQ(folder->geometry().topLeft(), QPoint(16, 16));
    // A margin of 16 on both sides accounts for the 32. Vertically, the content starts 42 down and
    // 12 remain beneath it, which makes the 54 below; the composite adds 16 above and 16 under the
    // card.
    EXPECT_EQ(folder->width(), width - 32);
    ASSERT_NE(folder->content(), nullptr);
    EXPECT_EQ(folder->content()->pos(), QPoint(0, 42));
    EXPECT_EQ(folder->height(), folder->content()->height() + 54);
    EXPECT_EQ(cards->height(), folder->height() + 32);
    EXPECT_EQ(labVisibleHeightCap(), 460);
    // The strip: Rearrange at the right, the bar's area left of it.
    EXPECT_EQ(view->rearrangeButton()->geometry().right(), 700 - 8 - 1);
    EXPECT_TRUE(view->doneButton()->isHidden());
    EXPECT_EQ(view->barScroll()->geometry().top(), 6);
}

TEST_F(PeekModeViewTest, FolderCardTitles)
{
    writeFavorites("");
    // A directory with a capacity counts as a drive. In the last case it sits beside a plain file,
    // and the title still becomes "Drives" in place of the template's result.
    LabItem drive = fileItems(1)[0];
    drive.isDir = true;
    drive.capacity = 100;
    const struct {
        std::string itemsTitle;
        std::vector<LabItem> items;
        QString title;
    } cases[] = {
        {"{folder}", fileItems(2), QStringLiteral("Stuff")},
        {"In {folder} ({folder})", fileItems(2), QStringLiteral("In Stuff (Stuff)")},
        {"", fileItems(2), QStringLiteral("Stuff")},
        {"{folder}", {fileItems(1)[0], drive}, QStringLiteral("Drives")},
    };
    for (const auto& c : cases) {
        Settings::change([&](TolvaneSettings& s) { s.itemsTitle = c.itemsTitle; });
        const auto view = shown(c.items);
        ASSERT_NE(composite(*view), nullptr);
        EXPECT_EQ(cardTitle(composite(*view)->cards()[0]), c.title) << c.itemsTitle;
    }
    // The loop leaves the last case's template in the settings, so it is set explicitly for
    // whatever runs next.
    Settings::change([](TolvaneSettings& s) { s.itemsTitle = "{folder}"; });
}

TEST_F(PeekModeViewTest, FavoritesCardWithSectionsAndTheEmptyHint)
{
    tree.mkdir("music");
    tree.mkdir("work");
    // The second section names a path that is never created: it has to keep its bar, with a count
    // of 0, and show the hint instead of tiles.
    writeFavorites("[[section]]\ntitle = \"Fun\"\ncolor = 0.3\npaths = [\"~/music\", \"~/work\"]\n"
                   "[[section]]\ntitle = \"Gone\"\npaths = [\"~/nothing-here\"]\n");
    // Keeps recent items out of the card, so that the stack holds exactly the two sections written
    // above.
    Settings::change([](TolvaneSettings& s) { s.showRecent = false; });
    const auto view = shown(fileItems(3));
    // Put back as soon as the view has rendered: a failing ASSERT further down returns from the
    // test and would skip a restore at its end.
    Settings::change([](TolvaneSettings& s) { s.showRecent = true; });
    PeekComposite* cards = composite(*view);
    ASSERT_EQ(cards->cards().size(), 2u);
    const PeekCard* favorites = cards->cards()[1];
    EXPECT_EQ(cardTitle(favorites), QStringLiteral("Favorites"));
    // QRect::bottom() is y + height - 1, so the + 1 gives the first row below the card and the 16
    // is the gap between cards. The same + 1 appears in the section checks below.
    EXPECT_EQ(favorites->y(), cards->cards()[0]->geometry().bottom() + 1 + 16);
    auto* stack = qobject_cast<PeekSectionStack*>(favorites->content());
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->parts().size(), 2u);

    const auto& [funBar, funBody] = stack->parts()[0];
    EXPECT_EQ(funBar->geometry(), QRect(10, 4, stack->width() - 20, 26));
    EXPECT_EQ(funBar->findChild<PeekLabel*>()->text(), QStringLiteral("Fun  \u00B7  2"));
    // 4 above the bar, 26 for the bar and a gap of 6.
    EXPECT_EQ(funBody->y(), 36);
    // The favorites' plates take the section's colour.
    const auto fun = funBody->findChildren<PeekButton*>();
    ASSERT_EQ(fun.size(), 2u);

    const auto& [goneBar, goneBody] = stack->parts()[1];
    EXPECT_EQ(goneBar->findChild<PeekLabel*>()->text(), QStringLiteral("Gone  \u00B7  0"));
    EXPECT_EQ(goneBar->y(), funBody->geometry().bottom() + 1 + 8);
    EXPECT_EQ(goneBody->height(), 40);
    EXPECT_EQ(goneBody->findChild<PeekLabel*>()->text(),
              QStringLiteral("Empty \u2014 right-click a folder \u2192 Add to Favorites \u2192 Gone"));
    EXPECT_EQ(stack->height(), goneBody->geometry().bottom() + 1 + 8);
    EXPECT_EQ(labVisibleHeightCap(), 460); // put back after the sections
}

// Calls no settle() between a resize and its checks, so the new height must pass from body to
// stack to card to composite within the resize call itself.
TEST_F(PeekModeViewTest, GrowthOfABodyTravelsUpToTheComposite)
{
    auto* body = new FlippedView(QRect(0, 0, 300, 100));
    auto* other = new FlippedView(QRect(0, 0, 300, 40));
    auto* stack = new PeekSectionStack({{new FlippedView(QRect(10, 0, 280, 26)), body}}, 300);
    // 332 is the card width of 300 plus the composite's margin of 16 on each side.
    PeekComposite composite(
        {new PeekCard(QStringLiteral("A"), other, 300), new PeekCard(QStringLiteral("B"), stack, 300)}, 332);
    // Qt holds back the resize events of a hidden widget until it is shown, so the growth below
    // needs a visible composite.
    composite.show();
    const PeekCard* second = composite.cards()[1];
    // 4 above the bar, 32 for the bar and its gap, 100 of body and 8 below it give a stack of 144;
    // the card adds 54, which makes 198.
    EXPECT_EQ(second->height(), 4 + 32 + 100 + 8 + 54);
    body->resize(300, 250);
    EXPECT_EQ(stack->height(), 4 + 32 + 250 + 8);
    EXPECT_EQ(second->height(), stack->height() + 54);
    // With the body at 250 the stack is 294 and the second card 348, so the total is 16 + 94 + 16
    // + 348 + 16 = 490.
    EXPECT_EQ(composite.height(), 16 + (40 + 54) + 16 + second->height() + 16);
    body->resize(300, 250); // a change of half a point or less does nothing
    // The card above did not grow, so the second card keeps its place at 126.
    EXPECT_EQ(second->y(), 16 + 94 + 16);
}

TEST_F(PeekModeViewTest, WidthChangesRenderOnlyBeyondOnePointAndOncePerTurn)
{
    writeFavorites("");
    const auto view = shown(fileItems(40));
    ASSERT_EQ(view->renderCount(), 1);
    // A QPointer turns null when its widget is destroyed, which lets the test see the old
    // composite go without touching freed memory.
    QPointer<QWidget> first = view->scroll()->widget();

    view->resize(view->width() + 1, 500);
    settle();
    EXPECT_EQ(view->renderCount(), 1);
    // The step before was not rendered, so the difference is counted from the last rendered width
    // and not from the last resize. Small steps therefore add up instead of being ignored one by
    // one.
    view->resize(view->width() + 1, 500); // 2 beyond the rendered width
    settle();
    EXPECT_EQ(view->renderCount(), 2);
    EXPECT_TRUE(first.isNull()); // the old cards went on a later turn

    // A live resize of many steps within one turn renders once, for the last width.
    for (int w = 400; w <= 900; w += 7)
        view->resize(w, 500);
    // The 72 resizes end at 897, and none of them has rendered yet: the render is queued and runs
    // here.
    settle();
    EXPECT_EQ(view->renderCount(), 3);
    EXPECT_EQ(view->renderedWidth(), view->scroll()->viewport()->width());

    // Stepping the width across where a content height would need a scroll bar: each step
    // renders at most once and the renders settle (the bar is always on).
    for (int w = 300; w <= 340; w += 4) {
        view->resize(w, 500);
        settle();
    }
    // 3 renders came before the loop, and 300 to 340 in steps of 4 makes 11 widths.
    EXPECT_LE(view->renderCount(), 3 + 11);
    // Another round of the event loop must add nothing; a render that changed the width and so
    // queued the next one would show up here.
    const int settled = view->renderCount();
    settle();
    EXPECT_EQ(view->renderCount(), settled);
}

TEST_F(PeekModeViewTest, TheStoredStyleIsSelectedAndAClickStoresItsTitle)
{
    writeFavorites("");
    // The default selection can be seen only with no stored choice.
    peekStyleForget();
    auto view = shown(fileItems(2));
    EXPECT_EQ(view->bar()->selectedSegment(), 0);
    EXPECT_FALSE(peekStyleChosen().has_value()); // reading writes nothing

    view->bar()->setSelectedSegment(3);
    // Setting the segment from code stands in for the click, and the handler is then called
    // directly. The render count is read without settle(), so a style change renders at once,
    // unlike a width change.
    view->styleChanged();
    EXPECT_EQ(peekStyleChosen(), std::string(view->types()[3]->title()));
    EXPECT_EQ(view->renderCount(), 2);

    view = shown(fileItems(2));
    EXPECT_EQ(view->bar()->selectedSegment(), 3);
    // A stored title that matches no style falls back to the first segment.
    peekStyleChoose("No Such Style");
    view = shown(fileItems(2));
    EXPECT_EQ(view->bar()->selectedSegment(), 0);
    peekStyleForget();
}

TEST_F(PeekModeViewTest, RearrangeDoneSavesTheEditorsOrderAndCancelWritesNothing)
{
    writeFavorites("");
    std::vector<std::string> given;
    peekSetOrderEditorMaker([&given](const std::vector<std::string>& names) {
        given = names;
        auto* widget = new QWidget;
        widget->resize(200, 30);
        std::vector<std::string> reversed(names.rbegin(), names.rend());
        return PeekOrderEditor{widget, [reversed] { return reversed; }};
    });
    const auto view = shown(fileItems(2));
    const std::vector<QString> before = barTitles(*view);

    view->rearrangeEnter();
    EXPECT_EQ(given.size(), labVariantTypes().size());
    ASSERT_NE(view->reorder(), nullptr);
    EXPECT_TRUE(view->rearrangeButton()->isHidden());
    EXPECT_FALSE(view->doneButton()->isHidden());
    EXPECT_FALSE(view->cancelButton()->isHidden());
    EXPECT_LT(view->doneButton()->x(), view->cancelButton()->x());
    view->rearrangeCancel();
    EXPECT_EQ(view->reorder(), nullptr);
    EXPECT_EQ(barTitles(*view), before);
    // Cancel must not even create the file.
    EXPECT_EQ(tree.read(".tolvane/peek-order.toml"), "<missing>");
    EXPECT_FALSE(view->rearrangeButton()->isHidden());

    view->rearrangeEnter();
    // The cards still follow the width while the editor stands in for the bar.
    view->resize(view->width() + 10, 500);
    settle();
    EXPECT_EQ(view->renderCount(), 2);
    // The menus have to exist before Done, since the check below is that an existing Peek Style
    // submenu gets rebuilt.
    MenuSetup::install();
    view->rearrangeDone();
    std::vector<QString> reversed(before.rbegin(), before.rend());
    EXPECT_EQ(barTitles(*view), reversed);
    // The main menu's Peek Style submenu follows, once the old one is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList menuTitles;
    for (const QAction* entry : MenuSetup::menus()[3]->actions())
        if (entry->text() == QLatin1String("Peek Style") && entry->menu() != nullptr)
            for (const QAction* style : entry->menu()->actions())
                menuTitles.push_back(style->text());
    // Compared as joined std::string values, so that a failure prints both orders in full.
    EXPECT_EQ(menuTitles.join(u',').toStdString(),
              QStringList(reversed.begin(), reversed.end()).join(u',').toStdString());
    EXPECT_EQ(peekOrderLoad().size(), before.size());
    EXPECT_TRUE(view->doneButton()->isHidden());
    EXPECT_EQ(view->renderCount(), 2); // the cards keep what they show
    view->rearrangeDone();             // nothing without an editor
    EXPECT_EQ(view->renderCount(), 2);
}

// Checks both directions: a builder whose title matches no style could never be chosen, and a
// style without a builder would have nothing to show.
TEST_F(PeekModeViewTest, EveryStyleHasAViewAndEveryBuilderNamesAStyle)
{
    std::set<std::string> styles;
    for (const LabVariant* style : labVariantTypes())
        styles.emplace(style->title());
    for (const std::string& title : PeekStyleViews::titles())
        EXPECT_TRUE(styles.count(title)) << "a view builder for no style: " << title;

    const std::vector<LabItem> items = fileItems(5);
    for (const LabVariant* style : labVariantTypes()) {
        const std::string title(style->title());
        EXPECT_TRUE(PeekStyleViews::has(title)) << title;
        // The unique_ptr owns the built widget, so each style's view is gone before the next is
        // built.
        std::unique_ptr<QWidget> view(PeekStyleViews::build(*style, items, 600));
        EXPECT_NE(view, nullptr) << title;
    }
}

TEST_F(PeekModeViewTest, DoneOnAnOrderFileThatCannotBeReadLeavesItAndSaysWhyOnce)
{
    writeFavorites("");
    SaveAlert::install();
    int alerts = 0;
    QString text;
    // Takes both variables by reference; they are filled in later, when the alert comes up from
    // the event loop, so they must outlive the waiting below.
    acceptNextAlert(alerts, text);
    // Not UTF-8: the bar shows the default order, and Done must not save that over it.
    const std::string latin1 = "# Caf\xE9 order\nnames = [\n  \"Zoom Fill\",\n  \"Peek Tabs\",\n]\n";
    tree.write(".tolvane/peek-order.toml", latin1);
    const auto view = shown(fileItems(2));
    const std::vector<QString> before = barTitles(*view);
    // The file puts "Zoom Fill" first, so this front title shows that nothing was taken from it.
    EXPECT_EQ(before.front(), QStringLiteral("Columns Drill"));
    // The second round fails the same way and must not raise a second alert.
    for (int round = 0; round < 2; ++round) {
        view->rearrangeEnter();
        view->rearrangeDone();
        EXPECT_EQ(barTitles(*view), before);
        EXPECT_TRUE(view->doneButton()->isHidden());
    }
    EXPECT_TRUE(PEEK_WAIT_FOR(alerts == 1, 5000));
    // Gives a surplus alert the chance to appear before the count is checked again.
    settle();
    EXPECT_EQ(alerts, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("peek-order.toml"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("not UTF-8"))) << text.toStdString();
    EXPECT_EQ(tree.read(".tolvane/peek-order.toml"), latin1);
    configSetSaveObserver({});
}

namespace {

/// The value a scroll bar standing at `from` takes to show [top, bottom] of its document
/// the least distance: unchanged when it shows already; its far edge when it fits, else
/// its top.
int leastScrollShowing(int from, int top, int bottom, int visible, int most)
{
    // With from 100 and visible 300, the range 350 to 500 ends below 400 and fits, so the result
    // is 500 - 300 = 200. The range 350 to 800 is too tall and gives its top, 350. A range
    // starting at 40 lies above the view and gives 40. The clamp then keeps the value within what
    // the scroll bar can reach.
    int to = from;
    if (top < from || bottom > from + visible)
        to = bottom - top <= visible && bottom > from + visible ? bottom - visible : top;
    return std::clamp(to, 0, most);
}

/// The plate tile inside `view` whose caption reads `name`, or null.
PeekButton* tileNamed(const QWidget* view, const QString& name)
{
    // The caption must be a direct child of the button, and the width of at least 124 passes over
    // narrower buttons that carry the same text. With several matches the first one found wins.
    for (PeekButton* button : view->findChildren<PeekButton*>())
        for (const PeekLabel* label : button->findChildren<PeekLabel*>(Qt::FindDirectChildrenOnly))
            if (label->text() == name && button->width() >= 124)
                return button;
    return nullptr;
}

/// The opened level around `tile`: its nearest ancestor titled with `folder`'s name.
const QWidget* levelAround(const QWidget* tile, const QString& folder)
{
    // A name counts only when a middle dot follows it, after one space or two, so a tile's plain
    // caption does not match. The walk goes outwards, so with nested levels the innermost one is
    // returned.
    for (const QWidget* up = tile->parentWidget(); up; up = up->parentWidget())
        for (const PeekLabel* label : up->findChildren<PeekLabel*>(Qt::FindDirectChildrenOnly))
            if (label->text().contains(folder + QStringLiteral("  \u00B7")) ||
                label->text().contains(folder + QStringLiteral(" \u00B7 ")))
                return up;
    return nullptr;
}

} // namespace

// Opening a level keeps it on screen, whichever card it lies in: the drill styles scroll
// the Peek area the least distance that shows the new level, the others leave it where it
// stands. A tile takes the keyboard focus with its click, and the rebuild must not hand
// that focus to a favorites section further down, which the Peek area would scroll to.
TEST_F(PeekModeViewTest, OpeningALevelKeepsItInViewInEveryStyle)
{
    for (const char* folder :
         {"Documents/Letters/Old", "Documents/Notes", "Documents/Reports", "Documents/Work",
          "Projects/alpha/src", "Projects/beta", "Pictures/Trips", "Music/Jazz", "Music/Rock"})
        tree.mkdir(folder);
    tree.write("Documents/a.txt", "x");
    // "Projects" now appears both in the folder card and in this section, which is why the first
    // tile of each trail is looked up inside one body.
    writeFavorites("[[section]]\ntitle = \"Work\"\npaths = [\"~/Projects\", \"~/Music\"]\n");
    tree.write(".tolvane/recents.txt", tree.path("Documents") + "\n" + tree.path("Pictures") + "\n");

    struct Case {
        const char* style;
        bool scrollsToLevel; // a drill style: the new level is scrolled into view
        bool levelInArea;    // Popover Chain opens its level outside the Peek area
    };
    const Case cases[] = {
        {"Drill Down", true, true}, {"Columns Drill", true, true},   {"Rows Drill", true, true},
        {"Row Expand", true, true}, {"Card Stack", false, true},     {"Conveyor", false, true},
        {"Peek Tabs", false, true}, {"Popover Chain", false, false}, {"Zoom Open", false, true},
        {"Zoom Fill", false, true}, {"Rail Drill", false, true},
    };
    // A new style makes this fail until it gets a row in the table.
    ASSERT_EQ(std::size(cases), labVariantTypes().size());
    for (const Case& c : cases) {
        // In the folder card with the area at its top, then in the first favorites
        // section with the area scrolled to it.
        for (const bool inFavorites : {false, true}) {
            const std::string where =
                std::string(c.style) + (inFavorites ? " in Favorites" : " in the folder card");
            peekStyleChoose(c.style);
            const auto view = shown(labChildItems(tree.root(), 1000));
            view->activateWindow();
            // Keyboard focus moves only in an active window; without this wait the focus hand-over
            // that could scroll the area would not take place.
            ASSERT_TRUE(QTest::qWaitForWindowActive(view.get())) << where;
            settle();
            QScrollBar* bar = view->scroll()->verticalScrollBar();
            PeekComposite* cards = composite(*view);
            ASSERT_EQ(cards->cards().size(), 2u) << where;
            const QWidget* body = cards->cards()[0]->content();
            // Two levels down: the folder, then its first subfolder.
            const std::vector<QString> trail =
                inFavorites ? std::vector<QString>{QStringLiteral("Projects"), QStringLiteral("alpha"),
                                                   QStringLiteral("src")}
                            : std::vector<QString>{QStringLiteral("Documents"), QStringLiteral("Letters"),
                                                   QStringLiteral("Old")};
            if (inFavorites) {
                const auto* stack = qobject_cast<PeekSectionStack*>(cards->cards()[1]->content());
                ASSERT_NE(stack, nullptr) << where;
                body = stack->parts()[0].second;
                // mapTo() gives the section's position within the whole document, which is also
                // the unit of the scroll bar's value.
                bar->setValue(body->mapTo(cards, QPoint(0, 0)).y());
                // At 0 this round would start from the same place as the folder card round and
                // prove nothing about a scrolled area.
                ASSERT_GT(bar->value(), 0) << where;
            }
            // Three names make two openings; the last name is never pressed and only shows that
            // the second level opened.
            for (std::size_t step = 0; step + 1 < trail.size(); ++step) {
                const QString& folder = trail[step];
                const std::string at = where + ", opening " + folder.toStdString();
                // Read again before each press, because opening the previous level may have
                // scrolled the area.
                const int from = bar->value();
                // The second tile may lie outside the body that held the first, depending on where
                // a style puts its level, so it is searched for in all the cards.
                PeekButton* plate = tileNamed(step == 0 ? body : cards, folder);
                ASSERT_NE(plate, nullptr) << at;
                // The press alone opens the folder; no release is sent.
                QTest::mousePress(plate, Qt::LeftButton, {}, QPoint(60, 50));
                settle();

                if (!c.levelInArea) {
                    EXPECT_EQ(bar->value(), from) << at;
                    break;
                }
                PeekButton* opened = tileNamed(cards, trail[step + 1]);
                ASSERT_NE(opened, nullptr) << at;
                const QRect viewport = view->scroll()->viewport()->rect();
                // Mapped to the viewport, so the scroll position is already included and
                // contains() asks for the whole tile to be visible.
                const QRect tile(opened->mapTo(view->scroll()->viewport(), QPoint(0, 0)), opened->size());
                EXPECT_TRUE(viewport.contains(tile))
                    << at << ": a tile of the opened level at " << tile.x() << ", " << tile.y()
                    << " in a viewport of " << viewport.width() << " x " << viewport.height();
                int expected = from;
                if (c.scrollsToLevel) {
                    const QWidget* level = levelAround(opened, folder);
                    ASSERT_NE(level, nullptr) << at;
                    // Position, height and the bar's maximum are taken after the opening, since
                    // the new level can change the document's height. The position is relative to
                    // the cards, so the scrolling already done does not affect it.
                    const int top = level->mapTo(cards, QPoint(0, 0)).y();
                    expected = leastScrollShowing(from, top, top + level->height(), viewport.height(),
                                                  bar->maximum());
                }
                EXPECT_EQ(bar->value(), expected) << at;
            }
        }
    }
    peekStyleForget();
}

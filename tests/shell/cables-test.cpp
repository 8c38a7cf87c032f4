/*
 * Exercises the directed cables between panes: a pane has at most one feeder, linkFrom, can feed
 * several others, linkTo, and passes its new locations down to them. The first group uses panes on
 * no screen to check refusals, propagation, mirroring and swapping, with a random run over the
 * structural rules; the second uses a real window for the toggle command, the badges and
 * command-open. link moves the fed pane to the feeder's location at once, while linkQuiet leaves
 * it where it is, which is why most set-ups use linkQuiet.
 */
#include "tolvane/platform/ui/ui-label.h"
#include "tolvane/shell/pane-header.h"
#include "tolvane/shell/pane-view.h"

#include "tests/support/gui-test.h"

#include <QColor>
#include <random>

namespace {

/// Cables between pane objects that are on no screen: the owner is a pane object too,
/// so no window, view or overlay takes part.
class Cables : public GuiTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"a", "b", "c", "x"})
            tree.mkdir(name);
        owner = pane("a");
    }

    // Waits out every scan still pending, so that none is in flight when the panes are released.
    void TearDown() override
    {
        for (const TolvaneWindowPtr& one : made)
            ASSERT_TRUE(landed(one.get()));
    }

    // Each call makes a separate pane, even for a folder used before. The pane is also kept in
    // made, so it lives to the end of the test and TearDown can wait for its scan.
    TolvaneWindowPtr pane(const char* name)
    {
        made.push_back(TolvaneWindow::create(Scanner::scan(tree.path(name), 1), false));
        return made.back();
    }

    static bool landed(const TolvaneWindow* pane)
    {
        return GUI_WAIT_FOR(!pane->scanPendingGen().has_value(), 10000);
    }

    // The fed panes as raw pointers in cable order, so that a whole list can be compared at once.
    static std::vector<TolvaneWindow*> fed(TolvaneWindow* pane)
    {
        std::vector<TolvaneWindow*> found;
        for (const TolvaneWindowPtr& t : pane->linkTo())
            found.push_back(t.get());
        return found;
    }

    std::vector<TolvaneWindowPtr> made;
    // Only the object the link calls go through; it is never an end of a cable itself.
    TolvaneWindowPtr owner;
};

TEST_F(Cables, RefusedCablesChangeNothingAndANewFromTakesThePaneOver)
{
    TolvaneWindowPtr a = pane("a"), b = pane("b"), c = pane("c"), x = pane("x");
    owner->link(a.get(), a.get());
    EXPECT_TRUE(a->linkTo().empty());
    EXPECT_EQ(a->linkFrom(), nullptr);

    owner->link(a.get(), b.get());
    owner->link(a.get(), b.get()); // a duplicate
    EXPECT_EQ(fed(a.get()), (std::vector<TolvaneWindow*>{b.get()}));
    EXPECT_EQ(b->currentLocation(), tree.path("a")); // b shows a's location
    // A single entry: the first link moved b away from its folder, and the duplicate recorded
    // nothing.
    EXPECT_EQ(b->navHistory(), (std::vector<std::string>{tree.path("b")}));

    owner->linkQuiet(b.get(), c.get());
    EXPECT_EQ(c->currentLocation(), tree.path("c")); // quiet: c stays
    // The chain is now a to b to c. A cable from c to a would close a loop of three and one from c
    // to b a loop of two, and a location passed along either would come back to its start.
    owner->link(c.get(), a.get());                   // each would close a cycle
    owner->link(c.get(), b.get());
    EXPECT_TRUE(c->linkTo().empty());
    EXPECT_EQ(a->linkFrom(), nullptr);
    // A refusal has to come before the old feeder is dropped; otherwise the refused cable from c
    // would have left b without a.
    EXPECT_EQ(b->linkFrom(), a);

    // Set here so that the check below can show that a change of feeder clears the flag.
    b->setLinkMirror(true);
    owner->link(x.get(), b.get()); // b moves to x, keeping its own cable to c
    EXPECT_TRUE(a->linkTo().empty());
    EXPECT_EQ(b->linkFrom(), x);
    EXPECT_FALSE(b->linkMirror());
    EXPECT_EQ(b->currentLocation(), tree.path("x"));
    EXPECT_EQ(fed(b.get()), (std::vector<TolvaneWindow*>{c.get()}));
    EXPECT_EQ(c->currentLocation(), tree.path("x")); // and c follows b along its cable
}

TEST_F(Cables, RandomOperationsKeepTheInvariants)
{
    // Every pane on one folder, so that no operation starts a scan.
    std::vector<TolvaneWindowPtr> panes;
    for (int i = 0; i < 6; ++i)
        panes.push_back(pane("a"));
    // The fixed seed repeats the same run in a given build, so the step number printed on failure
    // is enough to find the operation again.
    std::mt19937 random(13);
    // Two calls can return the same pane, so self-links, duplicates and attempts to close a loop
    // all turn up among the steps.
    auto any = [&] { return panes[random() % panes.size()].get(); };
    for (int step = 0; step < 600; ++step) {
        // The values 0 and 5 both call link, so plain links come up about twice as often as each
        // other operation.
        switch (random() % 6) {
        case 0:
            owner->link(any(), any());
            break;
        case 1:
            owner->linkQuiet(any(), any());
            break;
        case 2:
            owner->unlinkAll(any());
            break;
        case 3:
            owner->linkSwap(any());
            break;
        case 4:
            any()->toggleMirror();
            break;
        default:
            owner->link(any(), any());
            break;
        }
        for (const TolvaneWindowPtr& p : panes) {
            const std::vector<TolvaneWindow*> to = fed(p.get());
            for (std::size_t i = 0; i < to.size(); ++i) {
                ASSERT_NE(to[i], p.get()) << step;
                ASSERT_EQ(to[i]->linkFrom(), p) << step; // the two directions agree
                ASSERT_EQ(std::count(to.begin(), to.end(), to[i]), 1) << step;
            }
            if (const TolvaneWindowPtr from = p->linkFrom()) {
                const std::vector<TolvaneWindow*> siblings = fed(from.get());
                ASSERT_EQ(std::count(siblings.begin(), siblings.end(), p.get()), 1) << step;
            } else {
                ASSERT_FALSE(p->linkMirror()) << step; // mirror only with a feeder
            }
            int hops = 0; // following the FROM cables ends
            // Six panes without a loop give a chain of at most five cables, so a seventh hop
            // proves a loop. The bound also keeps the walk from running forever in that case.
            for (TolvaneWindowPtr up = p->linkFrom(); up != nullptr; up = up->linkFrom())
                ASSERT_LE(++hops, 6) << step;
        }
    }
}

TEST_F(Cables, ANewLocationTravelsDownTheCablesWithHistory)
{
    TolvaneWindowPtr a = pane("a"), b = pane("b"), c = pane("c");
    owner->linkQuiet(a.get(), b.get());
    owner->linkQuiet(b.get(), c.get());

    a->navigateLocal(tree.path("x"));
    for (TolvaneWindow* p : {b.get(), c.get()})
        EXPECT_EQ(p->currentLocation(), tree.path("x"));
    // Each fed pane records where it was itself, not where its feeder was, so going back returns
    // it to its own folder.
    EXPECT_EQ(b->navHistory().back(), tree.path("b"));
    EXPECT_EQ(c->navHistory().back(), tree.path("c"));

    // The middle pane is there already: it gets no entry, and the pane it feeds still moves.
    TolvaneWindowPtr top = pane("a"), middle = pane("x"), bottom = pane("c");
    owner->linkQuiet(top.get(), middle.get());
    owner->linkQuiet(middle.get(), bottom.get());
    top->navigateLocal(tree.path("x"));
    EXPECT_TRUE(middle->navHistory().empty());
    EXPECT_EQ(bottom->currentLocation(), tree.path("x"));
    EXPECT_EQ(bottom->navHistory(), (std::vector<std::string>{tree.path("c")}));
}

TEST_F(Cables, MirrorAndOpenFolderOfAFeedingPane)
{
    TolvaneWindowPtr from = pane("a"), off = pane("b"), on = pane("c");
    owner->linkQuiet(from.get(), off.get());
    owner->linkQuiet(from.get(), on.get());
    on->setLinkMirror(true);
    from->toggleMirror(); // one of them mirrors: both end off
    EXPECT_FALSE(off->linkMirror());
    EXPECT_FALSE(on->linkMirror());
    EXPECT_FALSE(from->mirrorShown());

    from->openFolder(tree.path("x")); // the feeder browses and stays
    EXPECT_EQ(from->currentLocation(), tree.path("a"));
    EXPECT_EQ(off->currentLocation(), tree.path("x"));

    // Neither pane mirrors now, so the same call turns both on. A feeder treats its TO panes as
    // one switch: off if one of them is on, otherwise on for all.
    from->toggleMirror();
    EXPECT_TRUE(off->linkMirror());
    EXPECT_TRUE(on->linkMirror());
    EXPECT_TRUE(from->mirrorShown());
    from->openFolder(tree.path("b")); // a mirror makes it follow
    EXPECT_EQ(from->currentLocation(), tree.path("b"));

    on->toggleMirror(); // a TO pane flips its own flag only
    EXPECT_FALSE(on->linkMirror());
    EXPECT_TRUE(off->linkMirror());
    TolvaneWindowPtr alone = pane("x");
    // Without a cable there is no feeder to mirror, so the toggle has no effect; the random run
    // checks the same rule.
    alone->toggleMirror();
    EXPECT_FALSE(alone->mirrorShown());
}

TEST_F(Cables, SwapNeedsAUniquePartnerAndReversesTheCable)
{
    TolvaneWindowPtr from = pane("a"), one = pane("b"), two = pane("c");
    owner->linkQuiet(from.get(), one.get());
    owner->linkQuiet(from.get(), two.get());
    owner->linkSwap(from.get()); // two TO panes: no unique partner
    EXPECT_EQ(fed(from.get()), (std::vector<TolvaneWindow*>{one.get(), two.get()}));

    // Seen from the TO end the partner is unique, because a pane has one feeder at most. The cable
    // from-two turns into two-from, although the same swap asked of the feeder was refused above.
    owner->linkSwap(two.get());
    EXPECT_EQ(fed(two.get()), (std::vector<TolvaneWindow*>{from.get()}));
    EXPECT_EQ(two->linkFrom(), nullptr);
    EXPECT_EQ(one->linkFrom(), nullptr);                // the feeder's other cable went too
    EXPECT_EQ(from->currentLocation(), tree.path("c")); // the former FROM moved to its new FROM

    owner->unlinkAll(two.get());
    EXPECT_TRUE(two->linkTo().empty());
    EXPECT_EQ(from->linkFrom(), nullptr);
    owner->linkSwap(two.get()); // no cable at all
    EXPECT_TRUE(two->linkTo().empty());
}

TEST_F(Cables, ColourIsTheSameBothWaysAndFromThePalette)
{
    TolvaneWindowPtr a = pane("a"), b = pane("b"), c = pane("c");
    const std::vector<QColor> palette = {QColor(0, 122, 255), QColor(88, 86, 214), QColor(175, 82, 222),
                                         QColor(255, 45, 85), QColor(255, 149, 0)};
    for (auto [p, q] : {std::pair{a.get(), b.get()}, {b.get(), c.get()}, {a.get(), c.get()}}) {
        // Each end may ask for the colour from its own side, as the badge of the last pane in a
        // chain does, so the order of the arguments must not matter.
        EXPECT_EQ(TolvaneWindow::cableColor(p, q), TolvaneWindow::cableColor(q, p));
        EXPECT_NE(std::find(palette.begin(), palette.end(), TolvaneWindow::cableColor(p, q)), palette.end());
    }
}

/// Cables of a window on screen: the menu item, closing, command-open and the badges.
class WindowCables : public GuiTest {
protected:
    void SetUp() override
    {
        tree.mkdir("a");
        tree.mkdir("b");
        window = openWindow(tree.path("a"));
        window->addPane();
        // addPane leaves the new pane active, so activeHost is read straight after each call. The
        // window object itself is the first of the three panes.
        second = TolvaneWindow::activeHost();
        window->addPane();
        third = TolvaneWindow::activeHost();
        settle();
    }

    UiLabel* badge(TolvaneWindow* pane) const { return pane->pane()->header()->badge(); }

    TolvaneWindowPtr window;
    TolvaneWindow* second = nullptr;
    TolvaneWindow* third = nullptr;
};

TEST_F(WindowCables, LinkPanesCablesTheActivePaneToTheNextAndBack)
{
    ASSERT_EQ(window->panes().back().get(), third);
    window->linkToggleActive(); // the third, active, to the first
    EXPECT_EQ(window->linkFrom().get(), third);
    window->setActivePane(second);
    window->linkToggleActive();
    EXPECT_EQ(third->linkFrom().get(), second);

    // The third pane has a cable each way by now, from the second and to the first. Having one at
    // all turns the toggle into an unlink, and that removes both directions.
    window->setActivePane(third);
    window->linkToggleActive(); // used again: every cable of the third goes
    EXPECT_TRUE(third->linkTo().empty());
    EXPECT_EQ(third->linkFrom(), nullptr);
    EXPECT_TRUE(second->linkTo().empty());
}

TEST_F(WindowCables, BadgesNameEachRoleInTheCableColour)
{
    window->linkQuiet(window.get(), second);
    window->linkQuiet(second, third);
    // The middle pane has two cables but one badge: its text names both roles, and its colour is
    // that of the outgoing cable, to the third pane.
    struct Row {
        TolvaneWindow* pane;
        QString text;
        QColor color;
    };
    for (const Row& row :
         {Row{window.get(), QStringLiteral("FROM \u2192"), TolvaneWindow::cableColor(window.get(), second)},
          Row{second, QStringLiteral("TO \u00B7 FROM"), TolvaneWindow::cableColor(second, third)},
          Row{third, QStringLiteral("\u2192 TO"), TolvaneWindow::cableColor(third, second)}}) {
        EXPECT_FALSE(badge(row.pane)->isHidden());
        EXPECT_EQ(badge(row.pane)->text(), row.text);
        EXPECT_EQ(badge(row.pane)->textColor(), row.color);
    }

    window->closePane(second); // closing unlinks the pane first
    settle();
    // Both cables ended at the closed pane, and its former neighbours are not joined to each
    // other, so neither keeps a role or a badge.
    EXPECT_TRUE(window->linkTo().empty());
    EXPECT_EQ(third->linkFrom(), nullptr);
    EXPECT_TRUE(badge(window.get())->isHidden());
    EXPECT_TRUE(badge(third)->isHidden());
}

TEST_F(WindowCables, CommandOpenCablesTheNewPaneQuietly)
{
    window->setActivePane(window.get());
    window->cmdOpen(tree.path("b"));
    TolvaneWindow* opened = TolvaneWindow::activeHost();
    ASSERT_EQ(window->panes().size(), 4u);
    EXPECT_EQ(opened->linkFrom(), window);
    EXPECT_EQ(opened->currentLocation(), tree.path("b"));
    // A plain link would have moved the new pane to its feeder's folder and left b in the history;
    // the quiet one keeps it on b with nothing to go back to.
    EXPECT_TRUE(opened->navHistory().empty());
    EXPECT_EQ(window->currentLocation(), tree.path("a"));
}

} // namespace

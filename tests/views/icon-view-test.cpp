/*
 * Checks the icon view from its parts up to the whole window: the layout answers for a section
 * record, the sections that IconSource builds from a scanned folder, and then selection, menus,
 * navigation and painting in an opened window. The IconView fixture fills a temporary folder,
 * opens it in icon mode and turns names into click positions through the source and the view's
 * layout. Tests on drives mount folders in FakeVolumes and put its system calls in place before
 * those folders are scanned. Results that come later are waited for with settle or GUI_WAIT_FOR
 * before they are read.
 */
#include "tolvane/core/icons/file-icon.h"
#include "tolvane/core/icons/icon-thumb.h"
#include "tolvane/core/info-changed.h"
#include "tolvane/core/pinned-file.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/host-name.h"
#include "tolvane/shell/preview-key-handler.h"
#include "tolvane/views/icon-card-layout.h"
#include "tolvane/views/icon-cell.h"
#include "tolvane/views/icon-kinds.h"
#include "tolvane/views/icon-source-retainer.h"
#include "tolvane/views/icon-source.h"
#include "tolvane/views/theme.h"
#include "tolvane/views/tolvane-collection-view.h"

#include "tests/support/fake-volumes.h"
#include "tests/support/gui-test.h"
#include "tests/views/view-fixture.h"

#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>

namespace {

// Strip, row and breakdown cells are made elsewhere; stand-ins keep their sizes in play.
void installCardKinds()
{
    // A kind that already has a cell is left alone, so the call can be repeated from test to test
    // and does not replace a real cell.
    for (const QString& kind :
         {QString(IconKinds::stripCell), QString(IconKinds::listRowCell), QString(IconKinds::breakdownCell)})
        if (!IconKinds::hasCell(kind))
            IconKinds::setCell(kind, [] { return new CollectionCell; }, {});
}

// Gives null when the content box has no such direct child, so the result has to be tested before
// use.
TolvaneCollectionView* iconViewOf(const TolvaneWindow& pane)
{
    return pane.contentBox()->findChild<TolvaneCollectionView*>(QString(), Qt::FindDirectChildrenOnly);
}

IconSec section(int card, std::string group, std::string title)
{
    IconSec sec;
    sec.card = card;
    sec.group = std::move(group);
    sec.title = std::move(title);
    return sec;
}

/// The texts of the visible menu among `view`'s children, closing it.
std::vector<std::string> openMenuAt(CollectionView& view, QPoint pos)
{
    // The position is in viewport coordinates, the same that tile gives. sendEvent delivers the
    // event before it returns, so a menu opened by the handler is already up when the loop below
    // looks for it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view.viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(view.viewport(), &event);
    std::vector<std::string> texts;
    for (QMenu* menu : view.findChildren<QMenu*>())
        if (menu->isVisible()) {
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    texts.push_back(action->text().toStdString());
            // Closed at once, so that the next call does not collect this menu's entries again.
            menu->close();
        }
    return texts;
}

DirNodePtr fileNode(const std::string& path)
{
    // The name is what follows the last slash. Without a slash rfind gives npos, and npos + 1
    // wraps to 0, so the whole path becomes the name.
    return DirNode::make(path.substr(path.rfind('/') + 1), path, false, 1);
}

bool contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

// The item sizes, header heights, insets and spacings of each kind of section.
TEST(IconLayout, SectionAnswersFollowTheSectionRecord)
{
    installCardKinds();
    struct Case {
        const char* what;
        IconSec sec;
        QSizeF itemSize;
        double width;
        QSizeF item;
        double header;
    };
    const QSizeF withInfo(160, 116);
    const QSizeF bare(100, 90);
    IconSec big;
    big.iconSize = 96;
    IconSec strip;
    strip.strip = true;
    IconSec list;
    list.list = true;
    IconSec breakdown;
    breakdown.breakdown = true;
    IconSec first = section(0, "Work", "");
    first.topPad = 12;
    IconSec showAll = section(0, "", "");
    showAll.showAll = "k/g";
    // Strips and lists take the width less the side insets, 800 - 2 * 28 = 744; at 150 that would
    // be 94, so the strip stops at 200. Icon size 96 adds 48 to the height, 116 to 164 and 90 to
    // 138, and widens a tile of 100 to 148, while 160 is wide enough already. Headers add up as 12
    // + 44 = 56 and 44 + 32 = 76, with 32 for a title or a show-all key alone.
    const std::vector<Case> cases = {
        {"tile with info", IconSec{}, withInfo, 800, {160, 116}, 0},
        {"tile with info at 96", big, withInfo, 800, {160, 164}, 0},
        {"tile without info", IconSec{}, bare, 800, {100, 90}, 0},
        {"tile without info at 96", big, bare, 800, {148, 138}, 0},
        {"strip", strip, withInfo, 800, {744, 130}, 0},
        {"narrow strip", strip, withInfo, 150, {200, 130}, 0},
        {"list", list, withInfo, 800, {744, 24}, 0},
        {"breakdown", breakdown, withInfo, 800, {220, 194}, 0},
        {"first section with a group", first, withInfo, 800, {160, 116}, 56},
        {"group and title", section(0, "Favorites", "Work"), withInfo, 800, {160, 116}, 76},
        {"title only", section(0, "", "Work"), withInfo, 800, {160, 116}, 32},
        {"show-all key only", showAll, withInfo, 800, {160, 116}, 32},
    };
    for (const Case& c : cases) {
        // The null stands for no following section, which gives the larger bottom inset of 36
        // checked below.
        const CollectionSectionSpec spec = iconSectionSpec(c.sec, nullptr, c.itemSize, c.width);
        EXPECT_EQ(spec.itemSize, c.item) << c.what;
        EXPECT_EQ(spec.headerHeight, c.header) << c.what;
        EXPECT_EQ(spec.insets, QMarginsF(28, c.sec.list ? 2 : 4, 28, 36)) << c.what;
        EXPECT_EQ(spec.lineSpacing, c.sec.list ? 0 : 10) << c.what;
        EXPECT_EQ(spec.itemSpacing, 10) << c.what;
    }
    // Sections of one card are 12 apart, of different cards 36.
    const IconSec next = section(0, "", "b");
    EXPECT_EQ(iconSectionSpec(section(0, "", "a"), &next, withInfo, 800).insets.bottom(), 12);
    EXPECT_EQ(iconSectionSpec(section(1, "", "a"), &next, withInfo, 800).insets.bottom(), 36);
}

TEST(IconSource, PlainFolderGivesItsSectionThenTheFavoritesOnOneCard)
{
    ViewTree fixture;
    const std::string work = fixture.tree.mkdir("Work");
    fixture.tree.write("Work/a.txt", "a");
    const auto withTitle = [&](const std::string& title) {
        Settings::change([&](TolvaneSettings& s) { s.itemsTitle = title; });
        // The lambda returns by value, so the sections are copied before the temporary source
        // goes. A new source per call works out the title under the setting just changed.
        return IconSource(Scanner::scan(work, 1)).secs();
    };
    EXPECT_EQ(withTitle("{folder}").front().group, "Work");
    // The placeholder is replaced wherever it stands. An empty template falls back to the folder's
    // name, so the first section still has a group title.
    EXPECT_EQ(withTitle("In {folder} and {folder}").front().group, "In Work and Work");
    EXPECT_EQ(withTitle("").front().group, "Work");

    Settings::change([](TolvaneSettings& s) { s.itemsTitle = "{folder}"; });
    IconSource source(fixture.root);
    ASSERT_FALSE(source.isRoot());
    const std::vector<IconSec>& secs = source.secs();
    ASSERT_EQ(secs.size(), 2u);
    EXPECT_EQ(secs[0].card, 0);
    EXPECT_EQ(secs[0].title, "");
    // The top space belongs to the first section. The second card gets its distance from the
    // bottom inset of the section before it.
    EXPECT_EQ(secs[0].topPad, 12);
    EXPECT_EQ(secs[0].nodes.size(), fixture.root->children.size());
    EXPECT_EQ(secs[1].card, 1);
    EXPECT_EQ(secs[1].group, "Favorites");
    EXPECT_EQ(secs[1].title, "Work");
    EXPECT_EQ(secs[1].pinned, std::optional<std::string>("Work"));
    EXPECT_EQ(secs[1].topPad, 0);
    // The model: sections, then items; tiles give their paths to the preview.
    EXPECT_EQ(source.rowCount(), 2);
    // Top-level rows are sections and their children are items, so the favourite is row 0 under
    // section 1, and parent must lead back to that section.
    const QModelIndex favorite = source.index(0, 0, source.index(1, 0));
    EXPECT_EQ(source.rowCount(source.index(1, 0)), 1);
    EXPECT_EQ(favorite.data(PreviewKeyHandler::iconPathRole).toByteArray().toStdString(), fixture.beta);
    EXPECT_EQ(source.nodeAt(favorite)->path, fixture.beta);
    EXPECT_EQ(source.parent(favorite), source.index(1, 0));
}

// The match is by the folder's name: a temporary folder called like the computer counts as its
// root. Downloads are switched off, so the drives section comes first and has the top space of 12.
TEST(IconSource, FolderNamedAfterTheComputerIsTheComputerRoot)
{
    TestTree tree;
    const std::string host = hostPrettyName();
    ASSERT_FALSE(host.empty());
    const std::string root = tree.mkdir(host);
    tree.mkdir(host + "/disk");
    Settings::change([](TolvaneSettings& s) { s.showDownloads = false; });
    IconSource source(Scanner::scan(root, 1));
    EXPECT_TRUE(source.isRoot());
    ASSERT_FALSE(source.secs().empty());
    EXPECT_EQ(source.secs().front().family, "drives");
    EXPECT_EQ(source.secs().front().topPad, 12);
    EXPECT_EQ(source.secs().front().nodes.size(), 1u);
}

// A Downloads folder that cannot be read at once (the volumes are still being probed)
// does not hold the window: the source is made within its short wait and the card joins
// the sections when the read lands.
TEST(IconSource, SlowDownloadsJoinTheSectionsWhenTheyLand)
{
    TestTree tree;
    tree.mkdir("Downloads");
    tree.write("Downloads/report.pdf", "x");
    const std::string root = tree.mkdir(hostPrettyName());
    FakeVolumes& fake = FakeVolumes::get();
    // The assignment marks this folder as the one whose probe hangs and hands the same path to
    // mount.
    fake.mount(fake.hanging = tree.mkdir("stuck"), "/dev/sdz1", 100, 50);
    SysCallsOverride volumes(FakeVolumes::calls());
    Settings::change([](TolvaneSettings& s) { s.showDownloads = true; });

    QElapsedTimer clock;
    clock.start();
    IconSource source(Scanner::scan(root, 1));
    // The hanging volume is released further down, so a constructor that waited for the whole read
    // would not get here. The bound limits the short wait it does allow itself.
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_TRUE(source.readingDownloads());
    ASSERT_FALSE(source.secs().empty());
    EXPECT_EQ(source.secs().front().family, "drives");
    int resets = 0;
    // Connected after construction, so the count covers the landing read and not the first build.
    // One reset means that the view rebuilds once.
    QObject::connect(&source, &QAbstractItemModel::modelReset, [&] { ++resets; });

    fake.releaseHanging();
    ASSERT_TRUE(GUI_WAIT_FOR(!source.readingDownloads(), 10000));
    EXPECT_EQ(resets, 1);
    ASSERT_FALSE(source.secs().empty());
    // Downloads goes in front of the drives although it came last. Section 0 is therefore another
    // section than before the reset, and indexes kept from then no longer hold.
    EXPECT_EQ(source.secs().front().family, "files");
    EXPECT_EQ(source.secs().front().group, "Downloads");
    EXPECT_EQ(source.secs().back().family, "drives");
}

class IconView : public GuiTest {
protected:
    // Leaves five entries in the folder, alpha, beta, fav, gamma and notes.txt, and one favourite,
    // which gives the view its second card. The Work section is added before a folder is pinned
    // into it.
    void SetUp() override
    {
        installCardKinds();
        pinnedAddSection("Work");
        pinnedAdd(tree.mkdir("fav"), "Work");
        for (const char* name : {"alpha", "beta", "gamma"})
            tree.mkdir(name);
        tree.write("notes.txt", "12345");
    }

    TolvaneCollectionView* open()
    {
        window = openWindow(tree.root(), ViewMode::icon);
        TolvaneCollectionView* view = iconViewOf(*window);
        // An ASSERT would need a function returning void, so the failure is recorded and null is
        // handed back; the tests that call open stop on it themselves.
        EXPECT_NE(view, nullptr);
        if (view != nullptr)
            view->resize(820, 600);
        // Lets the new size reach the layout before a test reads positions from it.
        settle();
        return view;
    }
    IconSource* sourceOf(CollectionView* view) { return IconSourceRetainer::sourceOf(view); }
    /// The centre of the tile of `name` in the folder's section.
    QPoint tile(CollectionView* view, const std::string& name)
    {
        // The point follows from the layout as it stands, so it has to be asked for again after
        // something moves the tiles. An unknown name is reported as a failure and gives the point
        // 0, 0, which lies outside the tiles.
        const IconSource* source = sourceOf(view);
        const std::vector<DirNodePtr>& nodes = source->secs().front().nodes;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i]->name == name)
                return view->visualRect(view->itemIndex({0, static_cast<int>(i)})).center();
        ADD_FAILURE() << name;
        return {};
    }

    // Keeps the window alive for the length of the test. The view that open returns lives inside
    // it and is gone once the mode is switched.
    TolvaneWindowPtr window;
};

TEST_F(IconView, CardsRunBehindTheirSectionsAndPaintTheirBackground)
{
    TolvaneCollectionView* view = open();
    ASSERT_NE(view, nullptr);
    using Runs = std::vector<std::pair<int, int>>;
    // Each pair holds the first and last section of one card: section 0 is the folder, section 1
    // the favourites.
    EXPECT_EQ(IconCardLayout::cards(*view), (Runs{{0, 0}, {1, 1}}));
    const CollectionLayout& layout = view->collectionLayout();
    const std::optional<QRectF> first = IconCardLayout::span(*view, layout, 0, 0);
    ASSERT_TRUE(first);
    // The card starts below the first section's top space of 12. The favourites have no such
    // space, so their card starts level with the header.
    EXPECT_EQ(first->top(), layout.headerFrame(0).top() + 12);
    EXPECT_EQ(first->left(), 12);
    EXPECT_EQ(first->width(), view->layoutExtent() - 24);
    // Item 4 is the last of the five entries, and the card reaches 12 below it.
    EXPECT_EQ(first->bottom(), layout.itemFrame({0, 4}).bottom() + 12);
    const std::optional<QRectF> favorites = IconCardLayout::span(*view, layout, 1, 1);
    ASSERT_TRUE(favorites);
    EXPECT_EQ(favorites->top(), layout.headerFrame(1).top());
    ASSERT_EQ(view->decorations().size(), 2u);

    // A pixel inside the card, beside the tiles, has the card's colour; one in the
    // first section's top space and one left of the card do not.
    const QImage shot = view->viewport()->grab().toImage();
    const auto at = [&](QPointF p) { return shot.pixelColor(p.toPoint()).rgb(); };
    const QRgb card = QColor::fromRgbF(0.962f, 0.962f, 0.962f).rgb();
    // The card starts at 12 and the tiles at 28, so x = 18 lies in the card's bare margin and x =
    // 6 outside the card. The third point is 6 above the card, within the top space.
    EXPECT_EQ(at(QPointF(18, first->top() + 30)), card);
    EXPECT_NE(at(QPointF(6, first->top() + 30)), card);
    EXPECT_NE(at(QPointF(40, first->top() - 6)), card);
}

// The preview path stands for the selected tile here. A second click on alpha with Ctrl held keeps
// it, and one on gamma replaces alpha instead of adding to it.
TEST_F(IconView, ControlClickSelectsExactlyTheClickedTileAndNeverDeselectsIt)
{
    TolvaneCollectionView* view = open();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, tile(view, "alpha"));
    EXPECT_EQ(PreviewKeyHandler::collectionPath(*window), tree.path("alpha"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, tile(view, "alpha"));
    EXPECT_EQ(PreviewKeyHandler::collectionPath(*window), tree.path("alpha"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, tile(view, "gamma"));
    EXPECT_EQ(PreviewKeyHandler::collectionPath(*window), tree.path("gamma"));
    EXPECT_EQ(window->panes().size(), 1u); // opened nothing

    // The deselection rule on its own: a Ctrl press keeps the item under it.
    const QPoint at = tile(view, "gamma");
    // iconShouldDeselect takes the indexes about to lose their selection and gives back those that
    // may: none for the Ctrl press, the list unchanged for the plain one.
    const QModelIndexList proposed{view->indexAt(at)};
    QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(iconShouldDeselect(*view, proposed, &press).isEmpty());
    QMouseEvent plain(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(iconShouldDeselect(*view, proposed, &plain), proposed);
    // A plain click beside the tiles empties the selection.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    // With nothing selected there is no path, so the result itself tests false.
    EXPECT_FALSE(PreviewKeyHandler::collectionPath(*window));
}

TEST_F(IconView, RightClickGivesTheItemMenuOnATileAndTheEmptyAreaMenuBeside)
{
    TolvaneCollectionView* view = open();
    ASSERT_NE(view, nullptr);
    const std::vector<std::string> item = openMenuAt(*view, tile(view, "beta"));
    EXPECT_TRUE(contains(item, "Open"));
    EXPECT_EQ(PreviewKeyHandler::collectionPath(*window), tree.path("beta"));
    // x = 4 is left of the side inset of 28, so there is no tile under it. Unlike a plain left
    // click beside the tiles, this one leaves beta selected.
    const std::vector<std::string> empty = openMenuAt(*view, QPoint(4, 300));
    EXPECT_TRUE(contains(empty, "New Folder"));
    EXPECT_FALSE(contains(empty, "Open"));
    EXPECT_EQ(PreviewKeyHandler::collectionPath(*window), tree.path("beta"));
}

TEST_F(IconView, DoubleClickOpensFoldersOnly)
{
    TolvaneCollectionView* view = open();
    ASSERT_NE(view, nullptr);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, tile(view, "notes.txt"));
    // Gives a wrongly started navigation time to show before the path is compared.
    settle();
    EXPECT_EQ(window->rootPath(), tree.root());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, tile(view, "gamma"));
    // The root path may change some time after the click has returned, so this waits for it
    // instead of comparing at once.
    EXPECT_TRUE(GUI_WAIT_FOR(window->rootPath() == tree.path("gamma"), 3000));
}

TEST_F(IconView, ControlDoubleClickOpensBesideAndKeepsTheTileSelected)
{
    TolvaneCollectionView* view = open();
    ASSERT_NE(view, nullptr);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, tile(view, "alpha"));
    ASSERT_EQ(window->panes().size(), 2u);
    EXPECT_EQ(window->panes().back()->rootPath(), tree.path("alpha"));
    settle();
    // The tile's place is worked out afresh, since a second pane can narrow the view and move its
    // tiles.
    EXPECT_EQ(view->selectedItem(), view->indexAt(tile(view, "alpha")));
    EXPECT_EQ(window->rootPath(), tree.root());
}

TEST_F(IconView, SelectingAVolumeMovesTheDriveFollowerAndTheHomeFolderDoesNot)
{
    const std::string volume = tree.mkdir("vol");
    // Mounted before the window opens, so that vol already counts as a volume when the folder is
    // first shown.
    FakeVolumes::get().mount(volume, "/dev/sdb1", 1000, 500);
    SysCallsOverride volumes(FakeVolumes::calls());
    TolvaneCollectionView* view = open();
    ASSERT_NE(view, nullptr);
    window->addPane();
    // The added pane is picked up as the active host. The first pane is then made active again, so
    // that the clicks below come from there and move the other one.
    TolvaneWindowPtr follower = TolvaneWindow::activeHost()->shared_from_this();
    window->setDriveFollower(follower);
    window->setActivePane(window.get());
    settle();
    const std::string before = follower->rootPath();

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, tile(view, "alpha"));
    // alpha is a plain folder inside the tree and not a mount, so the follower stays where it was.
    EXPECT_EQ(follower->rootPath(), before);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, tile(view, "vol"));
    EXPECT_EQ(follower->rootPath(), volume);
    // The path changes with the click, but the scan of the volume may still be running. Waiting
    // here lets it end while the fake volumes are in place.
    EXPECT_TRUE(GUI_WAIT_FOR(!follower->scanPendingGen(), 5000));
}

TEST_F(IconView, SourceGoesWithItsViewAndIgnoresLaterNews)
{
    TolvaneCollectionView* view = open();
    ASSERT_NE(view, nullptr);
    // QPointer turns null when its object is destroyed, so both deletions can be checked without
    // touching the old addresses.
    QPointer<IconSource> source = sourceOf(view);
    ASSERT_NE(source, nullptr);
    QPointer<TolvaneCollectionView> old(view);
    window->switchMode(ViewMode::list);
    settle();
    EXPECT_EQ(old, nullptr);
    EXPECT_EQ(source, nullptr);
    // Posted once the view and its source are gone: a listener that the source had left behind
    // would run now, on a destroyed object.
    infoChangedPost();
    settle();
}

TEST_F(IconView, TilesShowTheInfoLineOrTheDriveBarWithItsColours)
{
    const std::string low = tree.mkdir("low");
    const std::string full = tree.mkdir("full");
    // The two numbers are the total and the free space: 500 free of 1000 is 0.5 used, and 50 free
    // of 1000 is 0.95 used.
    FakeVolumes::get().mount(low, "/dev/sdb1", 1000, 500);
    FakeVolumes::get().mount(full, "/dev/sdc1", 1000, 50);
    SysCallsOverride volumes(FakeVolumes::calls());
    IconCell cell;
    cell.configure(Scanner::scan(low, 0), false, 48);
    ASSERT_TRUE(cell.fraction());
    EXPECT_DOUBLE_EQ(*cell.fraction(), 0.5);
    ASSERT_TRUE(cell.pair());
    EXPECT_TRUE(cell.infoText().isEmpty());
    EXPECT_EQ(cell.freeColor(), Theme::usageColor(0.5));
    cell.configure(Scanner::scan(full, 0), false, 48);
    EXPECT_EQ(cell.freeColor(), Theme::usageColor(0.95));
    // Makes sure the two levels differ in colour. If they did not, one fixed colour would pass
    // both checks above.
    EXPECT_NE(cell.freeColor(), Theme::usageColor(0.5));

    // A reused tile shows nothing of its drive.
    cell.configure(Scanner::scan(tree.path("alpha"), 0), false, 48);
    // The cell is the same object as before, so the values of the last drive must be cleared by
    // configure, and the info line takes the place of the bar.
    EXPECT_FALSE(cell.fraction());
    EXPECT_FALSE(cell.pair());
    EXPECT_FALSE(cell.infoText().isEmpty());
}

TEST_F(IconView, TileIconsNamesAndThumbnails)
{
    IconCell cell;
    DirNodePtr favorite = Scanner::scan(tree.path("alpha"), 0);
    // A node with a hue keeps its icon at 48 although 96 is asked for, while the plain folder
    // after it gets the full 96.
    favorite->hue = 0.1;
    cell.configure(favorite, false, 96);
    EXPECT_EQ(cell.icon().deviceIndependentSize(), QSizeF(48, 48));
    cell.configure(Scanner::scan(tree.path("beta"), 0), false, 96);
    EXPECT_EQ(cell.icon().deviceIndependentSize(), QSizeF(96, 96));

    const std::string longName = tree.write(
        "a rather long file name that wraps onto a second line and goes on well beyond it.txt", "x");
    cell.configure(fileNode(longName), false, 48);
    // The name needs more than two lines at this width, so it is cut at the second, which ends in
    // an ellipsis. A short name stays on one line.
    const QStringList lines = cell.nameLines(156);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026)));
    cell.configure(Scanner::scan(tree.path("beta"), 0), false, 48);
    EXPECT_EQ(cell.nameLines(156), QStringList{QStringLiteral("beta")});

    // A file tile first shows its icon, then its thumbnail; one reused meanwhile drops it.
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const std::string photo = tree.path("photo.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(photo)));
    cell.configure(fileNode(photo), true, 48);
    // The key tells one pixmap from another, so a key other than the plain icon's means that a new
    // picture is in the cell. The photo is solid red, so the middle pixel shows that it is the
    // thumbnail.
    const qint64 plain = fileIcon(photo, 48).cacheKey();
    EXPECT_TRUE(GUI_WAIT_FOR(cell.icon().cacheKey() != plain, 5000));
    EXPECT_EQ(cell.icon().toImage().pixelColor(cell.icon().width() / 2, cell.icon().height() / 2),
              QColor(Qt::red));

    // A tile reused before its wait is over asks for nothing: another tile's answer comes,
    // the passed-by file is never decoded, and the reused tile keeps its new icon.
    const std::string passed = tree.path("passed.png");
    const std::string third = tree.path("third.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(passed)));
    ASSERT_TRUE(picture.save(QString::fromStdString(third)));
    IconCell reused;
    // The event loop does not run between these two calls, so the first request's wait cannot run
    // out before the cell has its new node.
    reused.configure(fileNode(passed), true, 40);
    reused.configure(Scanner::scan(tree.path("beta"), 0), false, 40);
    const qint64 folder = reused.icon().cacheKey();
    // The third picture serves as a clock: it is asked for after the passed one, so once it is
    // cached, a request still alive for the earlier file would have had its time too.
    IconCell later;
    later.configure(fileNode(third), true, 40);
    EXPECT_TRUE(GUI_WAIT_FOR(iconThumbCached(third, 40).has_value(), 5000));
    settle();
    EXPECT_FALSE(iconThumbCached(passed, 40).has_value());
    EXPECT_EQ(reused.icon().cacheKey(), folder);
}

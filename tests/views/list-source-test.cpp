/*
 * Checks the list pane at two levels: the model alone, read through indexes and signals, and the
 * outline view on screen, driven by mouse and key events. A source is built over a tree of shared
 * nodes, and the children of a folder it reads are stored in that tree, so they outlive the source
 * and serve the next one. Reads run off the main thread, so tests that look at the state before a
 * landing hold a gate first, expand, check the placeholder, release, and then wait with the event
 * loop running.
 */
#include "tolvane/views/list-source.h"
#include "tolvane/views/list-view.h"
#include "tolvane/views/theme.h"

#include "tests/views/view-fixture.h"
#include "tolvane/core/info-changed.h"
#include "tolvane/core/settings.h"
#include "tolvane/views/list-source-retainer.h"

#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Gives the caller ownership of a view that is already on screen, since the tests ask for row
// rectangles and send clicks to the viewport. The fixed size lets them use a point such as (20,
// 390) as empty space under a short list. The exposure check is an EXPECT because ASSERT cannot be
// used in a function that returns a value; a failure is reported and the test goes on.
std::unique_ptr<TolvaneOutlineView> shownList(const DirNodePtr& root,
                                              std::function<void(const std::string&)> open = {})
{
    std::unique_ptr<TolvaneOutlineView> outline(ListViewBuilder::build(root, std::move(open)));
    outline->resize(800, 400);
    outline->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(outline.get()));
    return outline;
}

} // namespace

TEST(ListSource, RowsFollowTheSortSettingsAndEndWithTheFavoritesSections)
{
    ViewTree t;
    ListSource source(t.root);
    EXPECT_EQ(rowTexts(source), (Texts{"alpha", "Beta", "notes.txt", "Work"}));
    // The favorites section follows the three entries of the folder, so it is top-level row 3, and
    // its members are its child rows.
    const QModelIndex work = source.index(3, 0);
    EXPECT_TRUE(source.isGroupRow(work));
    EXPECT_EQ(rowTexts(source, work), (Texts{"Beta"}));

    // The order is taken once per node; a later change of the settings reaches new sources.
    Settings::change([](TolvaneSettings& s) {
        s.foldersFirst = false;
        s.ascending = false;
    });
    EXPECT_EQ(rowTexts(source), (Texts{"alpha", "Beta", "notes.txt", "Work"}));
    ListSource again(t.root);
    // Descending order ignores case: notes.txt, Beta, alpha. A byte-wise comparison would put
    // alpha before Beta. The section stays last, because the sort covers the folder's own entries
    // only.
    EXPECT_EQ(rowTexts(again), (Texts{"notes.txt", "Beta", "alpha", "Work"}));
}

TEST(ListSource, ComputerRootRowsGoByUsedBytesLargestFirst)
{
    TestTree tree;
    DirNodePtr computer = DirNode::make("Computer", "/", true, 0);
    // The sizes are chosen so that the two orders differ: by name the rows would be Data, Home,
    // Stick, by size they are 900, 50, 10.
    for (auto [name, size] : {std::pair{"Home", 10}, {"Data", 900}, {"Stick", 50}})
        computer->children.push_back(DirNode::make(name, std::string("/media/") + name, true, size));
    // The level is built by hand, so it is marked as loaded, the state a finished read leaves
    // behind.
    computer->childrenLoaded = true;
    ListSource source(computer);
    EXPECT_EQ(rowTexts(source), (Texts{"Data", "Stick", "Home"}));
}

TEST(ListSource, FoldersLoadOnExpansionOffTheMainThreadAndStayExpandableWhenEmpty)
{
    ViewTree t;
    ListSource source(t.root);
    const QModelIndex beta = source.index(1, 0);
    const QModelIndex file = source.index(2, 0);
    // An unread folder claims children while it has no rows yet; that claim is what lets a view
    // offer to expand it.
    EXPECT_TRUE(source.hasChildren(beta));
    EXPECT_FALSE(source.hasChildren(file));
    EXPECT_EQ(source.rowCount(beta), 0);
    ASSERT_TRUE(source.canFetchMore(beta));

    // The read runs on a worker: a placeholder row stands under the folder meanwhile, and
    // a second expansion while it runs reads nothing more.
    ReadGate gate(t.beta);
    // The gate must hold before fetchMore, or the read could finish before the placeholder is
    // looked at.
    gate.hold();
    QSignalSpy inserted(&source, &QAbstractItemModel::rowsInserted);
    source.fetchMore(beta);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(rowTexts(source, beta), (Texts{"Loading\u2026"}));
    EXPECT_TRUE(source.isPlaceholderRow(source.index(0, 0, beta)));
    EXPECT_FALSE(source.hasChildren(source.index(0, 0, beta)));
    EXPECT_FALSE(source.canFetchMore(beta));
    // canFetchMore is already false here, but a caller may still call fetchMore directly. The
    // count of one read further down shows that this call started none.
    source.fetchMore(beta);
    EXPECT_FALSE(source.nodeAt(beta)->childrenLoaded);
    gate.release();
    // The landing needs the event loop, which qWaitFor keeps running; a plain sleep on this thread
    // would not do.
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.nodeAt(beta)->childrenLoaded; }, 5000));
    EXPECT_EQ(gate.reads(), 1);
    EXPECT_FALSE(source.canFetchMore(beta));
    EXPECT_EQ(rowTexts(source, beta), (Texts{"empty", "inner.txt"}));

    // Beta's rows are replaced on landing, so the index of its first child is taken only now;
    // before, row 0 was the placeholder.
    const QModelIndex empty = source.index(0, 0, beta);
    source.fetchMore(empty);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.nodeAt(empty)->childrenLoaded; }, 5000));
    EXPECT_EQ(source.rowCount(empty), 0);
    // No rows, yet still expandable: a folder that was read and found empty keeps looking like a
    // folder, unlike a file.
    EXPECT_TRUE(source.hasChildren(empty));
    EXPECT_EQ(source.parent(empty), beta);
    EXPECT_EQ(source.parent(beta), QModelIndex());

    // The loaded level lives in the pane's tree, for the pane's next view.
    ListSource next(t.root);
    EXPECT_EQ(rowTexts(next, next.index(1, 0)), (Texts{"empty", "inner.txt"}));
}

TEST(ListSource, AReadThatLandsAfterItsSourceHasGoneIsDropped)
{
    ViewTree t;
    ReadGate gate(t.beta);
    gate.hold();
    auto source = std::make_unique<ListSource>(t.root);
    source->fetchMore(source->index(1, 0));
    // The read has to be under way before the source is destroyed; otherwise the test could pass
    // just because no read had started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.reads() == 1; }, 5000));
    source.reset(); // the pane moved on
    gate.release();
    // The tree still owns the node after the source has gone, so a late write would show up here.
    // The path check guards the fixed position 1 in the child list.
    const DirNodePtr beta = t.root->children[1];
    ASSERT_EQ(beta->path, t.beta);
    // Here the wait is expected to time out: the 300 ms give a wrongly delivered result the time
    // to appear.
    EXPECT_FALSE(QTest::qWaitFor([&] { return beta->childrenLoaded; }, 300));
    EXPECT_TRUE(beta->children.empty());
}

TEST(ListSource, CellsOfEachColumn)
{
    ViewTree t;
    DirNodePtr root = DirNode::make("r", t.tree.root(), true, 0);
    // Added first but shown second, because the source sorts by name: row 0 is dated, row 1 is
    // undated, and the Work section is row 2.
    root->children.push_back(DirNode::make("undated", t.tree.path("undated"), false, 3, std::nullopt, ""));
    root->children.push_back(DirNode::make("dated", t.file, false, 2048, 1700000000, "TXT file"));
    root->childrenLoaded = true;
    ListSource source(root);
    EXPECT_EQ(source.headerData(ListSource::sizeColumn, Qt::Horizontal).toString(), QStringLiteral("Size"));
    // The alignment may carry a vertical flag as well, so only the right-align bit is compared.
    EXPECT_EQ(source.headerData(ListSource::sizeColumn, Qt::Horizontal, Qt::TextAlignmentRole)
                      .value<Qt::Alignment>() &
                  Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(rowTexts(source, {}, ListSource::dateColumn).at(1), "--");
    EXPECT_EQ(Texts(rowTexts(source, {}, ListSource::kindColumn)).at(0) + "/" +
                  rowTexts(source, {}, ListSource::kindColumn).at(1),
              "TXT file/Folder");
    // The unit step is 1024: 2048 bytes give 2.0 KB with one decimal, while 3 bytes stay a whole
    // number.
    EXPECT_EQ(rowTexts(source, {}, ListSource::sizeColumn).at(0) + "/" +
                  rowTexts(source, {}, ListSource::sizeColumn).at(1),
              "2.0 KB/3 B");
    EXPECT_NE(rowTexts(source, {}, ListSource::dateColumn).at(0), "--");

    // Unlike the row order, the size text follows the settings at once: the same source shows
    // dashes after the change, without being rebuilt.
    Settings::change([](TolvaneSettings& s) {
        for (const char* key : {"file-size", "folder-size", "drive-space"})
            s.infoOn[key] = false;
    });
    EXPECT_EQ(rowTexts(source, {}, ListSource::sizeColumn).at(0) + "/" +
                  rowTexts(source, {}, ListSource::sizeColumn).at(1),
              "--/--");

    // Section titles: 11-pixel semibold in the section's colour, nothing in other columns.
    const QModelIndex work = source.index(2, 0);
    ASSERT_TRUE(source.isGroupRow(work));
    const double hue = *source.nodeAt(work)->hue;
    EXPECT_EQ(work.data(Qt::ForegroundRole).value<QColor>(), QColor::fromHsvF(hue, 0.75, 0.62));
    EXPECT_EQ(work.data(Qt::FontRole).value<QFont>().weight(), QFont::DemiBold);
    EXPECT_FALSE(work.siblingAtColumn(ListSource::kindColumn).data().isValid());
}

TEST(ListView, StartsWithTheSectionsOpenAsGroupRows)
{
    ViewTree t;
    auto outline = shownList(t.root);
    ListSource* source = outline->source();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(ListSourceRetainer::sourceOf(outline.get()), source);
    EXPECT_TRUE(outline->isExpanded(source->index(3, 0)));
    // A section title spans all columns, while the ordinary folder in row 1 keeps its separate
    // cells.
    EXPECT_TRUE(outline->isFirstColumnSpanned(3, {}));
    EXPECT_FALSE(outline->isFirstColumnSpanned(1, {}));
    EXPECT_FALSE(outline->isExpanded(source->index(1, 0)));
    const QHeaderView* header = outline->header();
    EXPECT_EQ((std::vector<int>{header->sectionSize(0), header->sectionSize(1), header->sectionSize(2)}),
              (std::vector<int>{300, 180, 190}));
    EXPECT_EQ(outline->visualRect(source->index(0, 0)).height(), 22);

    // Expanding a folder reads it; collapsed before the read lands, it shows the rows
    // when it opens again, without a second read.
    ReadGate gate(t.beta);
    gate.hold();
    const QModelIndex beta = source->index(1, 0);
    outline->expand(beta);
    // The single row is the placeholder of the read that the expansion started.
    EXPECT_EQ(source->rowCount(beta), 1);
    outline->collapse(beta);
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->nodeAt(beta)->childrenLoaded; }, 5000));
    outline->expand(beta);
    EXPECT_EQ(rowTexts(*source, beta), (Texts{"empty", "inner.txt"}));
    // A valid rectangle shows that the view has laid the new rows out, not just that the model
    // holds them.
    EXPECT_TRUE(outline->visualRect(source->index(1, 0, beta)).isValid());
    EXPECT_EQ(gate.reads(), 1);

    // QPointer turns null when its object is destroyed, so ownership can be checked after the view
    // is gone without touching a dangling pointer.
    QPointer<ListSource> kept(source);
    outline.reset();
    EXPECT_TRUE(kept.isNull()) << "the source goes with its view";
}

TEST(ListView, TwoOutlinesOverOneTreeOpenTheSameFolder)
{
    // Split panes: two outlines over one tree expand the same folder, and the read of the
    // second lands last. The second outline shows its placeholder until then, and moves
    // over the rows as they come.
    ViewTree t;
    ReadGate gate(t.beta);
    gate.hold();
    auto right = shownList(t.root);
    auto left = shownList(t.root);
    const QModelIndex rightBeta = right->source()->index(1, 0);
    const QModelIndex leftBeta = left->source()->index(1, 0);
    right->expand(rightBeta);
    // Waiting for each read to start before the next expansion fixes the numbering: read 1 belongs
    // to the right outline, read 2 to the left.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.reads() == 1; }, 5000));
    left->setCurrentIndex(leftBeta);
    left->expand(leftBeta);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.reads() == 2; }, 5000));

    // The spy is created after the placeholder was inserted, so the first signal it counts is the
    // landing itself.
    QSignalSpy rightLanded(right->source(), &QAbstractItemModel::rowsInserted);
    gate.releaseRead(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rightLanded.count() > 0; }, 5000));
    const QModelIndex waiting = left->indexBelow(leftBeta);
    EXPECT_TRUE(left->source()->isPlaceholderRow(waiting));
    left->scrollTo(waiting);
    // The shared folder already has its children in the tree, but this outline still shows one
    // placeholder. Moving onto it and trying to expand it must leave that row in place.
    QTest::keyClick(left.get(), Qt::Key_Down);
    QTest::keyClick(left.get(), Qt::Key_Right);
    EXPECT_EQ(left->indexBelow(leftBeta), waiting);

    QSignalSpy leftLanded(left->source(), &QAbstractItemModel::rowsInserted);
    gate.releaseRead(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return leftLanded.count() > 0; }, 5000));
    EXPECT_EQ(rowTexts(*left->source(), leftBeta), (Texts{"empty", "inner.txt"}));
    // The placeholder may have been the current row and is gone now, so the walk starts again from
    // Beta: empty, inner.txt, then notes.txt after three steps.
    left->setCurrentIndex(leftBeta);
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(left.get(), Qt::Key_Down);
    EXPECT_EQ(left->currentIndex().data().toString(), QStringLiteral("notes.txt"));
    left->scrollTo(left->currentIndex());
}

TEST(ListView, DoubleClickOpensFoldersOnly)
{
    ViewTree t;
    std::vector<std::string> opened;
    auto outline = shownList(t.root, [&](const std::string& path) { opened.push_back(path); });
    ListSource* source = outline->source();
    // A click goes before the double-click, as with a real mouse, so the view also handles the
    // selection that comes first.
    const auto doubleClick = [&](const QModelIndex& index) {
        const QPoint at = outline->visualRect(index).center();
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(outline->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(source->index(1, 0));                                             // Beta
    doubleClick(source->index(2, 0));                                             // notes.txt
    doubleClick(source->index(3, 0));                                             // the Work header
    doubleClick(source->index(0, 0, source->index(3, 0)));                        // Beta inside Work
    // Five visible rows of about 22 pixels end near 110, so this point lies on no index.
    QTest::mouseDClick(outline->viewport(), Qt::LeftButton, {}, QPoint(20, 390)); // below the rows
    EXPECT_EQ(opened, (std::vector<std::string>{t.beta, t.beta}));
    EXPECT_FALSE(outline->isExpanded(source->index(1, 0))) << "a double-click opens, it does not expand";
}

TEST(ListView, ContextMenusSelectTheRowAlone)
{
    ViewTree t;
    auto outline = shownList(t.root);
    ListSource* source = outline->source();
    // Row 0 is selected beforehand so that the menu on row 2 has a selection to replace, not just
    // to extend.
    outline->selectionModel()->select(source->index(0, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);

    const MenuModel item = outline->menuAt(outline->visualRect(source->index(2, 0)).center());
    ASSERT_FALSE(item.items.empty());
    EXPECT_EQ(item.items.front().title, "Open");
    EXPECT_EQ(item.items.front().payload->path, t.file);
    EXPECT_EQ(item.items.back().title, "Move to Trash");
    const QModelIndexList selected = outline->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), 2);

    const MenuModel section = outline->menuAt(outline->visualRect(source->index(3, 0)).center());
    EXPECT_EQ(section.items.front().title, "Color");
    // The section's name travels in the payload of the entries under the title, which is why the
    // second item is read.
    EXPECT_EQ(section.items.at(1).payload->section, "Work");
    EXPECT_EQ(outline->selectionModel()->selectedRows().front().row(), 3);

    const MenuModel background = outline->menuAt(QPoint(20, 390));
    EXPECT_EQ(background.items.front().title, "New Folder");
    EXPECT_EQ(outline->selectionModel()->selectedRows().front().row(), 3) << "selection kept";
}

TEST(ListView, NewInfoRefreshesOnlyTheSizeCellsNearTheScreen)
{
    TestTree tree;
    DirNodePtr root = DirNode::make("big", tree.root(), true, 0);
    for (int i = 0; i < 2000; ++i) {
        char name[16];
        // Zero padding makes name order equal number order, so row i is file i; unpadded, f10
        // would sort before f2.
        std::snprintf(name, sizeof name, "f%05d", i);
        root->children.push_back(DirNode::make(name, tree.path(name), false, i));
    }
    root->childrenLoaded = true;
    auto outline = shownList(root);
    ListSource* source = outline->source();
    outline->scrollTo(source->index(1000, 0), QAbstractItemView::PositionAtTop);
    // The row actually at the top is measured, and the bounds below are counted from it.
    const int top = outline->indexAt(QPoint(0, 0)).row();
    const int perScreen = outline->viewport()->height() / 22;
    ASSERT_GT(top, 900);

    QSignalSpy changed(source, &QAbstractItemModel::dataChanged);
    infoChangedPost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() > 0; }, 3000));
    std::vector<int> rows;
    for (const QList<QVariant>& signal : changed) {
        const auto from = signal.at(0).value<QModelIndex>();
        const auto to = signal.at(1).value<QModelIndex>();
        EXPECT_EQ(from.column(), ListSource::sizeColumn);
        EXPECT_EQ(to.column(), ListSource::sizeColumn);
        for (int row = from.row(); row <= to.row(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    // The refreshed range is the visible screen plus one screen on either side, with a row of
    // slack for partly visible rows. With top 1000 and 17 rows per screen, it runs from about 983
    // to about 1034.
    EXPECT_LE(rows.front(), top - perScreen + 1);
    EXPECT_GE(rows.front(), top - perScreen - 1);
    EXPECT_GE(rows.back(), top + 2 * perScreen - 1);
    EXPECT_LE(rows.back(), top + 2 * perScreen + 1);
    // In the sorted list a row refreshed twice would stand next to itself, so overlapping signal
    // ranges are caught here.
    EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end()), rows.end()) << "each row once";

    changed.clear();
    outline->hide();
    // Called directly rather than posted, so the count can be read right after the call without a
    // wait.
    source->infoChanged();
    EXPECT_EQ(changed.count(), 0) << "a hidden list is left alone";
}

/*
 * Checks the column browser at two levels: the model that turns a folder and its sections into
 * rows, and the view that opens one column per folder. Folder contents arrive from a worker, so
 * the tests hold a read with a gate to see the placeholder row, then release it and wait for the
 * loaded state. The view tests drive selection, menus, mouse and keys, and compare the columns on
 * screen with the expected paths. Indexes of a folder's children are taken only after its read has
 * landed, because the placeholder row is replaced then.
 */
#include "tolvane/views/column-source.h"
#include "tolvane/views/column-view.h"

#include "tests/views/view-fixture.h"
#include "tolvane/views/list-source-retainer.h"
#include "tolvane/views/theme.h"

#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>

TEST(ColumnSource, FirstColumnFlattensTheSectionsAfterTheFolder)
{
    ViewTree t;
    ColumnSource source(t.root);
    // Rows 0 to 2 are the folder's own entries, row 3 is the title of the "Work" section and row 4
    // is that section's item. An ellipsis stands where a folder's size is not known.
    EXPECT_EQ(rowTexts(source),
              (Texts{"alpha  (\u2026)", "Beta  (\u2026)", "notes.txt  (5 B)", "Work", "Beta  (\u2026)"}));
    const QModelIndex work = source.index(3, 0);
    EXPECT_FALSE(source.flags(work).testFlag(Qt::ItemIsSelectable));
    EXPECT_TRUE(source.flags(source.index(4, 0)).testFlag(Qt::ItemIsSelectable));
    EXPECT_EQ(work.data(Qt::FontRole).value<QFont>(), Theme::sectionTitleFont());
    EXPECT_EQ(work.data(Qt::ForegroundRole).value<QColor>(),
              Theme::sectionTitleColor(source.nodeAt(work)->hue));

    // A section title has no children in the model, although it heads the rows after it: those are
    // its siblings in the flattened list.
    struct Case {
        int row;
        bool folder;
    } const cases[] = {{0, true}, {2, false}, {3, false}, {4, true}};
    for (const Case& c : cases)
        EXPECT_EQ(source.hasChildren(source.index(c.row, 0)), c.folder) << c.row;
}

TEST(ColumnSource, AFolderIsReadOnAWorkerWhenItsColumnIsCounted)
{
    ViewTree t;
    ColumnSource source(t.root);
    const QModelIndex beta = source.index(1, 0);
    EXPECT_FALSE(source.nodeAt(beta)->childrenLoaded);
    // The gate has to be held before the first rowCount of this folder, since that call is what
    // starts the read.
    ReadGate gate(t.beta);
    gate.hold();
    QSignalSpy removed(&source, &QAbstractItemModel::rowsRemoved);
    // The one row counted here is the "Loading…" placeholder, not a child of the folder.
    EXPECT_EQ(source.rowCount(beta), 1);
    EXPECT_EQ(rowTexts(source, beta), (Texts{"Loading\u2026"}));
    EXPECT_FALSE(source.hasChildren(source.index(0, 0, beta)));
    // Counting again while the read is held must not queue another one; the single read checked
    // below proves it.
    EXPECT_EQ(source.rowCount(beta), 1);
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.nodeAt(beta)->childrenLoaded; }, 5000));
    // The placeholder leaves in one removal, so views are told about the change from one row to
    // two.
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(gate.reads(), 1);
    EXPECT_EQ(source.rowCount(beta), 2);
    EXPECT_EQ(rowTexts(source, beta), (Texts{"empty  (\u2026)", "inner.txt  (1 B)"}));
    EXPECT_EQ(source.parent(source.index(1, 0, beta)), beta);

    // A pane whose folder was not read yet is read by its first column.
    DirNodePtr unread = DirNode::make("x", t.tree.root(), true, 0);
    // No event loop runs between construction and the check, so this first read happens inside the
    // constructor, unlike that of the later columns.
    ColumnSource fresh(unread);
    EXPECT_TRUE(unread->childrenLoaded);
    EXPECT_EQ(fresh.rowCount(), 5);
}

TEST(ColumnView, SectionTitlesCannotBeSelectedAndMenusFollowTheRow)
{
    ViewTree t;
    std::unique_ptr<TolvaneBrowser> browser(ColumnViewBuilder::build(t.root));
    browser->resize(900, 400);
    browser->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.get()));
    ColumnSource* source = browser->source();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(ListSourceRetainer::sourceOf(browser.get()), source);

    const QModelIndex work = source->index(3, 0);
    // Selecting through the model bypasses the mouse, so this shows that the row's missing
    // selectable flag is enough to refuse it.
    browser->selectionModel()->select(work, QItemSelectionModel::ClearAndSelect);
    EXPECT_FALSE(browser->selectionModel()->isSelected(work));

    auto* first = browser->findChild<QListView*>();
    ASSERT_NE(first, nullptr);
    const MenuModel section = browser->menuAt(first, first->visualRect(work).center());
    EXPECT_EQ(section.items.front().title, "Color");
    EXPECT_FALSE(browser->currentIndex().isValid()) << "a section title leaves the selection alone";

    // Unlike a section title, an ordinary row becomes current when its menu is asked for; the
    // checks below start from this selection.
    const QModelIndex beta = source->index(1, 0);
    const MenuModel item = browser->menuAt(first, first->visualRect(beta).center());
    EXPECT_EQ(item.items.at(1).title, "Open in New Window");
    EXPECT_EQ(item.items.front().payload->path, t.beta);
    EXPECT_EQ(browser->currentIndex(), beta);
    // In a view 400 high, y = 390 lies below the five rows, so the menu is the one for the empty
    // part of the column.
    EXPECT_EQ(browser->menuAt(first, QPoint(10, 390)).items.front().title, "New Folder");

    // A right-button press on a section title or beside the rows leaves the selection:
    // only the menu selects.
    for (const QPoint at : {first->visualRect(work).center(), QPoint(10, 390)}) {
        QTest::mousePress(first->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(first->viewport(), Qt::RightButton, {}, at);
        EXPECT_EQ(browser->currentIndex(), beta);
        EXPECT_TRUE(first->selectionModel()->isSelected(beta));
    }

    // The selected folder's column is on screen; new info refreshes it and the first one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->nodeAt(beta)->childrenLoaded; }, 2000));

    // A left click on a section title, or the arrow keys passing over it, never make it the
    // current row, which would close the folder's column.
    QTest::mouseClick(first->viewport(), Qt::LeftButton, {}, first->visualRect(work).center());
    EXPECT_EQ(browser->currentIndex(), beta);
    first->setFocus();
    // Starts on row 2, right above the title in row 3, so one key press has to cross it: Down goes
    // from 2 to 4, and Up from 4 back to 2.
    first->setCurrentIndex(source->index(2, 0));
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(browser->currentIndex(), source->index(4, 0)) << "Down passes over the title";
    QTest::keyClick(first, Qt::Key_Up);
    EXPECT_EQ(browser->currentIndex(), source->index(2, 0)) << "Up passes over it too";
    // Makes the folder current again before the spy is attached, so that only the signals of
    // infoChanged are counted.
    browser->setCurrentIndex(beta);
    QSignalSpy changed(source, &QAbstractItemModel::dataChanged);
    source->infoChanged();
    // One signal comes for each loaded level: first the top rows, ending at row 4, then the rows
    // under the selected folder.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().parent(), QModelIndex());
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>().row(), 4);
    EXPECT_EQ(changed.at(1).at(0).value<QModelIndex>().parent(), beta);
}

namespace {

/// The browser's columns, in its viewport.
std::vector<QAbstractItemView*> columnsOf(TolvaneBrowser& browser)
{
    std::vector<QAbstractItemView*> columns;
    // The viewport may have children that are not columns; the cast drops them.
    for (QObject* child : browser.viewport()->children())
        if (auto* column = qobject_cast<QAbstractItemView*>(child))
            columns.push_back(column);
    return columns;
}

/// The folders whose children the browser shows, left to right: the paths of the columns
/// that take room on screen. The browser shows the column it appends for the current row
/// (the folder's own, or its trailing column after a file) once its scroll animation has
/// run: that is waited for first.
Texts shownColumns(TolvaneBrowser& browser)
{
    const QModelIndex current = browser.currentIndex();
    // The column to wait for depends on the current row: a file gets a trailing column without a
    // model, a folder gets one rooted at its own index.
    const bool leaf = current.isValid() && !browser.model()->hasChildren(current);
    const auto appended = [&] {
        for (QAbstractItemView* column : columnsOf(browser)) {
            const bool preview = column->model() == nullptr;
            if (column->isVisible() && (leaf ? preview : !preview && column->rootIndex() == current))
                return true;
        }
        return false;
    };
    // A text that is no path makes the caller's comparison fail with a readable reason, where an
    // empty list would say little.
    if (current.isValid() && !QTest::qWaitFor(appended, 5000))
        return {"(the column for the current row never showed)"};
    // Columns already queued for deletion would still be found among the children, so the queue is
    // emptied first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<QAbstractItemView*> columns;
    // The trailing column after a file has no width when it works as intended, so it is not
    // counted as shown.
    for (QAbstractItemView* column : columnsOf(browser))
        if (column->isVisible() && column->width() > 0)
            columns.push_back(column);
    // Child order need not be screen order, hence the sort by position.
    std::sort(columns.begin(), columns.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    Texts paths;
    for (QAbstractItemView* column : columns)
        paths.push_back(column->model() != nullptr ? browser.source()->nodeAt(column->rootIndex())->path
                                                   : "(a column without rows)");
    return paths;
}

} // namespace

TEST(ColumnView, AFolderOpensOneColumnOfItsChildrenAndAFileOpensNone)
{
    ViewTree t;
    std::unique_ptr<TolvaneBrowser> browser(ColumnViewBuilder::build(t.root));
    browser->resize(1000, 300);
    browser->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.get()));
    ColumnSource* source = browser->source();
    const QModelIndex alpha = source->index(0, 0), beta = source->index(1, 0), notes = source->index(2, 0);
    ASSERT_EQ(source->nodeAt(notes)->path, t.file);
    const std::string root = t.tree.root();
    EXPECT_EQ(shownColumns(*browser), Texts{root});

    browser->setCurrentIndex(notes);
    EXPECT_EQ(shownColumns(*browser), Texts{root}) << "a file is a leaf";

    browser->setCurrentIndex(beta);
    EXPECT_EQ(shownColumns(*browser), (Texts{root, t.beta}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->nodeAt(beta)->childrenLoaded; }, 5000));
    // Taken only after the read: before it, the folder had just the placeholder in row 0, and row
    // 1 did not exist.
    const QModelIndex inner = source->index(1, 0, beta);
    ASSERT_EQ(source->nodeAt(inner)->path, t.inner);
    browser->setCurrentIndex(inner);
    EXPECT_EQ(shownColumns(*browser), (Texts{root, t.beta}));

    // An empty folder opens its own column, "Loading…" until its read lands, then empty.
    {
        // Opening the column starts the read, so the gate must be held before the folder becomes
        // current.
        ReadGate gate(t.alpha);
        gate.hold();
        browser->setCurrentIndex(alpha);
        EXPECT_EQ(shownColumns(*browser), (Texts{root, t.alpha}));
        EXPECT_EQ(rowTexts(*source, alpha), Texts{"Loading\u2026"});
        gate.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return source->nodeAt(alpha)->childrenLoaded; }, 5000));
    }
    // The column stays open after the read, now with no rows at all in place of the placeholder.
    EXPECT_EQ(shownColumns(*browser), (Texts{root, t.alpha}));
    EXPECT_EQ(source->rowCount(alpha), 0);

    browser->setCurrentIndex(notes);
    EXPECT_EQ(shownColumns(*browser), Texts{root});
    EXPECT_EQ(browser->horizontalScrollBar()->maximum(), 0);

    // Too narrow for two columns: a file in the second one scrolls the view to that
    // column's right edge and no further.
    browser->resize(300, 300);
    browser->setCurrentIndex(beta);
    EXPECT_EQ(shownColumns(*browser), (Texts{root, t.beta}));
    browser->setCurrentIndex(inner);
    QScrollBar* bar = browser->horizontalScrollBar();
    // The first condition matters: before the range is updated both numbers may be 0, and the
    // comparison alone would pass at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }, 5000));
    // Two columns take 400, so a viewport 300 wide would leave a scroll range of 100; a wider
    // trailing column would show up here as a larger maximum.
    EXPECT_EQ(bar->maximum(), 2 * 200 - browser->viewport()->width()); // columns are 200 wide
    EXPECT_EQ(shownColumns(*browser), (Texts{root, t.beta}));
}

#include "tolvane/views/node-tree-model.h"

#include "tests/views/view-fixture.h"
#include "tolvane/views/column-source.h"
#include "tolvane/views/list-source.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

// Split panes share one node tree, so two sources read the same folder at once and their
// reads land in either order. The reads are held at the disk and let go one at a time;
// each landing is waited for before the next one goes.

namespace {

enum class Kind { list, column };

/// One pane's source over the shared tree, with the removals it has announced: a read
/// that lands always removes its placeholder row first.
struct Pane {
    std::unique_ptr<NodeTreeModel> source;
    std::unique_ptr<QSignalSpy> removed;

    Pane(Kind kind, const DirNodePtr& root)
    {
        if (kind == Kind::list)
            source = std::make_unique<ListSource>(root);
        else
            source = std::make_unique<ColumnSource>(root);
        removed = std::make_unique<QSignalSpy>(source.get(), &QAbstractItemModel::rowsRemoved);
    }

    NodeTreeModel& operator*() const { return *source; }
    NodeTreeModel* operator->() const { return source.get(); }

    /// Opens the folder at `index` as the source's view does: the outline expands it, the
    /// browser counts the rows of its column.
    void open(const QModelIndex& index) const
    {
        if (source->canFetchMore(index))
            source->fetchMore(index);
        else
            source->rowCount(index);
    }

    /// Waits for the next landing of a read in this source.
    bool landed()
    {
        const qsizetype before = removed->count();
        return QTest::qWaitFor([&] { return removed->count() > before; }, 5000);
    }
};

/// Waits until the gate has seen `count` reads start.
bool readsStarted(const ReadGate& gate, int count)
{
    return QTest::qWaitFor([&] { return gate.reads() == count; }, 5000);
}

/// True when `folder` shows only the placeholder of its read.
bool waiting(const NodeTreeModel& source, const QModelIndex& folder)
{
    return source.rowCount(folder) == 1 && source.isPlaceholderRow(source.index(0, 0, folder));
}

/// The names of the nodes of the rows under `folder`.
Texts names(const NodeTreeModel& source, const QModelIndex& folder)
{
    Texts texts;
    for (int row = 0; row < source.rowCount(folder); ++row)
        texts.push_back(source.nodeAt(source.index(row, 0, folder))->name);
    return texts;
}

/// Every row under `folder` names it as its parent, at its own row number.
void expectSound(const NodeTreeModel& source, const QModelIndex& folder)
{
    for (int row = 0; row < source.rowCount(folder); ++row) {
        const QModelIndex child = source.index(row, 0, folder);
        EXPECT_EQ(child.row(), row);
        EXPECT_EQ(source.parent(child), folder);
    }
}

} // namespace

TEST(NodeTreeModel, TwoSourcesReadingOneFolderLandInEitherOrder)
{
    struct Case {
        Kind first;
        Kind second;
        int landsFirst; ///< 0: the read started first lands first
    } const cases[] = {
        {Kind::list, Kind::list, 0},   {Kind::list, Kind::list, 1},   {Kind::list, Kind::column, 0},
        {Kind::list, Kind::column, 1}, {Kind::column, Kind::list, 0}, {Kind::column, Kind::column, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        ViewTree t;
        ReadGate gate(t.beta);
        gate.hold();
        Pane panes[] = {{c.first, t.root}, {c.second, t.root}};
        QModelIndex folders[2];
        QModelIndex placeholders[2]; // as the views hold them
        for (int p = 0; p < 2; ++p) {
            folders[p] = panes[p]->index(1, 0);
            ASSERT_EQ(panes[p]->nodeAt(folders[p])->path, t.beta);
            panes[p].open(folders[p]);
            ASSERT_TRUE(readsStarted(gate, p + 1));
            ASSERT_TRUE(waiting(*panes[p], folders[p]));
            placeholders[p] = panes[p]->index(0, 0, folders[p]);
        }

        const int one = c.landsFirst;
        const int other = 1 - one;
        gate.releaseRead(one + 1);
        ASSERT_TRUE(panes[one].landed());
        EXPECT_EQ(names(*panes[one], folders[one]), (Texts{"empty", "inner.txt"}));
        expectSound(*panes[one], folders[one]);
        const std::vector<DirNodePtr> children = panes[one]->nodeAt(folders[one])->children;
        // The folder counts as loaded now, but the other source keeps its placeholder, and
        // the index its view holds, until its own read lands.
        EXPECT_TRUE(panes[other]->nodeAt(folders[other])->childrenLoaded);
        EXPECT_TRUE(waiting(*panes[other], folders[other]));
        EXPECT_EQ(panes[other]->parent(placeholders[other]), folders[other]);
        EXPECT_FALSE(panes[other]->canFetchMore(folders[other]));

        gate.releaseRead(other + 1);
        ASSERT_TRUE(panes[other].landed());
        EXPECT_EQ(names(*panes[other], folders[other]), (Texts{"empty", "inner.txt"}));
        expectSound(*panes[other], folders[other]);
        // The later read leaves the children that stand in the tree alone.
        EXPECT_EQ(panes[other]->nodeAt(folders[other])->children, children);
        EXPECT_EQ(gate.reads(), 2);
    }
}

TEST(NodeTreeModel, AChildOpenedWhileTheFolderWaitsInAnotherSource)
{
    ViewTree t;
    ReadGate gate({t.beta, t.empty});
    gate.hold();
    Pane a(Kind::list, t.root);
    Pane b(Kind::list, t.root);
    const QModelIndex folderA = a->index(1, 0);
    const QModelIndex folderB = b->index(1, 0);
    a.open(folderA);
    ASSERT_TRUE(readsStarted(gate, 1));
    b.open(folderB);
    ASSERT_TRUE(readsStarted(gate, 2));
    gate.releaseRead(1);
    ASSERT_TRUE(a.landed());

    // In the source still waiting, the first row under the folder is its placeholder,
    // which opens nothing.
    b.open(b->index(0, 0, folderB));
    EXPECT_TRUE(waiting(*b, folderB));
    gate.releaseRead(2);
    ASSERT_TRUE(b.landed());
    expectSound(*b, folderB);

    // Both sources read the child folder (reads 3 and 4), and the reads land in the
    // opposite order.
    const QModelIndex childB = b->index(0, 0, folderB);
    ASSERT_EQ(b->nodeAt(childB)->path, t.empty);
    b.open(childB);
    ASSERT_TRUE(readsStarted(gate, 3));
    const QModelIndex childA = a->index(0, 0, folderA);
    a.open(childA);
    ASSERT_TRUE(readsStarted(gate, 4));
    gate.releaseRead(4);
    ASSERT_TRUE(a.landed());
    EXPECT_EQ(a->rowCount(childA), 0);
    EXPECT_TRUE(waiting(*b, childB));
    EXPECT_EQ(b->parent(b->index(0, 0, childB)), childB);
    gate.releaseRead(3);
    ASSERT_TRUE(b.landed());
    EXPECT_EQ(b->rowCount(childB), 0);
    EXPECT_EQ(b->parent(childB), folderB);
    expectSound(*b, folderB);
    expectSound(*a, folderA);
}

TEST(NodeTreeModel, ARefreshWhileReadsWait)
{
    // A refresh rescans the pane's folder and builds a new source over the new tree; the
    // old source goes while its read still waits, and a source of the old tree stays.
    for (const bool freshFirst : {false, true}) {
        SCOPED_TRACE(freshFirst ? "the new tree's read lands first" : "the new tree's read lands last");
        ViewTree t;
        ReadGate gate(t.beta);
        gate.hold();
        Pane a(Kind::list, t.root);
        auto b = std::make_unique<Pane>(Kind::column, t.root);
        const QModelIndex kept = a->index(1, 0);
        a.open(kept);
        ASSERT_TRUE(readsStarted(gate, 1));
        b->open((*b)->index(1, 0));
        ASSERT_TRUE(readsStarted(gate, 2));

        b.reset();
        Pane fresh(Kind::column, Scanner::scan(t.tree.root(), 1));
        const QModelIndex folder = fresh->index(1, 0);
        fresh.open(folder);
        ASSERT_TRUE(readsStarted(gate, 3));

        if (freshFirst) {
            gate.releaseRead(3);
            ASSERT_TRUE(fresh.landed());
        }
        // The read of the source that has gone lands on nothing.
        gate.releaseRead(2);
        gate.releaseRead(1);
        ASSERT_TRUE(a.landed());
        EXPECT_EQ(names(*a, kept), (Texts{"empty", "inner.txt"}));
        expectSound(*a, kept);
        if (!freshFirst) {
            EXPECT_TRUE(waiting(*fresh, folder));
            EXPECT_FALSE(fresh->nodeAt(folder)->childrenLoaded);
            gate.releaseRead(3);
            ASSERT_TRUE(fresh.landed());
        }
        EXPECT_EQ(names(*fresh, folder), (Texts{"empty", "inner.txt"}));
        expectSound(*fresh, folder);
    }
}

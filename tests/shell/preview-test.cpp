/*
 * Drives real key presses and direct calls through the space bar preview and checks what the one
 * shared preview panel then shows. A test opens a window with the key handler installed, puts a
 * view with a selected row in it and sends keys to that view. The handler either takes the press
 * and toggles the panel or lets it pass on to the view, which a counter on the view records. As
 * all windows share the panel, every step depends on whether the step before left it open.
 */
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/preview-panel.h"
#include "tolvane/shell/sidebar-view.h"

#include "tests/shell/actions-fixture.h"

#include <QImage>
#include <QKeyEvent>
#include <QListView>
#include <QStandardItemModel>

namespace {

/// Counts the presses of the space bar and of "A" that reach a widget.
class KeyCounter final : public QObject {
public:
    // The filter sits on the widget itself, so a press that is consumed earlier on its way there
    // is not counted.
    explicit KeyCounter(QWidget* widget) { widget->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            if (const int key = static_cast<QKeyEvent*>(event)->key();
                key == Qt::Key_Space || key == Qt::Key_A)
                ++presses;
        // False passes the event on, so counting does not change what the widget does with the
        // key.
        return false;
    }
};

bool previewShown()
{
    // sharedExists() is asked first, so shared() is called only when there is a panel already.
    return UiPreviewPanel::sharedExists() && UiPreviewPanel::shared()->isVisible();
}

QString previewTitle()
{
    return UiPreviewPanel::shared()->windowTitle();
}

class Preview : public ActionsTest {
protected:
    void TearDown() override
    {
        // The panel outlives the windows of a test, so one left open would make the first space of
        // the next test close it instead of opening it.
        if (previewShown())
            UiPreviewPanel::shared()->orderOut();
    }

    TolvaneWindowPtr openPreviewing(const std::string& folder)
    {
        TolvaneWindowPtr window = openWindow(folder);
        // EXPECT and not ASSERT, because a fatal gtest assertion can only be used in a function
        // that returns void.
        EXPECT_TRUE(refreshedSince(*window, -1));
        PreviewKeyHandler::install(*window);
        return window;
    }
};

} // namespace

TEST_F(Preview, SpaceOpensAndClosesThePreviewOfTheSelectedFile)
{
    TolvaneWindowPtr window = openPreviewing(tree.mkdir("work"));
    QTreeView* outline = addOutline(*window, {tree.write("work/notes.txt", "hello")}, 0);
    KeyCounter reached(outline);

    QTest::keyClick(outline, Qt::Key_Space);
    ASSERT_TRUE(previewShown());
    EXPECT_EQ(previewTitle(), QStringLiteral("notes.txt"));
    EXPECT_EQ(PreviewPanel::source().numberOfPreviewItems(), 1);
    QTest::keyClick(outline, Qt::Key_Space);
    EXPECT_FALSE(previewShown());
    // The panel was closed by the second press, so this third one opens it again: Shift makes no
    // difference. It stays open for the checks below.
    QTest::keyClick(outline, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(previewShown());
    EXPECT_EQ(reached.presses, 0) << "the space bar went to the preview alone";

    // With nothing selected the space reaches the view and the preview stays open.
    outline->clearSelection();
    // clearSelection() leaves the view's current index in place, so the handler has to go by the
    // selection and not by the current row.
    QTest::keyClick(outline, Qt::Key_Space);
    EXPECT_EQ(reached.presses, 1);
    EXPECT_TRUE(previewShown());
    // Other keys are left alone.
    outline->setCurrentIndex(outline->model()->index(0, 0));
    QTest::keyClick(outline, Qt::Key_A);
    // One space from the step without a selection plus this "A" make two.
    EXPECT_EQ(reached.presses, 2);
}

TEST_F(Preview, EachWindowPreviewsItsOwnSelection)
{
    TolvaneWindowPtr first = openPreviewing(tree.mkdir("one"));
    TolvaneWindowPtr second = openPreviewing(tree.mkdir("two"));
    QTreeView* firstOutline = addOutline(*first, {tree.write("one/a.txt", "a")}, 0);
    QTreeView* secondOutline = addOutline(*second, {tree.write("two/b.txt", "b")}, 0);

    QTest::keyClick(secondOutline, Qt::Key_Space);
    EXPECT_EQ(previewTitle(), QStringLiteral("b.txt"));
    // This press has to close the panel. A space typed in the first window while it is still open
    // would close it rather than show a.txt.
    QTest::keyClick(secondOutline, Qt::Key_Space);
    QTest::keyClick(firstOutline, Qt::Key_Space);
    EXPECT_TRUE(previewShown());
    EXPECT_EQ(previewTitle(), QStringLiteral("a.txt"));
    QTest::keyClick(firstOutline, Qt::Key_Space);

    // A closed window's handler is gone; the other window's still works.
    first->frame()->close();
    settle();
    QTest::keyClick(secondOutline, Qt::Key_Space);
    EXPECT_TRUE(previewShown());
    EXPECT_EQ(previewTitle(), QStringLiteral("b.txt"));
}

TEST_F(Preview, TheSidebarsRowsAreNoSelection)
{
    TolvaneWindowPtr window = openPreviewing(tree.mkdir("work"));
    QTreeView* sidebar = window->sidebarView()->outline();
    sidebar->setFocus();
    window->sidebarView()->syncSelection(tree.root()); // the Home row
    // Without a selected row here, the missing path below would prove nothing about how the
    // sidebar is treated.
    ASSERT_TRUE(sidebar->selectionModel()->hasSelection());
    EXPECT_EQ(PreviewKeyHandler::outlinePath(*window), std::nullopt);
    KeyCounter reached(sidebar);
    QTest::keyClick(sidebar, Qt::Key_Space);
    EXPECT_FALSE(previewShown());
    EXPECT_EQ(reached.presses, 1);
}

TEST_F(Preview, CollectionViewsGiveTheirSelectedIconTiles)
{
    TolvaneWindowPtr window = openPreviewing(tree.mkdir("work"));
    auto* model = new QStandardItemModel(window->contentBox());
    auto* tile = new QStandardItem(QStringLiteral("tile"));
    // Only this row carries a path under the role; the second row has just a text.
    tile->setData(QByteArrayLiteral("/x/tile"), PreviewKeyHandler::iconPathRole);
    model->appendRow(tile);
    model->appendRow(new QStandardItem(QStringLiteral("a card's list row")));
    auto* plain = new QListView;
    auto* icons = new QListView;
    for (QListView* view : {plain, icons}) {
        view->setModel(model);
        // The layout hands the view to the content box as its parent, which then deletes it.
        window->contentBox()->layout()->addWidget(view);
    }
    // Each view has its own selection model, so selecting the tile here leaves the other view of
    // the same model without a selection.
    plain->setCurrentIndex(model->index(0, 0));
    EXPECT_EQ(PreviewKeyHandler::collectionPath(*window), std::nullopt) << "not a collection view";

    PreviewKeyHandler::markCollectionView(icons);
    EXPECT_EQ(PreviewKeyHandler::findCollectionView(window->contentBox()), icons);
    EXPECT_EQ(PreviewKeyHandler::collectionPath(*window), std::nullopt) << "nothing selected";
    icons->setCurrentIndex(model->index(1, 0));
    // A row is selected now, but it has no path under the role, so there is still nothing to
    // preview.
    EXPECT_EQ(PreviewKeyHandler::collectionPath(*window), std::nullopt);
    icons->setCurrentIndex(model->index(0, 0));
    EXPECT_EQ(PreviewKeyHandler::collectionPath(*window), "/x/tile");
}

TEST_F(Preview, TextFilesShowTheirStartCutAtAWholeCharacter)
{
    std::string text = "a";
    // One byte and then pairs: 1 + 2 × 35000 = 70001 bytes. The single byte in front makes a cut
    // at an even byte count fall inside a pair.
    while (text.size() < 70000)
        text += "\xC3\xA9";
    const UiPreviewContent content = PreviewPanel::contentFor(tree.write("long.txt", text));
    ASSERT_TRUE(content.text);
    // These 32768 characters take 1 + 2 × 32767 = 65535 bytes. The next pair would end at byte
    // 65537, so half a character must not show up at the end.
    EXPECT_EQ(content.text->size(), 1 + 32767);
    EXPECT_EQ(content.text->back(), QChar(0xE9));
    EXPECT_EQ(content.title, QStringLiteral("long.txt"));
}

TEST_F(Preview, OtherItemsShowTheirIconKindAndSize)
{
    // The length is given because the data begins with a zero byte, at which a plain literal would
    // end and leave an empty file.
    const UiPreviewContent file =
        PreviewPanel::contentFor(tree.write("data.bin", std::string("\x00\x01\x02", 3)));
    EXPECT_FALSE(file.text);
    EXPECT_FALSE(file.icon.isNull());
    EXPECT_FALSE(file.kind.isEmpty());
    EXPECT_EQ(file.size, QStringLiteral("3 B"));
    const UiPreviewContent folder = PreviewPanel::contentFor(tree.mkdir("box"));
    EXPECT_EQ(folder.kind, QStringLiteral("Folder"));
}

TEST_F(Preview, PicturesReplaceTheIconOnceDecoded)
{
    QImage picture(400, 200, QImage::Format_RGB32);
    // A new QImage has uninitialized pixels.
    picture.fill(Qt::darkCyan);
    const std::string path = tree.path("wide.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    PreviewPanel::toggle(path);
    ASSERT_TRUE(previewShown());
    // The panel is visible before the picture is there, so the test waits for the image, for up to
    // 5000 ms, before it looks at the size.
    ASSERT_TRUE(GUI_WAIT_FOR(!UiPreviewPanel::shared()->content().image.isNull(), 5000));
    EXPECT_EQ(UiPreviewPanel::shared()->content().image.size(), QSize(400, 200));
    EXPECT_EQ(previewTitle(), QStringLiteral("wide.png"));
    PreviewPanel::toggle(std::nullopt);
    EXPECT_FALSE(previewShown());
    // With the panel closed and no path given, a toggle must not open an empty panel.
    PreviewPanel::toggle(std::nullopt);
    EXPECT_FALSE(previewShown()) << "nothing to show";
}

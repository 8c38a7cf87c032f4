#include "tolvane/platform/ui/ui-discard.h"

#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A child that rebuilds its parent from its own mouse press, as a tile that opens a level.
class RebuildingChild final : public QWidget {
public:
    using QWidget::QWidget;
    int* presses = nullptr;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        ++*presses;
        QWidget* parent = parentWidget();
        uiDiscardChildren(parent);
        new QWidget(parent);
        // Still safe to touch ourselves: deletion waits for a later turn.
        setObjectName(QStringLiteral("pressed"));
    }
};

TEST(UiDiscard, ChildRebuildingItsParentInItsOwnPressSurvivesTheHandler)
{
    QWidget parent;
    parent.resize(100, 100);
    int presses = 0;
    auto* child = new RebuildingChild(&parent);
    child->presses = &presses;
    child->resize(50, 50);
    parent.show();
    QPointer<QWidget> ref(child);
    QTest::mousePress(child, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(ref);
    EXPECT_EQ(parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ref.isNull(); }, 1000));
}

TEST(UiDiscard, ReplacedDocumentIsDeletedLaterNotAtOnce)
{
    QScrollArea area;
    auto* first = new QWidget;
    area.setWidget(first);
    QPointer<QWidget> ref(first);
    auto* second = new QWidget;
    uiReplaceDocument(&area, second);
    EXPECT_EQ(area.widget(), second);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ref.isNull(); }, 1000));
    uiReplaceDocument(&area, second); // the same document again stays
    QTest::qWait(10);
    EXPECT_EQ(area.widget(), second);
}

// A scroll area inside a scrolled document takes the focus on a click. Discarding it, or
// replacing the document around it, must not pass that focus to the next area further
// down, which the outer area would scroll to.
TEST(UiDiscard, FocusInADiscardedWidgetGoesToTheScrollAreaAroundIt)
{
    for (const bool wholeDocument : {false, true}) {
        QScrollArea outer;
        outer.resize(300, 200);
        auto* document = new QWidget;
        document->resize(280, 1000);
        auto* clicked = new QScrollArea(document);
        clicked->setGeometry(0, 0, 280, 100);
        auto* below = new QScrollArea(document);
        below->setGeometry(0, 800, 280, 100);
        outer.setWidget(document);
        outer.show();
        outer.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&outer));
        clicked->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(clicked->hasFocus());

        if (wholeDocument)
            uiReplaceDocument(&outer, new QWidget);
        else
            uiDiscard(clicked);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(outer.hasFocus()) << wholeDocument;
        EXPECT_EQ(outer.verticalScrollBar()->value(), 0) << wholeDocument;
    }
}

} // namespace

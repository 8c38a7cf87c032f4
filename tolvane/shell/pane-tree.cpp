#include "tolvane/shell/pane-tree.h"

#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/pane-view.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QSplitterHandle>

namespace {

/// The one-pixel divider between panes, drawn in the separator colour.
class ThinHandle final : public QSplitterHandle {
public:
    ThinHandle(Qt::Orientation orientation, QSplitter* parent) : QSplitterHandle(orientation, parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.fillRect(rect(), uiSeparatorColor().darker(110));
    }
};

class ThinSplitter final : public QSplitter {
public:
    explicit ThinSplitter(Qt::Orientation orientation) : QSplitter(orientation)
    {
        setHandleWidth(1);
        setChildrenCollapsible(false);
        setOpaqueResize(true);
    }

protected:
    QSplitterHandle* createHandle() override { return new ThinHandle(orientation(), this); }
};

/// Sees every mouse press of the application before its view does.
class PaneTracker final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        auto* frame = qobject_cast<BrowserFrame*>(widget->window());
        if (frame == nullptr || frame->isClosed())
            return false;
        for (QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
            if (auto* view = qobject_cast<PaneView*>(at)) {
                // A press travels up the parents when a view ignores it; the pane is
                // set once, for the view that saw it first.
                if (TolvaneWindow::activeHost() != view->host())
                    frame->browserWindow()->setActivePane(view->host());
                break;
            }
        }
        return false;
    }
};

QPointer<PaneTracker> s_tracker;

} // namespace

QSplitter* paneMakeSplit(bool vertical)
{
    return new ThinSplitter(vertical ? Qt::Horizontal : Qt::Vertical);
}

bool paneSplitIsVertical(const QSplitter* split)
{
    return split->orientation() == Qt::Horizontal;
}

void paneReplace(QWidget* old, QWidget* replacement, QWidget* container)
{
    if (auto* split = qobject_cast<QSplitter*>(old->parentWidget())) {
        const int found = split->indexOf(old);
        const int index = found < 0 ? 0 : found;
        // The replacement takes over the old view's share of the split.
        const QList<int> sizes = split->sizes();
        old->hide();
        old->setParent(nullptr);
        split->insertWidget(index, replacement);
        replacement->show();
        if (sizes.size() == split->count())
            split->setSizes(sizes);
        return;
    }
    if (old->parentWidget() != nullptr) {
        old->hide();
        old->setParent(nullptr);
    }
    container->layout()->addWidget(replacement);
    replacement->show();
}

void paneEqualize(QSplitter* split)
{
    const int n = split->count();
    if (n < 2)
        return;
    // Pending layouts first, so that the split view has its real extent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const bool vertical = paneSplitIsVertical(split);
    const int extent = vertical ? split->width() : split->height();
    const int handle = split->handleWidth();
    QList<int> sizes;
    if (extent <= (n - 1) * handle) {
        // Not laid out yet: equal shares, which the split view keeps in proportion.
        sizes = QList<int>(n, 100);
    } else {
        // Divider i stands at E × i / n; each view fills the room between two dividers.
        auto divider = [&](int i) { return static_cast<int>(static_cast<long long>(extent) * i / n); };
        for (int k = 0; k < n; ++k) {
            const int start = k == 0 ? 0 : divider(k) + handle;
            const int end = k == n - 1 ? extent : divider(k + 1);
            sizes << std::max(0, end - start);
        }
    }
    split->setSizes(sizes);
}

std::vector<PaneView*> paneWalk(QWidget* view)
{
    if (view == nullptr)
        return {};
    if (auto* pane = qobject_cast<PaneView*>(view))
        return {pane};
    std::vector<PaneView*> found;
    if (auto* split = qobject_cast<QSplitter*>(view)) {
        for (int i = 0; i < split->count(); ++i) {
            const std::vector<PaneView*> inner = paneWalk(split->widget(i));
            found.insert(found.end(), inner.begin(), inner.end());
        }
        return found;
    }
    for (QObject* child : view->children())
        if (child->isWidgetType()) {
            const std::vector<PaneView*> inner = paneWalk(static_cast<QWidget*>(child));
            found.insert(found.end(), inner.begin(), inner.end());
        }
    return found;
}

void paneInstallTracker()
{
    if (s_tracker != nullptr)
        return;
    s_tracker = new PaneTracker(qApp);
    qApp->installEventFilter(s_tracker);
}

bool paneTrackerInstalled()
{
    return s_tracker != nullptr;
}

#include "tolvane/shell/preview-key-handler.h"

#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/preview-panel.h"
#include "tolvane/shell/tolvane-window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTreeView>

namespace {

constexpr const char* kCollectionViewProperty = "tolvaneCollectionView";

/// The path that `index` gives under `role`, when it gives one.
std::optional<std::string> pathOf(const QModelIndex& index, int role)
{
    const QVariant value = index.data(role);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

/// The selected row of `view`: its current row when that is selected, else the first
/// selected one.
QModelIndex selectedRow(const QAbstractItemView& view)
{
    const QItemSelectionModel* selection = view.selectionModel();
    if (selection == nullptr)
        return {};
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isSelected(current))
        return current;
    const QModelIndexList selected = selection->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.front();
}

/// The widget where a window's chain of keyboard receivers starts: the focus widget of
/// a top-level window; for another pane, the focus of the window that shows it while
/// that focus lies inside the pane's content box.
QWidget* firstResponder(const TolvaneWindow& window)
{
    if (const BrowserFrame* frame = window.frame())
        return frame->focusWidget();
    QWidget* box = window.contentBox();
    if (box == nullptr)
        return nullptr;
    QWidget* focus = box->window()->focusWidget();
    return focus != nullptr && box->isAncestorOf(focus) ? focus : nullptr;
}

/// The space bar of one window, as an event filter of the application: it sees each key
/// press before the widget it is meant for.
class SpaceBarFilter final : public QObject {
public:
    explicit SpaceBarFilter(TolvaneWindow& window)
        : QObject(window.frame()), m_window(window.weak_from_this())
    {
        QApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key press reaches its window first and then the focus widget: only the
        // widget's delivery counts, so one press acts once.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const TolvaneWindowPtr window = m_window.lock();
        BrowserFrame* frame = window != nullptr ? window->frame() : nullptr;
        if (frame == nullptr || frame->isClosed()) {
            // The window closed: this handler goes with it.
            QApplication::instance()->removeEventFilter(this);
            deleteLater();
            return false;
        }
        if (static_cast<QKeyEvent*>(event)->text() != QLatin1String(" "))
            return false;
        if (static_cast<QWidget*>(watched)->window() != frame)
            return false;
        std::optional<std::string> path = PreviewKeyHandler::outlinePath(*window);
        if (!path)
            path = PreviewKeyHandler::collectionPath(*window);
        if (!path)
            return false;
        PreviewPanel::toggle(path);
        return true;
    }

private:
    std::weak_ptr<TolvaneWindow> m_window;
};

} // namespace

namespace PreviewKeyHandler {

void install(TolvaneWindow& window)
{
    // Pane objects that are not top-level windows get none.
    if (window.frame() == nullptr)
        return;
    new SpaceBarFilter(window);
}

std::optional<std::string> outlinePath(const TolvaneWindow& window)
{
    for (QWidget* widget = firstResponder(window); widget != nullptr; widget = widget->parentWidget()) {
        const auto* outline = qobject_cast<const QTreeView*>(widget);
        if (outline == nullptr)
            continue;
        const QModelIndex row = selectedRow(*outline);
        if (!row.isValid())
            continue;
        if (std::optional<std::string> path = pathOf(row.siblingAtColumn(0), nodePathRole))
            return path;
    }
    return std::nullopt;
}

std::optional<std::string> collectionPath(const TolvaneWindow& window)
{
    const QAbstractItemView* view = findCollectionView(window.contentBox());
    if (view == nullptr)
        return std::nullopt;
    const QModelIndex tile = selectedRow(*view);
    if (!tile.isValid())
        return std::nullopt;
    return pathOf(tile, iconPathRole);
}

void markCollectionView(QAbstractItemView* view)
{
    view->setProperty(kCollectionViewProperty, true);
}

QAbstractItemView* findCollectionView(QWidget* view)
{
    if (view == nullptr)
        return nullptr;
    if (auto* collection = qobject_cast<QAbstractItemView*>(view);
        collection != nullptr && collection->property(kCollectionViewProperty).toBool())
        return collection;
    for (QObject* child : view->children())
        if (child->isWidgetType())
            if (QAbstractItemView* found = findCollectionView(static_cast<QWidget*>(child)))
                return found;
    return nullptr;
}

} // namespace PreviewKeyHandler

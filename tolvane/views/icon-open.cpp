#include "tolvane/views/icon-open.h"

#include "tolvane/platform/ui/collection-view.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/tolvane-window.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>
#include <sys/stat.h>

TolvaneWindow* iconWindowOf(const QWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    const auto* frame = qobject_cast<const BrowserFrame*>(widget->window());
    return frame != nullptr ? frame->browserWindow() : nullptr;
}

void iconOpen(CollectionCell& item, const std::string& path, Qt::KeyboardModifiers modifiers)
{
    CollectionView* view = item.collectionView();
    TolvaneWindow* window = iconWindowOf(view);
    if (window == nullptr)
        return;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    if (!modifiers.testFlag(Qt::ControlModifier)) {
        window->openFolder(path);
        return;
    }
    const QPersistentModelIndex index(item.index());
    const QPointer<CollectionView> held(view);
    window->cmdOpen(path);
    if (!index.isValid() || held == nullptr)
        return;
    held->selectExactly(index);
    // Whatever the opening changes in this turn, the item stays selected: once more on
    // the next turn, when the view and its item are still there (the open may have
    // rebuilt the pane, and the old view then waits for deletion with an index gone).
    QTimer::singleShot(0, held, [held, index] {
        if (held != nullptr && index.isValid())
            held->selectExactly(index);
    });
}

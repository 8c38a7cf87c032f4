#include "tolvane/views/icon-source-retainer.h"

#include "tolvane/views/icon-source.h"
#include "tolvane/views/list-source-retainer.h"

// The list views' map serves: it is keyed by view and lets go of a source with its view.
namespace IconSourceRetainer {

void retain(const QObject* view, std::shared_ptr<IconSource> source)
{
    ListSourceRetainer::retain(view, std::move(source));
}

IconSource* sourceOf(const QObject* view)
{
    return qobject_cast<IconSource*>(ListSourceRetainer::sourceOf(view));
}

} // namespace IconSourceRetainer

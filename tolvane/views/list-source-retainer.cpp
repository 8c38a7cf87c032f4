#include "tolvane/views/list-source-retainer.h"

#include "tolvane/platform/ui/ui-app.h"

#include <map>

namespace {

std::map<const QObject*, std::shared_ptr<QObject>>& sources()
{
    static std::map<const QObject*, std::shared_ptr<QObject>> s_sources;
    // Sources are Qt objects: those of views still open at the end go before the
    // application object does.
    static const bool s_released = (uiAppAtTeardown([] { sources().clear(); }), true);
    (void)s_released;
    return s_sources;
}

} // namespace

namespace ListSourceRetainer {

void retain(const QObject* view, std::shared_ptr<QObject> source)
{
    const bool known = sources().count(view) != 0;
    sources()[view] = std::move(source);
    if (!known)
        QObject::connect(view, &QObject::destroyed, [view] { sources().erase(view); });
}

QObject* sourceOf(const QObject* view)
{
    const auto it = sources().find(view);
    return it == sources().end() ? nullptr : it->second.get();
}

} // namespace ListSourceRetainer

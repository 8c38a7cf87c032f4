/*
 * Keeps one builder per view mode and substitutes an empty widget when none yields a view.
 */
#include "tolvane/shell/view-builders.h"

#include <QWidget>
#include <map>

namespace {

std::map<ViewMode, ViewBuilder>& builders()
{
    // Constructed on the first call, so static registrars in other source files can run in any
    // order.
    static std::map<ViewMode, ViewBuilder> s_builders;
    return s_builders;
}

} // namespace

namespace ViewBuilders {

void set(ViewMode mode, ViewBuilder builder)
{
    builders()[mode] = std::move(builder);
}

bool has(ViewMode mode)
{
    const auto found = builders().find(mode);
    // An entry with an empty function counts as none, since calling it would throw.
    return found != builders().end() && found->second;
}

QWidget* build(ViewMode mode, const DirNodePtr& rootNode, TolvaneWindow& window)
{
    if (has(mode))
        if (QWidget* view = builders()[mode](rootNode, window))
            return view;
    return new QWidget;
}

} // namespace ViewBuilders

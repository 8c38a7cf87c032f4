#pragma once

#include "tolvane/core/dir-node.h"
#include "tolvane/shell/view-mode.h"

#include <functional>

class QWidget;
class TolvaneWindow;

/// Makes the view that a pane shows in one mode, from the pane's root node and the pane
/// object (the Peek builder reads the pane's location itself and ignores the node). The
/// caller takes the returned widget. Main thread.
using ViewBuilder = std::function<QWidget*(const DirNodePtr& rootNode, TolvaneWindow& window)>;

/// The builders of the view modes. Each view library registers its builder when it is
/// loaded (`ViewBuilderRegistrar`); a mode without a builder shows an empty view.
namespace ViewBuilders {

/// Installs the builder of `mode`, replacing an earlier one.
void set(ViewMode mode, ViewBuilder builder);

/// True when `mode` has a builder.
bool has(ViewMode mode);

/// The view of `window` in `mode`: the builder's view, or an empty widget without one.
QWidget* build(ViewMode mode, const DirNodePtr& rootNode, TolvaneWindow& window);

} // namespace ViewBuilders

/// Registers a builder from a static object in the view's own source file.
struct ViewBuilderRegistrar {
    ViewBuilderRegistrar(ViewMode mode, ViewBuilder builder) { ViewBuilders::set(mode, std::move(builder)); }
};

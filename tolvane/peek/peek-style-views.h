#pragma once

#include "tolvane/peek/items/lab-item.h"

#include <functional>
#include <string>
#include <vector>

class LabVariant;
class QWidget;

/// Makes a style's whole view for the level-0 `items` at `width`; the view handles every
/// later click itself. The caller takes the widget. Main thread.
using PeekStyleBuilder = std::function<QWidget*(const std::vector<LabItem>& items, int width)>;

/// The window side of the Peek styles: each style title's view builder. Every style view
/// registers its builder from its own source file (`PeekStyleViewRegistrar`), so adding a
/// style view adds a file and edits no list. Main thread (registration during start-up).
namespace PeekStyleViews {

/// Installs the builder of the style titled `title`, replacing an earlier one.
void set(const std::string& title, PeekStyleBuilder builder);
/// True when the style titled `title` has a builder of its own.
bool has(const std::string& title);
/// The titles that have builders, in code-point order.
std::vector<std::string> titles();

/// The view of `style` for `items` at `width`: its builder's view, or, for a style without
/// one, the items' plates in the shared peek tile grid (clicks open nothing).
QWidget* build(const LabVariant& style, const std::vector<LabItem>& items, int width);
/// The view of a style without a builder.
QWidget* fallback(const std::vector<LabItem>& items, int width);

} // namespace PeekStyleViews

/// Registers a style view's builder from a static object in the view's own source file:
/// `const PeekStyleViewRegistrar s_registrar("Zoom Fill", [](const auto& items, int w) { … });`
struct PeekStyleViewRegistrar {
    PeekStyleViewRegistrar(const std::string& title, PeekStyleBuilder builder)
    {
        PeekStyleViews::set(title, std::move(builder));
    }
};

#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

/// The editor of the style order that the Peek mode view shows in place of its style bar
/// while rearranging: a widget and the titles in the order the user gave them.
struct PeekOrderEditor {
    QPointer<QWidget> widget;
    std::function<std::vector<std::string>()> names;
};

/// Makes the editor for the titles `names` in their current order.
using PeekOrderEditorMaker = std::function<PeekOrderEditor(const std::vector<std::string>& names)>;

/// The editor maker in use: the one installed by `peekSetOrderEditorMaker`, else the
/// draggable chip bar (`ReorderBar`). Main thread.
PeekOrderEditor peekMakeOrderEditor(const std::vector<std::string>& names);
/// Installs another editor maker (tests); an empty one brings back the chip bar.
void peekSetOrderEditorMaker(PeekOrderEditorMaker maker);

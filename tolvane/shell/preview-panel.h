#pragma once

#include "tolvane/platform/ui/ui-preview-panel.h"

#include <optional>
#include <string>

/// One item to preview: a file's path, titled with its last component.
struct PreviewItem {
    std::string path;

    /// The last component of the path.
    std::string title() const;
};

/// What the preview window is showing: the last item shown, none at start.
struct PreviewSource {
    std::optional<PreviewItem> item;

    /// One item when there is one, else none.
    int numberOfPreviewItems() const { return item ? 1 : 0; }
};

/// The preview window of the browser windows: the space bar opens it on the selected
/// item and closes it again. Main thread.
namespace PreviewPanel {

/// The one source of the process, made on first use.
PreviewSource& source();

/// Closes the preview window when it is open, whatever `path` is; otherwise, with a
/// path, makes it the source's item and shows the window on it, in front and active.
/// Without a path and with the window closed, nothing happens.
void toggle(const std::optional<std::string>& path);

/// What the window shows for `path` at first: its name as the title; the start of the
/// file for text (at most 64 KiB, cut at a whole character); otherwise its large icon,
/// its kind and its size. A picture is decoded on a worker afterwards and replaces the
/// icon when it lands, as long as the window still shows the same item.
UiPreviewContent contentFor(const std::string& path);

} // namespace PreviewPanel

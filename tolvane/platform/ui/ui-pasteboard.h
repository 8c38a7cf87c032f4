#pragma once

#include <string>

/// The desktop's clipboard as plain text. Main thread.

/// Replaces the clipboard's content with `text` as plain text. Text that is not valid
/// UTF-8 (a path with such a name) is put there as its raw bytes, so that pasting it
/// gives back the same path.
void uiPasteboardSetString(const std::string& text);

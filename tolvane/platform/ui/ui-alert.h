#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

/// Modal alerts, the one-line text prompt and the folder chooser. Each runs a nested
/// event loop until the user answers and is shown over the active window. Main thread.

/// An alert with `message` in bold, `informative` below it and one default button, "OK".
void uiAlertRun(const QString& message, const QString& informative);

/// The alert of a failed operation: the error's own text as the message, a warning
/// icon and "OK".
void uiErrorAlertRun(const QString& error);

/// The dialog of `uiPromptRun`, made and shown modally: `message` in bold, `informative`
/// below, a text field of 260 × 24 holding `text` with all of it selected and the
/// keyboard focus, then the buttons "OK" (default) and "Cancel". The field's object name
/// is "promptField".
/// The field's text, unchanged, when the prompt ends with "OK"; nothing with "Cancel".
std::optional<QString> uiPromptRun(const QString& message, const QString& informative, const QString& text);

/// Asks for folders (never files), several at once: their paths in the order the chooser
/// gives them, or nothing when the user cancels. `prompt` titles the confirming button
/// when it is not empty.
std::optional<std::vector<std::string>> uiChooseFolders(const QString& prompt);

/// What `uiChooseFolders` runs instead of its dialog while set (tests answer with it);
/// an empty chooser restores the dialog.
using UiFolderChooser = std::function<std::optional<std::vector<std::string>>(const QString& prompt)>;
void uiSetFolderChooser(UiFolderChooser chooser);

#pragma once

#include <string>

class QWidget;

/// The "Tolvane Settings" window: checkboxes, a pop-up, a stepper and title fields over
/// the live settings record, and buttons that open the favorites manager and the
/// configuration folder. Every change applies at once: the control's one field is set,
/// the whole record saved and every browser window refreshed; there is no OK or Cancel.
/// The window is built once and kept; each time it is shown its controls take the values
/// the settings have then (a menu item, or another process, may have changed one
/// meanwhile). Main thread.
namespace SettingsWindow {

/// Takes in what the settings file says now (refreshing every browser window when that
/// changes a setting), builds the window on first use, shows the current settings in it
/// and brings it to the front as the active window.
void show();

/// The window, none before the first `show`. Closing it only hides it.
QWidget* window();

/// Sets every control from the live settings record without changing any setting.
void syncControls();

/// The folder that "Reveal Config Folder" opens: the folder of the settings file, made
/// absolute against the current folder; empty when the settings file has no path.
std::string configFolder();

} // namespace SettingsWindow

/// The window with all its controls, hidden; their targets join the window's list.
QWidget* settingsWindowBuild();
/// The Downloads checkbox with its note below.
QWidget* settingsDownloadsControls();
/// "Show info:" and one checkbox per info module.
QWidget* settingsInfoChecks();
/// The four title fields, each with its label.
QWidget* settingsTitleFields();

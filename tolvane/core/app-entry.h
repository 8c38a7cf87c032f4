#pragma once

/// The door between the executable and the window code. The window code is a module of
/// its own, libtolvane-app.so beside the executable, loaded only in application mode, so
/// that the command line never loads a GUI library.

/// The module's file name, looked up in the executable's own folder.
inline constexpr const char* appModuleName = "libtolvane-app.so";

/// The name of the module's entry function, an `AppEntry`.
inline constexpr const char* appEntryName = "tolvaneAppRun";

/// Runs the desktop program until its last window closes and returns the exit status.
/// `argc` and `argv` are the process's full arguments, the program path included;
/// `folders` holds `folderCount` absolute, standardized folders to open, one window each;
/// with none, one window opens on the computer root.
using AppEntry = int (*)(int argc, char** argv, const char* const* folders, int folderCount);

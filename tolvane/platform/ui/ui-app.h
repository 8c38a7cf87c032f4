#pragma once

#include <functional>

/// Application-wide set-up of the window side. Main thread.

/// Prepares the running QApplication the way every window expects it: the main queue
/// runs in its event loop, the icon theme
/// ("Adwaita", found through the XDG data folders, so theme icons are never empty), the
/// organisation and application names the program's preferences are stored under, and
/// the system font (13 pixels, as the desktop's standard control text). Call once, right
/// after the QApplication is made.
void uiAppSetup();

/// Registers work to run when the application ends, before its QApplication goes:
/// process-wide window state that must not outlive the windowing system.
void uiAppAtTeardown(void (*work)());

/// Runs the registered teardown work once, newest first. The program's entry and the
/// test main call it after their event loop.
void uiAppTeardown();

/// The system beep: an action that cannot be carried out.
void uiBeep();

/// What `uiBeep` does instead of sounding, while set; an empty handler restores the
/// sound. Tests count beeps through it.
void uiSetBeepHandler(std::function<void()> handler);

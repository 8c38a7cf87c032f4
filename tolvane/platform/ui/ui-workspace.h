#pragma once

#include <QUrl>
#include <string>

/// The desktop's workspace: opening items with their default applications and showing
/// them in the desktop's file viewer. Paths reach other programs only inside URLs, as
/// one argument each, never through a shell. Main thread.

/// The file URL of the byte path `path`: "file://" and the path with every byte other
/// than the unreserved characters and "/" written as %XX, so a name that is not UTF-8
/// still names its file.
QUrl uiFileUrl(const std::string& path);

/// Opens the item at `path` with its default application: xdg-open, as
/// `uiWorkspaceLaunch` runs it. On the offscreen platform the URL goes to QDesktopServices
/// instead (the handlers installed there). False when that refuses it.
bool uiWorkspaceOpen(const std::string& path);

/// Runs `program` with the file URL of `path` as its one argument and returns at once.
/// When it cannot start, or ends within a short grace period with an error status (the
/// item is missing, no application is set up for it, the application could not be
/// started), the alert "“name” could not be opened." says why (its last line on standard
/// error). An opener still running after the grace period has started the program (some
/// wait for it), and an end by a signal is that program's end: neither is a failure.
/// Nothing in this process waits for the program; it lives on when this process ends.
/// Its standard error, inherited from the opener, holds at most 64 KiB; writes past that
/// fail there instead of taking more memory.
void uiWorkspaceLaunch(const QString& program, const std::string& path);

/// Brings up the desktop's file viewer with the item at `path` selected: ShowItems of
/// org.freedesktop.FileManager1 on the session bus. Without a session bus, or when that
/// call fails or finds no file manager, the folder that holds the item is opened
/// instead. Returns at once; the fallback may follow later, when the bus answers.
void uiWorkspaceReveal(const std::string& path);

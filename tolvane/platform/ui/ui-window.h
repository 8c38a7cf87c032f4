#pragma once

#include <QSize>
#include <QString>

class QWidget;

/// Auxiliary windows of their own (the favorites manager, the settings window): made
/// once, kept while closed, brought forward again. Main thread.

/// A new hidden top-level window titled `title` whose content area is `contentSize`,
/// centred on the primary screen. It has a title bar and a close button, no minimize
/// button; a window that is not `resizable` keeps its size. Ctrl+W (the key of Close
/// Window) closes it. Closing it only hides it.
QWidget* uiWindowMake(const QString& title, QSize contentSize, bool resizable);

/// Shows `window`; with `activate` it also comes in front of the others as the active
/// window (without, it shows behind the active window and takes no focus).
void uiWindowOrderFront(QWidget* window, bool activate);

#pragma once

class QScrollArea;
class QWidget;

/// Safe replacement of views. A handler may run inside a widget that the replacement
/// removes (a tile's own mouse press rebuilding its parent), so nothing is deleted at once:
/// a discarded widget is hidden, taken out of its parent's layout and children, and
/// deleted on a later event-loop turn. Main thread.

/// Whether the keyboard focus lies in `widget` or inside it. Null gives false.
bool uiHoldsFocus(const QWidget* widget);
/// Hides `widget`, unparents it and deletes it later. A keyboard focus inside it goes to
/// the nearest ancestor that takes focus, so that no scroll area around it scrolls to
/// wherever the focus would land next. Null is ignored.
void uiDiscard(QWidget* widget);
/// Discards every direct child widget of `parent`.
void uiDiscardChildren(QWidget* parent);
/// Puts `document` in `area` in place of its current widget, which is taken out and
/// discarded (QScrollArea::setWidget alone would delete it at once).
void uiReplaceDocument(QScrollArea* area, QWidget* document);

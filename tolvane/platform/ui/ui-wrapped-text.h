#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QPainter;
class QRectF;

/// A text of a few lines, wrapped at word boundaries (inside a word only when it is
/// longer than a line) to a width, with the last line that still fits cut with an
/// ellipsis when text remains. Laid out once by `uiWrappedLines` and drawn by
/// `uiDrawWrapped`. Main thread.

/// The lines of `text` in `font` at most `width` wide, at most `maxLines` of them.
QStringList uiWrappedLines(const QString& text, const QFont& font, double width, int maxLines);

/// Draws `lines` from the top of `rect` down, one font line apart, each aligned
/// horizontally by `alignment` within `rect`, in the painter's pen.
void uiDrawWrapped(QPainter& painter, const QRectF& rect, const QStringList& lines, const QFont& font,
                   Qt::Alignment alignment = Qt::AlignHCenter);

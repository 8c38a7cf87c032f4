#pragma once

#include "tolvane/peek/flipped-view.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QScrollArea;

/// The common body of the Peek style views that open folders inside themselves. Such a
/// view keeps the folders it opened as a trail (peek-trail.h), throws all its pieces away
/// and builds them again from disk on every change, and animates what is new. This base
/// gives them the parts that are easy to get wrong:
///
/// - `discardContents` replaces the pieces safely: a tile's click runs inside the tile's
///   own mouse press, so nothing is deleted at once (hidden, unparented, deleted later);
/// - `slideIn` and `slide` animate pieces (through `labAnimate`: the Peek curve, six times
///   as long with "--slow") and mark them as moving for the animation's length;
///   `isMoving` tells whether a widget or one of its parents up to the view is moving, so
///   that a click on a piece on its way in or out is ignored and the trail stays a chain of
///   parents. The mark ends by the clock, not by the animation's completion, so a piece
///   whose animation never completes does not stay deaf;
/// - `scrollIntoView` reveals a rectangle of the view in the enclosing scroll area once the
///   cards around the view have fitted themselves to its new size.
///
/// Main thread only.
class PeekStyleView : public FlippedView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeekStyleView)

public:
    explicit PeekStyleView(const QRect& frame, QWidget* parent = nullptr);
    ~PeekStyleView() override;

    /// True while `widget` (a piece of this view, or anything inside one) or one of its
    /// parents up to this view is moving: clicks on it are to be ignored.
    bool isMoving(const QWidget* widget) const;

    /// The scroll area whose document holds this view (the nearest one), or null.
    QScrollArea* enclosingScrollArea() const;

protected:
    /// Called when the view is shown in a window (or a scroll area) other than the one it
    /// last entered, before it paints: the styles that fill the visible area lay out then.
    virtual void enteredWindow() {}
    void showEvent(QShowEvent* event) override;

    /// Discards every piece of the view (safely, see above) and forgets their motion.
    void discardContents();

    /// Marks `widget` as moving for an animation of `seconds` (before "--slow").
    void markMoving(QWidget* widget, double seconds);

    /// Moves `view` from its place shifted by `offset` (and from transparent when `fade`)
    /// back to its place and full opacity over `seconds`; marks it moving meanwhile. `done`
    /// runs at the end while this view lives.
    void slideIn(FlippedView* view, QPoint offset, bool fade, double seconds,
                 std::function<void()> done = {});

    /// The newcomer of a layout: `view` (anywhere inside this view) slides in from its place
    /// shifted by `offset` and fades in over `seconds`, and its final frame is scrolled into
    /// view.
    void bringIn(FlippedView* view, QPoint offset, double seconds);

    /// One piece of a `slide`: where it goes, and whether it fades out on the way.
    struct Slide {
        QPointer<QWidget> widget;
        QRect to;
        bool fadeOut = false;
    };
    /// Moves the pieces together over `seconds`, marking each moving meanwhile; `done`
    /// runs at the end while this view lives.
    void slide(const std::vector<Slide>& slides, double seconds, std::function<void()> done = {});

    /// Scrolls the enclosing scroll area so that `rect` (in this view's coordinates) shows,
    /// on the next turn of the event loop.
    void scrollIntoView(const QRect& rect);

private:
    struct Motion {
        QPointer<const QWidget> widget;
        qint64 untilMs = 0;
    };

    QElapsedTimer m_clock;
    std::vector<Motion> m_moving;
    QPointer<QWidget> m_enteredWindow;
};

/// The title of an opened level: `name`, `separator` and its number of items followed
/// by " items" (also for one item: the header counts, it does not describe).
QString peekLevelTitle(const QString& name, std::size_t count,
                       const QString& separator = QStringLiteral("  ·  "));

/// A frameless scroll area at `frame` in `parent` without a background of its own, holding
/// `document` and scrolling only along `orientation` (its bar shown as needed): the tile
/// areas of shelves, cards and panes.
QScrollArea* peekTileScroll(QWidget* parent, const QRect& frame, QWidget* document,
                            Qt::Orientation orientation);

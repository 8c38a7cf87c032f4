#pragma once

#include "tolvane/peek/flipped-view.h"
#include "tolvane/peek/items/lab-item.h"

#include <QPixmap>
#include <string>
#include <vector>

/// File icons in a grid of `cols` columns over the view's width: cell = width / cols,
/// each icon 0.86 × cell, centred in its cell, scaled proportionally. Icons are drawn
/// from `fileIcon` when the grid is painted. Main thread.
class PeekIconGrid final : public FlippedView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeekIconGrid)

public:
    PeekIconGrid(std::vector<std::string> paths, const QRect& frame, int cols, QWidget* parent = nullptr);

    const std::vector<std::string>& paths() const { return m_paths; }
    int columns() const { return m_cols; }
    /// The rectangle of the icon at `index`, in the grid's coordinates.
    QRectF iconRect(std::size_t index) const;

protected:
    void paintContent(QPainter& painter) override;

private:
    std::vector<std::string> m_paths;
    int m_cols;
};

/// The picture of one item: its file icon at once, then its thumbnail when one arrives
/// (asked for the first time the view is drawn, at its size). Scaled proportionally to
/// fit, centred. Main thread.
class PeekImage final : public FlippedView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeekImage)

public:
    PeekImage(const std::string& path, const QRect& frame, QWidget* parent = nullptr);

    const std::string& path() const { return m_path; }
    /// True once a thumbnail has replaced the icon.
    bool hasThumbnail() const { return !m_thumb.isNull(); }
    /// Asks for the thumbnail now instead of at the first paint; asks only once.
    void requestThumbnail();

protected:
    void paintContent(QPainter& painter) override;

private:
    std::string m_path;
    QPixmap m_thumb;
    bool m_asked = false;
};

/// A new icon grid of `paths` with frame `rect` and `cols` columns (at least 1).
PeekIconGrid* labIconGrid(const std::vector<std::string>& paths, const QRect& rect, int cols,
                          QWidget* parent = nullptr);

/// A new picture of `path` with frame `frame`: icon first, thumbnail later.
PeekImage* labThumb(const std::string& path, const QRect& frame, QWidget* parent = nullptr);

/// A plate of side × side at (0, 0): the card look of radius 0.22 × side filled with the
/// item's group colour, holding the icons of a folder's first cols × cols visible
/// children (inset 0.07 × side), or, for a file or a folder without visible children, the
/// item's picture (0.74 × side, centred). Reads the folder when made. Main thread.
FlippedView* peekPlate(const LabItem& item, int side, int cols, QWidget* parent = nullptr);

/// Adds the caption under a plate to `into`, `w` wide at `y`: when the name fits in
/// w − 8 at 12 px, the name (12 px) and below it the meta line (10 px, secondary
/// colour), each centred and truncated in the middle; else the name alone at 11 px,
/// wrapped onto at most two lines. The name carries the tool tip "name\nmeta".
void peekCaption(const LabItem& item, QWidget* into, int y, int w);

/// The item's name as text to show (ill-formed bytes shown as U+FFFD).
QString labText(const std::string& bytes);

#pragma once

#include "tolvane/core/dir-node.h"
#include "tolvane/platform/ui/collection-view.h"

#include <QPixmap>
#include <QString>
#include <string>

class QPainter;
class QRect;

/// One row of a list section of the icon view, 24 high: a 16-pixel icon, the name cut
/// in the middle where it does not fit, the relative modification date and the size
/// ("…" while a folder's size is unknown). A painted cell of the icon view's collection
/// view: one per row on screen, reused for other rows. A double-click opens a folder, a
/// right-click shows the item menu and leaves the selection as it is. Main thread.
class ListRowCell final : public CollectionCell {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListRowCell)

public:
    ListRowCell() = default;

    /// Shows `node`: every text and the icon are set again; with `thumbs`, a file asks for
    /// a 16-pixel thumbnail, which replaces the icon when it arrives while the row still
    /// shows that file.
    void configure(const DirNodePtr& node, bool thumbs);

    /// Reads the size text again: a folder's size from the folder-size cache, a file's own.
    void refreshSize();

    /// Draws the row into `rect`: the selection background (rounded by 5) when
    /// `selected`, the icon 6 in, the name 8 after it, then the date (130 wide) and the
    /// size (80 wide, 8 from the right edge) right-aligned, 12 apart.
    void paintRow(QPainter& painter, const QRect& rect, bool selected) const;

    // CollectionCell
    void paint(QPainter& painter, const QRect& rect) const override { paintRow(painter, rect, isSelected()); }
    /// The size text again, as an info-changed post asks.
    void refresh() override;
    QMenu* contextMenu(QWidget* parent) override;
    void activated(Qt::KeyboardModifiers modifiers) override;

    const std::string& path() const { return m_path; }
    const QString& name() const { return m_name; }
    const QString& date() const { return m_date; }
    const QString& size() const { return m_size; }
    const QPixmap& icon() const { return m_icon; }

private:
    DirNodePtr m_node;
    std::string m_path;
    QString m_name;
    QString m_date;
    QString m_size;
    QPixmap m_icon;
};

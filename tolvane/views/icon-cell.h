#pragma once

#include "tolvane/core/dir-node.h"
#include "tolvane/core/info-module.h"
#include "tolvane/platform/ui/collection-cell.h"

#include <QPixmap>
#include <QStringList>
#include <optional>
#include <string>

/// The icon tile of the icon view and of its strips: the icon (or the file's thumbnail),
/// the name on up to two lines with the last one cut, and below them the info line, or
/// for a drive the usage bar with the used and free texts. Painted, not made of widgets.
/// The tile's icon box is `iconSize` square, 8 below the tile's top and centred; the name
/// starts 4 below it; the info line 34 below it; the bar 38 below it, 10 in from each
/// side and 4 high, the two texts 3 under the bar. A selected tile sits on a rounded box
/// of the accent colour. Main thread.
class QTimer;

class IconCell final : public CollectionCell {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconCell)

public:
    IconCell();
    ~IconCell() override;

    /// Shows `node`: every text, the icon and the info area are set again. A node with a
    /// hue (a favorite) shows its tinted icon made at 48; others the file's icon at
    /// `iconSize`. With `thumbs`, a file shows its cached thumbnail at once, else asks for
    /// it once the tile has stayed on screen for `thumbDelayMs` (tiles a fast scroll
    /// passes by decode nothing); it replaces the icon when it arrives while the tile
    /// still shows that file.
    void configure(const DirNodePtr& node, bool thumbs, double iconSize);
    /// Refills the info area from the node: the first fraction and the first pair of the
    /// enabled info modules (none for a section header), else the info line.
    void fillInfo();

    const std::string& nodePath() const { return m_nodePath; }
    const DirNodePtr& node() const { return m_node; }
    const QPixmap& icon() const { return m_icon; }
    double iconSize() const { return m_iconSize; }
    const QString& name() const { return m_name; }
    /// The info line shown; empty when hidden.
    const QString& infoText() const { return m_info; }
    /// The bar's fraction, when the bar shows.
    std::optional<double> fraction() const { return m_fraction; }
    /// The used and free texts, when they show.
    const std::optional<InfoPair>& pair() const { return m_pair; }
    /// The colour of the free text: the usage colour of the fraction, else secondary.
    QColor freeColor() const;
    /// The name's lines as drawn in a tile `width` wide.
    QStringList nameLines(double width) const;

    /// How long a tile waits on screen before it asks for its thumbnail.
    static constexpr int thumbDelayMs = 60;

    void paint(QPainter& painter, const QRect& rect) const override;
    void refresh() override;
    /// Selects this tile alone, then gives the item menu of its path.
    QMenu* contextMenu(QWidget* parent) override;
    /// `iconOpen` of its path.
    void activated(Qt::KeyboardModifiers modifiers) override;
    void prepareForReuse() override;

private:
    void requestThumb();

    DirNodePtr m_node;
    std::string m_nodePath;
    QString m_name;
    QPixmap m_icon;
    double m_iconSize = 48;
    QString m_info;
    std::optional<double> m_fraction;
    std::optional<InfoPair> m_pair;
    QTimer* m_thumbTimer = nullptr;
    mutable QStringList m_lines;
    mutable double m_linesWidth = -1;
};

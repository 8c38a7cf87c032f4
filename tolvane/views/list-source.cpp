/*
 * Turns a pane's node tree into rows and cells for a Qt tree view. An index carries a pointer to
 * its NodeRow, so the lookups here go from index to place to node without a search. Rows come from
 * the base model's row store, which calls back into shown() the first time a level is needed; an
 * unread folder instead goes through canFetchMore and fetchMore to a worker, with a placeholder
 * row until the read lands. A change of folder sizes touches just the Size cells near the
 * viewport.
 */
#include "tolvane/views/list-source.h"

#include "tolvane/core/fmt.h"
#include "tolvane/core/scanner.h"
#include "tolvane/shell/preview-key-handler.h"
#include "tolvane/views/list-size-cell.h"
#include "tolvane/views/theme.h"

#include <QApplication>
#include <QTreeView>

namespace {

const DateFormatter& dateFmt()
{
    // Built on the first date shown and reused, so a repaint of many rows does not make a
    // formatter per cell.
    static const std::unique_ptr<DateFormatter> formatter = dateFmtMake();
    return *formatter;
}

// Decodes as UTF-8, and bytes that are not valid UTF-8 are replaced. The result is for display;
// the path role in data() hands out raw bytes instead, so such a name still leads to its item.
QString text(const std::string& bytes)
{
    return QString::fromStdString(bytes);
}

} // namespace

ListSource::ListSource(DirNodePtr rootNode, QObject* parent) : NodeTreeModel(std::move(rootNode), parent) {}

// Below the root this order must stay equal to plain sortedChildren: readLevelLater makes a
// folder's rows on the worker with that function and does not call shown() there.
std::vector<DirNodePtr> ListSource::shown(const DirNode& node) const
{
    if (node.isSectionHeader)
        return node.children;
    std::vector<DirNodePtr> rows = sortedChildren(node);
    // Compared by address, so the section headers follow the root's own rows and are not repeated
    // under folders opened in place.
    if (&node == rootNode().get())
        rows.insert(rows.end(), headers().begin(), headers().end());
    return rows;
}

bool ListSource::isGroupRow(const QModelIndex& index) const
{
    return index.isValid() && placeOf(index)->isHeader;
}

void ListSource::setOpenFolder(std::function<void(const std::string&)> openFolder)
{
    m_openFolder = std::move(openFolder);
}

void ListSource::setOutline(QTreeView* outline)
{
    m_outline = outline;
}

QModelIndex ListSource::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= columnTotal || row < 0)
        return {};
    // Asking for an index can build the level's rows. The pointer stored below stays good as long
    // as this vector is neither replaced nor resized.
    std::vector<NodeRow>& shownRows = rows().rowsOf(*placeOf(parent));
    if (row >= static_cast<int>(shownRows.size()))
        return {};
    return createIndex(row, column, &shownRows[static_cast<std::size_t>(row)]);
}

int ListSource::rowCount(const QModelIndex& parent) const
{
    // Children hang under the first column alone, as Qt's tree models expect; without this the
    // other cells of a folder row would claim the same rows again.
    if (parent.column() > 0)
        return 0;
    return rows().countOf(*placeOf(parent));
}

int ListSource::columnCount(const QModelIndex&) const
{
    return columnTotal;
}

bool ListSource::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return true;
    if (parent.column() > 0)
        return false;
    const NodeRow& place = *placeOf(parent);
    // Answered from the row's flags, not from a count, so an unread folder still gets its expand
    // arrow and can be opened, which is what sets off the read.
    return place.isDir || place.isHeader;
}

bool ListSource::canFetchMore(const QModelIndex& parent) const
{
    // The root is not fetched through here; rowsOf builds its rows whether or not its children are
    // loaded.
    if (!parent.isValid() || parent.column() > 0)
        return false;
    const NodeRow& place = *placeOf(parent);
    return unread(*place.node) && !reading(place);
}

void ListSource::fetchMore(const QModelIndex& parent)
{
    // Repeats the test because a caller may come without asking first; a second call during a read
    // then changes nothing.
    if (!canFetchMore(parent))
        return;
    // Read on a worker: the window never waits for a disk.
    readLevelLater(*placeOf(parent), true);
}

QVariant ListSource::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const DirNode& node = *placeOf(index)->node;
    // Tested before the roles below: all placeholders share one node that stands for no item, so
    // it must give no path, date or size.
    if (isPlaceholder(*placeOf(index))) {
        if (index.column() != nameColumn)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return placeholderText();
        case Qt::FontRole:
            return Theme::rowFont();
        case Qt::ForegroundRole:
            return QApplication::palette().color(QPalette::PlaceholderText);
        default:
            return {};
        }
    }
    // The path of the item a row shows, for the preview and the actions on the selection.
    // A section header shows no item.
    if (role == PreviewKeyHandler::nodePathRole)
        return node.isSectionHeader ? QVariant() : QVariant(QByteArray::fromStdString(node.path));
    if (node.isSectionHeader) {
        // A header's title spans the whole row, so the other columns stay empty.
        if (index.column() != nameColumn)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return text(node.name);
        case Qt::FontRole:
            return Theme::sectionTitleFont();
        case Qt::ForegroundRole:
            return Theme::sectionTitleColor(node.hue);
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case nameColumn:
            return text(node.name);
        case dateColumn:
            return node.dateModified ? text(dateFmt().format(*node.dateModified)) : QStringLiteral("--");
        // Filled from the node at each request, so a new folder size shows as soon as the view
        // asks again.
        case sizeColumn: {
            ListSizeCell cell;
            cell.fill(node);
            return cell.textShown() ? cell.text() : cell.freeText();
        }
        case kindColumn:
            return node.kind.empty() ? QStringLiteral("Folder") : text(node.kind);
        default:
            return QString();
        }
    case Qt::FontRole:
        return Theme::rowFont();
    case Qt::TextAlignmentRole:
        if (index.column() == sizeColumn)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::ToolTipRole:
        if (index.column() == sizeColumn) {
            ListSizeCell cell;
            cell.fill(node);
            if (!cell.toolTip().isEmpty())
                return cell.toolTip();
        }
        return {};
    default:
        return {};
    }
}

QVariant ListSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // Indexed by Column, so the titles must keep the order of that enum.
    static const char* const titles[] = {"Name", "Date Modified", "Size", "Kind"};
    if (role == Qt::DisplayRole && section >= 0 && section < columnTotal)
        return QString::fromLatin1(titles[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::Alignment((section == sizeColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags ListSource::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Files say so up front, which spares the view a lookup per row when it lays out.
    const NodeRow& place = *placeOf(index);
    // Enabled but not selectable, so the placeholder cannot become part of a selection.
    if (isPlaceholder(place))
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    const Qt::ItemFlags leaf = place.isDir || place.isHeader ? Qt::NoItemFlags : Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | leaf;
}

void ListSource::openClickedRow(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const DirNode& node = *placeOf(index)->node;
    // The callback may be unset, and calling an empty std::function would throw.
    if (node.isDir && !node.isSectionHeader && m_openFolder)
        m_openFolder(node.path);
}

void ListSource::infoChanged()
{
    // Null once the view is destroyed, since the source can be notified without one.
    QTreeView* outline = m_outline.data();
    if (outline == nullptr || !outline->isVisible() || rowCount() == 0)
        return;
    const int height = outline->viewport()->height();
    // The walk needs a valid start; when no row lies at the viewport's top left corner it begins
    // at the first row.
    QModelIndex first = outline->indexAt(QPoint(0, 0));
    if (!first.isValid())
        first = index(0, 0);
    // Up to one screen above the top row, then down to one screen below the bottom edge.
    for (QModelIndex up = outline->indexAbove(first);
         up.isValid() && outline->visualRect(up).bottom() >= -height; up = outline->indexAbove(up))
        first = up;
    // With a viewport 440 high, rows of 22 and the top row at 0, the loop above climbs 20 rows
    // (the 20th ends at -419, the 21st at -441), and this one goes on while a row's top is below
    // 880, 40 rows from the top one.
    for (QModelIndex row = first; row.isValid() && outline->visualRect(row).top() < 2 * height;
         row = outline->indexBelow(row)) {
        const QModelIndex cell = row.siblingAtColumn(sizeColumn);
        Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole, Qt::ToolTipRole});
    }
}

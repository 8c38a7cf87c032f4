#include "tolvane/views/column-source.h"

#include "tolvane/core/info-module.h"
#include "tolvane/core/scanner.h"
#include "tolvane/views/theme.h"

#include <QApplication>
#include <QColumnView>

ColumnSource::ColumnSource(DirNodePtr rootNode, QObject* parent) : NodeTreeModel(std::move(rootNode), parent)
{
    // The parameter has been moved from and hides the accessor of the same name, hence `this->`.
    ensureChildren(*this->rootNode());
}

void ColumnSource::ensureChildren(DirNode& node)
{
    if (unread(node))
        loadLevel(node);
}

std::vector<DirNodePtr> ColumnSource::shown(const DirNode& node) const
{
    std::vector<DirNodePtr> rows = sortedChildren(node);
    // Compared by address, so the section rows follow the root alone. Three children and one
    // section with two folders make six rows: 3 + 1 + 2.
    if (&node == rootNode().get()) {
        for (const DirNodePtr& header : headers()) {
            rows.push_back(header);
            rows.insert(rows.end(), header->children.begin(), header->children.end());
        }
    }
    return rows;
}

void ColumnSource::setBrowser(QColumnView* browser)
{
    m_browser = browser;
}

QModelIndex ColumnSource::index(int row, int column, const QModelIndex& parent) const
{
    // The bounds come from `rowCount`, so asking for an index under an unread folder can start its
    // read as well.
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    // The index carries the address of the row's entry, so that entry must stay in place for as
    // long as the index is used.
    return createIndex(row, 0, &rows().rowsOf(*placeOf(parent))[static_cast<std::size_t>(row)]);
}

int ColumnSource::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    NodeRow& place = *placeOf(parent);
    // A folder's column asks for its rows as it opens: the read runs on a worker, and the
    // column shows a placeholder row until it lands. The root is read by the pane.
    if (parent.isValid() && unread(*place.node))
        const_cast<ColumnSource*>(this)->readLevelLater(place, false);
    return rows().countOf(place);
}

int ColumnSource::columnCount(const QModelIndex&) const
{
    return 1;
}

bool ColumnSource::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return true;
    // Decided by kind, without reading: an empty or unread folder still gets a column. A section
    // title is a leaf because its folders already follow it in the same column.
    const NodeRow& place = *placeOf(parent);
    return place.isDir && !place.isHeader;
}

QVariant ColumnSource::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const DirNode& node = *placeOf(index)->node;
    // Handled before the node's own name and info, which must not appear on a placeholder.
    if (isPlaceholder(*placeOf(index))) {
        if (role == Qt::DisplayRole)
            return placeholderText();
        if (role == Qt::ForegroundRole)
            return QApplication::palette().color(QPalette::PlaceholderText);
        return role == Qt::FontRole ? QVariant(Theme::rowFont()) : QVariant();
    }
    switch (role) {
    case Qt::DisplayRole: {
        QString text = QString::fromStdString(node.name);
        if (!node.isSectionHeader) {
            if (const std::optional<std::string> info = infoLine(node))
                text += QStringLiteral("  (") + QString::fromStdString(*info) + QLatin1Char(')');
        }
        return text;
    }
    case Qt::FontRole:
        return node.isSectionHeader ? Theme::sectionTitleFont() : Theme::rowFont();
    case Qt::ForegroundRole:
        if (node.isSectionHeader)
            return Theme::sectionTitleColor(node.hue);
        // An empty value leaves the text colour to the view's palette.
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags ColumnSource::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A section title and the "Loading…" row are never current: a click on either, or an
    // arrow key passing over it, would close the columns opened to its right. They keep
    // their own colours, so being disabled changes nothing on screen.
    if (placeOf(index)->isHeader || isPlaceholder(*placeOf(index)))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void ColumnSource::infoChanged()
{
    // The weak pointer reads as null once the browser is gone.
    QColumnView* browser = m_browser.data();
    if (browser == nullptr || !browser->isVisible())
        return;
    // The columns on screen list the root and each selected folder down the chain.
    std::vector<QModelIndex> parents{QModelIndex()};
    // Walks from the current item up to the root, inserting just behind the root so that outer
    // folders come first. With c.txt current in b inside a, the file is skipped as a leaf and the
    // list becomes root, a, b.
    for (QModelIndex at = browser->currentIndex(); at.isValid(); at = at.parent())
        if (hasChildren(at))
            parents.insert(parents.begin() + 1, at);
    for (const QModelIndex& parent : parents) {
        const int count = rows().countOf(*placeOf(parent));
        // With no rows the last index would be row -1, which `index` answers with an invalid one.
        // The display role suffices, as fonts and colours do not depend on the info.
        if (count > 0)
            Q_EMIT dataChanged(index(0, 0, parent), index(count - 1, 0, parent), {Qt::DisplayRole});
    }
}

#include "tolvane/views/node-rows.h"

#include "tolvane/platform/dispatch.h"

#include <utility>

NodeRows::NodeRows(DirNodePtr root, Shown shown) : m_shown(std::move(shown))
{
    m_root.node = std::move(root);
}

std::vector<NodeRow>& NodeRows::rowsOf(NodeRow& place)
{
    // The root's rows are built even when its folder could not be read, so that what
    // follows its own children (the favorites sections) still shows.
    if (place.built || (!place.node->childrenLoaded && &place != &m_root))
        return place.rows;
    fill(place, m_shown(*place.node));
    return place.rows;
}

void NodeRows::fill(NodeRow& place, std::vector<DirNodePtr> shown)
{
    adopt(place, make(&place, std::move(shown)));
}

std::vector<NodeRow> NodeRows::make(NodeRow* parent, std::vector<DirNodePtr> shown)
{
    std::vector<NodeRow> rows(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        NodeRow& row = rows[i];
        row.node = std::move(shown[i]);
        row.parent = parent;
        row.index = static_cast<int>(i);
        row.isDir = row.node->isDir;
        row.isHeader = row.node->isSectionHeader;
    }
    return rows;
}

void NodeRows::adopt(NodeRow& place, std::vector<NodeRow> rows)
{
    // Rows are made for one place at a time, so the first row tells about all of them.
    if (!rows.empty() && rows.front().parent != &place)
        for (NodeRow& row : rows)
            row.parent = &place;
    place.rows = std::move(rows);
    place.built = true;
}

void NodeRows::releaseLater(std::vector<DirNodePtr> keep)
{
    keep.push_back(std::move(m_root.node));
    Dispatch::releaseLater(std::make_pair(std::move(m_root.rows), std::move(keep)));
    m_root.rows.clear();
    m_root.built = false;
}

#include "tolvane/views/node-rows.h"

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
    std::vector<DirNodePtr> shown = m_shown(*place.node);
    place.rows.resize(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        NodeRow& row = place.rows[i];
        row.node = std::move(shown[i]);
        row.parent = &place;
        row.index = static_cast<int>(i);
    }
    place.built = true;
    return place.rows;
}

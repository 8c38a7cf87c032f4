#include "tolvane/views/node-tree-model.h"

#include "tolvane/core/pinned-nodes.h"
#include "tolvane/core/scanner.h"

NodeTreeModel::NodeTreeModel(DirNodePtr rootNode, QObject* parent)
    : QAbstractItemModel(parent), m_rootNode(std::move(rootNode)), m_headers(pinnedNodes()),
      m_rows(m_rootNode, [this](const DirNode& node) { return shown(node); })
{
    m_observation = InfoChanged::observe([this] { infoChanged(); });
}

NodeTreeModel::~NodeTreeModel()
{
    m_observation.reset();
    std::vector<DirNodePtr> keep = std::move(m_headers);
    keep.push_back(std::move(m_rootNode));
    m_rows.releaseLater(std::move(keep));
}

NodeRow* NodeTreeModel::placeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<NodeRow*>(index.internalPointer()) : &m_rows.root();
}

QModelIndex NodeTreeModel::indexOf(NodeRow& place) const
{
    return &place == &m_rows.root() ? QModelIndex() : createIndex(place.index, 0, &place);
}

DirNodePtr NodeTreeModel::nodeAt(const QModelIndex& index) const
{
    return placeOf(index)->node;
}

QModelIndex NodeTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    NodeRow* up = placeOf(child)->parent;
    return up == nullptr ? QModelIndex() : indexOf(*up);
}

bool NodeTreeModel::unread(const DirNode& node)
{
    return node.isDir && !node.isSectionHeader && !node.childrenLoaded;
}

void NodeTreeModel::loadLevel(DirNode& node)
{
    const DirNodePtr read = Scanner::scan(node.path, 1);
    node.children = read->children;
    node.childrenOrder = read->childrenOrder;
    node.childrenLoaded = true;
}

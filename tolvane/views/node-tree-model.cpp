#include "tolvane/views/node-tree-model.h"

#include "tolvane/core/pinned-nodes.h"
#include "tolvane/core/scanner.h"
#include "tolvane/platform/ui/ui-worker.h"

namespace {

/// The node of every placeholder row: no item of the file system.
const DirNodePtr& placeholderNode()
{
    static const DirNodePtr s_node = DirNode::make(std::string(), std::string(), false, 0);
    return s_node;
}

} // namespace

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

QString NodeTreeModel::placeholderText()
{
    return QStringLiteral("Loading\u2026");
}

bool NodeTreeModel::isPlaceholder(const NodeRow& row)
{
    return row.node == placeholderNode();
}

void NodeTreeModel::readLevelLater(NodeRow& place, bool announce)
{
    if (!unread(*place.node) || !m_reading.emplace(place.node.get(), &place).second)
        return;
    const QModelIndex parent = indexOf(place);
    if (announce)
        beginInsertRows(parent, 0, 0);
    NodeRow row;
    row.node = placeholderNode();
    row.parent = &place;
    place.rows.assign(1, std::move(row));
    if (announce)
        endInsertRows();
    // The node stays in the tree while the read runs: the source holds its root, and a
    // place's node is never replaced.
    // Below the root, every source shows a folder's children in `sortNodes` order, so the
    // worker sorts them and makes their rows too: the main thread only swaps them in.
    const DirNode* node = place.node.get();
    uiWorker::run<LevelRead>(
        this,
        [path = place.node->path, parentRow = &place] {
            LevelRead read{Scanner::scan(path, 1), {}};
            read.rows = NodeRows::make(parentRow, sortedChildren(*read.node));
            return read;
        },
        [this, node](LevelRead read) { landLevel(node, std::move(read)); });
}

void NodeTreeModel::landLevel(const DirNode* node, LevelRead read)
{
    const auto found = m_reading.find(node);
    if (found == m_reading.end())
        return;
    NodeRow& place = *found->second;
    m_reading.erase(found);
    const QModelIndex parent = indexOf(place);
    if (!place.rows.empty()) {
        beginRemoveRows(parent, 0, static_cast<int>(place.rows.size()) - 1);
        place.rows.clear();
        endRemoveRows();
    }
    // Another view of the same tree may have read the folder meanwhile: its children stand.
    DirNode& folder = *place.node;
    if (unread(folder)) {
        folder.children = std::move(read.node->children);
        folder.childrenOrder = read.node->childrenOrder;
        folder.childrenLoaded = true;
    } else {
        read.rows = NodeRows::make(&place, shown(folder));
    }
    const int count = static_cast<int>(read.rows.size());
    if (count > 0)
        beginInsertRows(parent, 0, count - 1);
    NodeRows::adopt(place, std::move(read.rows));
    if (count > 0)
        endInsertRows();
}

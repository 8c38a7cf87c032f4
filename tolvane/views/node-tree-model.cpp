#include "tolvane/views/node-tree-model.h"

#include "tolvane/core/pinned-nodes.h"
#include "tolvane/core/scanner.h"
#include "tolvane/platform/dispatch.h"
#include "tolvane/platform/ui/ui-worker.h"

#include <algorithm>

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
    // A place that shows rows already keeps them: only a place not shown yet is read into.
    if (place.built || !unread(*place.node))
        return;
    std::vector<int> trail;
    for (const NodeRow* at = &place; at->parent != nullptr; at = at->parent)
        trail.push_back(at->index);
    std::reverse(trail.begin(), trail.end());
    if (!m_reading.emplace(place.node.get(), std::move(trail)).second)
        return;
    const QModelIndex parent = indexOf(place);
    if (announce)
        beginInsertRows(parent, 0, 0);
    NodeRow row;
    row.node = placeholderNode();
    row.parent = &place;
    std::vector<NodeRow> waiting;
    waiting.push_back(std::move(row));
    // The placeholder stands as the place's rows until this read lands, even when another
    // view of the same tree loads the folder first.
    NodeRows::adopt(place, std::move(waiting));
    if (announce)
        endInsertRows();
    // Below the root, every source shows a folder's children in `sortNodes` order, so the
    // worker sorts them and makes their rows too: the main thread only swaps them in. The
    // worker only notes the place as the rows' parent, never looks at it. The node is only
    // a key here: the landing compares it with the node of the place it finds.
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

NodeRow* NodeTreeModel::waitingPlace(const DirNode* node, const std::vector<int>& trail)
{
    NodeRow* at = &m_rows.root();
    for (const int index : trail) {
        if (index < 0 || static_cast<std::size_t>(index) >= at->rows.size())
            return nullptr;
        at = &at->rows[static_cast<std::size_t>(index)];
    }
    const bool waits = at->node.get() == node && at->rows.size() == 1 && isPlaceholder(at->rows.front());
    return waits ? at : nullptr;
}

void NodeTreeModel::landLevel(const DirNode* node, LevelRead read)
{
    const auto found = m_reading.find(node);
    if (found == m_reading.end())
        return;
    NodeRow* place = waitingPlace(node, found->second);
    m_reading.erase(found);
    if (place == nullptr) {
        releaseLater(std::move(read));
        return;
    }
    const QModelIndex parent = indexOf(*place);
    beginRemoveRows(parent, 0, 0);
    place->rows.clear();
    endRemoveRows();
    // Another view of the same tree may have read the folder meanwhile: its children stand.
    DirNode& folder = *place->node;
    std::vector<NodeRow> rows;
    if (unread(folder)) {
        folder.children = std::move(read.node->children);
        folder.childrenOrder = read.node->childrenOrder;
        folder.childrenLoaded = true;
        rows = std::move(read.rows);
    } else {
        rows = NodeRows::make(place, shown(folder));
    }
    releaseLater(std::move(read));
    const int count = static_cast<int>(rows.size());
    if (count > 0)
        beginInsertRows(parent, 0, count - 1);
    NodeRows::adopt(*place, std::move(rows));
    if (count > 0)
        endInsertRows();
}

void NodeTreeModel::releaseLater(LevelRead read)
{
    // The rows and nodes of a read that is not shown are those of a whole folder.
    if (read.rows.empty() && (read.node == nullptr || read.node->children.empty()))
        return;
    Dispatch::releaseLater(std::move(read));
}

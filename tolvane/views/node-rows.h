#pragma once

#include "tolvane/core/dir-node.h"

#include <functional>
#include <vector>

/// One place of a node in a view's tree: the node, the place it hangs under, its index
/// there, and the places of the rows shown under it. The rows under a place are computed
/// once, the first time they are asked for after the node's children are loaded, and then
/// kept: views ask for rows constantly, and sorting a large folder at each request would
/// stall them. Once `built`, the rows change only through the item model, which tells its
/// views; a folder being read is built with its placeholder row. Places have stable
/// addresses while their parent's rows stand, so item models use them as their indexes'
/// internal pointers. Main thread.
struct NodeRow {
    DirNodePtr node;
    NodeRow* parent = nullptr;
    int index = 0;
    bool built = false;
    /// The node's `isDir` and `isSectionHeader`, kept beside the row: views ask for them
    /// for every row when they lay out, and reading them here spares a visit to each node.
    bool isDir = false;
    bool isHeader = false;
    std::vector<NodeRow> rows;
};

/// The rows of a view over one node tree.
class NodeRows final {
public:
    /// Gives the nodes shown under a node, in order.
    using Shown = std::function<std::vector<DirNodePtr>(const DirNode& node)>;

    NodeRows(DirNodePtr root, Shown shown);

    /// The place of the tree's root.
    NodeRow& root() { return m_root; }

    /// The rows under `place`: built now when the node's children are loaded and its rows
    /// not yet built; none while the children are not loaded (the root's rows are built
    /// whether its children are loaded or not). Built rows are given as they stand.
    std::vector<NodeRow>& rowsOf(NodeRow& place);

    /// Builds the rows under `place` from `shown`, the nodes `Shown` gives for its node.
    void fill(NodeRow& place, std::vector<DirNodePtr> shown);

    /// The rows for `shown` under the place `parent`, which is only noted: any thread, so
    /// a worker can build the rows of a large folder.
    static std::vector<NodeRow> make(NodeRow* parent, std::vector<DirNodePtr> shown);
    /// Puts `rows`, made by `make`, under `place` as its built rows; rows made for another
    /// place hang under this one afterwards.
    static void adopt(NodeRow& place, std::vector<NodeRow> rows);

    /// The number of rows `rowsOf` gives, building them as it does.
    int countOf(NodeRow& place) { return static_cast<int>(rowsOf(place).size()); }

    /// Hands the rows and the nodes in `keep` to a worker thread, which lets go of them:
    /// freeing a large folder's rows and nodes would stall the main thread. Nodes that
    /// something else still holds stay as they are. The rows are empty afterwards.
    void releaseLater(std::vector<DirNodePtr> keep);

private:
    NodeRow m_root;
    Shown m_shown;
};

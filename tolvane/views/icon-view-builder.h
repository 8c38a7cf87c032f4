#pragma once

#include "tolvane/core/dir-node.h"

class TolvaneCollectionView;

/// Makes the icon views of panes.
namespace IconViewBuilder {

/// The icon view of `rootNode`: a collection view with every item and header kind, a new
/// `IconSource` kept by `IconSourceRetainer`, and the card backgrounds. The view scrolls
/// itself; the caller takes it. Main thread.
TolvaneCollectionView* build(const DirNodePtr& rootNode);

} // namespace IconViewBuilder

#pragma once

#include "tolvane/core/dir-node.h"

#include <string>
#include <vector>

/// One card's input to the cards pipeline, made by the icon view for each card.
struct CardCtx {
    std::string key;               ///< the card's key, which also names its file
    std::string title;             ///< shown in the card's header
    std::vector<DirNodePtr> nodes; ///< the items before sorting
    int card = 0;                  ///< the card's index in the icon view, shared by its sections
    std::string family;            ///< "files" or "drives"
    bool collapsible = false;      ///< the card can be folded to one row
};

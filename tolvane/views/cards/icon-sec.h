#pragma once

#include "tolvane/core/dir-node.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One section of the icon view: a run of items under one header. Made by the icon view,
/// the cards pipeline and the card layouts; shown by the icon view and its headers. Every
/// maker sets what it needs; the other fields keep the values below.
struct IconSec {
    int card = 0;                       ///< index of the card; equal neighbours share one background
    std::string group;                  ///< the header's group line (a card's title on its first section)
    std::string title;                  ///< the header's section title
    std::optional<double> hue;          ///< colour of the title, 0 to 1
    std::vector<DirNodePtr> nodes;      ///< the items in display order
    std::optional<std::string> pinned;  ///< the favorites section shown, for its header menu
    std::optional<std::string> cardKey; ///< key of the card the section belongs to
    std::string family;                 ///< "files" or "drives" in cards, else empty
    bool collapsible = false;           ///< the card can be folded to one row
    bool collapsed = false;             ///< the card is folded: its nodes form one strip
    std::optional<std::string> showAll; ///< key of the group in `cardShowAll`
    bool strip = false;                 ///< one sideways-scrolling strip of all the nodes
    bool list = false;                  ///< one-line rows
    bool breakdown = false;             ///< drive breakdown tiles
    bool thumbs = false;                ///< real previews of files
    double iconSize = 48;               ///< icon size of tiles and strips, in points
    std::int64_t legendRows = 8;        ///< legend rows of a breakdown tile
    double tileWidth = 220;             ///< width of a breakdown tile, in points
    double topPad = 0;                  ///< extra space above the header
};

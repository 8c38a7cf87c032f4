#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

/// The trails of opened folders that the Peek styles keep, as plain rules over any item
/// with a `path` and an `isDir` (the styles use `LabItem`). Main thread, like the views.

/// What a click on a tile did to a trail.
enum class PeekPick {
    /// Nothing changed: a file, or a tile of a level the trail no longer shows.
    ignored,
    /// The clicked tile was the open one: it and every deeper level closed.
    closed,
    /// The clicked folder opened as the level after the clicked one.
    opened,
};

/// The click on `item` shown at level `level` of a chain whose entry k is the folder
/// opened at level k: the open tile closes its level and everything deeper; another
/// folder replaces the levels from `level` on with itself; a file does nothing. A click
/// from a level deeper than the chain shows (a tile that is on its way out) is ignored, so
/// the chain always stays a line of parents and children.
template <typename Item> PeekPick peekChainPick(std::vector<Item>& chain, std::size_t level, const Item& item)
{
    if (level > chain.size())
        return PeekPick::ignored;
    if (level < chain.size() && chain[level].path == item.path) {
        chain.resize(level);
        return PeekPick::closed;
    }
    if (!item.isDir)
        return PeekPick::ignored;
    chain.resize(level);
    chain.push_back(item);
    return PeekPick::opened;
}

/// The tabs of Peek Tabs: each tab is the line of folders opened from the top (empty for
/// the top level itself); there is always at least the first tab, which never closes.
template <typename Item> struct PeekTabsTrail {
    std::vector<std::vector<Item>> tabs{{}};
    int active = 0;

    /// Opens folder `item` from the active tab as a new tab right after it and makes it
    /// active; a file does nothing. True when a tab opened.
    bool open(const Item& item)
    {
        if (!item.isDir)
            return false;
        std::vector<Item> tab = tabs[static_cast<std::size_t>(active)];
        tab.push_back(item);
        tabs.insert(tabs.begin() + active + 1, std::move(tab));
        ++active;
        return true;
    }

    /// Makes tab `index` the active one; an index outside the tabs does nothing.
    bool select(int index)
    {
        if (index < 0 || index >= static_cast<int>(tabs.size()))
            return false;
        active = index;
        return true;
    }

    /// Closes tab `index` (never the first); the active tab stays active when it is another
    /// one, else the tab before it becomes active. True when a tab closed.
    bool close(int index)
    {
        if (index < 1 || index >= static_cast<int>(tabs.size()))
            return false;
        tabs.erase(tabs.begin() + index);
        const int next = active < index ? active : std::max(active - 1, 0);
        active = std::min(static_cast<int>(tabs.size()) - 1, next);
        return true;
    }

    /// The line of folders the active tab shows.
    const std::vector<Item>& shown() const { return tabs[static_cast<std::size_t>(active)]; }
};

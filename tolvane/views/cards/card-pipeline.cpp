/*
 * Takes a card's items from unsorted nodes to finished icon-view sections. cardSections loads the
 * options, sorts the nodes, groups them, drops the hidden groups and lets the chosen layout shape
 * the rest; a folded card skips grouping and layout. Sorting must come before grouping, because
 * groupers keep the order they are given.
 */
#include "tolvane/views/cards/card-pipeline.h"

#include "tolvane/core/scanner.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/distributed-notification.h"
#include "tolvane/platform/text.h"

#include <algorithm>
#include <limits>

namespace {

/// A stable ascending sort by the key that `keyOf` gives each node, keys built once.
template <typename Key, typename KeyOf>
std::vector<DirNodePtr> sortedBy(const std::vector<DirNodePtr>& nodes, KeyOf keyOf)
{
    std::vector<std::pair<Key, DirNodePtr>> keyed;
    keyed.reserve(nodes.size());
    for (const DirNodePtr& node : nodes)
        keyed.emplace_back(keyOf(*node), node);
    // Only the keys are compared, so nodes with equal keys keep the order they came in; comparing
    // whole pairs would bring the pointers into it.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DirNodePtr> sorted;
    sorted.reserve(keyed.size());
    for (auto& entry : keyed)
        sorted.push_back(std::move(entry.second));
    return sorted;
}

IconSec emptySection(int card)
{
    IconSec sec;
    sec.card = card;
    return sec;
}

} // namespace

std::string cardKey(std::string_view title)
{
    std::string key;
    // "My Files" becomes "my-files". The key names the card's file, so a card whose title changes
    // this key reads a different file.
    for (const std::string& run : textLetterDigitRuns(textLower(title)))
        key += (key.empty() ? "" : "-") + run;
    return key;
}

std::set<std::string>& cardShowAll()
{
    static std::set<std::string> s_expanded;
    return s_expanded;
}

NotificationPost cardsChangedPost()
{
    return distributedNotificationPost(cardsChangedName);
}

std::vector<DirNodePtr> cardSort(const std::vector<DirNodePtr>& nodes, const CardConfig& config)
{
    std::vector<DirNodePtr> sorted;
    if (config.sort == "date")
        sorted = sortedBy<std::int64_t>(nodes, [](const DirNode& n) {
            // A node without a date counts as the oldest: first when ascending, last when
            // descending.
            return n.dateModified.value_or(std::numeric_limits<std::int64_t>::min());
        });
    else if (config.sort == "name")
        sorted = sortedBy<std::string>(nodes, [](const DirNode& n) { return textStandardSortKey(n.name); });
    else if (config.sort == "size")
        sorted = sortedBy<std::int64_t>(nodes, [](const DirNode& n) { return n.size; });
    else if (config.sort == "kind")
        sorted = sortedBy<std::string>(nodes, [](const DirNode& n) { return textStandardSortKey(n.kind); });
    else if (config.sort == "keep")
        return nodes;
    else
        return sortNodes(nodes, false);
    // Reversing also turns round equal keys: sizes 5 (a), 5 (b), 9 come out as 9, 5 (b), 5 (a).
    // "keep" and the window's sort have returned already, so the card's direction does not touch
    // them.
    if (!config.ascending)
        std::reverse(sorted.begin(), sorted.end());
    return sorted;
}

std::string cardGroupKey(const CardConfig& config)
{
    if (config.group != "auto")
        return config.group;
    // A card without a sort of its own is grouped to match the window's. Sorting by name or size
    // has no matching grouper and gives "none".
    const std::string sort = config.sort.empty() ? Settings::current()->sortBy : config.sort;
    if (sort == "date" || sort == "kind")
        return sort;
    return "none";
}

const CardLayout& cardLayout(std::string_view key, std::string_view family)
{
    const CardLayout* first = nullptr;
    for (const CardLayout* layout : cardLayouts()) {
        if (layout->family() != family)
            continue;
        if (layout->key() == key)
            return *layout;
        // Remembered in case no key matches; the layouts come in ascending order, so this is the
        // family's lowest.
        if (first == nullptr)
            first = layout;
    }
    return first != nullptr ? *first : cardLayoutBase();
}

std::vector<IconSec> cardSections(const CardCtx& ctx)
{
    const CardConfig config = cardConfigLoad(ctx.key, ctx.family);
    std::vector<DirNodePtr> sorted = cardSort(ctx.nodes, config);
    std::vector<IconSec> sections;
    if (ctx.collapsible && config.collapsed) {
        // A folded card is one strip of every item: groups and hidden groups do not apply.
        IconSec strip = emptySection(ctx.card);
        strip.nodes = std::move(sorted);
        strip.strip = true;
        strip.thumbs = config.thumbs;
        strip.iconSize = config.iconSize;
        sections.push_back(std::move(strip));
    } else {
        std::vector<CardGroup> groups = cardGrouperFor(cardGroupKey(config)).group(sorted);
        std::erase_if(groups, [&](const CardGroup& group) {
            return std::find(config.hidden.begin(), config.hidden.end(), group.title) != config.hidden.end();
        });
        sections = cardLayout(config.layout, ctx.family).sections(ctx, config, groups);
        // There must be at least one section, even when all groups are hidden: front() below needs
        // it, and it carries the card's title.
        if (sections.empty())
            sections.push_back(emptySection(ctx.card));
    }
    // Strips and empty sections do not come from a layout, so the key and family are set here for
    // all sections alike.
    for (IconSec& sec : sections) {
        sec.cardKey = ctx.key;
        sec.family = ctx.family;
    }
    // Only the first section carries the header fields, so the card's title is given once however
    // many groups follow.
    IconSec& first = sections.front();
    first.group = ctx.title;
    first.collapsible = ctx.collapsible;
    first.collapsed = ctx.collapsible && config.collapsed;
    return sections;
}

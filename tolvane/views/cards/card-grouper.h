#pragma once

#include "tolvane/core/class-registry.h"
#include "tolvane/core/dir-node.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One group of a card's items.
struct CardGroup {
    std::string title;             ///< empty for an untitled group
    std::optional<double> hue;     ///< colour of the title, 0 to 1
    std::vector<DirNodePtr> nodes; ///< in the card's sort order
};

/// A way of splitting a card's sorted items into groups. Members are stateless final
/// subclasses, each in a file of its own that registers it; the card pipeline picks one by
/// the key in the card's file, the card menu lists them. The base class is no member: it is
/// the fallback that puts every item into one untitled group. Main thread.
class CardGrouper {
public:
    virtual ~CardGrouper() = default;

    virtual std::string_view key() const { return {}; }
    virtual std::string_view title() const { return {}; }
    virtual int order() const { return 50; }
    /// The group titles this grouper can produce, in order, for the card menu.
    virtual std::vector<std::string> titles() const { return {}; }
    /// The groups of `nodes`, each keeping the nodes' order. The base gives one untitled
    /// group of all the nodes, also when there are none.
    virtual std::vector<CardGroup> group(const std::vector<DirNodePtr>& nodes) const;

    /// The registry the groupers add themselves to.
    static ClassRegistry<CardGrouper>& registry();
};

/// Every grouper, ascending by order (none, date, kind).
const std::vector<const CardGrouper*>& cardGroupers();

/// The base grouper: one untitled group.
const CardGrouper& cardGrouperBase();

/// The first grouper whose key is `key`, else the base grouper.
const CardGrouper& cardGrouperFor(std::string_view key);

/// The date bucket of an item modified at `modified` (seconds since 1970) when the time is
/// `now`: the whole calendar days, in the user's time zone, from the item's day to today:
/// 0 for today and any later day, 1 for yesterday, 2 below 8 days, 3 below 31, else 4;
/// 4 as well without a date or when the date has no calendar day.
int grouperDateBucket(std::optional<std::int64_t> modified, std::int64_t now);

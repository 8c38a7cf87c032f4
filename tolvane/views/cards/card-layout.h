#pragma once

#include "tolvane/core/class-registry.h"
#include "tolvane/views/cards/card-config.h"
#include "tolvane/views/cards/card-ctx.h"
#include "tolvane/views/cards/card-grouper.h"
#include "tolvane/views/cards/icon-sec.h"

#include <functional>
#include <string_view>
#include <vector>

/// A way of showing a card's groups as icon-view sections: strips, grids, list rows,
/// plain icons or drive breakdown tiles. Members are stateless final subclasses, each in a
/// file of its own that registers it; each serves one card family. The base class is no
/// member: it is the fallback of a family without layouts and makes no section. Main thread.
class CardLayout {
public:
    virtual ~CardLayout() = default;

    virtual std::string_view key() const { return {}; }
    virtual std::string_view title() const { return {}; }
    virtual int order() const { return 50; }
    virtual std::string_view family() const { return "files"; }
    /// One section per group, in the groups' order.
    virtual std::vector<IconSec> sections(const CardCtx& ctx, const CardConfig& config,
                                          const std::vector<CardGroup>& groups) const;

    /// The registry the layouts add themselves to.
    static ClassRegistry<CardLayout>& registry();

protected:
    /// One section per group with the fields every layout shares (card, hue, nodes, card
    /// key, the title with the group's count), then `shape` sets the layout's own fields.
    static std::vector<IconSec> sectionsOf(const CardCtx& ctx, const std::vector<CardGroup>& groups,
                                           const std::function<void(IconSec&, const CardGroup&)>& shape);
};

/// Every layout, ascending by order; users filter by family first.
const std::vector<const CardLayout*>& cardLayouts();

/// The base layout, which makes no section.
const CardLayout& cardLayoutBase();

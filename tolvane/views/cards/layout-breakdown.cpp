/*
 * Lays out a drives card as breakdown tiles by marking the sections that `sectionsOf` makes from
 * the groups.
 */
#include "tolvane/views/cards/card-layout.h"

namespace {

/// Drives as breakdown tiles listing their largest folders.
class LayoutBreakdown final : public CardLayout {
public:
    std::string_view key() const override { return "breakdown"; }
    std::string_view title() const override { return "Breakdown"; }
    int order() const override { return 20; }
    std::string_view family() const override { return "drives"; }

    std::vector<IconSec> sections(const CardCtx& ctx, const CardConfig& config,
                                  const std::vector<CardGroup>& groups) const override
    {
        // The group itself is ignored, so sections of one card share the same legend length and
        // tile width. The callback leaves `iconSize` alone, so the card's icon size is not applied
        // here.
        return sectionsOf(ctx, groups, [&](IconSec& sec, const CardGroup&) {
            sec.breakdown = true;
            sec.legendRows = config.legendRows;
            sec.tileWidth = config.tileWidth;
        });
    }
};

const ClassRegistry<CardLayout>::Registrar<LayoutBreakdown> s_registrar;

} // namespace

/*
 * Lays out a files card as a grid, copying the card's preview and icon size options into the
 * sections `sectionsOf` makes.
 */
#include "tolvane/views/cards/card-layout.h"

namespace {

/// Every group as a grid of tiles.
class LayoutGrid final : public CardLayout {
public:
    std::string_view key() const override { return "grid"; }
    std::string_view title() const override { return "Grid"; }
    int order() const override { return 20; }
    std::string_view family() const override { return "files"; }

    std::vector<IconSec> sections(const CardCtx& ctx, const CardConfig& config,
                                  const std::vector<CardGroup>& groups) const override
    {
        // Neither `list` nor `strip` is set here: a grid is what a section is without those flags.
        return sectionsOf(ctx, groups, [&](IconSec& sec, const CardGroup&) {
            sec.thumbs = config.thumbs;
            sec.iconSize = config.iconSize;
        });
    }
};

const ClassRegistry<CardLayout>::Registrar<LayoutGrid> s_registrar;

} // namespace

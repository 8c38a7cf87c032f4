/*
 * Lays out a drives card as icon tiles, passing just the card's icon size to the sections
 * `sectionsOf` makes.
 */
#include "tolvane/views/cards/card-layout.h"

namespace {

/// Drives as plain icon tiles, never previews.
class LayoutIcons final : public CardLayout {
public:
    std::string_view key() const override { return "icons"; }
    std::string_view title() const override { return "Icons"; }
    int order() const override { return 10; }
    std::string_view family() const override { return "drives"; }

    std::vector<IconSec> sections(const CardCtx& ctx, const CardConfig& config,
                                  const std::vector<CardGroup>& groups) const override
    {
        // `thumbs` is deliberately not copied from the config; its default of false is what keeps
        // previews off for drives.
        return sectionsOf(ctx, groups,
                          [&](IconSec& sec, const CardGroup&) { sec.iconSize = config.iconSize; });
    }
};

const ClassRegistry<CardLayout>::Registrar<LayoutIcons> s_registrar;

} // namespace

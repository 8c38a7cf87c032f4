/*
 * Lays out a files card as one-line rows by switching the sections `sectionsOf` makes to list
 * mode.
 */
#include "tolvane/views/cards/card-layout.h"

namespace {

/// Every group as one-line rows with small icons.
class LayoutList final : public CardLayout {
public:
    std::string_view key() const override { return "list"; }
    std::string_view title() const override { return "List"; }
    int order() const override { return 30; }
    std::string_view family() const override { return "files"; }

    std::vector<IconSec> sections(const CardCtx& ctx, const CardConfig& config,
                                  const std::vector<CardGroup>& groups) const override
    {
        // The config's `iconSize` is not passed on, so changing that option has no effect on a
        // section through this layout.
        return sectionsOf(ctx, groups, [&](IconSec& sec, const CardGroup&) {
            sec.list = true;
            sec.thumbs = config.thumbs;
        });
    }
};

const ClassRegistry<CardLayout>::Registrar<LayoutList> s_registrar;

} // namespace

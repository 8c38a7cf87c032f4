/*
 * Lays out a files card as one strip per titled group, opening into a grid once the user has
 * expanded that group. The expanded state is looked up in `cardShowAll` at each build.
 */
#include "tolvane/views/cards/card-layout.h"
#include "tolvane/views/cards/card-pipeline.h"

namespace {

/// Titled groups as one-row strips until expanded; untitled groups and expanded ones as grids.
class LayoutRows final : public CardLayout {
public:
    std::string_view key() const override { return "rows"; }
    std::string_view title() const override { return "Rows"; }
    int order() const override { return 10; }
    std::string_view family() const override { return "files"; }

    std::vector<IconSec> sections(const CardCtx& ctx, const CardConfig& config,
                                  const std::vector<CardGroup>& groups) const override
    {
        return sectionsOf(ctx, groups, [&](IconSec& sec, const CardGroup& group) {
            sec.thumbs = config.thumbs;
            sec.iconSize = config.iconSize;
            // Without a title there is no key to remember, so the section gets neither strip nor
            // `showAll`.
            if (group.title.empty())
                return;
            // Must keep the form of the entries in `cardShowAll`: card "downloads" and group
            // "Images" give "downloads/Images".
            const std::string showAllKey = ctx.key + "/" + group.title;
            sec.showAll = showAllKey;
            sec.strip = !cardShowAll().contains(showAllKey);
        });
    }
};

const ClassRegistry<CardLayout>::Registrar<LayoutRows> s_registrar;

} // namespace

/*
 * Holds the registry of layouts and the step they can share for turning groups into icon-view
 * sections. A layout passes sectionsOf a callback that adds its own fields to each section.
 */
#include "tolvane/views/cards/card-layout.h"

std::vector<IconSec> CardLayout::sections(const CardCtx&, const CardConfig&,
                                          const std::vector<CardGroup>&) const
{
    return {};
}

ClassRegistry<CardLayout>& CardLayout::registry()
{
    static ClassRegistry<CardLayout> s_registry;
    return s_registry;
}

std::vector<IconSec> CardLayout::sectionsOf(const CardCtx& ctx, const std::vector<CardGroup>& groups,
                                            const std::function<void(IconSec&, const CardGroup&)>& shape)
{
    std::vector<IconSec> sections;
    sections.reserve(groups.size());
    for (const CardGroup& group : groups) {
        IconSec sec;
        sec.card = ctx.card;
        sec.hue = group.hue;
        sec.nodes = group.nodes;
        sec.cardKey = ctx.key;
        // An untitled group gets no title and no count, while "Today" with 3 nodes ends in 3 after
        // a separator.
        if (!group.title.empty())
            sec.title = group.title + " \xC2\xB7 " + std::to_string(group.nodes.size());
        // Runs after the shared fields are set, so a layout can also override them.
        shape(sec, group);
        sections.push_back(std::move(sec));
    }
    return sections;
}

const std::vector<const CardLayout*>& cardLayouts()
{
    return CardLayout::registry().members();
}

const CardLayout& cardLayoutBase()
{
    static const CardLayout s_base;
    return s_base;
}

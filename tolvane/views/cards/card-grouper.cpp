/*
 * Keeps the registry of groupers and finds one by key, with the base grouper as the answer when
 * none matches.
 */
#include "tolvane/views/cards/card-grouper.h"

std::vector<CardGroup> CardGrouper::group(const std::vector<DirNodePtr>& nodes) const
{
    return {CardGroup{{}, std::nullopt, nodes}};
}

ClassRegistry<CardGrouper>& CardGrouper::registry()
{
    // Created on first use, so a grouper can register from a static initialiser whatever order the
    // files are initialised in.
    static ClassRegistry<CardGrouper> s_registry;
    return s_registry;
}

const std::vector<const CardGrouper*>& cardGroupers()
{
    return CardGrouper::registry().members();
}

const CardGrouper& cardGrouperBase()
{
    static const CardGrouper s_base;
    return s_base;
}

const CardGrouper& cardGrouperFor(std::string_view key)
{
    for (const CardGrouper* grouper : cardGroupers())
        if (grouper->key() == key)
            return *grouper;
    return cardGrouperBase();
}

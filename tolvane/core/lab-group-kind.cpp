/*
 * Sorts an item into a group by asking the registered kinds in turn and taking the first that
 * accepts it. The base rule refuses everything, so a kind without its own rule, such as Drives, is
 * not chosen.
 */
#include "tolvane/core/lab-group-kind.h"

bool LabGroupKind::matches(bool, const std::optional<std::string>&) const
{
    return false;
}

ClassRegistry<LabGroupKind>& LabGroupKind::registry()
{
    static ClassRegistry<LabGroupKind> s_registry;
    return s_registry;
}

const std::vector<const LabGroupKind*>& labGroupKinds()
{
    return LabGroupKind::registry().members();
}

std::string labGroup(bool isDir, const std::optional<std::string>& type)
{
    for (const LabGroupKind* kind : labGroupKinds())
        if (kind->matches(isDir, type))
            return kind->title();
    return "Other";
}

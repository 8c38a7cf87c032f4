#include "tolvane/core/lab-group-kind.h"
#include "tolvane/platform/mime-type.h"
#include "tolvane/platform/paths.h"
#include "tolvane/views/cards/card-grouper.h"

#include <map>

namespace {

/// The type of a name judged by its extension alone; none without an extension or when
/// no type has it.
std::optional<std::string> typeOfExtension(const std::string& name)
{
    const std::string extension = pathExtension(name);
    if (extension.empty())
        return std::nullopt;
    std::string type = mimeTypeForName("file." + extension);
    if (type == "application/octet-stream")
        return std::nullopt;
    return type;
}

/// Groups by the file kind groups (Folders, Images, Documents, …), in their order, each
/// with the kind's hue.
class GrouperKind final : public CardGrouper {
public:
    std::string_view key() const override { return "kind"; }
    std::string_view title() const override { return "Kind"; }
    int order() const override { return 30; }

    std::vector<std::string> titles() const override
    {
        std::vector<std::string> titles;
        for (const LabGroupKind* kind : labGroupKinds())
            titles.push_back(kind->title());
        return titles;
    }

    std::vector<CardGroup> group(const std::vector<DirNodePtr>& nodes) const override
    {
        std::map<std::string, std::vector<DirNodePtr>> byTitle;
        for (const DirNodePtr& node : nodes)
            byTitle[labGroup(node->isDir, typeOfExtension(node->name))].push_back(node);
        std::vector<CardGroup> groups;
        for (const LabGroupKind* kind : labGroupKinds()) {
            const auto found = byTitle.find(kind->title());
            if (found != byTitle.end())
                groups.push_back(CardGroup{kind->title(), kind->hue(), std::move(found->second)});
        }
        return groups;
    }
};

const ClassRegistry<CardGrouper>::Registrar<GrouperKind> s_registrar;

} // namespace

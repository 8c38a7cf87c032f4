// Folders, unless their type is an application's.

#include "tolvane/core/lab-group-kind.h"
#include "tolvane/platform/mime-type.h"

namespace {

// Claims folders, including those without a type. A folder of an application type is refused here,
// since this group at order 10 is asked before Apps at 20 and would otherwise take it.
class GroupFolders final : public LabGroupKind {
public:
    std::int64_t order() const override { return 10; }
    std::string title() const override { return "Folders"; }
    std::optional<double> hue() const override { return 0.58; }
    bool matches(bool isDir, const std::optional<std::string>& type) const override
    {
        return isDir && !(type && mimeConforms(*type, MimeFamily::application));
    }
};

const ClassRegistry<LabGroupKind>::Registrar<GroupFolders> s_registrar;

} // namespace

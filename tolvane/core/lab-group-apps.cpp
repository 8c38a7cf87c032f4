// Desktop entries, executables and AppImages.

#include "tolvane/core/lab-group-kind.h"
#include "tolvane/platform/mime-type.h"

namespace {

// Claims items of an application type, whether file or folder: the folder flag is ignored because
// GroupFolders, tested earlier, passes such folders on. An item without a type does not match.
class GroupApps final : public LabGroupKind {
public:
    std::int64_t order() const override { return 20; }
    std::string title() const override { return "Apps"; }
    std::optional<double> hue() const override { return 0.75; }
    bool matches(bool, const std::optional<std::string>& type) const override
    {
        return type && mimeConforms(*type, MimeFamily::application);
    }
};

const ClassRegistry<LabGroupKind>::Registrar<GroupApps> s_registrar;

} // namespace

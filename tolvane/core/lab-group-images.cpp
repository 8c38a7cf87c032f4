// Image files.

#include "tolvane/core/lab-group-kind.h"
#include "tolvane/platform/mime-type.h"

namespace {

// Claims files whose type conforms to the image family. The type is tested for presence before it
// is read, so an untyped file falls through to a later group.
class GroupImages final : public LabGroupKind {
public:
    std::int64_t order() const override { return 30; }
    std::string title() const override { return "Images"; }
    std::optional<double> hue() const override { return 0.33; }
    bool matches(bool isDir, const std::optional<std::string>& type) const override
    {
        return !isDir && type && mimeConforms(*type, MimeFamily::image);
    }
};

const ClassRegistry<LabGroupKind>::Registrar<GroupImages> s_registrar;

} // namespace

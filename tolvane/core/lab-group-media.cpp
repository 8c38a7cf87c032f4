// Sound and video files.

#include "tolvane/core/lab-group-kind.h"
#include "tolvane/platform/mime-type.h"

namespace {

// Claims files whose type conforms to the audiovisual family; folders and untyped files are passed
// over. Order 40 places it after Images and before Documents, which matters because the first
// match wins.
class GroupMedia final : public LabGroupKind {
public:
    std::int64_t order() const override { return 40; }
    std::string title() const override { return "Media"; }
    std::optional<double> hue() const override { return 0.92; }
    bool matches(bool isDir, const std::optional<std::string>& type) const override
    {
        return !isDir && type && mimeConforms(*type, MimeFamily::audiovisual);
    }
};

const ClassRegistry<LabGroupKind>::Registrar<GroupMedia> s_registrar;

} // namespace

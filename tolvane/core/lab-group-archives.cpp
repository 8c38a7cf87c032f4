// Archives and compressed files.

#include "tolvane/core/lab-group-kind.h"
#include "tolvane/platform/mime-type.h"

namespace {

// Claims files whose type conforms to the archive family; folders and untyped files are passed
// over. At order 60 it sees just what the groups before it declined.
class GroupArchives final : public LabGroupKind {
public:
    std::int64_t order() const override { return 60; }
    std::string title() const override { return "Archives"; }
    std::optional<double> hue() const override { return 0.03; }
    bool matches(bool isDir, const std::optional<std::string>& type) const override
    {
        return !isDir && type && mimeConforms(*type, MimeFamily::archive);
    }
};

const ClassRegistry<LabGroupKind>::Registrar<GroupArchives> s_registrar;

} // namespace

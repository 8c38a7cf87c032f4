// Text files of every kind and PDF documents.

#include "tolvane/core/lab-group-kind.h"
#include "tolvane/platform/mime-type.h"

namespace {

// Claims files whose type conforms to the text or the PDF family; folders and untyped files are
// passed over. Order 50 comes before Archives at 60, so a type both accept counts as a document.
class GroupDocuments final : public LabGroupKind {
public:
    std::int64_t order() const override { return 50; }
    std::string title() const override { return "Documents"; }
    std::optional<double> hue() const override { return 0.14; }
    bool matches(bool isDir, const std::optional<std::string>& type) const override
    {
        return !isDir && type &&
               (mimeConforms(*type, MimeFamily::text) || mimeConforms(*type, MimeFamily::pdf));
    }
};

const ClassRegistry<LabGroupKind>::Registrar<GroupDocuments> s_registrar;

} // namespace

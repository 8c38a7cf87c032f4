// The folder-size info module: the total of a folder, computed in the background.

#include "tolvane/core/fmt.h"
#include "tolvane/core/folder-sizes.h"
#include "tolvane/core/info-module.h"

namespace {

class FolderSizeInfo final : public InfoModule {
public:
    std::string key() const override { return "folder-size"; }
    std::string title() const override { return "Folder Sizes"; }
    std::int64_t order() const override { return 20; }
    /// Asking queues the folder's walk, so the first display of a folder starts it.
    /// Whole volumes are never walked.
    std::optional<std::string> text(const DirNode& node) const override
    {
        if (!FolderSizes::walked(node))
            return std::nullopt;
        const std::optional<std::int64_t> size = FolderSizes::size(node.path);
        return size ? Fmt::human(*size) : std::string("\xE2\x80\xA6");
    }
};

const ClassRegistry<InfoModule>::Registrar<FolderSizeInfo> s_registrar;

} // namespace

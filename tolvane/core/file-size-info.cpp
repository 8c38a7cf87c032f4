// The file-size info module: the size of a file.

#include "tolvane/core/fmt.h"
#include "tolvane/core/info-module.h"

namespace {

class FileSizeInfo final : public InfoModule {
public:
    std::string key() const override { return "file-size"; }
    std::string title() const override { return "File Sizes"; }
    std::int64_t order() const override { return 10; }
    std::optional<std::string> text(const DirNode& node) const override
    {
        // Without this test a folder, whose size is 0, would read "0 B", and a volume would show
        // its used bytes as if it were a file.
        if (node.isDir)
            return std::nullopt;
        return Fmt::human(node.size);
    }
};

const ClassRegistry<InfoModule>::Registrar<FileSizeInfo> s_registrar;

} // namespace

#include "tolvane/core/cli-list.h"

#include "tolvane/core/cli-print.h"
#include "tolvane/core/cli-router.h"
#include "tolvane/core/folder-sizes.h"
#include "tolvane/core/info-module.h"
#include "tolvane/core/scanner.h"
#include "tolvane/platform/text.h"

#include <algorithm>

namespace CLIList {

void run(const std::vector<std::string>& args)
{
    const std::string folder = args.empty() ? std::string(".") : args.front();
    const DirNodePtr root = Scanner::scan(folder, 1);
    FolderSizes::setSynchronous();
    if (root->children.empty()) {
        cliLine("Empty or not a directory: " + cliShow(folder));
        // Only a folder that was read is an answer; anything that could not be opened
        // (missing, a file, no permission) is a failure for the caller.
        if (!root->childrenLoaded)
            CLIRouter::setExitStatus(1);
        return;
    }
    // Every info text first: with folder sizes on, each is a complete walk. The walks are
    // made together beforehand, so the machine's cores share the subfolders of them all.
    const auto modules = InfoModules::enabled();
    if (std::any_of(modules.begin(), modules.end(),
                    [](const InfoModule* m) { return m->key() == "folder-size"; })) {
        std::vector<std::string> folders;
        for (const DirNodePtr& child : root->children)
            if (FolderSizes::walked(*child))
                folders.push_back(child->path);
        FolderSizes::walkTogether(folders);
    }
    struct Row {
        const DirNode* node;
        std::string info;
        std::string name;
    };
    std::vector<Row> rows;
    rows.reserve(root->children.size());
    std::size_t infoWidth = 0;
    std::size_t nameWidth = 0;
    for (const DirNodePtr& child : root->children) {
        Row row{child.get(), infoLine(*child).value_or("--"), cliShow(child->name)};
        infoWidth = std::max(infoWidth, textGraphemeCount(row.info));
        nameWidth = std::max(nameWidth, textGraphemeCount(row.name));
        rows.push_back(std::move(row));
    }
    std::string line;
    for (const Row& row : rows) {
        line.assign(row.node->isDir ? "dir " : "file");
        line += "  ";
        line += textPadRight(row.info, infoWidth);
        line += "  ";
        line += textPadRight(row.name, nameWidth + 2);
        cliLine(line);
    }
}

} // namespace CLIList

#include "tolvane/core/cli-search.h"

#include "tolvane/core/cli-print.h"
#include "tolvane/core/fmt.h"
#include "tolvane/core/scanner.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/text.h"

namespace CLISearch {

void run(const std::vector<std::string>& args)
{
    if (args.size() < 2) {
        cliLine("Usage: tolvane search <path> <query>");
        return;
    }
    const std::string folder = pathExpandTilde(args[0]);
    const std::string& query = args[1];
    const DirNodePtr root = Scanner::scan(folder, 64);
    std::vector<DirNodePtr> matches;
    Filter::walk(root, textLower(query), matches);
    if (matches.empty()) {
        cliLine("No matches for '" + cliShow(query) + "' in " + cliShow(args[0]));
        return;
    }
    std::string line;
    for (const DirNodePtr& node : matches) {
        line.assign(node->isDir ? "dir " : "file");
        line += "  ";
        line += textFitColumn(Fmt::human(node->size), 10);
        line += "  ";
        line += cliShow(node->path);
        cliLine(line);
    }
    cliLine("");
    cliLine(std::to_string(matches.size()) + " match(es)");
}

} // namespace CLISearch

/*
 * Trashes the item named by the first argument and prints its path, then its place in the trash;
 * further arguments are ignored.
 */
#include "tolvane/core/cli-trash.h"

#include "tolvane/core/cli-print.h"
#include "tolvane/core/cli-router.h"
#include "tolvane/platform/trash-op.h"

namespace CLITrash {

void run(const std::vector<std::string>& args)
{
    if (args.empty()) {
        cliLine("Usage: tolvane trash <path>");
        return;
    }
    const TrashOp::Outcome outcome = TrashOp::trash(args.front());
    // An empty `result` marks failure; returning here keeps the dereferences below valid.
    if (!outcome.result) {
        cliLine("Error: " + cliShow(outcome.error));
        CLIRouter::setExitStatus(1);
        return;
    }
    cliLine("Trashed: " + cliShow(outcome.result->path));
    cliLine("     \xE2\x86\x92 " + cliShow(outcome.result->trashPath));
}

} // namespace CLITrash

/*
 * Gathers the metadata of one item and prints it as labelled lines. A missing argument or a failed
 * gather returns before any field is printed, and only the failure sets the exit status.
 */
#include "tolvane/core/cli-info.h"

#include "tolvane/core/cli-print.h"
#include "tolvane/core/cli-router.h"
#include "tolvane/core/file-info.h"
#include "tolvane/core/fmt.h"

namespace CLIInfo {

void run(const std::vector<std::string>& args)
{
    if (args.empty()) {
        cliLine("Usage: tolvane info <path>");
        return;
    }
    const FileInfo info = FileInfo::gather(args.front());
    if (!info.error.empty()) {
        cliLine("Error: " + cliShow(info.error));
        CLIRouter::setExitStatus(1);
        return;
    }
    cliLine("  Name:     " + cliShow(info.name));
    cliLine("  Path:     " + cliShow(info.path));
    cliLine("  Kind:     " + info.kind);
    cliLine("  Size:     " + Fmt::human(info.size));
    cliLine("  Perms:    " + info.permissions);
    // A date that is not known drops its whole line, so the output has five to seven lines.
    if (info.created)
        cliLine("  Created:  " + dateFmt().format(*info.created));
    if (info.modified)
        cliLine("  Modified: " + dateFmt().format(*info.modified));
}

const DateFormatter& dateFmt()
{
    // Made on the first call, so an item without dates never builds it; the reference stays valid
    // until exit.
    static const std::unique_ptr<DateFormatter> s_format = dateFmtMake();
    return *s_format;
}

} // namespace CLIInfo

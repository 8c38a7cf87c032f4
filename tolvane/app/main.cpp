// The process entry of the one executable: a command-line tool when the first argument
// is a command word, else the desktop program.

#include "tolvane/core/cli-print.h"
#include "tolvane/core/cli-router.h"
#include "tolvane/core/launch.h"
#include "tolvane/peek/styles/cli-peek-styles.h"
#include "tolvane/views/cards/cli-cards.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::vector<std::string> args = launchStripFlags(launchDropProcessSerial(arguments));
    CLIRouter::install("peek-styles", [](const std::vector<std::string>&) { CLIPeekStyles::run(); });
    CLIRouter::install("cards", CLICards::run);
    CLIRouter::install("card", CLICards::run);
    if (CLIRouter::run(args)) {
        cliFlush();
        std::exit(CLIRouter::exitStatus());
    }
    return launchApplication(argc, argv, launchFolderPaths(args));
}

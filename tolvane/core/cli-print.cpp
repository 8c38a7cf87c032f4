/*
 * Sends command output through stdio's buffer and decides, separately for each stream, whether
 * text must be made fit for a terminal.
 */
#include "tolvane/core/cli-print.h"

#include "tolvane/platform/text.h"

#include <cstdio>
#include <unistd.h>

void cliWrite(std::string_view text)
{
    // Written by length, since a view need not end in a zero byte.
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void cliLine(std::string_view text)
{
    cliWrite(text);
    std::fputc('\n', stdout);
}

std::string cliShow(std::string_view nameOrPath)
{
    static const bool s_terminal = ::isatty(STDOUT_FILENO) == 1;
    return s_terminal ? textForTerminal(nameOrPath) : std::string(nameOrPath);
}

void cliError(std::string_view text)
{
    static const bool s_terminal = ::isatty(STDERR_FILENO) == 1;
    const std::string shown = s_terminal ? textForTerminal(text) : std::string(text);
    // Without this, buffered earlier lines could appear after the error.
    std::fflush(stdout);
    std::fprintf(stderr, "tolvane: %s\n", shown.c_str());
}

void cliFlush()
{
    std::fflush(stdout);
}

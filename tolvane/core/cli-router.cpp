/*
 * Looks up the first argument in a fixed table of command words and runs the matching handler with
 * the rest. Words whose commands live in a higher library hold a wrapper in that table, which
 * searches a second map of installed handlers when it is called. The exit status is one
 * process-wide value that handlers set and the caller reads after `run`.
 */
#include "tolvane/core/cli-router.h"

#include "tolvane/core/cli-info.h"
#include "tolvane/core/cli-infos.h"
#include "tolvane/core/cli-list.h"
#include "tolvane/core/cli-print.h"
#include "tolvane/core/cli-search.h"
#include "tolvane/core/cli-trash.h"
#include "tolvane/core/cli-volumes.h"

#include <map>

namespace {

// Starts at 0, so a handler that sets nothing ends in success.
int s_exitStatus = 0;

using CLIRouter::Handler;

// `word` is a view and owns no text; the table fills it from string literals, which live as long
// as the program.
struct Command {
    std::string_view word;
    Handler handler;
};

/// A command word whose command is not part of this build yet.
Handler unavailable(std::string_view word)
{
    return [word](const std::vector<std::string>&) {
        cliLine("tolvane: the " + std::string(word) + " command is not available yet");
    };
}

// `std::less<>` lets `find` take a `std::string_view` without building a string first.
std::map<std::string, Handler, std::less<>>& installedHandlers()
{
    static std::map<std::string, Handler, std::less<>> s_handlers;
    return s_handlers;
}

/// A command word whose handler the executable installs.
Handler installed(std::string_view word)
{
    // The map is searched at the call, not when the table is built, so a handler installed after
    // the table exists is still found.
    return [word](const std::vector<std::string>& args) {
        const auto& handlers = installedHandlers();
        const auto found = handlers.find(word);
        if (found != handlers.end())
            found->second(args);
        else
            unavailable(word)(args);
    };
}

const std::vector<Command>& commands()
{
    static const std::vector<Command> s_commands = {
        {"list", CLIList::run},
        {"info", CLIInfo::run},
        {"search", CLISearch::run},
        {"trash", CLITrash::run},
        {"volumes", [](const std::vector<std::string>&) { CLIVolumes::run(); }},
        {"peek-styles", installed("peek-styles")},
        {"infos", CLIInfos::run},
        {"cards", installed("cards")},
        {"card", installed("card")},
        {"--help", [](const std::vector<std::string>&) { cliLine(CLIRouter::usageText()); }},
        {"-h", [](const std::vector<std::string>&) { cliLine(CLIRouter::usageText()); }},
    };
    return s_commands;
}

} // namespace

namespace CLIRouter {

void install(std::string_view word, Handler handler)
{
    // Installing the same word again replaces its earlier handler.
    installedHandlers()[std::string(word)] = std::move(handler);
}

bool run(const std::vector<std::string>& args)
{
    // Also keeps `args.front()` below from touching an empty vector.
    if (args.empty())
        return false;
    for (const Command& command : commands()) {
        if (args.front() != command.word)
            continue;
        // For "info /tmp" the handler receives just "/tmp".
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        command.handler(rest);
        return true;
    }
    return false;
}

std::string usageText()
{
    // A hex escape swallows every hex digit that follows it, so a letter from a to f or a digit
    // must not come directly after one of these.
    return "tolvane \xE2\x80\x94 native file manager\n"
           "Usage: tolvane [command] [args...]\n"
           "  list <path>          List directory contents\n"
           "  info <path>          Show file metadata\n"
           "  search <path> <q>    Search by name\n"
           "  trash <path>         Move to Trash\n"
           "  volumes              Show mounted drives\n"
           "  peek-styles          List Ctrl+4 Peek styles (* = saved)\n"
           "  infos [on|off <key>] List size info modules, or enable/disable one\n"
           "  cards                List cards (Downloads\xE2\x80\xA6, Drives) + config files\n"
           "  card <key> menu      Print a card's \xE2\x8B\xAF menu (\xE2\x9C\x93 = current)\n"
           "  card <key> set <f> <v>  Change one card option (layout, group, sort, icon_size\xE2\x80\xA6)\n"
           "  <path>...            Open GUI (no command)";
}

int exitStatus()
{
    return s_exitStatus;
}

void setExitStatus(int status)
{
    s_exitStatus = status;
}

} // namespace CLIRouter

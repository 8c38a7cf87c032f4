/*
 * Lists the info modules with their state, or checks a switch request, saves it and then prints
 * that same list. The checks all come before `Settings::change`, so a refused request leaves the
 * settings as they were.
 */
#include "tolvane/core/cli-infos.h"

#include "tolvane/core/cli-print.h"
#include "tolvane/core/cli-router.h"
#include "tolvane/core/info-module.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/text.h"

#include <algorithm>

namespace {

void printList()
{
    const auto settings = Settings::current();
    for (const InfoModule* module : InfoModules::all()) {
        const bool on = settings->infoModuleOn(module->key());
        // "on" carries a blank to be as wide as "off", so each key starts in the sixth column.
        cliLine(std::string(on ? "on " : "off") + "  " + textFitColumn(module->key(), 14) + module->title());
    }
}

} // namespace

namespace CLIInfos {

void run(const std::vector<std::string>& args)
{
    if (args.empty()) {
        printList();
        return;
    }
    // The size test also guards `args[1]` below.
    if (args.size() != 2 || (args[0] != "on" && args[0] != "off")) {
        cliLine("Usage: tolvane infos [on|off <key>]");
        CLIRouter::setExitStatus(1);
        return;
    }
    const std::string& key = args[1];
    const auto& modules = InfoModules::all();
    if (std::none_of(modules.begin(), modules.end(), [&](const InfoModule* m) { return m->key() == key; })) {
        cliLine("Unknown info module: " + cliShow(key) + "  (see: tolvane infos)");
        CLIRouter::setExitStatus(1);
        return;
    }
    // One comparison is enough, as the check above let only "on" and "off" through.
    const bool on = args[0] == "on";
    const FileResult saved = settingsSave(*Settings::change([&](TolvaneSettings& s) { s.infoOn[key] = on; }));
    if (!saved) {
        cliError("the change was not saved: " + saved.error);
        CLIRouter::setExitStatus(1);
        return;
    }
    printList();
}

} // namespace CLIInfos

/*
 * Joins the short info texts of a node into one line. Modules register themselves in a shared
 * registry; a list filtered and sorted from it is built once and kept, then narrowed by the
 * current settings on each call, and the texts left are joined in that order.
 */
#include "tolvane/core/info-module.h"

#include "tolvane/core/settings.h"

#include <algorithm>

std::optional<std::string> InfoModule::text(const DirNode&) const
{
    return std::nullopt;
}

std::optional<double> InfoModule::fraction(const DirNode&) const
{
    return std::nullopt;
}

std::optional<InfoPair> InfoModule::pair(const DirNode&) const
{
    return std::nullopt;
}

ClassRegistry<InfoModule>& InfoModule::registry()
{
    // Made on the first call, so a registrar in another source file can use it during static
    // initialization, whichever file is initialized first.
    static ClassRegistry<InfoModule> s_registry;
    return s_registry;
}

namespace InfoModules {

const std::vector<const InfoModule*>& all()
{
    // Filled on first use and then fixed: a module registered after that would not appear.
    static const std::vector<const InfoModule*> s_all = [] {
        std::vector<const InfoModule*> modules;
        for (const InfoModule* module : InfoModule::registry().members())
            if (!module->key().empty())
                modules.push_back(module);
        std::stable_sort(modules.begin(), modules.end(), [](const InfoModule* a, const InfoModule* b) {
            if (a->order() != b->order())
                return a->order() < b->order();
            return a->key() < b->key();
        });
        return modules;
    }();
    return s_all;
}

std::vector<const InfoModule*> enabled()
{
    // Held for the whole loop, so the modules are tested against one settings object.
    const std::shared_ptr<const TolvaneSettings> settings = Settings::current();
    std::vector<const InfoModule*> out;
    for (const InfoModule* module : all()) {
        if (settings->infoModuleOn(module->key()))
            out.push_back(module);
    }
    return out;
}

} // namespace InfoModules

std::optional<std::string> infoLine(const DirNode& node)
{
    if (node.isSectionHeader)
        return std::nullopt;
    std::optional<std::string> line;
    for (const InfoModule* module : InfoModules::enabled()) {
        const std::optional<std::string> text = module->text(node);
        if (!text)
            continue;
        // The separator goes in only once a text is present: "a", none, "b" gives "a · b".
        if (line)
            *line += " \xC2\xB7 ";
        else
            line.emplace();
        *line += *text;
    }
    return line;
}

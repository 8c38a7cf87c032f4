#pragma once

#include "tolvane/core/class-registry.h"
#include "tolvane/core/dir-node.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// Two texts for the labels under a usage bar.
struct InfoPair {
    std::string left;
    std::string right;

    bool operator==(const InfoPair&) const = default;
};

/// A provider of the short info texts shown beside nodes. The user switches each module
/// on or off by its key (settings key "info_" and the key). The base class answers
/// nothing and is never a member; every member is a final subclass that registers one
/// instance of itself with `ClassRegistry<InfoModule>::Registrar` from its own source
/// file. Operations are called on the main thread and never block on the file system.
class InfoModule {
public:
    virtual ~InfoModule() = default;

    /// The identifier in the settings and on the command line; empty keeps a class out of `InfoModules::all`.
    virtual std::string key() const { return {}; }
    /// The title in menus and the settings window.
    virtual std::string title() const { return {}; }
    /// The position among the modules.
    virtual std::int64_t order() const { return 0; }
    /// The info text of `node`, if the module has one for it.
    virtual std::optional<std::string> text(const DirNode& node) const;
    /// A usage share from 0 to 1 for a bar.
    virtual std::optional<double> fraction(const DirNode& node) const;
    /// The texts under the bar.
    virtual std::optional<InfoPair> pair(const DirNode& node) const;

    /// The registry the modules add themselves to.
    static ClassRegistry<InfoModule>& registry();
};

namespace InfoModules {

/// The registered modules with a non-empty key, by `order`, equal orders by key (code
/// points). Built once, safely against concurrent first use; never changes.
const std::vector<const InfoModule*>& all();

/// The members of `all` not switched off in the current settings (a key that is missing
/// from the settings' switches counts as on), in the same order. Computed on every call.
std::vector<const InfoModule*> enabled();

} // namespace InfoModules

/// The info line of `node`: the texts of the enabled modules, in order, joined by " · ";
/// none for a section header or when no module has a text.
std::optional<std::string> infoLine(const DirNode& node);

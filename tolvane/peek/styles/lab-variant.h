#pragma once

#include "tolvane/core/class-registry.h"

#include <string_view>
#include <vector>

/// A Peek style as the menus, the style bar and the command line know it: its place in
/// the default order, its title (its name everywhere: style bar, Rearrange, menus, the
/// order file and the chosen-style value) and its one-line description. Every style is a
/// final subclass in a file of its own that registers itself; the base class is no style.
/// A style's view is made by the Peek window code, which this library never loads.
class LabVariant {
public:
    virtual ~LabVariant() = default;

    virtual int order() const { return 0; }
    virtual std::string_view title() const { return {}; }
    virtual std::string_view blurb() const { return {}; }

    /// The registry the styles add themselves to.
    static ClassRegistry<LabVariant>& registry();
};

/// Every style, ascending by order; made once, on first use.
const std::vector<const LabVariant*>& labVariantTypes();

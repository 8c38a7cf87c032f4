/*
 * Registers Popover Chain as a stateless description whose strings are literals, so the views it
 * returns stay valid for the whole run of the program.
 */
#include "tolvane/peek/styles/lab-variant.h"

namespace {

class VariantPopoverChain final : public LabVariant {
public:
    int order() const override { return 440; }
    std::string_view title() const override { return "Popover Chain"; }
    std::string_view blurb() const override
    {
        return "click a plate: popover of its contents; click inside to cascade the next level like submenus";
    }
};

const ClassRegistry<LabVariant>::Registrar<VariantPopoverChain> s_registrar;

} // namespace

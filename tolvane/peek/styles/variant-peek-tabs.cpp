/*
 * Makes Peek Tabs known to the style registry through a static registrar; the title doubles as its
 * key in the user's order file.
 */
#include "tolvane/peek/styles/lab-variant.h"

namespace {

class VariantPeekTabs final : public LabVariant {
public:
    int order() const override { return 510; }
    std::string_view title() const override { return "Peek Tabs"; }
    std::string_view blurb() const override
    {
        return "every folder you open becomes a tab: switch between open folders like a browser";
    }
};

const ClassRegistry<LabVariant>::Registrar<VariantPeekTabs> s_registrar;

} // namespace

/*
 * Registers the Card Stack style during static initialisation; the class has internal linkage, so
 * the rest of the program reaches it only through the registry.
 */
#include "tolvane/peek/styles/lab-variant.h"

namespace {

class VariantCardStack final : public LabVariant {
public:
    int order() const override { return 480; }
    std::string_view title() const override { return "Card Stack"; }
    std::string_view blurb() const override
    {
        return "each level slides up as a card over the last; click a peeking card behind to go back";
    }
};

const ClassRegistry<LabVariant>::Registrar<VariantCardStack> s_registrar;

} // namespace

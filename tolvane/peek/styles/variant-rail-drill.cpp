/*
 * Adds Rail Drill to the registered styles at static initialisation; a user's order file refers to
 * it by exactly the title given here.
 */
#include "tolvane/peek/styles/lab-variant.h"

namespace {

class VariantRailDrill final : public LabVariant {
public:
    int order() const override { return 520; }
    std::string_view title() const override { return "Rail Drill"; }
    std::string_view blurb() const override
    {
        return "opened folders stack on a left rail as small plates; contents pour out to the right";
    }
};

const ClassRegistry<LabVariant>::Registrar<VariantRailDrill> s_registrar;

} // namespace

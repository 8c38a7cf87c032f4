/*
 * Registers Rows Drill, whose blurb explains it by way of Columns Drill, so a change to that
 * style's title should be carried over here.
 */
#include "tolvane/peek/styles/lab-variant.h"

namespace {

class VariantRowsDrill final : public LabVariant {
public:
    int order() const override { return 500; }
    std::string_view title() const override { return "Rows Drill"; }
    std::string_view blurb() const override
    {
        return "Columns Drill turned sideways: each click adds a scrolling shelf below";
    }
};

const ClassRegistry<LabVariant>::Registrar<VariantRowsDrill> s_registrar;

} // namespace

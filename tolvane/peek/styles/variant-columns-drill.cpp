/*
 * Enters Columns Drill in the LabVariant registry before main's work begins, as an order number, a
 * title and a blurb with no view code.
 */
#include "tolvane/peek/styles/lab-variant.h"

namespace {

class VariantColumnsDrill final : public LabVariant {
public:
    int order() const override { return 400; }
    std::string_view title() const override { return "Columns Drill"; }
    std::string_view blurb() const override
    {
        return "Classic columns of Peek plates: each click slides in a new column to the right";
    }
};

const ClassRegistry<LabVariant>::Registrar<VariantColumnsDrill> s_registrar;

} // namespace

/*
 * Supplies the Drill Down entry of the style registry: fixed texts and an order number, held in no
 * state and registered by a static object.
 */
#include "tolvane/peek/styles/lab-variant.h"

namespace {

class VariantDrillDown final : public LabVariant {
public:
    int order() const override { return 470; }
    std::string_view title() const override { return "Drill Down"; }
    std::string_view blurb() const override
    {
        return "click a plate: contents slide open below it; click inside to go deeper, all levels visible";
    }
};

const ClassRegistry<LabVariant>::Registrar<VariantDrillDown> s_registrar;

} // namespace

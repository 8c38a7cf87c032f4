/*
 * Registers the Conveyor style's description; the order file matches titles exactly, so a changed
 * title would lose the place a user gave it.
 */
#include "tolvane/peek/styles/lab-variant.h"

namespace {

class VariantConveyor final : public LabVariant {
public:
    int order() const override { return 490; }
    std::string_view title() const override { return "Conveyor"; }
    std::string_view blurb() const override
    {
        return "two panes: folder left, its pick's contents right; going deeper slides the belt left";
    }
};

const ClassRegistry<LabVariant>::Registrar<VariantConveyor> s_registrar;

} // namespace

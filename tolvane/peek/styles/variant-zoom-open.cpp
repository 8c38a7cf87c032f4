/*
 * Registers the description of Zoom Open; zoom-canvas.cpp registers the view under the same title,
 * and a rename has to change both places.
 */
#include "tolvane/peek/styles/lab-variant.h"

namespace {

class VariantZoomOpen final : public LabVariant {
public:
    int order() const override { return 460; }
    std::string_view title() const override { return "Zoom Open"; }
    std::string_view blurb() const override
    {
        return "click a plate: it springs open into a panel; keep clicking to drill down, Back to climb";
    }
};

const ClassRegistry<LabVariant>::Registrar<VariantZoomOpen> s_registrar;

} // namespace

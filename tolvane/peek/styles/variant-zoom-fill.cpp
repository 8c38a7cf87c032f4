/*
 * Registers the description of Zoom Fill; its view is registered separately in zoom-fill-view.cpp
 * under the same title, so the two strings have to stay equal.
 */
#include "tolvane/peek/styles/lab-variant.h"

namespace {

class VariantZoomFill final : public LabVariant {
public:
    int order() const override { return 420; }
    std::string_view title() const override { return "Zoom Fill"; }
    std::string_view blurb() const override
    {
        return "click a plate: neighbours fly away, its contents pour out and fill the view; breadcrumb to "
               "go back";
    }
};

const ClassRegistry<LabVariant>::Registrar<VariantZoomFill> s_registrar;

} // namespace

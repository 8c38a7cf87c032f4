/*
 * Describes Row Expand for the style registry; the static registrar at the end does the work, and
 * without it the style would not be listed.
 */
#include "tolvane/peek/styles/lab-variant.h"

namespace {

class VariantRowExpand final : public LabVariant {
public:
    int order() const override { return 430; }
    std::string_view title() const override { return "Row Expand"; }
    std::string_view blurb() const override
    {
        return "click a plate: contents open right below its row with a pointer; open inside to nest deeper";
    }
};

const ClassRegistry<LabVariant>::Registrar<VariantRowExpand> s_registrar;

} // namespace

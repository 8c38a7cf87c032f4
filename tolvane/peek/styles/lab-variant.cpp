/*
 * Keeps the style registry in a function-local static, ready whenever a style first registers.
 */
#include "tolvane/peek/styles/lab-variant.h"

ClassRegistry<LabVariant>& LabVariant::registry()
{
    static ClassRegistry<LabVariant> s_registry;
    return s_registry;
}

const std::vector<const LabVariant*>& labVariantTypes()
{
    return LabVariant::registry().members();
}

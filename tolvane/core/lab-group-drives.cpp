// Volumes: the views give them this group's title themselves, so it never matches.

#include "tolvane/core/lab-group-kind.h"

namespace {

class GroupDrives final : public LabGroupKind {
public:
    std::int64_t order() const override { return 0; }
    std::string title() const override { return "Drives"; }
    std::optional<double> hue() const override { return 0.08; }
};

const ClassRegistry<LabGroupKind>::Registrar<GroupDrives> s_registrar;

} // namespace

// Everything: the last group.

#include "tolvane/core/lab-group-kind.h"

namespace {

// Accepts whatever the other groups declined, even items without a type. It must stay last,
// because labGroup stops at the first match.
class GroupOther final : public LabGroupKind {
public:
    std::int64_t order() const override { return 999; }
    std::string title() const override { return "Other"; }
    bool matches(bool, const std::optional<std::string>&) const override { return true; }
};

const ClassRegistry<LabGroupKind>::Registrar<GroupOther> s_registrar;

} // namespace

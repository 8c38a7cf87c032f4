#include "tolvane/views/cards/card-grouper.h"

namespace {

/// No grouping: one untitled group of every item.
class GrouperNone final : public CardGrouper {
public:
    std::string_view key() const override { return "none"; }
    std::string_view title() const override { return "None"; }
    int order() const override { return 10; }
};

const ClassRegistry<CardGrouper>::Registrar<GrouperNone> s_registrar;

} // namespace

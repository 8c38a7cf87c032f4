#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

/// The members of an extensible family of classes, each represented by one stateless
/// object of its class. Every member adds itself from its own source file with a static
/// `ClassRegistry<Base>::Registrar<Member>`, so adding a file adds a member and no list is
/// edited. The base class is never a member.
///
/// The base class gives its family's registry as `static ClassRegistry<Base>& registry()`,
/// defined in the family's own source file. Members register while the libraries load,
/// before `main`; the sorted list is made once, on first use, safely from any thread, and
/// never changes afterwards.
template <typename Base> class ClassRegistry final {
public:
    /// Adds `member` (an object with static storage duration). Only during start-up.
    void add(const Base* member) { m_pending.push_back(member); }

    /// The members sorted ascending by `order()`, equal orders in registration order.
    const std::vector<const Base*>& members() const
    {
        std::call_once(m_once, [this] {
            m_sorted = m_pending;
            std::stable_sort(m_sorted.begin(), m_sorted.end(),
                             [](const Base* a, const Base* b) { return a->order() < b->order(); });
        });
        return m_sorted;
    }

    /// Registers the one object of `Member` with its family's registry.
    template <typename Member> struct Registrar {
        Registrar() { Member::registry().add(&instance()); }
        static const Member& instance()
        {
            static const Member s_member;
            return s_member;
        }
    };

private:
    std::vector<const Base*> m_pending;
    mutable std::once_flag m_once;
    mutable std::vector<const Base*> m_sorted;
};

#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

/// A process-wide cache of values keyed by text, safe to use from several threads. It has
/// no count or cost limit: entries stay until `clear`.
template <typename Value> class IconCache final {
public:
    /// The value stored under `key`, if any.
    std::optional<Value> find(const std::string& key) const
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(key);
        if (it == m_entries.end())
            return std::nullopt;
        return it->second;
    }

    /// Stores `value` under `key`, replacing an earlier one.
    void store(const std::string& key, const Value& value)
    {
        std::lock_guard lock(m_mutex);
        m_entries.insert_or_assign(key, value);
    }

    /// The value under `key`; on a miss `make()` is called outside the lock and its result
    /// stored, unless another thread stored one in the meantime, which then wins.
    template <typename Make> Value findOrMake(const std::string& key, Make&& make)
    {
        if (auto hit = find(key))
            return *hit;
        Value made = make();
        std::lock_guard lock(m_mutex);
        return m_entries.try_emplace(key, std::move(made)).first->second;
    }

    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, Value> m_entries;
};

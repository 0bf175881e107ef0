#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace TQ2 {

// A map kept as one sorted array: the same order and the lookups of
// std::map that the object's SV tables use, with one allocation per growth
// instead of one per entry and lookups over contiguous memory. An object
// files its SVs mostly in rising order, so entries are appended at or near
// the end. Iterators and references do not survive an insertion.
template <typename Key, typename Value, typename Compare = std::less<Key>> class FlatMap
{
public:
    using value_type = std::pair<Key, Value>;
    using mapped_type = Value;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }
    Compare key_comp() const { return Compare(); }

    template <typename K> iterator lower_bound(const K& key)
    {
        return std::lower_bound(m_entries.begin(), m_entries.end(), key,
            [](const value_type& entry, const K& wanted) { return Compare()(entry.first, wanted); });
    }
    template <typename K> const_iterator lower_bound(const K& key) const
    {
        return std::lower_bound(m_entries.begin(), m_entries.end(), key,
            [](const value_type& entry, const K& wanted) { return Compare()(entry.first, wanted); });
    }
    template <typename K> iterator find(const K& key)
    {
        const iterator at = lower_bound(key);
        return at != end() && !Compare()(key, at->first) ? at : end();
    }
    template <typename K> const_iterator find(const K& key) const
    {
        const const_iterator at = lower_bound(key);
        return at != end() && !Compare()(key, at->first) ? at : end();
    }
    template <typename K> std::size_t count(const K& key) const { return find(key) != end() ? 1 : 0; }

    // The hint must be the key's lower bound (the caller checked that the
    // key is not there yet).
    template <typename K, typename V> iterator emplace_hint(const_iterator hint, K&& key, V&& value)
    {
        return m_entries.emplace(hint, std::forward<K>(key), std::forward<V>(value));
    }
    Value& operator[](const Key& key)
    {
        iterator at = lower_bound(key);
        if (at == end() || Compare()(key, at->first))
            at = m_entries.emplace(at, key, Value {});
        return at->second;
    }

private:
    std::vector<value_type> m_entries;
};

} // namespace TQ2

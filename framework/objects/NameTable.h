#pragma once

#include "objects/NameLess.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace TQ2 {

// Names to ids in NameLess order, with the lookups of std::map that the
// object's SV name table uses. The entries stay where they were added; only
// an array of their positions is kept sorted, so filing a name moves a few
// integers rather than the names after it, and costs no allocation of its
// own beyond the name's. Iterators do not survive an insertion.
template <typename Id> class NameTable
{
public:
    using value_type = std::pair<std::string, Id>;
    using mapped_type = Id;

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = NameTable::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        const_iterator() = default;
        const_iterator(const std::vector<value_type>* entries, const std::uint32_t* at)
            : m_entries(entries)
            , m_at(at)
        { }
        reference operator*() const { return (*m_entries)[*m_at]; }
        pointer operator->() const { return &(*m_entries)[*m_at]; }
        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const const_iterator& other) const { return m_at != other.m_at; }

    private:
        friend class NameTable;
        const std::vector<value_type>* m_entries = nullptr;
        const std::uint32_t* m_at = nullptr;
    };
    using iterator = const_iterator;

    const_iterator begin() const { return { &m_entries, m_order.data() }; }
    const_iterator end() const { return { &m_entries, m_order.data() + m_order.size() }; }
    std::size_t size() const { return m_order.size(); }
    bool empty() const { return m_order.empty(); }
    void clear()
    {
        m_entries.clear();
        m_order.clear();
    }
    NameLess key_comp() const { return NameLess(); }

    const_iterator lower_bound(const std::string& name) const
    {
        const std::uint32_t* at = std::lower_bound(m_order.data(), m_order.data() + m_order.size(), name,
            [this](
                std::uint32_t entry, const std::string& wanted) { return NameLess()(m_entries[entry].first, wanted); });
        return { &m_entries, at };
    }
    const_iterator find(const std::string& name) const
    {
        const const_iterator at = lower_bound(name);
        return at != end() && !NameLess()(name, at->first) ? at : end();
    }
    std::size_t count(const std::string& name) const { return find(name) != end() ? 1 : 0; }

    // The hint must be the name's lower bound (the caller checked that the
    // name is not there yet).
    const_iterator emplace_hint(const_iterator hint, const std::string& name, Id id)
    {
        const std::size_t position = hint.m_at - m_order.data();
        m_entries.emplace_back(name, id);
        m_order.insert(m_order.begin() + position, static_cast<std::uint32_t>(m_entries.size() - 1));
        return { &m_entries, m_order.data() + position };
    }
    Id& operator[](const std::string& name)
    {
        const_iterator at = lower_bound(name);
        if (at == end() || NameLess()(name, at->first))
            at = emplace_hint(at, name, Id {});
        return m_entries[*at.m_at].second;
    }

private:
    std::vector<value_type> m_entries;
    std::vector<std::uint32_t> m_order;
};

} // namespace TQ2

/*
 * Defines a key that holds either a number or a name, with a flag telling which one counts. The
 * ordering makes it usable in sorted containers.
 */
#pragma once

#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

class VexStream;

// Names an element by 32-bit number or by name; name keys sort first.
class IdOrName
{
public:
    IdOrName() = default;
    // Not explicit, so a plain number can be passed where a key is expected.
    IdOrName(std::uint32_t id)
        : m_id(id)
    { }
    IdOrName(const VexString& name)
        : m_name(name)
        , m_byName(true)
    { }

    // Gives 0 for a key built from a name, so ask isById() first.
    std::uint32_t getId() const { return m_id; }
    VexString getName() const { return m_name; }
    bool isById() const { return !m_byName; }
    bool isByName() const { return m_byName; }

    bool operator<(const IdOrName& other) const
    {
        // For mixed kinds the name key is the smaller: a key named "zoo" comes before number 0.
        // Within one kind the unused field is ignored.
        if (m_byName != other.m_byName)
            return m_byName;
        return m_byName ? m_name < other.m_name : m_id < other.m_id;
    }

    void write(VexStream& stream) const;
    void read(VexStream& stream);

private:
    std::uint32_t m_id = 0;
    VexString m_name;
    bool m_byName = false;
};

VexStream& operator<<(VexStream& stream, const IdOrName& key);
VexStream& operator>>(VexStream& stream, IdOrName& key);

} // namespace TQ2

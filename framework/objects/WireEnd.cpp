/*
 * Orders wire ends so they can serve as WireMap keys; ends that tie on every compared field count
 * as one key.
 */
#include "objects/WireEnd.h"

namespace TQ2 {

bool WireEnd::operator<(const WireEnd& other) const
{
    if (m_kind != other.m_kind)
        return m_kind < other.m_kind;
    if (m_signalType != other.m_signalType)
        return m_signalType < other.m_signalType;
    if (m_portIndex != other.m_portIndex)
        return m_portIndex < other.m_portIndex;
    if (m_object == other.m_object)
        return m_element < other.m_element;
    return m_object < other.m_object;
}

} // namespace TQ2

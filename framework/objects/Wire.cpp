/*
 * Compares wires and moves them to and from a stream, singly or as a counted list. A record holds
 * the source end followed by the destination end, each as object name, output flag, port name and
 * port index. The stream operators delegate to the two virtual member methods, which must stay
 * mirror images of each other.
 */
#include "objects/Wire.h"

#include "values/VexStream.h"

namespace TQ2 {

bool Wire::operator==(const Wire& other) const
{
    // Compares stored fields without resolving ports: a wire naming its port and one giving the
    // same port by index are unequal.
    return m_sourceObject == other.m_sourceObject && m_sourceIsOutput == other.m_sourceIsOutput
        && m_sourcePort == other.m_sourcePort && m_sourcePortIndex == other.m_sourcePortIndex
        && m_destinationObject == other.m_destinationObject && m_destinationIsOutput == other.m_destinationIsOutput
        && m_destinationPort == other.m_destinationPort && m_destinationPortIndex == other.m_destinationPortIndex;
}

void Wire::writeToStream(VexStream& stream) const
{
    stream.writeString(m_sourceObject);
    stream.writeUByte(m_sourceIsOutput ? 1 : 0);
    stream.writeString(m_sourcePort);
    // The index is written even when a name identifies the port, so the record layout does not
    // depend on how the wire was built.
    stream.writeULong(m_sourcePortIndex);
    stream.writeString(m_destinationObject);
    stream.writeUByte(m_destinationIsOutput ? 1 : 0);
    stream.writeString(m_destinationPort);
    stream.writeULong(m_destinationPortIndex);
}

void Wire::readFromStream(VexStream& stream)
{
    stream.readString(m_sourceObject);
    // Any nonzero byte reads as true, though writing produces just 0 or 1.
    m_sourceIsOutput = stream.readUByte() != 0;
    stream.readString(m_sourcePort);
    m_sourcePortIndex = stream.readULong();
    stream.readString(m_destinationObject);
    m_destinationIsOutput = stream.readUByte() != 0;
    stream.readString(m_destinationPort);
    m_destinationPortIndex = stream.readULong();
}

VexStream& operator<<(VexStream& stream, const Wire& wire)
{
    wire.writeToStream(stream);
    return stream;
}

VexStream& operator>>(VexStream& stream, Wire& wire)
{
    wire.readFromStream(stream);
    return stream;
}

VexStream& operator<<(VexStream& stream, const std::vector<Wire>& wires)
{
    stream.writeULong(static_cast<unsigned>(wires.size()));
    for (const Wire& wire : wires)
        wire.writeToStream(stream);
    return stream;
}

VexStream& operator>>(VexStream& stream, std::vector<Wire>& wires)
{
    wires.clear();
    // A count of zero leaves the vector empty.
    const unsigned count = stream.readULong();
    for (unsigned i = 0; i < count; ++i) {
        Wire wire;
        wire.readFromStream(stream);
        wires.push_back(wire);
    }
    return stream;
}

} // namespace TQ2

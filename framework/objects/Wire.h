#pragma once

#include "values/VexString.h"

#include <cstdint>
#include <vector>

namespace TQ2 {

class VexStream;

// A connection a device description draws inside one object: from an input
// port of the object or an output port of a child (source is output), to an
// input port of a child or an output port of the object (destination is
// output). Objects are named as children (empty for the object itself), ports
// by name or, when the name is empty, by index.
class Wire
{
public:
    Wire() = default;
    Wire(const VexString& sourceObject, const VexString& sourcePort, bool sourceIsOutput,
        const VexString& destinationObject, const VexString& destinationPort, bool destinationIsOutput)
        : m_sourceObject(sourceObject)
        , m_sourceIsOutput(sourceIsOutput)
        , m_sourcePort(sourcePort)
        , m_destinationObject(destinationObject)
        , m_destinationIsOutput(destinationIsOutput)
        , m_destinationPort(destinationPort)
    { }
    Wire(const VexString& sourceObject, std::uint32_t sourcePortIndex, bool sourceIsOutput,
        const VexString& destinationObject, std::uint32_t destinationPortIndex, bool destinationIsOutput)
        : m_sourceObject(sourceObject)
        , m_sourceIsOutput(sourceIsOutput)
        , m_sourcePortIndex(sourcePortIndex)
        , m_destinationObject(destinationObject)
        , m_destinationIsOutput(destinationIsOutput)
        , m_destinationPortIndex(destinationPortIndex)
    { }
    virtual ~Wire() = default;
    Wire(const Wire&) = default;
    Wire& operator=(const Wire&) = default;

    const VexString& getSourceObject() const { return m_sourceObject; }
    bool isSourceOutput() const { return m_sourceIsOutput; }
    const VexString& getSourcePort() const { return m_sourcePort; }
    std::uint32_t getSourcePortIndex() const { return m_sourcePortIndex; }
    const VexString& getDestinationObject() const { return m_destinationObject; }
    bool isDestinationOutput() const { return m_destinationIsOutput; }
    const VexString& getDestinationPort() const { return m_destinationPort; }
    std::uint32_t getDestinationPortIndex() const { return m_destinationPortIndex; }

    bool operator==(const Wire& other) const;

    virtual void writeToStream(VexStream& stream) const;
    virtual void readFromStream(VexStream& stream);

private:
    VexString m_sourceObject;
    bool m_sourceIsOutput = false;
    VexString m_sourcePort;
    std::uint32_t m_sourcePortIndex = 0;
    VexString m_destinationObject;
    bool m_destinationIsOutput = false;
    VexString m_destinationPort;
    std::uint32_t m_destinationPortIndex = 0;
};

VexStream& operator<<(VexStream& stream, const Wire& wire);
VexStream& operator>>(VexStream& stream, Wire& wire);
VexStream& operator<<(VexStream& stream, const std::vector<Wire>& wires);
// Empties the vector first.
VexStream& operator>>(VexStream& stream, std::vector<Wire>& wires);

} // namespace TQ2

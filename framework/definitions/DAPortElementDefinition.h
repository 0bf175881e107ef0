#pragma once

#include "definitions/DALayoutMember.h"

namespace TQ2 {

// A layout element at one port parameter of a device abstraction: its input
// (ToDA) or its output (FromDA). An empty port name lets the layout take the
// DA's only port parameter of that side. The offset is carried only.
class DAPortElementDefinition : public DALayoutMember
{
public:
    const VexString& getPortName() const { return m_portName; }
    std::uint32_t getPortOffset() const { return m_portOffset; }

protected:
    DAPortElementDefinition() = default;
    DAPortElementDefinition(const VexString& daName, const VexString& portName, std::uint32_t portOffset,
        const VexString& xScript, const VexString& yScript)
        : DALayoutMember(daName, xScript, yScript)
        , m_portName(portName)
        , m_portOffset(portOffset)
    { }

    void writePorts(VexStream& stream) override;
    void readPorts(VexStream& stream) override;

    // "<label> : <text>(<port>[x<separator>y])".
    VexString describeAs(
        const char* label, const VexString& text, const DAParameterIndex& index, const char* separator) const;

private:
    VexString m_portName;
    std::uint32_t m_portOffset = 0;
};

} // namespace TQ2

#pragma once

#include "definitions/DALayoutMember.h"

namespace TQ2 {

// Layout element: the signal through a device abstraction, into its input
// port parameter and out of its output port parameter. Empty port names let
// the layout take the DA's only port parameter of each side. The offsets are
// carried only.
class LayoutDADefinition : public DALayoutMember
{
public:
    LayoutDADefinition() = default;
    LayoutDADefinition(const VexString& daName, const VexString& inPortName, const VexString& outPortName,
        std::uint32_t inPortOffset, std::uint32_t outPortOffset, const VexString& xScript, const VexString& yScript)
        : DALayoutMember(daName, xScript, yScript)
        , m_inPortName(inPortName)
        , m_outPortName(outPortName)
        , m_inPortOffset(inPortOffset)
        , m_outPortOffset(outPortOffset)
    { }

    std::uint32_t getKind() const override { return 13; }
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    VexString describe(const VexString& text, const DAParameterIndex& index) override;

    const VexString& getInPort() const { return m_inPortName; }
    const VexString& getOutPort() const { return m_outPortName; }
    std::uint32_t getInPortOffset() const { return m_inPortOffset; }
    std::uint32_t getOutPortOffset() const { return m_outPortOffset; }

protected:
    void writePorts(VexStream& stream) override;
    void readPorts(VexStream& stream) override;

private:
    VexString m_inPortName;
    VexString m_outPortName;
    std::uint32_t m_inPortOffset = 0;
    std::uint32_t m_outPortOffset = 0;
};

} // namespace TQ2

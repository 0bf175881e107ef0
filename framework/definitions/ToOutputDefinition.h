/*
 * Declares the layout element for a signal to an output port; the base class keeps the port's name
 * and type, and this class adds the kind code and the builder call.
 */
#pragma once

#include "definitions/PortElementDefinition.h"

namespace TQ2 {

// Layout element: the signal to an output port.
class ToOutputDefinition : public PortElementDefinition
{
public:
    ToOutputDefinition() = default;
    ToOutputDefinition(const VexString& name, std::uint32_t portType)
        : PortElementDefinition(name, portType)
    { }

    // Part of the stream framing, so it must stay fixed.
    std::uint32_t getKind() const override { return 12; }
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    VexString describe(const VexString& text, const DAParameterIndex& index) override;
};

} // namespace TQ2

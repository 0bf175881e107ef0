/*
 * Declares a layout element that gives its port name and type to the base and keeps nothing
 * itself. Building and describing are overridden here, while the stored port data stays with the
 * base class.
 */
#pragma once

#include "definitions/PortElementDefinition.h"

namespace TQ2 {

// Layout element: the signal from an input port.
class FromInputDefinition : public PortElementDefinition
{
public:
    FromInputDefinition() = default;
    FromInputDefinition(const VexString& name, std::uint32_t portType)
        : PortElementDefinition(name, portType)
    { }

    std::uint32_t getKind() const override { return 11; }
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    VexString describe(const VexString& text, const DAParameterIndex& index) override;
};

} // namespace TQ2

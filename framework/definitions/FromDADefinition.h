/*
 * Declares a layout element that passes the device name, output port name, port offset and two
 * scripts to its base and adds no state of its own. What it supplies is its kind number, its build
 * step and its wording.
 */
#pragma once

#include "definitions/DAPortElementDefinition.h"

namespace TQ2 {

// Layout element: the signal from an output port parameter of a device abstraction.
class FromDADefinition : public DAPortElementDefinition
{
public:
    FromDADefinition() = default;
    FromDADefinition(const VexString& daName, const VexString& outPortName, std::uint32_t outPortOffset,
        const VexString& xScript, const VexString& yScript)
        : DAPortElementDefinition(daName, outPortName, outPortOffset, xScript, yScript)
    { }

    // Differs from the 11 of an input port and the 13 of a path through a device.
    std::uint32_t getKind() const override { return 15; }
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    VexString describe(const VexString& text, const DAParameterIndex& index) override;
};

} // namespace TQ2

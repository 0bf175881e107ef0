/*
 * Declares the layout element that connects a signal to an input port parameter of a device
 * abstraction; the port data lives in the base class, and this class adds the kind code, the
 * builder call and the text.
 */
#pragma once

#include "definitions/DAPortElementDefinition.h"

namespace TQ2 {

// Layout element: the signal into an input port parameter of a device abstraction.
class ToDADefinition : public DAPortElementDefinition
{
public:
    ToDADefinition() = default;
    ToDADefinition(const VexString& daName, const VexString& inPortName, std::uint32_t inPortOffset,
        const VexString& xScript, const VexString& yScript)
        : DAPortElementDefinition(daName, inPortName, inPortOffset, xScript, yScript)
    { }

    // Goes before the member in a stream, so changing it would make structures already written
    // unreadable.
    std::uint32_t getKind() const override { return 14; }
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    VexString describe(const VexString& text, const DAParameterIndex& index) override;
};

} // namespace TQ2

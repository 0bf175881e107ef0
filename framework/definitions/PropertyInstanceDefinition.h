#pragma once

#include "definitions/StructureMember.h"

#include "values/NumericView.h"

namespace TQ2 {

// A typed property stored on the device abstraction, port, attribute or object being built.
class PropertyInstanceDefinitionBase : public StructureMember
{
public:
    std::uint32_t getKind() const override { return 20; }
    virtual VexValueType getValueType() const = 0;
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
};

template <typename T> class PropertyInstanceDefinition : public PropertyInstanceDefinitionBase
{
public:
    VexValueType getValueType() const override { return ValueTypeTraits<T>::code; }
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;
};

} // namespace TQ2

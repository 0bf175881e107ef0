#pragma once

#include "definitions/StructureMember.h"

#include "values/NumericView.h"

namespace TQ2 {

// A value for elements of a device-abstraction parameter of the object being built.
class DAParameterValueDefinitionBase : public StructureMember
{
public:
    std::uint32_t getKind() const override { return 19; }
    virtual VexValueType getValueType() const = 0;
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
};

template <typename T> class DAParameterValueDefinition : public DAParameterValueDefinitionBase
{
public:
    VexValueType getValueType() const override { return ValueTypeTraits<T>::code; }
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;
};

} // namespace TQ2

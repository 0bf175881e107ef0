#pragma once

#include "definitions/DefinitionBase.h"
#include "definitions/IAttributeDefinition.h"
#include "values/NumericView.h"

namespace TQ2 {

// An attribute of the object being built, with its range and default in one value type.
class AttributeDefinitionBase : public DefinitionBase, public IAttributeDefinition
{
public:
    std::uint32_t getKind() const override { return 17; }
    virtual VexValueType getValueType() const = 0;
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    VexValue getProperty(const VexString& name, const VexValue& defaultValue) const override
    {
        return StructureMember::getProperty(name, defaultValue);
    }
    std::map<VexString, VexValue> getProperties() const override { return getPropertyMap(); }
};

template <typename T> class AttributeDefinition : public AttributeDefinitionBase
{
public:
    VexValueType getValueType() const override { return ValueTypeTraits<T>::code; }
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;
};

} // namespace TQ2

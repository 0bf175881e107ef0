#pragma once

#include "definitions/DefinitionBase.h"
#include "definitions/IAttributeDefinition.h"
#include "values/NumericView.h"

namespace TQ2 {

class AttributeBase;

// An attribute of the object being built, with its range and default in one
// value type. Each build makes one attribute, numbered like the state
// variables of its group; the attributes keep referring to the definition.
class AttributeDefinitionBase : public DefinitionBase, public IAttributeDefinition
{
public:
    AttributeDefinitionBase() = default;
    AttributeDefinitionBase(std::uint16_t attributeId, const VexString& name)
        : m_attributeId(attributeId)
        , m_name(name)
    { }

    std::uint32_t getKind() const override { return 17; }
    std::uint32_t getId() const override { return DefinitionBase::getId(); }
    virtual VexValueType getValueType() const = 0;
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    VexValue getProperty(const VexString& name, const VexValue& defaultValue) const override
    {
        return StructureMember::getProperty(name, defaultValue);
    }
    std::map<VexString, VexValue> getProperties() const override { return getPropertyMap(); }
    // A new attribute the caller owns, with the definition's range and default.
    virtual AttributeBase* createAttribute(std::uint16_t attributeId, const VexString& name) = 0;

    std::uint16_t getAttributeId() const { return m_attributeId; }
    VexString getName() const { return m_name; }

protected:
    void writeFields(VexStream& stream);
    void readFields(VexStream& stream);

private:
    std::uint16_t m_attributeId = 0;
    VexString m_name;
};

template <typename T> class AttributeDefinition : public AttributeDefinitionBase
{
public:
    AttributeDefinition() = default;
    AttributeDefinition(
        std::uint16_t attributeId, const VexString& name, const T& min, const T& max, const T& defaultValue)
        : AttributeDefinitionBase(attributeId, name)
        , m_min(min)
        , m_max(max)
        , m_default(defaultValue)
    { }

    VexValueType getValueType() const override { return ValueTypeTraits<T>::code; }
    AttributeBase* createAttribute(std::uint16_t attributeId, const VexString& name) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

    const T& getMin() const { return m_min; }
    const T& getMax() const { return m_max; }
    const T& getDefault() const { return m_default; }

private:
    T m_min {};
    T m_max {};
    T m_default {};
};

} // namespace TQ2

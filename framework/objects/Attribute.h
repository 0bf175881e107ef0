#pragma once

#include "definitions/IAttributeDefinition.h"
#include "values/NumericView.h"
#include "values/ValueText.h"
#include "values/ValueTypeList.h"
#include "values/VexValue.h"

#include <cstdint>
#include <map>
#include <vector>

namespace TQ2 {

class VexStream;

// A named, typed, ranged value of an object or the node. It clamps and
// converts, but checks no rights and tells no one: its owner does.
class AttributeBase
{
public:
    AttributeBase() = default;
    AttributeBase(std::uint16_t id, const VexString& name)
        : m_id(id)
        , m_name(name)
    { }
    virtual ~AttributeBase() = default;

    virtual const IAttributeDefinition* getDefinition() const = 0;
    virtual int getTypeId() const = 0;
    virtual double getValueAsDouble() const = 0;
    virtual VexString getValueAsString() const = 0;
    virtual VexValue getValue() const = 0;
    virtual double getMinAsDouble() const = 0;
    virtual double getMaxAsDouble() const = 0;
    virtual VexString getMinAsString() const = 0;
    virtual VexString getMaxAsString() const = 0;
    virtual VexValue getMin() const = 0;
    virtual VexValue getMax() const = 0;
    virtual VexString getName() const { return m_name; }
    virtual void setEnumLabels(const std::vector<VexString>& labels) { m_enumLabels = labels; }
    virtual int getEnumCount() const { return static_cast<int>(m_enumLabels.size()); }
    // Empty past the count.
    virtual VexString getEnumLabel(int index) const;
    virtual std::uint16_t getId() const { return m_id; }
    virtual void writeToStream(VexStream& stream) const = 0;
    virtual void readFromStream(VexStream& stream) = 0;
    virtual void writeValueToStream(VexStream& stream) const = 0;
    virtual void readValueFromStream(VexStream& stream) = 0;
    // Own value, else the definition's, else the default.
    virtual VexValue getProperty(const VexString& name, const VexValue& defaultValue) const = 0;
    virtual void getProperties(std::map<VexString, VexValue>& out) const = 0;
    virtual void setProperty(const VexString& name, const VexValue& value) = 0;
    // Another type arrives through its text.
    virtual void setValue(const VexValue& value) = 0;
    virtual void setValueFromDouble(double value) = 0;
    virtual void setValueFromString(const VexString& text) = 0;

protected:
    std::uint16_t m_id = 0;
    VexString m_name;
    std::vector<VexString> m_enumLabels;
};

template <typename T> class Attribute : public AttributeBase
{
public:
    Attribute() = default;
    // Stores everything unchanged, unclamped.
    Attribute(std::uint16_t id, const VexString& name, const T& min, const T& max, const T& value,
        const IAttributeDefinition* definition = nullptr)
        : AttributeBase(id, name)
        , m_min(min)
        , m_max(max)
        , m_value(value)
        , m_definition(definition)
    { }
    // Minimum, maximum and value all equal: a range holder.
    explicit Attribute(const T& value)
        : m_min(value)
        , m_max(value)
        , m_value(value)
    { }
    Attribute(const Attribute&) = default;
    Attribute& operator=(const Attribute&) = default;
    ~Attribute() override = default;

    const T& getTypedValue() const { return m_value; }
    operator T() const { return m_value; }
    const T& getTypedMin() const { return m_min; }
    const T& getTypedMax() const { return m_max; }

    const IAttributeDefinition* getDefinition() const override { return m_definition; }
    int getTypeId() const override { return static_cast<int>(ValueTypeTraits<T>::code); }
    double getValueAsDouble() const override { return TQ2::toDouble(m_value); }
    VexString getValueAsString() const override { return TQ2::toString(m_value); }
    VexValue getValue() const override { return VexValue(m_value); }
    double getMinAsDouble() const override { return TQ2::toDouble(m_min); }
    double getMaxAsDouble() const override { return TQ2::toDouble(m_max); }
    VexString getMinAsString() const override { return TQ2::toString(m_min); }
    VexString getMaxAsString() const override { return TQ2::toString(m_max); }
    VexValue getMin() const override { return VexValue(m_min); }
    VexValue getMax() const override { return VexValue(m_max); }
    void writeToStream(VexStream& stream) const override;
    void readFromStream(VexStream& stream) override;
    void writeValueToStream(VexStream& stream) const override;
    void readValueFromStream(VexStream& stream) override;
    VexValue getProperty(const VexString& name, const VexValue& defaultValue) const override;
    void getProperties(std::map<VexString, VexValue>& out) const override;
    void setProperty(const VexString& name, const VexValue& value) override { m_properties[name] = value; }
    void setValue(const VexValue& value) override;
    void setValueFromDouble(double value) override;
    void setValueFromString(const VexString& text) override;
    // The lower bound is tested first; types without range store as given.
    virtual void setValue(const T& value);

private:
    T m_min {};
    T m_max {};
    T m_value {};
    const IAttributeDefinition* m_definition = nullptr;
    std::map<VexString, VexValue> m_properties;
};

// The type code, then the attribute record: for attributes without a
// definition.
void writeAttributeRecord(VexStream& stream, const AttributeBase& attribute);
// A new attribute owned by the caller; "Stream read error" for a code that
// names no type.
AttributeBase* readAttributeRecord(VexStream& stream);

#define TQ2_ATTRIBUTE_EXTERN(T) extern template class Attribute<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_ATTRIBUTE_EXTERN)
#undef TQ2_ATTRIBUTE_EXTERN

} // namespace TQ2

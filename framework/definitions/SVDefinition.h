#pragma once

#include "definitions/DefinitionBase.h"
#include "definitions/ISVDefinition.h"
#include "objects/Attribute.h"
#include "values/NumericView.h"

namespace TQ2 {

class SVBase;
class VexStreamFields;

// The class-level description of one state variable; builds one state
// variable per object and group repetition. Its SVs keep referring to it.
class SVDefinitionBase : public DefinitionBase
{
public:
    SVDefinitionBase() = default;
    SVDefinitionBase(std::uint16_t svId, std::uint16_t svClassId, const VexString& name, const VexString& alias,
        std::uint32_t flags, std::uint16_t instanceFlags);

    std::uint32_t getKind() const override { return 3; }
    // Matches the id in the definition's own numbering.
    bool findSVById(std::uint16_t svId, MemberInfo& info) override;
    // Matches a text that contains the name anywhere; an empty name matches all.
    bool findSVByName(const VexString& name, std::uint32_t& svId) override;
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    // Scripts inside the definition read "id" as its SV id.
    VexValue getVariable(const VexString& name) override;
    bool hasVariable(const VexString& name) override;

    virtual VexValueType getValueType() const = 0;
    // A new state variable the caller owns, at the definition's default.
    virtual SVBase* createSV(std::uint16_t svId) = 0;
    virtual SVBase* createSV(std::uint16_t svId, const VexString& name, const VexString& alias) = 0;
    // createSV followed by the state variable's readFromStream.
    virtual SVBase* readSV(std::uint16_t svId, VexStreamFields& fields) = 0;
    virtual ControlLawBase& getControlLawBase() const = 0;

    // The labels enumeration members collected, kept for later builds.
    void setEnumLabels(const std::vector<VexString>& labels);
    bool hasOwnEnumLabels() const { return m_hasOwnLabels; }

protected:
    void writeFields(VexStream& stream);
    void readFields(VexStream& stream);

    std::uint16_t m_svId = 0;
    std::uint16_t m_svClassId = 0;
    VexString m_svName;
    VexString m_svAlias;
    std::uint32_t m_svFlags = SVFlagInPreset;
    std::uint16_t m_instanceFlags = SVInstanceEnabled | SVInstanceUseMinOut | SVInstanceUseMaxOut;
    bool m_hasOwnLabels = false;
    std::vector<VexString> m_enumLabels;
};

template <typename T> class SVDefinition : public SVDefinitionBase, public ISVDefinition<T>
{
public:
    SVDefinition();
    SVDefinition(std::uint16_t svId, std::uint16_t svClassId, const VexString& name, const VexString& alias,
        std::uint32_t flags, std::uint16_t instanceFlags, const T& min, const T& max, const T& defaultValue);

    VexValueType getValueType() const override { return ValueTypeTraits<T>::code; }
    SVBase* createSV(std::uint16_t svId) override;
    SVBase* createSV(std::uint16_t svId, const VexString& name, const VexString& alias) override;
    SVBase* readSV(std::uint16_t svId, VexStreamFields& fields) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

    std::uint32_t getId() const override { return DefinitionBase::getId(); }
    bool isInsideGroup(std::uint32_t groupId) const override { return DefinitionBase::isInsideGroup(groupId); }
    // OwnerNotSetException until a structure bound the definition to an object.
    VexObject* getOwner() const override;
    VexValue getProperty(const VexString& name, const VexValue& defaultValue) const override
    {
        return StructureMember::getProperty(name, defaultValue);
    }
    std::map<VexString, VexValue> getProperties() const override { return getPropertyMap(); }

    std::uint16_t getSVId() const override { return m_svId; }
    std::uint16_t getClassId() const override { return m_svClassId; }
    ControlLawBase& getControlLawBase() const override { return getControlLaw(); }
    VexString getName() const override { return m_svName; }
    VexString getInstanceName(std::uint16_t svId) const override;
    VexString getAlias() const override { return m_svAlias; }
    std::uint32_t getFlags() const override { return m_svFlags; }
    std::uint16_t getInstanceFlags() const override { return m_instanceFlags; }
    const std::vector<VexString>& getEnumLabels() const override;
    T getDefault() const override { return m_default; }
    T getMin() const override { return m_min.getTypedValue(); }
    T getMax() const override { return m_max.getTypedValue(); }
    ControlLaw<T>& getControlLaw() const override { return m_law != nullptr ? *m_law : defaultLaw(); }
    SVLawRange<T> getLawAndRange() const override
    {
        return { m_law != nullptr ? m_law : &defaultLaw(), m_min.getTypedValue(), m_max.getTypedValue() };
    }

    // Existing state variables without an override see the new limit the
    // next time they ask; nothing is compared or clamped.
    void setMin(const T& min) { m_min = Attribute<T>(min); }
    void setMax(const T& max) { m_max = Attribute<T>(max); }
    bool isSensor() const { return (m_svFlags & SVFlagSensor) != 0; }
    bool isInPreset() const { return (m_svFlags & SVFlagInPreset) != 0; }

private:
    static ControlLaw<T>& defaultLaw();
    // The registered law of the class id when it is one of T, else none.
    void lookUpLaw();

    Attribute<T> m_min;
    Attribute<T> m_max;
    T m_default {};
    ControlLaw<T>* m_law = nullptr;
};

} // namespace TQ2

#pragma once

#include "definitions/DefinitionBase.h"
#include "definitions/ISVDefinition.h"
#include "values/NumericView.h"

namespace TQ2 {

class SVBase;

// The class-level description of one state variable; builds one state
// variable per object and group repetition.
class SVDefinitionBase : public DefinitionBase
{
public:
    std::uint32_t getKind() const override { return 3; }
    bool findSVById(std::uint16_t svId, MemberInfo& info) override;
    bool findSVByName(const VexString& name, std::uint32_t& svId) override;
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    VexValue getVariable(const VexString& name) override;
    bool hasVariable(const VexString& name) override;
    virtual VexValueType getValueType() const = 0;
    // Makes the state variable of this definition for the object being built.
    virtual SVBase* createSV(std::uint16_t svId) = 0;
};

template <typename T> class SVDefinition : public SVDefinitionBase, public ISVDefinition<T>
{
public:
    VexValueType getValueType() const override { return ValueTypeTraits<T>::code; }
    SVBase* createSV(std::uint16_t svId) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

    std::uint32_t getId() const override { return DefinitionBase::getId(); }
    bool isInsideGroup(std::uint32_t groupId) const override { return DefinitionBase::isInsideGroup(groupId); }
    VexObject* getOwner() const override;
    VexValue getProperty(const VexString& name, const VexValue& defaultValue) const override
    {
        return StructureMember::getProperty(name, defaultValue);
    }
    std::map<VexString, VexValue> getProperties() const override { return getPropertyMap(); }

    std::uint16_t getSVId() const override;
    std::uint16_t getClassId() const override;
    ControlLawBase& getControlLawBase() const override;
    VexString getName() const override;
    VexString getInstanceName(std::uint16_t svId) const override;
    VexString getAlias() const override;
    std::uint32_t getFlags() const override;
    std::uint16_t getInstanceFlags() const override;
    const std::vector<VexString>& getEnumLabels() const override;
    T getDefault() const override;
    T getMin() const override;
    T getMax() const override;
    ControlLaw<T>& getControlLaw() const override;
    SVLawRange<T> getLawAndRange() const override { return { &getControlLaw(), getMin(), getMax() }; }
};

} // namespace TQ2

#pragma once

#include "definitions/StructureMember.h"
#include "definitions/VexObjectStructureBase.h"

#include <memory>
#include <set>
#include <vector>

namespace TQ2 {

class AttributeDefinitionBase;
class AttributeValueDefinition;
class BindingDefinition;
class DALayout;
class DAParameterValueDefinitionBase;
class DAReferenceDefinition;
class DeviceAbstractionDefinition;
class EnumDefinition;
class FromDADefinition;
class FromInputDefinition;
class InputDefinition;
class LayoutDADefinition;
class LayoutDefinition;
class OutputDefinition;
class SVDefinitionBase;
class ToDADefinition;
class ToOutputDefinition;
class VexObjectDefinition;

// The root of a class description and the builder through which its members
// become the parts of a live object.
class VexObjectStructure : public StructureMember, public VexObjectStructureBase
{
public:
    VexObjectStructure();
    ~VexObjectStructure() override;

    std::uint32_t getKind() const override { return 0; }
    ScriptVariableContext* getParentContext() override;
    VexObjectStructureBase* cloneInterface() const override;
    void instantiate(VexObject* object, DeviceAbstractionFactory* factory, const LocalObjectAddress& address,
        VexObjectSettings* settings, std::map<LocalDAAddress, DeviceAbstraction*>* existing) override;
    void getSvName(std::uint16_t svId, VexString& out) override;
    std::uint16_t getSvIdByName(const VexString& name) override;
    bool hasSvName(const VexString& name) override;
    void writeSv(VexStream& stream, SVBase* sv) override;
    SVBase* readSv(VexStream& stream) override;
    void writeAttribute(VexStream& stream, AttributeBase* attribute) override;
    AttributeBase* readAttribute(VexStream& stream) override;
    void writeStructure(VexStream& stream) override;
    void readStructure(VexStream& stream, VexObject* object) override;
    bool findSVById(std::uint16_t svId, MemberInfo& info) override;
    bool findSVByName(const VexString& name, std::uint32_t& svId) override;
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;
    void assignIds(VexObject* owner, std::uint32_t& counter) override;
    // Through an index of the numbered definitions, built on first use.
    DefinitionBase* findDefinition(std::uint32_t definitionId) override;

    virtual bool isNameLookupEnabled() const { return m_nameLookup; }
    virtual VexObjectStructure* clone() const;

    // Builder operations: the members call them, an entity's own with begin
    // true before its children and false after them.
    virtual void buildSv(bool begin, std::uint16_t svId, const VexString& fullName, const VexString& alias,
        SVDefinitionBase* definition, MemberInfo& info);
    virtual void buildDeviceAbstraction(
        bool begin, std::uint32_t daId, const VexString& name, DeviceAbstractionDefinition* definition);
    virtual void bindDeviceAbstractionReference(
        std::uint32_t daId, const VexString& name, const VexString& referencedName, DAReferenceDefinition* member);
    virtual void buildChildObject(bool begin, const VexString& name, VexObjectDefinition* definition);
    virtual void addParameterValue(
        std::uint32_t daId, const DAParameterIndex& index, DAParameterValueDefinitionBase* definition);
    virtual void addBinding(
        std::uint16_t svId, std::uint32_t daId, const DAParameterIndex& index, BindingDefinition* definition);
    virtual void buildInputPort(bool begin, const VexString& name, InputDefinition* definition);
    virtual void buildOutputPort(bool begin, const VexString& name, OutputDefinition* definition);
    virtual void buildLayout(bool begin, LayoutDefinition* definition);
    virtual void addFromInput(const VexString& name, FromInputDefinition* member);
    virtual void addToOutput(const VexString& name, ToOutputDefinition* member);
    virtual void addLayoutDA(const VexString& name, LayoutDADefinition* member, const DAParameterIndex& index);
    virtual void addToDA(const VexString& name, ToDADefinition* member, const DAParameterIndex& index);
    virtual void addFromDA(const VexString& name, FromDADefinition* member, const DAParameterIndex& index);
    virtual void addEnumValue(const VexString& text, EnumDefinition* member);
    virtual void buildAttribute(
        bool begin, std::uint16_t attributeId, const VexString& name, AttributeDefinitionBase* definition);
    virtual void setSvAttribute(double value, AttributeValueDefinition* definition);
    virtual void setSvAttributeText(const VexString& text, AttributeValueDefinition* definition);
    virtual void setProperty(const VexString& name, const VexValue& value, StructureMember* member);

    // The settings of the instantiation in progress; none outside it, and
    // then no member is excluded.
    VexObjectSettings* getSettings() const { return m_settings; }
    DeviceAbstractionFactory* getDeviceAbstractionFactory() const { return m_factory; }

    bool isBuildingSv() const { return m_buildingSv; }
    bool isBuildingAttribute() const { return m_buildingAttribute; }
    bool isBuildingChildObject() const { return m_buildingChildObject; }
    bool isBuildingDeviceAbstraction() const { return m_buildingDeviceAbstraction; }
    bool isInInputPort() const { return m_inInputPort; }
    bool isInOutputPort() const { return m_inOutputPort; }

protected:
    void setSettings(VexObjectSettings* settings) { m_settings = settings; }

private:
    // The DA of that name of the object or, failing that, of the nearest
    // object above it that has one; null when none has.
    static DeviceAbstraction* findDeviceAbstractionOutwards(VexObject* object, const VexString& name);
    // The next object id above the object's own that its virtual device
    // does not hold yet.
    static std::uint32_t nextFreeObjectId(VexObject* object);
    // The device's DA at the object's address and that DA id, if any.
    DeviceAbstraction* findExisting(VexObject* object, std::uint32_t daId) const;
    void resetBuildState();

    // Definitions by id, for the stream forms of SVs and attributes; empty
    // until asked after the ids were numbered.
    std::vector<DefinitionBase*> m_definitions;
    // The layout being built.
    std::unique_ptr<DALayout> m_layout;
    std::uint16_t m_currentSvId = 0;
    std::uint32_t m_currentDaId = 0;
    VexString m_currentPortName;
    std::vector<VexString> m_enumTexts;
    std::uint16_t m_currentAttributeId = 0;
    VexObjectSettings* m_settings = nullptr;
    std::map<LocalDAAddress, DeviceAbstraction*>* m_existing = nullptr;
    // Children made by the instantiation in progress: a child found under
    // its name that is not one of them survived a rebuild and is kept.
    std::set<const VexObject*> m_madeChildren;
    DeviceAbstractionFactory* m_factory = nullptr;
    bool m_buildingSv = false;
    bool m_buildingAttribute = false;
    bool m_buildingChildObject = false;
    bool m_buildingDeviceAbstraction = false;
    bool m_inInputPort = false;
    bool m_inOutputPort = false;
    bool m_nameLookup = false;
};

} // namespace TQ2

#pragma once

#include "definitions/InstanceOffsets.h"
#include "definitions/MemberInfo.h"
#include "definitions/ScriptVariableContext.h"
#include "values/DAParameterIndex.h"
#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace TQ2 {

class DefinitionBase;
enum class InstantiationCategory : unsigned;
class VexObject;
class VexObjectStructure;
class VexStream;

// One node of a class-level description: properties, a condition, a source
// location and owned children. Kinds build themselves into an object through
// the class structure's builder operations.
class StructureMember : public ScriptVariableContext
{
public:
    StructureMember() = default;
    StructureMember(const StructureMember&) = delete;
    StructureMember& operator=(const StructureMember&) = delete;
    ~StructureMember() override;

    ScriptVariableContext* getParentContext() override { return m_parent; }

    virtual bool findSVById(std::uint16_t svId, MemberInfo& info);
    virtual bool findSVByName(const VexString& name, std::uint32_t& svId);
    virtual void applyExpandInfo(InstanceOffsets& offsets);
    virtual void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate);
    virtual void assignIds(VexObject* owner, std::uint32_t& counter);
    virtual std::uint32_t getKind() const = 0;
    virtual DefinitionBase* findDefinition(std::uint32_t definitionId);
    virtual VexString describe(const VexString& text, const DAParameterIndex& index);
    virtual bool isInsideGroup(std::uint32_t groupId) const;
    virtual void writeToStream(VexStream& stream);
    virtual void readFromStream(VexStream& stream);

    // Takes ownership and becomes the member's parent.
    void addMember(StructureMember* member);
    StructureMember* getParent() const { return m_parent; }
    const std::vector<std::unique_ptr<StructureMember>>& getMembers() const { return m_children; }

    void setCondition(const VexString& condition) { m_condition = condition; }
    const VexString& getCondition() const { return m_condition; }
    void setSourceLocation(const VexString& location) { m_sourceLocation = location; }
    VexString getSourceLocation() const { return m_sourceLocation; }

    void setProperty(const VexString& name, const VexValue& value) { m_properties[name] = value; }
    VexValue getProperty(const VexString& name, const VexValue& defaultValue) const;
    void getProperties(std::map<VexString, VexValue>& out) const { out = m_properties; }
    void setProperties(const std::map<VexString, VexValue>& properties) { m_properties = properties; }
    const std::map<VexString, VexValue>& getPropertyMap() const { return m_properties; }

    bool evaluateCondition(bool reevaluate);

    // The framing of one child: its kind code, the value type of the typed
    // kinds, then its own stream form. readMember deletes a member that fails
    // to read itself.
    static void writeMember(VexStream& stream, StructureMember* member);
    static StructureMember* readMember(VexStream& stream);

protected:
    // The two checks every building member makes first: its category is not
    // excluded by the instantiation's settings, and its Condition holds.
    bool isToBeBuilt(const VexObjectStructure& builder, InstantiationCategory category, bool reevaluate);

    // Instantiates every child with the offsets unchanged; info comes back
    // as it was given.
    void instantiateChildren(VexObjectStructure& builder, const InstanceOffsets& offsets, MemberInfo& info);

    // The walk of the containers that expand: each child first changes the
    // container's own offsets (an expansion member), then is built with them
    // plus the numbering of the repetition.
    void expandChildren(
        VexObjectStructure& builder, InstanceOffsets& offsets, const InstanceOffsets& numbering, MemberInfo& info);

private:
    // A failure below gains the child's source location on a line of its own.
    static void instantiateChild(
        StructureMember& child, VexObjectStructure& builder, const InstanceOffsets& offsets, MemberInfo& info);

    std::map<VexString, VexValue> m_properties;
    StructureMember* m_parent = nullptr;
    std::vector<std::unique_ptr<StructureMember>> m_children;
    VexString m_condition;
    bool m_conditionResult = true;
    VexString m_sourceLocation;
};

} // namespace TQ2

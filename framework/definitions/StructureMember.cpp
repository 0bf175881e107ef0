/*
 * Implements the tree that class descriptions are made of: members own their children, and the
 * code here streams, searches and builds them. In a stream a member is its kind code, a value type
 * for the typed kinds, then its body; the base part of the body contains the children, so
 * writeMember and readMember recurse through it. Building goes from instantiateChildren or
 * expandChildren through instantiateChild to the child's virtual instantiate, where an override
 * can ask isToBeBuilt whether to go on. The parent link that addMember sets lets isInsideGroup
 * climb back up.
 */
#include "definitions/StructureMember.h"

#include "definitions/AttributeDefinition.h"
#include "definitions/AttributeValueDefinition.h"
#include "definitions/BindingDefinition.h"
#include "definitions/DAParameterValueDefinition.h"
#include "definitions/DAReferenceDefinition.h"
#include "definitions/DeviceAbstractionDefinition.h"
#include "definitions/EnumDefinition.h"
#include "definitions/ExpandInfoMember.h"
#include "definitions/FromDADefinition.h"
#include "definitions/FromInputDefinition.h"
#include "definitions/IfDefinition.h"
#include "definitions/InputDefinition.h"
#include "definitions/LayoutDADefinition.h"
#include "definitions/LayoutDefinition.h"
#include "definitions/MemberGroup.h"
#include "definitions/OutputDefinition.h"
#include "definitions/PropertyInstanceDefinition.h"
#include "definitions/SVDefinition.h"
#include "definitions/ToDADefinition.h"
#include "definitions/ToOutputDefinition.h"
#include "definitions/VexObjectDefinition.h"
#include "definitions/VexObjectStructure.h"
#include "objects/VexObjectSettings.h"
#include "objects/VexTypeFactory.h"
#include "scripting/ScriptManager.h"
#include "values/Exceptions.h"
#include "values/StreamOperators.h"
#include "values/VexStream.h"

namespace TQ2 {

namespace {

// These codes are written to streams and must equal what getKind returns in the matching classes;
// renumbering them would make existing streams unreadable.
enum : std::uint32_t
{
    kindSVDefinition = 3,
    kindAttributeDefinition = 17,
    kindParameterValue = 19,
    kindPropertyInstance = 20,
    lastKind = 21
};

// The value type of a typed kind, which travels in front of the member.
VexValueType typedValueType(StructureMember& member)
{
    // The caller has already checked isTypedKind, so the default branch stands for property
    // instances. A class whose kind code does not fit its type makes the reference cast throw.
    switch (member.getKind()) {
    case kindSVDefinition:
        return dynamic_cast<SVDefinitionBase&>(member).getValueType();
    case kindAttributeDefinition:
        return dynamic_cast<AttributeDefinitionBase&>(member).getValueType();
    case kindParameterValue:
        return dynamic_cast<DAParameterValueDefinitionBase&>(member).getValueType();
    default:
        return dynamic_cast<PropertyInstanceDefinitionBase&>(member).getValueType();
    }
}

StructureMember* newTypedMember(std::uint32_t kind, VexValueType type)
{
    const VexTypeFactoryBase* factory = nullptr;
    // An unknown type code in a stream is reported as a read error, like an unknown kind, so
    // readers have one exception to expect.
    try {
        factory = &getTypeFactory(type);
    } catch (const UnknownTypeException&) {
        throw VexStreamReadException();
    }
    switch (kind) {
    case kindSVDefinition:
        return factory->newSVDefinition();
    case kindAttributeDefinition:
        return factory->newAttributeDefinition();
    case kindParameterValue:
        return factory->newDAParameterValueDefinition();
    default:
        return factory->newPropertyInstanceDefinition();
    }
}

StructureMember* newUntypedMember(std::uint32_t kind)
{
    // Each number has to agree with the getKind of the class it creates, for instance 9 with
    // OutputDefinition. The typed kinds 3, 17, 19 and 20 are absent because they need a value type
    // and go through newTypedMember.
    switch (kind) {
    case 1:
        return new MemberGroup;
    case 2:
        return new IfDefinition;
    case 4:
        return new DeviceAbstractionDefinition;
    case 5:
        return new DAReferenceDefinition;
    case 6:
        return new VexObjectDefinition;
    case 7:
        return new BindingDefinition;
    case 8:
        return new InputDefinition;
    case 9:
        return new OutputDefinition;
    case 10:
        return new LayoutDefinition;
    case 11:
        return new FromInputDefinition;
    case 12:
        return new ToOutputDefinition;
    case 13:
        return new LayoutDADefinition;
    case 14:
        return new ToDADefinition;
    case 15:
        return new FromDADefinition;
    case 16:
        return new EnumDefinition;
    case 18:
        return new AttributeValueDefinition;
    case 21:
        return new ExpandInfoMember;
    default:
        // A class structure is never a child; other codes name no kind.
        throw VexStreamReadException();
    }
}

bool isTypedKind(std::uint32_t kind)
{
    // Writer and reader both ask this to decide whether a value type stands between kind code and
    // body; a new typed kind must be added here and in both typed switches.
    return kind == kindSVDefinition || kind == kindAttributeDefinition || kind == kindParameterValue
        || kind == kindPropertyInstance;
}

} // namespace

StructureMember::~StructureMember()
{
    // Children go first and in list order.
    for (auto& child : m_children)
        child.reset();
}

bool StructureMember::findSVById(std::uint16_t, MemberInfo&)
{
    // The default is no match and does not search the children; a member that holds state
    // variables has to override it.
    return false;
}

bool StructureMember::findSVByName(const VexString&, std::uint32_t&)
{
    return false;
}

void StructureMember::applyExpandInfo(InstanceOffsets&) { }

void StructureMember::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{ }

void StructureMember::assignIds(VexObject* owner, std::uint32_t& counter)
{
    // The counter is shared by reference along the whole walk, so the ids depend on the order of
    // the children.
    for (auto& child : m_children)
        child->assignIds(owner, counter);
}

DefinitionBase* StructureMember::findDefinition(std::uint32_t definitionId)
{
    // Depth first in list order, so the first match wins if an id occurs twice; null means that no
    // child has it.
    for (auto& child : m_children) {
        if (DefinitionBase* found = child->findDefinition(definitionId))
            return found;
    }
    return nullptr;
}

VexString StructureMember::describe(const VexString& text, const DAParameterIndex&)
{
    return text;
}

bool StructureMember::isInsideGroup(std::uint32_t groupId) const
{
    // The climb starts at the parent, so a group does not count as being inside itself. Kind 1 is
    // MemberGroup, which is what makes the static cast valid.
    for (const StructureMember* member = m_parent; member != nullptr; member = member->m_parent) {
        if (member->getKind() == 1 && static_cast<const MemberGroup*>(member)->getGroupId() == groupId)
            return true;
    }
    return false;
}

void StructureMember::writeToStream(VexStream& stream)
{
    stream << m_properties << m_condition << m_sourceLocation;
    // The count goes in front because reading has no end mark and relies on it to know how many
    // children follow.
    writeCount(stream, m_children.size());
    for (auto& child : m_children)
        writeMember(stream, child.get());
}

void StructureMember::readFromStream(VexStream& stream)
{
    stream >> m_properties >> m_condition;
    // Otherwise the stream is taken to hold no source location here, and the member keeps the one
    // it has.
    if (stream.getProperty(0) > 2)
        stream >> m_sourceLocation;
    const std::uint32_t count = stream.readULong();
    for (std::uint32_t i = 0; i < count; ++i)
        addMember(readMember(stream));
}

void StructureMember::addMember(StructureMember* member)
{
    // The list takes ownership of the member, which must not be null and must not be owned
    // elsewhere.
    member->m_parent = this;
    m_children.emplace_back(member);
}

VexValue StructureMember::getProperty(const VexString& name, const VexValue& defaultValue) const
{
    auto it = m_properties.find(name);
    return it == m_properties.end() ? defaultValue : it->second;
}

bool StructureMember::evaluateCondition(bool reevaluate)
{
    // Without reevaluate the script is not run and the result of the last evaluation is returned.
    // An empty condition counts as true, and the fallback of 1.0 makes a failed evaluation build
    // the member.
    if (reevaluate) {
        m_conditionResult = true;
        if (!m_condition.empty())
            // NaN compares unequal to 0, so it builds like a failed evaluation.
            m_conditionResult = ScriptManager::getInstance().evaluateNumber(m_condition, this, 1.0) != 0;
    }
    return m_conditionResult;
}

void StructureMember::writeMember(VexStream& stream, StructureMember* member)
{
    const std::uint32_t kind = member->getKind();
    stream.writeULong(kind);
    // The type must precede the body, since the reader needs it to pick the class before it can
    // read any fields.
    if (isTypedKind(kind))
        stream << typedValueType(*member);
    if (kind <= lastKind)
        member->writeToStream(stream);
}

StructureMember* StructureMember::readMember(VexStream& stream)
{
    const std::uint32_t kind = stream.readULong();
    // Owns the new member while its body is read, so a read error further down frees it together
    // with the children already attached.
    std::unique_ptr<StructureMember> member;
    if (isTypedKind(kind)) {
        VexValueType type;
        stream >> type;
        member.reset(newTypedMember(kind, type));
    } else {
        member.reset(newUntypedMember(kind));
    }
    member->readFromStream(stream);
    return member.release();
}

bool StructureMember::isToBeBuilt(const VexObjectStructure& builder, InstantiationCategory category, bool reevaluate)
{
    // The filter is asked first, so a filtered category neither runs the condition script nor
    // changes its stored result. Without settings nothing is filtered.
    const VexObjectSettings* settings = builder.getSettings();
    if (settings != nullptr && settings->getInstantiationFilter().isFiltered(category))
        return false;
    return evaluateCondition(reevaluate);
}

void StructureMember::instantiateChild(
    StructureMember& child, VexObjectStructure& builder, const InstanceOffsets& offsets, MemberInfo& info)
{
    try {
        child.instantiate(builder, offsets.svId, offsets.daId, offsets.x, offsets.y, info, true);
    } catch (TQ2Exception& e) {
        // Every level that passes through here adds the location of its child, so the message
        // collects the path from the failing member outwards. The bare throw keeps the exception's
        // original type.
        e.appendMessage(child.m_sourceLocation);
        throw;
    }
}

namespace {

// The same slot that SVDefinitionBase fills with its name and alias; the two have to stay in step.
constexpr std::uint32_t memberNameSlot = 4;

// Puts the member's own name back into the naming state when the children
// are done, however they end.
class MemberNameRestore
{
public:
    explicit MemberNameRestore(MemberInfo& info)
        : m_info(info)
        , m_name(info.getGroupName(memberNameSlot))
    { }
    // Running in the destructor restores the name also when a child throws.
    ~MemberNameRestore() { m_info.setGroupName(memberNameSlot, m_name); }
    MemberNameRestore(const MemberNameRestore&) = delete;
    MemberNameRestore& operator=(const MemberNameRestore&) = delete;

private:
    MemberInfo& m_info;
    VexString m_name;
};

} // namespace

void StructureMember::instantiateChildren(VexObjectStructure& builder, const InstanceOffsets& offsets, MemberInfo& info)
{
    // Returning early spares childless members the copy of the name.
    if (m_children.empty())
        return;
    // A building member changes only the member's own name in the state it
    // is handed (groups number a copy of their own), so lending the state and
    // putting that name back leaves it as a copy would, without copying
    // every slot for each member.
    const MemberNameRestore restore(info);
    for (auto& child : m_children)
        instantiateChild(*child, builder, offsets, info);
}

namespace {

// Offsets wrap in 32 bits.
std::int32_t wrappingSum(std::int32_t a, std::int32_t b)
{
    // Adding as unsigned avoids signed overflow, which is undefined. Negative offsets still work:
    // -1 and 5 give 4.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace

void StructureMember::expandChildren(
    VexObjectStructure& builder, InstanceOffsets& offsets, const InstanceOffsets& numbering, MemberInfo& info)
{
    for (auto& child : m_children) {
        // May change offsets, which is passed by reference, so the change reaches this child, its
        // later siblings and the caller.
        child->applyExpandInfo(offsets);
        // The numbering is added to a fresh copy for each child and does not pile up: with offset
        // 10 and numbering 3, two children in a row both get 13 unless expand info moves the
        // offset between them.
        const InstanceOffsets forChild { wrappingSum(offsets.svId, numbering.svId),
            wrappingSum(offsets.daId, numbering.daId), wrappingSum(offsets.x, numbering.x),
            wrappingSum(offsets.y, numbering.y) };
        instantiateChild(*child, builder, forChild, info);
    }
}

} // namespace TQ2

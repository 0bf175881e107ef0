#include "definitions/StructureMember.h"

#include "values/Unbuilt.h"

namespace TQ2 {

StructureMember::~StructureMember() = default;

bool StructureMember::findSVById(std::uint16_t, MemberInfo&)
{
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
    for (auto& child : m_children)
        child->assignIds(owner, counter);
}

DefinitionBase* StructureMember::findDefinition(std::uint32_t definitionId)
{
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

bool StructureMember::isInsideGroup(std::uint32_t) const
{
    unbuilt("StructureMember::isInsideGroup");
}

void StructureMember::writeToStream(VexStream&)
{
    unbuilt("StructureMember::writeToStream");
}

void StructureMember::readFromStream(VexStream&)
{
    unbuilt("StructureMember::readFromStream");
}

void StructureMember::addMember(StructureMember* member)
{
    member->m_parent = this;
    m_children.emplace_back(member);
}

VexValue StructureMember::getProperty(const VexString& name, const VexValue& defaultValue) const
{
    auto it = m_properties.find(name);
    return it == m_properties.end() ? defaultValue : it->second;
}

bool StructureMember::evaluateCondition(bool)
{
    unbuilt("StructureMember::evaluateCondition");
}

void StructureMember::writeMember(VexStream&, StructureMember*)
{
    unbuilt("StructureMember::writeMember");
}

StructureMember* StructureMember::readMember(VexStream&)
{
    unbuilt("StructureMember::readMember");
}

} // namespace TQ2

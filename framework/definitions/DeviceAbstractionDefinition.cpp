/*
 * Builds a device abstraction between an opening and a closing builder call, with the children
 * instantiated in between. The id and decorated name are worked out once, so both calls refer to
 * the same DA.
 */
#include "definitions/DeviceAbstractionDefinition.h"

#include "definitions/VexObjectStructure.h"
#include "objects/VexObjectSettings.h"
#include "values/StreamOperators.h"

namespace TQ2 {

namespace {

// Each decoratedName call overwrites this slot of info, so a composed name must be kept as a copy.
const std::uint32_t memberNameSlot = 4;

} // namespace

VexValue DeviceAbstractionDefinition::getVariable(const VexString&)
{
    // The name is not looked at here; hasVariable is what limits the variable to "id".
    return VexValue(m_daId);
}

bool DeviceAbstractionDefinition::hasVariable(const VexString& name)
{
    return name == "id";
}

VexString DeviceAbstractionDefinition::decoratedName(MemberInfo& info, const VexString& name)
{
    info.setGroupName(memberNameSlot, name);
    VexString fullName;
    info.composeName(fullName);
    return fullName;
}

void DeviceAbstractionDefinition::instantiate(VexObjectStructure& builder, std::int32_t svIdOffset,
    std::int32_t daIdOffset, std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate)
{
    if (!isToBeBuilt(builder, InstantiationCategory::DeviceAbstractions, reevaluate))
        return;
    // DA id 5 under a group offset of 100 is built as 105, while "id" still yields 5.
    const std::uint32_t daId = builtId(daIdOffset);
    const VexString fullName = decoratedName(info, m_name);
    builder.buildDeviceAbstraction(true, daId, fullName, this);
    // The DA is sized from its properties only once those below have been set.
    instantiateChildren(builder, InstanceOffsets { svIdOffset, daIdOffset, xOffset, yOffset }, info);
    builder.buildDeviceAbstraction(false, daId, fullName, this);
}

void DeviceAbstractionDefinition::writeToStream(VexStream& stream)
{
    StructureMember::writeToStream(stream);
    stream << m_daId << m_typeId << m_name << m_typeName;
}

void DeviceAbstractionDefinition::readFromStream(VexStream& stream)
{
    StructureMember::readFromStream(stream);
    stream >> m_daId >> m_typeId >> m_name >> m_typeName;
}

} // namespace TQ2

/*
 * Brackets the members of a child object with two buildChildObject calls, and streams the child's
 * class id and name after the base data.
 */
#include "definitions/VexObjectDefinition.h"

#include "definitions/VexObjectStructure.h"
#include "objects/VexObjectSettings.h"
#include "values/StreamOperators.h"

namespace TQ2 {

void VexObjectDefinition::instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
    std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate)
{
    if (!isToBeBuilt(builder, InstantiationCategory::Children, reevaluate))
        return;
    // Must precede composeName, which builds the child's full name from the groups in info.
    info.setGroupName(4, m_name);
    VexString objectName;
    info.composeName(objectName);
    builder.buildChildObject(true, objectName, this);
    instantiateChildren(builder, InstanceOffsets { svIdOffset, daIdOffset, xOffset, yOffset }, info);
    // The child is created by this closing call; the opening one only sets a flag.
    builder.buildChildObject(false, objectName, this);
}

void VexObjectDefinition::writeToStream(VexStream& stream)
{
    StructureMember::writeToStream(stream);
    stream << m_classId << m_name;
}

void VexObjectDefinition::readFromStream(VexStream& stream)
{
    StructureMember::readFromStream(stream);
    stream >> m_classId >> m_name;
}

} // namespace TQ2

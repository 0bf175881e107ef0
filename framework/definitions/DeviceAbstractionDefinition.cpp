#include "definitions/DeviceAbstractionDefinition.h"

#include "values/Unbuilt.h"

namespace TQ2 {

VexValue DeviceAbstractionDefinition::getVariable(const VexString&)
{
    unbuilt("DeviceAbstractionDefinition::getVariable");
}

bool DeviceAbstractionDefinition::hasVariable(const VexString&)
{
    unbuilt("DeviceAbstractionDefinition::hasVariable");
}

void DeviceAbstractionDefinition::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("DeviceAbstractionDefinition::instantiate");
}

void DeviceAbstractionDefinition::writeToStream(VexStream&)
{
    unbuilt("DeviceAbstractionDefinition::writeToStream");
}

void DeviceAbstractionDefinition::readFromStream(VexStream&)
{
    unbuilt("DeviceAbstractionDefinition::readFromStream");
}

} // namespace TQ2

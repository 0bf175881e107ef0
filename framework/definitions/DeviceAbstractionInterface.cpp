#include "definitions/DeviceAbstractionInterface.h"

#include "values/Unbuilt.h"

namespace TQ2 {

DeviceAbstractionInterface::DeviceAbstractionInterface(std::uint32_t typeId, const VexString& name)
    : m_typeId(typeId)
    , m_name(name)
{ }

void DeviceAbstractionInterface::writeToStream(VexStream&)
{
    unbuilt("DeviceAbstractionInterface::writeToStream");
}

void DeviceAbstractionInterface::readFromStream(VexStream&)
{
    unbuilt("DeviceAbstractionInterface::readFromStream");
}

void DeviceAbstractionInterface::addParameterDefinition(DAParameterDefinitionBase* definition)
{
    std::unique_ptr<DAParameterDefinitionBase> owned(definition);
    unbuilt("DeviceAbstractionInterface::addParameterDefinition");
}

void DeviceAbstractionInterface::createParameters(DeviceAbstraction&) const
{
    unbuilt("DeviceAbstractionInterface::createParameters");
}

} // namespace TQ2

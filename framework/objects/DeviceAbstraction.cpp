#include "objects/DeviceAbstraction.h"

#include "values/Unbuilt.h"

namespace TQ2 {

std::uint32_t DeviceAbstraction::getId() const
{
    unbuilt("DeviceAbstraction::getId");
}

VexString DeviceAbstraction::getName() const
{
    unbuilt("DeviceAbstraction::getName");
}

void DeviceAbstraction::addParameter(DAParameterBase*)
{
    unbuilt("DeviceAbstraction::addParameter");
}

DAParameterBase* DeviceAbstraction::getParameter(std::uint32_t) const
{
    unbuilt("DeviceAbstraction::getParameter");
}

DAParameterBase* DeviceAbstraction::getParameterByName(const VexString&) const
{
    unbuilt("DeviceAbstraction::getParameterByName");
}

void DeviceAbstraction::addListener(DAParameterListener*)
{
    unbuilt("DeviceAbstraction::addListener");
}

void DeviceAbstraction::removeListener(DAParameterListener*)
{
    unbuilt("DeviceAbstraction::removeListener");
}

void DeviceAbstraction::setProperty(const VexString&, const VexValue&)
{
    unbuilt("DeviceAbstraction::setProperty");
}

VexValue DeviceAbstraction::getProperty(const VexString&, const VexValue&) const
{
    unbuilt("DeviceAbstraction::getProperty");
}

void DeviceAbstraction::updateDimensions()
{
    unbuilt("DeviceAbstraction::updateDimensions");
}

void DeviceAbstraction::writeToStream(VexStream&) const
{
    unbuilt("DeviceAbstraction::writeToStream");
}

void DeviceAbstraction::readFromStream(VexStream&)
{
    unbuilt("DeviceAbstraction::readFromStream");
}

} // namespace TQ2

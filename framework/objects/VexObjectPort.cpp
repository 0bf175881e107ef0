#include "objects/VexObjectPort.h"

#include "values/Unbuilt.h"

namespace TQ2 {

VexString VexObjectPort::getName() const
{
    unbuilt("VexObjectPort::getName");
}

void VexObjectPort::addSv(SVBase*)
{
    unbuilt("VexObjectPort::addSv");
}

VexValue VexObjectPort::getProperty(const VexString&, const VexValue&) const
{
    unbuilt("VexObjectPort::getProperty");
}

void VexObjectPort::setProperty(const VexString&, const VexValue&)
{
    unbuilt("VexObjectPort::setProperty");
}

void VexObjectPort::writeToStream(VexStream&) const
{
    unbuilt("VexObjectPort::writeToStream");
}

void VexObjectPort::readFromStream(VexStream&, VexObjectStructure*)
{
    unbuilt("VexObjectPort::readFromStream");
}

} // namespace TQ2

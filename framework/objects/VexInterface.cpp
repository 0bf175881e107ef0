#include "objects/VexInterface.h"

#include "values/Unbuilt.h"

namespace TQ2 {

Device& VexInterface::getDevice() const
{
    unbuilt("VexInterface::getDevice");
}

VexValue VexInterface::getSvValue(const LocalSVAddress&, const GlobalAddress&)
{
    unbuilt("VexInterface::getSvValue");
}

void VexInterface::setSvValue(const LocalSVAddress&, const VexValue&, const GlobalAddress&)
{
    unbuilt("VexInterface::setSvValue");
}

VexValue VexInterface::getAttributeValue(const LocalAttributeAddress&, const GlobalAddress&)
{
    unbuilt("VexInterface::getAttributeValue");
}

void VexInterface::setAttributeValue(const LocalAttributeAddress&, const VexValue&, const GlobalAddress&)
{
    unbuilt("VexInterface::setAttributeValue");
}

} // namespace TQ2

#include "definitions/ExpandInfoMember.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void ExpandInfoMember::applyExpandInfo(InstanceOffsets&)
{
    unbuilt("ExpandInfoMember::applyExpandInfo");
}

void ExpandInfoMember::writeToStream(VexStream&)
{
    unbuilt("ExpandInfoMember::writeToStream");
}

void ExpandInfoMember::readFromStream(VexStream&)
{
    unbuilt("ExpandInfoMember::readFromStream");
}

} // namespace TQ2

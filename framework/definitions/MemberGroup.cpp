#include "definitions/MemberGroup.h"

#include "values/Unbuilt.h"

namespace TQ2 {

VexValue MemberGroup::getVariable(const VexString&)
{
    unbuilt("MemberGroup::getVariable");
}

bool MemberGroup::hasVariable(const VexString&)
{
    unbuilt("MemberGroup::hasVariable");
}

bool MemberGroup::findSVById(std::uint16_t, MemberInfo&)
{
    unbuilt("MemberGroup::findSVById");
}

bool MemberGroup::findSVByName(const VexString&, std::uint32_t&)
{
    unbuilt("MemberGroup::findSVByName");
}

void MemberGroup::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("MemberGroup::instantiate");
}

void MemberGroup::writeToStream(VexStream&)
{
    unbuilt("MemberGroup::writeToStream");
}

void MemberGroup::readFromStream(VexStream&)
{
    unbuilt("MemberGroup::readFromStream");
}

} // namespace TQ2

#include "definitions/MemberInfo.h"

#include "values/Unbuilt.h"

namespace TQ2 {

MemberInfo::MemberInfo()
{
    m_spaces.fill(VexString(" "));
    m_delimiters.fill(VexString(" "));
}

void MemberInfo::setGroupName(std::uint32_t, const VexString&)
{
    unbuilt("MemberInfo::setGroupName");
}

void MemberInfo::setGroupSpace(std::uint32_t, const VexString&)
{
    unbuilt("MemberInfo::setGroupSpace");
}

void MemberInfo::setGroupDelimiter(std::uint32_t, const VexString&)
{
    unbuilt("MemberInfo::setGroupDelimiter");
}

void MemberInfo::setGroupEnums(std::uint32_t, const VexString&)
{
    unbuilt("MemberInfo::setGroupEnums");
}

void MemberInfo::setGroupNumber(std::uint32_t, std::uint32_t, std::uint32_t)
{
    unbuilt("MemberInfo::setGroupNumber");
}

std::uint32_t MemberInfo::getGroupNumber(std::uint32_t) const
{
    unbuilt("MemberInfo::getGroupNumber");
}

VexString MemberInfo::getGroupName(std::uint32_t) const
{
    unbuilt("MemberInfo::getGroupName");
}

void MemberInfo::composeName(VexString&) const
{
    unbuilt("MemberInfo::composeName");
}

void MemberInfo::expandReference(VexString&, const VexString&) const
{
    unbuilt("MemberInfo::expandReference");
}

} // namespace TQ2

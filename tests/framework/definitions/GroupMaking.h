#pragma once

#include "definitions/MemberGroup.h"

namespace DefinitionTest {

// Only the SV ids move, unless a case says otherwise.
inline const TQ2::StartDelta still(0, 0);

inline TQ2::MemberGroup* group(
    std::uint32_t kind, const char* name, std::uint32_t count, TQ2::StartDelta svIds = TQ2::StartDelta())
{
    return new TQ2::MemberGroup(kind, 0, name, count, svIds, still, still, still);
}

inline TQ2::MemberGroup* countedBy(std::uint32_t kind, const char* name, const char* expression)
{
    return new TQ2::MemberGroup(kind, 0, name, TQ2::VexString(expression), TQ2::StartDelta(), still, still, still);
}

} // namespace DefinitionTest

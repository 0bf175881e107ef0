#pragma once

#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

// The parsed values of one state-variable element, held while a description
// reader checks them and before it makes the definition from them.
class ISVContainer
{
public:
    ISVContainer(std::uint16_t svId, std::uint16_t svClassId)
        : svId(svId)
        , svClassId(svClassId)
    { }
    virtual ~ISVContainer() = default;

    // TQ2Exception "SV ID: <id>, not all resources provided" without a name.
    virtual void validate(bool valueGiven);

    std::uint16_t svId;
    VexString name;
    std::uint16_t svClassId;
    VexString alias;
    std::uint32_t flags = 0;
    std::uint16_t instanceFlags = 0;
};

} // namespace TQ2

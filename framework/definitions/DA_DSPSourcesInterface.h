#pragma once

#include "definitions/DeviceAbstractionInterface.h"

namespace TQ2 {

// The built-in type of the signal processor's sources: one input port per channel.
class DA_DSPSourcesInterface : public DeviceAbstractionInterface
{
public:
    static constexpr std::uint32_t typeId = 65002;

    DA_DSPSourcesInterface()
        : DeviceAbstractionInterface(typeId, "DSPSources")
    {
        addChannelTextParameter(0xFDEA0001, "i_sources", DAParameterInputPort);
    }
};

} // namespace TQ2

#pragma once

#include "definitions/DeviceAbstractionInterface.h"

namespace TQ2 {

// The built-in type of the signal processor's sinks: one output port per
// channel and the source each one is fed from.
class DA_DSPSinksInterface : public DeviceAbstractionInterface
{
public:
    static constexpr std::uint32_t typeId = 65003;

    DA_DSPSinksInterface()
        : DeviceAbstractionInterface(typeId, "DSPSinks")
    {
        addChannelTextParameter(0xFDEB0001, "o_sinks", DAParameterOutputPort);
        addChannelTextParameter(0xFDEB0002, "p_from", 0);
    }
};

} // namespace TQ2

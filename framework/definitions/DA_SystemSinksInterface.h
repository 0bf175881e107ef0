#pragma once

#include "definitions/DeviceAbstractionInterface.h"

namespace TQ2 {

// The built-in type of the system's signal sinks: one input port per
// channel and the source each one is fed from.
class DA_SystemSinksInterface : public DeviceAbstractionInterface
{
public:
    static constexpr std::uint32_t typeId = 65001;

    DA_SystemSinksInterface()
        : DeviceAbstractionInterface(typeId, "SystemSinks")
    {
        addChannelTextParameter(0xFDE90001, "i_sinks", DAParameterInputPort);
        addChannelTextParameter(0xFDE90002, "p_from", 0);
    }
};

} // namespace TQ2

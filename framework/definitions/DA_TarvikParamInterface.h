#pragma once

#include "definitions/DeviceAbstractionInterface.h"

namespace TQ2 {

// The loudspeakers' plain controls: a grid of values the device is given.
class DA_TarvikParamInterface : public DeviceAbstractionInterface
{
public:
    static constexpr std::uint32_t typeId = 1002;

    DA_TarvikParamInterface()
        : DeviceAbstractionInterface(typeId, "KtParamControl")
    {
        addFloatGridParameter(typeId * 65536 + 101, 0);
    }
};

} // namespace TQ2

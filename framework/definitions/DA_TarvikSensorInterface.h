#pragma once

#include "definitions/DeviceAbstractionInterface.h"

namespace TQ2 {

// The loudspeakers' meters: a grid of values the device reports.
class DA_TarvikSensorInterface : public DeviceAbstractionInterface
{
public:
    static constexpr std::uint32_t typeId = 1001;

    DA_TarvikSensorInterface()
        : DeviceAbstractionInterface(typeId, "KtSensorControl")
    {
        addFloatGridParameter(typeId * 65536 + 101, DAParameterSensor);
    }
};

} // namespace TQ2

// Stream bytes into the device-abstraction reader: only framework errors may
// leave it, and nothing it keeps may point past its elements.
#include "../DeviceAbstractionRecordEntry.h"
#include "values/TQ2Exception.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        FrameworkTest::readDeviceAbstractionRecord(data, size);
    } catch (const TQ2::TQ2Exception&) { }
    return 0;
}

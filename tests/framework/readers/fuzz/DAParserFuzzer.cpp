// Text into the device-abstraction reader: only framework errors may leave
// it, and a type it returns is whole.
#include "definitions/DeviceAbstractionInterface.h"
#include "readers/DAParser.h"
#include "values/TQ2Exception.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        std::unique_ptr<TQ2::DeviceAbstractionInterface> read(
            TQ2::DAParser().parseText(std::string(reinterpret_cast<const char*>(data), size)));
    } catch (const TQ2::TQ2Exception&) { }
    return 0;
}

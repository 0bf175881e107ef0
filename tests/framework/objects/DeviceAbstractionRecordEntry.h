#pragma once

#include <cstddef>
#include <cstdint>

namespace FrameworkTest {

// Reads bytes as a device-abstraction record into an empty device
// abstraction, then uses every element it holds. Anything but a framework
// error (TQ2Exception) escaping, or a memory fault, is a defect.
void readDeviceAbstractionRecord(const std::uint8_t* data, std::size_t size);

} // namespace FrameworkTest

#pragma once

#include <cstddef>
#include <cstdint>

namespace FrameworkTest {

// Read bytes as an object record into an object made by class id alone, and
// as a node record into the node of a fresh device. Anything but a framework
// error (TQ2Exception) escaping, a leak or a memory fault is a defect.
void readObjectRecord(const std::uint8_t* data, std::size_t size);
void readNodeRecord(const std::uint8_t* data, std::size_t size);

} // namespace FrameworkTest

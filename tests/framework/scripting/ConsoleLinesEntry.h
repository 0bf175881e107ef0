#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace FrameworkTest {

// Runs the bytes, line by line, as the commands of a console with a user
// table and a memory storage over a fresh fixture device (the fixture
// classes must be registered). Anything but a framework error
// (TQ2Exception) escaping, a leak or a memory fault is a defect. Returns
// the replies and queued lines in the order they came.
std::string runConsoleLines(const std::uint8_t* data, std::size_t size);

} // namespace FrameworkTest

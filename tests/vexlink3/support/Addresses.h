#pragma once

#include <cstdint>

namespace Vexlink3Test {

// The protocol's port, where the tests' runtimes and peers meet.
constexpr std::uint16_t Port = 3804;
// The node the client tests talk to.
constexpr const char* NodeGuid = "00000000-0000-0000-0000-0000000000cc";

} // namespace Vexlink3Test

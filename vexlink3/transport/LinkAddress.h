#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Vexlink3 {

// The index of the interface that holds the address (host order); 0 when
// none does.
int InterfaceOf(std::uint32_t address);

// The link-layer address that the system's neighbour table holds for a peer
// (host order) on the interface, as "aa:bb:cc:dd:ee:ff": the addresses of one
// interface, aliases included, share it. None while the peer is unresolved,
// or off a link-layer network.
std::optional<std::string> LinkAddressOf(std::uint32_t peer, int interfaceIndex);

} // namespace Vexlink3

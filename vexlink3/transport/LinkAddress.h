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

// Who a peer is to the log's limiter (SenderLogLimit), so that the aliases of
// one host share its lines: a number of its link-layer address, above every
// IPv4 address, where the neighbour table holds it; else its IPv4 address
// (loopback, unresolved, behind a router). local is the address the peer was
// reached on; 0 takes the interface whose network holds the peer.
std::uint64_t LogSenderOf(std::uint32_t peer, std::uint32_t local = 0);
// The same, of a link-layer address looked up already.
std::uint64_t LogSenderOf(std::uint32_t peer, const std::optional<std::string>& linkAddress);

} // namespace Vexlink3

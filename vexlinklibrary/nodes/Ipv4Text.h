#pragma once

#include <cstdint>
#include <string>

namespace vexlinklibrary {

// Dotted text to an IPv4 number (host order): parts split at '.', empty parts
// between repeated dots skipped, each part's decimal value cut to 8 bits.
// False, leaving address alone, unless there are exactly four parts.
bool parseIpv4Text(const std::string& text, std::uint32_t& address);

} // namespace vexlinklibrary

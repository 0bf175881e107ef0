#pragma once

namespace TQ2 {

// Prepares the process-wide services every device description relies on:
// the script engine and the built-in control laws. Called once, before any
// vendor law catalogue is registered or description read. Throws
// TQ2Exception on a host that stores the most significant byte first, since
// the binary streams reverse every number's bytes.
void initialize();

// Releases the process-wide laws and class tables; called once, after
// networking has stopped. Devices built before must not be used afterwards.
void shutdown();

namespace detail {
// True when the host stores the least significant byte first.
using ByteOrderCheck = bool (*)();
bool hostIsLittleEndian();
// Test-only: initialize asks this check instead (none: the real one).
void setByteOrderCheck(ByteOrderCheck check);
} // namespace detail

} // namespace TQ2

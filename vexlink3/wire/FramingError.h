#pragma once

#include <cstddef>
#include <stdexcept>

namespace Vexlink3 {

// Input from a peer that breaks a limit. Raised while bytes are delivered, it
// ends the connection; the socket layer reports the close with this error.
class FramingError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A line may hold 1 MiB before its line feed.
constexpr std::size_t MaxLineLength = 1024 * 1024;

} // namespace Vexlink3

#pragma once

#include <string_view>

namespace TQ2 {

// The Lua text run once when the script host starts: it builds the KDN table
// (class and instance tables, the object and expression environments, the
// calls the host makes) and answers the sandboxed globals that code from
// device descriptions sees.
std::string_view globalScript();

} // namespace TQ2

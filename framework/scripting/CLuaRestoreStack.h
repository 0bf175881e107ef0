#pragma once

#include <cstdint>

namespace TQ2 {

class CLuaVirtualMachine;

// Puts the Lua stack back to its height at construction when it ends.
class CLuaRestoreStack
{
public:
};

} // namespace TQ2

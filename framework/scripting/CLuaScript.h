#pragma once

#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

class CLuaVirtualMachine;

// One script running in a Lua state, with its own methods callable from Lua.
class CLuaScript
{
public:
    virtual ~CLuaScript() = default;
    bool compileBuffer(const VexString& code);
    bool selectFunction(const VexString& name);
    virtual bool go(int results);
    virtual int scriptCalling(int method);
};

} // namespace TQ2

#pragma once

struct lua_State;

namespace TQ2 {

class CLuaVirtualMachine;

// Puts the Lua stack back to its height at construction when the scope ends,
// dropping whatever was pushed since. Does nothing on a closed machine.
class CLuaRestoreStack
{
public:
    explicit CLuaRestoreStack(const CLuaVirtualMachine& machine);
    CLuaRestoreStack(const CLuaRestoreStack&) = delete;
    CLuaRestoreStack& operator=(const CLuaRestoreStack&) = delete;
    virtual ~CLuaRestoreStack();

private:
    lua_State* m_state = nullptr;
    int m_top = 0;
};

} // namespace TQ2

#pragma once

namespace TQ2 {

class CLuaVirtualMachine;

// A hook on the machine's state that prints the call stack on calls and the
// executing line on line and count events. Silent until a mask is given.
class CLuaDebugger
{
public:
    explicit CLuaDebugger(CLuaVirtualMachine& machine);
    CLuaDebugger(const CLuaDebugger&) = delete;
    CLuaDebugger& operator=(const CLuaDebugger&) = delete;
    virtual ~CLuaDebugger();

    void setHookMask(int mask);
    // Failed loads and calls are reported here and ignored.
    void reportError(int status);

private:
    int m_count = 10;
    CLuaVirtualMachine* m_machine;
};

} // namespace TQ2

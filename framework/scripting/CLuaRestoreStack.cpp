/*
 * Records the height only while the machine is open, so a null m_state tells the destructor that
 * there is nothing to restore.
 */
#include "scripting/CLuaRestoreStack.h"

#include "scripting/CLuaVirtualMachine.h"

#include <lua.hpp>

namespace TQ2 {

CLuaRestoreStack::CLuaRestoreStack(const CLuaVirtualMachine& machine)
{
    if (machine.isOpen()) {
        m_state = machine.getLuaState();
        m_top = lua_gettop(m_state);
    }
}

CLuaRestoreStack::~CLuaRestoreStack()
{
    if (m_state != nullptr)
        lua_settop(m_state, m_top);
}

} // namespace TQ2

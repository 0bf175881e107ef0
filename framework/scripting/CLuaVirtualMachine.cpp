#include "scripting/CLuaVirtualMachine.h"

#include "values/Unbuilt.h"

namespace TQ2 {

bool CLuaVirtualMachine::initialise()
{
    unbuilt("CLuaVirtualMachine::initialise");
}

void CLuaVirtualMachine::destroy()
{
    unbuilt("CLuaVirtualMachine::destroy");
}

bool CLuaVirtualMachine::isOk() const
{
    unbuilt("CLuaVirtualMachine::isOk");
}

bool CLuaVirtualMachine::runBuffer(const VexString&, const VexString&)
{
    unbuilt("CLuaVirtualMachine::runBuffer");
}

} // namespace TQ2

#include "scripting/CLuaScript.h"

#include "values/Unbuilt.h"

namespace TQ2 {

bool CLuaScript::compileBuffer(const VexString&)
{
    unbuilt("CLuaScript::compileBuffer");
}

bool CLuaScript::selectFunction(const VexString&)
{
    unbuilt("CLuaScript::selectFunction");
}

bool CLuaScript::go(int)
{
    unbuilt("CLuaScript::go");
}

int CLuaScript::scriptCalling(int)
{
    unbuilt("CLuaScript::scriptCalling");
}

} // namespace TQ2

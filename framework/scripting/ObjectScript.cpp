/*
 * Runs the Lua functions of one object class and keeps track of which ones exist. A successful
 * compile asks the global script for the class's functions, and onResults turns the answer into
 * flags. The later calls test these flags first and so skip Lua for functions the class lacks.
 * Each call goes through prepareCall, the arguments in order, then call.
 */
#include "scripting/ObjectScript.h"

#include "scripting/CLuaVirtualMachine.h"
#include "scripting/ScriptManager.h"
#include "statevariables/SVBase.h"

#include <lua.hpp>

#include <cstring>
#include <string>

namespace TQ2 {

namespace {

// These must match the KDN functions of the global script; onResults also compares them to tell
// whose results it holds.
const char getObjectFunctions[] = "GetObjectFunctions";
const char callObjectInit[] = "CallObjectInit";
const char callObjectOnSvChange[] = "CallObjectOnSvChange";
const char callObjectValidateSvChange[] = "CallObjectValidateSvChange";

} // namespace

ObjectScript::ObjectScript(std::uint16_t classId, CLuaVirtualMachine& machine)
    : CLuaScript(machine, "class " + std::to_string(classId))
    , m_classId(classId)
{ }

bool ObjectScript::compile(const std::string& text)
{
    const std::string chunkName = "Object ClassID = " + std::to_string(m_classId);
    // Class scripts come from device descriptions: they run sandboxed.
    if (!compileSandboxedText(text.data(), text.size(), chunkName.c_str()))
        return false;
    queryFunctions();
    return true;
}

void ObjectScript::queryFunctions()
{
    if (!prepareCall(getObjectFunctions))
        return;
    pushArgument(static_cast<int>(m_classId));
    call(4);
}

void ObjectScript::onResults(CLuaVirtualMachine& machine, const char* functionName)
{
    lua_State* state = machine.getLuaState();
    if (std::strcmp(functionName, getObjectFunctions) == 0) {
        // Index -1 is the last result, so -4 is the first one returned. An unknown class answers
        // four nils and clears all four flags.
        m_hasInit = !lua_isnil(state, -4);
        m_hasValidateSvChange = !lua_isnil(state, -3);
        m_hasOnSvChange = !lua_isnil(state, -2);
        m_hasOnParameterChange = !lua_isnil(state, -1);
    } else if (std::strcmp(functionName, callObjectValidateSvChange) == 0) {
        // lua_tonumber gives 0 for nil or another value that is not numeric.
        m_lastValidated = lua_tonumber(state, -1);
    }
}

void ObjectScript::callInit(VexObject* object)
{
    if (!m_hasInit || !prepareCall(callObjectInit))
        return;
    pushArgument(static_cast<double>(ScriptManager::objectId(object)));
    call(0);
}

void ObjectScript::callOnSvChange(VexObject* object, std::uint16_t svId, SVBase* sv)
{
    if (!m_hasOnSvChange)
        return;
    // Read before prepareCall, so that nothing the SV does to find its value comes between the
    // prepared call and its arguments.
    const double value = sv->getDisplayValue(internalRequester, false);
    if (!prepareCall(callObjectOnSvChange))
        return;
    pushArgument(static_cast<double>(ScriptManager::objectId(object)));
    pushArgument(static_cast<int>(svId));
    pushArgument(value);
    call(0);
}

bool ObjectScript::callValidateSvChange(std::intptr_t objectId, std::uint16_t svId, SVBase* sv)
{
    if (!m_hasValidateSvChange)
        return false;
    const double before = sv->getDisplayValue(internalRequester, false);
    if (!prepareCall(callObjectValidateSvChange))
        return false;
    pushArgument(static_cast<double>(objectId));
    pushArgument(static_cast<int>(svId));
    pushArgument(before);
    // Leaving here keeps a result of an earlier call in m_lastValidated from being written to the
    // SV.
    if (!call(1))
        return false;
    sv->setDisplayValue(m_lastValidated, internalRequester, false);
    // With 5 before, an answer of 3 gives true and 5 gives false. NaN equals nothing, so it counts
    // as a change.
    return !(m_lastValidated == before);
}

} // namespace TQ2

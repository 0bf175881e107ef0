#pragma once

#include "scripting/CLuaVirtualMachine.h"

#include <cstddef>
#include <cstdint>
#include <exception>

struct lua_State;

namespace TQ2 {

class ScriptVariableContext;
class VexObject;

// Registers the native functions through which scripts reach objects, state
// variables, device-abstraction parameters and the evaluation's variables.
void registerNativeFunctions(lua_State* state);
// The four that reach device-abstraction parameters, in their order.
void registerParameterNatives(lua_State* state);

namespace ScriptNatives {

// The object of argument 1 (a table with an id field); none when its id is
// not registered. Raises a Lua error when argument 1 cannot be indexed, so it
// must run before any C++ object with a destructor is alive.
VexObject* objectArgument(lua_State* state);
// A numeric argument as an id, truncated toward zero; what no id can be (not
// a number, out of range) reads as 0.
std::uint32_t idArgument(lua_State* state, int index);
void reportException(const char* message);

// Pushes the value of the first context up the chain that has the named
// variable: a text as text, anything else as its number. False, with
// nothing pushed, when none has it.
bool pushVariable(lua_State* state, ScriptVariableContext* context, const char* name, std::size_t length);

// Runs the native's work as host code, turning any C++ exception into the
// message scripts see. The work reads its arguments without raising Lua
// errors (those that may raise come before). Answers the number of results
// the work left on the stack.
template <typename Work> int guarded(lua_State* state, Work&& work)
{
    const CLuaVirtualMachine::HostAllocations host(state);
    try {
        return work();
    } catch (const std::exception& e) {
        reportException(e.what());
    } catch (...) { }
    return 0;
}

} // namespace ScriptNatives
} // namespace TQ2

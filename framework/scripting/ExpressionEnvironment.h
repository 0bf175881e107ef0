#pragma once

#include <cstddef>
#include <vector>

struct lua_State;

namespace TQ2 {

class ScriptVariableContext;

// The globals an expression runs with: a table of the evaluation's own, so
// that what the expression writes ends with it, which reads a name it does
// not hold from the variables of the evaluation's context chain, then the
// bit and math functions by their bare names, then the sandboxed globals
// (whose libraries are read-only views). "_G" is the table itself. Scripts
// cannot reach its metatable, the globals behind it or another
// evaluation's table.
class ExpressionEnvironment
{
public:
    // Takes the sandboxed globals from the top of the stack. The context is
    // read from the slot whenever a name is looked up. False (and nothing
    // taken) when the top is not a table.
    bool open(lua_State* state, ScriptVariableContext* const* contextSlot);
    // Forgets the environments of a state that is gone.
    void close();
    bool isOpen() const { return m_metatable >= 0; }

    // Pushes the environment for an evaluation at the given nesting depth;
    // nested evaluations each have their own.
    void push(lua_State* state, std::size_t depth);
    // After the evaluation, with its environment at the given (absolute)
    // stack index: true when the expression wrote into it, which then gives
    // way to a fresh one for the next evaluation at that depth.
    bool release(lua_State* state, std::size_t depth, int index);

private:
    int m_metatable = -1;
    // Registry references of the environments by depth.
    std::vector<int> m_environments;
};

} // namespace TQ2

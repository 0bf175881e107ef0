/*
 * Evaluates Lua expressions and tells the global script about objects, all through one virtual
 * machine. An evaluation goes to the test evaluator if one is set; otherwise it needs the
 * environment that initialise opens, wraps the expression in a return chunk, runs it inside an
 * Evaluation and converts the topmost result. Evaluations may nest, so each one saves the shared
 * context and depth and puts them back. Objects take another path: they enter a registry keyed by
 * their address, and script functions then get that address as a numeric id.
 */
#include "scripting/ScriptManager.h"

#include "objects/VexObject.h"
#include "scripting/CLuaDebugger.h"
#include "scripting/CLuaRestoreStack.h"
#include "scripting/ClassicLocaleScope.h"
#include "scripting/ExpressionOwner.h"
#include "scripting/GlobalScript.h"
#include "scripting/ScriptNatives.h"
#include "scripting/ScriptOutput.h"
#include "statevariables/SVBase.h"

#include <lua.hpp>

#include <cassert>

namespace TQ2 {

namespace {

const char numberPrefix[] = "return ";
// The parentheses cut a call with several results down to its first. They also make an empty
// expression a syntax error, where the plain prefix gives a valid chunk that returns nothing; both
// end as a failed run.
const char textPrefix[] = "return (";

} // namespace

// What every evaluation does around its chunk: one collector step, the stack
// put back, and for as long as it runs, its context set and an environment
// of its own.
class ScriptManager::Evaluation
{
public:
    // Members initialise in declaration order: the collector steps before the stack is noted, and
    // m_depth takes the count from before the increment. The outermost evaluation thus has depth 0
    // and one inside it depth 1.
    Evaluation(ScriptManager& manager, ScriptVariableContext* context)
        : m_manager(manager)
        , m_restore((lua_gc(manager.m_machine.getLuaState(), LUA_GCSTEP, 1), manager.m_machine))
        , m_outerContext(manager.m_context)
        , m_depth(manager.m_depth++)
    {
        manager.m_context = context;
    }
    // The body runs before m_restore is destroyed, so the environment is still at its index on the
    // stack when release looks at it. The index is 0 when run was never reached.
    ~Evaluation()
    {
        // An environment written to gives way to a fresh one, and the cached
        // chunk that last ran in it goes too, so nothing it holds outlives
        // the evaluation.
        if (m_environment != 0
            && m_manager.m_environment.release(m_manager.m_machine.getLuaState(), m_depth, m_environment)
            && m_depth == 0)
            m_manager.m_machine.forgetCachedText(m_manager.m_chunk);
        m_manager.m_context = m_outerContext;
        --m_manager.m_depth;
    }
    Evaluation(const Evaluation&) = delete;
    Evaluation& operator=(const Evaluation&) = delete;

    // Runs the expression chunk; true with its topmost result on the stack.
    bool run(const char* prefix, const VexString& expression, const char* suffix)
    {
        CLuaVirtualMachine& machine = m_manager.m_machine;
        lua_State* state = machine.getLuaState();
        m_manager.m_environment.push(state, m_depth);
        // Results land above this index, so a top that still equals it after the run means that
        // the chunk returned nothing.
        m_environment = lua_gettop(state);
        // The outermost evaluation's chunk is cached; one inside another
        // compiles its own, so that the chunk running outside keeps its
        // environment.
        std::string& text = m_depth == 0 ? m_manager.m_chunk : m_nestedText;
        text.assign(prefix);
        text.append(expression);
        text.append(suffix);
        const bool ran = m_depth == 0 ? machine.executeCachedText(text, m_environment)
                                      : machine.executeTextIn(text.data(), text.size(), "Temp", m_environment);
        // A run that the machine stopped gets a line naming the expression's owner. This must
        // happen while m_context is still the evaluation's own, since the owner is described from
        // it.
        if (!ran && machine.getStop() != CLuaVirtualMachine::Stop::None)
            machine.reportStop(describeExpressionOwner(expression, m_manager.m_context));
        return ran && lua_gettop(state) > m_environment;
    }

private:
    ScriptManager& m_manager;
    CLuaRestoreStack m_restore;
    ScriptVariableContext* m_outerContext;
    std::size_t m_depth;
    int m_environment = 0;
    std::string m_nestedText;
};

ScriptManager& ScriptManager::getInstance()
{
    static ScriptManager instance;
    return instance;
}

ScriptManager::ScriptManager()
    : m_calls(m_machine, "the script host")
{ }

// The machine closes first, while the debugger built on it and the object registry still exist.
ScriptManager::~ScriptManager()
{
    m_machine.close();
    m_debugger.reset();
    m_objects.clear();
}

// May run again: the old environment closes first, so if opening the machine or running the script
// fails, evaluations give their defaults instead of using a stale one.
void ScriptManager::initialise()
{
    m_environment.close();
    if (!m_machine.open())
        return;
    lua_State* state = m_machine.getLuaState();
    // Lua calls this for an error outside any protected call, and ends the process once it
    // returns.
    lua_atpanic(state, [](lua_State*) { return 0; });
    if (!m_debugger)
        m_debugger = std::make_unique<CLuaDebugger>(m_machine);
    registerNativeFunctions(state);

    // The view may point into m_globalScriptReplacement, which must not change until the script
    // has run.
    const std::string_view script
        = m_globalScriptReplacement.empty() ? globalScript() : std::string_view(m_globalScriptReplacement);
    {
        const CLuaRestoreStack restore(m_machine);
        const int top = lua_gettop(state);
        if (m_machine.executeText(script.data(), script.size(), "GlobalScript.lua")) {
            // Its two answers, for code from descriptions: the globals of the
            // class scripts, and those behind every expression's own.
            if (lua_gettop(state) == top + 2 && lua_istable(state, top + 1) && lua_istable(state, top + 2)) {
                // The environment gets the address of m_context, not its present value, so it can
                // follow the switch that each evaluation makes.
                m_environment.open(state, &m_context);
                // setSandbox takes no argument, so the first table is copied to the top of the
                // stack for it.
                lua_pushvalue(state, top + 1);
                m_machine.setSandbox();
            }
            scriptOutput("Global script compiled ok! \n");
        }
    }
    setNode(nullptr);
}

// Booleans count as 1 or 0, so "2 > 1" gives 1, and text that reads as a numeral is converted.
// Nil, tables and other text give the default.
double ScriptManager::evaluateNumber(const VexString& expression, ScriptVariableContext* context, double defaultValue)
{
    if (m_testEvaluator != nullptr)
        return m_testEvaluator->evaluateNumber(expression, context, defaultValue);
    if (!m_environment.isOpen())
        return defaultValue;
    Evaluation evaluation(*this, context);
    lua_State* state = m_machine.getLuaState();
    if (!evaluation.run(numberPrefix, expression, ""))
        return defaultValue;
    // Lua converts between text and numbers with C functions that follow the current locale.
    const ClassicLocaleScope locale;
    if (lua_isnumber(state, -1))
        return lua_tonumber(state, -1);
    if (lua_isboolean(state, -1))
        return lua_toboolean(state, -1) ? 1 : 0;
    return defaultValue;
}

// A number also counts as text here: "1 + 2" gives "3". Nil or a table leaves text as it was.
void ScriptManager::evaluateString(const VexString& expression, ScriptVariableContext* context, VexString& text)
{
    if (m_testEvaluator != nullptr) {
        m_testEvaluator->evaluateString(expression, context, text);
        return;
    }
    if (!m_environment.isOpen())
        return;
    Evaluation evaluation(*this, context);
    lua_State* state = m_machine.getLuaState();
    if (!evaluation.run(textPrefix, expression, ")"))
        return;
    const ClassicLocaleScope locale;
    if (lua_isboolean(state, -1)) {
        text = lua_toboolean(state, -1) ? "true" : "false";
    } else if (lua_isstring(state, -1)) {
        std::size_t length = 0;
        const char* result = lua_tolstring(state, -1, &length);
        // Copied while the result is still on the stack, since Lua may free the characters once it
        // is gone. The explicit length keeps embedded zero bytes.
        text.assign(result, length);
    }
}

// Goes by the exact Lua type, unlike evaluateNumber: the text "12" stays text and answers false. A
// failed run also answers false, with both outputs untouched.
bool ScriptManager::evaluate(
    const VexString& expression, ScriptVariableContext* context, VexString& text, double& number)
{
    if (m_testEvaluator != nullptr)
        return m_testEvaluator->evaluate(expression, context, text, number);
    if (!m_environment.isOpen())
        return false;
    Evaluation evaluation(*this, context);
    lua_State* state = m_machine.getLuaState();
    if (!evaluation.run(textPrefix, expression, ")"))
        return false;
    const ClassicLocaleScope locale;
    switch (lua_type(state, -1)) {
    case LUA_TSTRING: {
        std::size_t length = 0;
        const char* result = lua_tolstring(state, -1, &length);
        text.assign(result, length);
        return false;
    }
    case LUA_TNUMBER:
        number = lua_tonumber(state, -1);
        return true;
    case LUA_TBOOLEAN:
        number = lua_toboolean(state, -1) ? 1 : 0;
        return true;
    default:
        return false;
    }
}

// Stores a bare pointer that the registry never deletes. Registering the same object again just
// rewrites its entry.
void ScriptManager::registerObject(VexObject* object)
{
    const std::intptr_t id = objectId(object);
    // Lua numbers hold integers exactly up to 2^53; user-space addresses do.
    assert(id >= 0 && id < (std::intptr_t(1) << 53));
    m_objects[id] = object;
}

// Registers before calling, so that natives run by the script function can already find the
// object. It stays registered even when the call cannot be prepared.
bool ScriptManager::addObject(VexObject* object, bool scripted)
{
    registerObject(object);
    const std::intptr_t id = objectId(object);
    if (!m_calls.prepareCall(scripted ? "AddScriptedObject" : "AddObject"))
        return false;
    m_calls.pushArgument(static_cast<int>(object->getClassId()));
    m_calls.pushArgument(static_cast<double>(id));
    return m_calls.call(0);
}

// Erases the entry before calling the script, so natives no longer find the object while
// RemoveObject runs. The pointer serves only as a key and is not dereferenced.
void ScriptManager::removeObject(VexObject* object)
{
    const auto found = m_objects.find(objectId(object));
    if (found == m_objects.end())
        return;
    m_objects.erase(found);
    if (!m_calls.prepareCall("RemoveObject"))
        return;
    m_calls.pushArgument(static_cast<double>(objectId(object)));
    m_calls.call(0);
}

// Changes of sensor SVs and of objects not in the registry never reach the script.
void ScriptManager::triggerEvents(std::intptr_t objectId, SVBase* sv)
{
    if (sv->isSensor() || m_objects.count(objectId) == 0)
        return;
    if (!m_calls.prepareCall("TriggerEvents"))
        return;
    m_calls.pushArgument(static_cast<double>(objectId));
    m_calls.pushArgument(static_cast<int>(sv->getId()));
    m_calls.call(0);
}

VexObject* ScriptManager::findObject(std::intptr_t objectId) const
{
    const auto found = m_objects.find(objectId);
    return found != m_objects.end() ? found->second : nullptr;
}

} // namespace TQ2

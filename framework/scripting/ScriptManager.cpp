#include "scripting/ScriptManager.h"

#include "objects/VexObject.h"
#include "scripting/CLuaDebugger.h"
#include "scripting/CLuaRestoreStack.h"
#include "scripting/ClassicLocaleScope.h"
#include "scripting/GlobalScript.h"
#include "scripting/ScriptNatives.h"
#include "scripting/ScriptOutput.h"
#include "statevariables/SVBase.h"

#include <lua.hpp>

#include <cassert>

namespace TQ2 {

namespace {

// A pointer as Lua sees it: light userdata, or nil for none.
void pushPointer(lua_State* state, void* pointer)
{
    if (pointer != nullptr)
        lua_pushlightuserdata(state, pointer);
    else
        lua_pushnil(state);
}

const char numberPrefix[] = "setfenv(1, KDN.ExpressionEnvironment)\nreturn ";
const char textPrefix[] = "setfenv(1, KDN.ExpressionEnvironment)\nreturn (";

// Sets the evaluation's context and gives back the one set before, so that
// an evaluation run from inside another leaves the outer one's context.
class ContextScope
{
public:
    ContextScope(ScriptManager& manager, ScriptVariableContext* context)
        : m_manager(manager)
        , m_previous(manager.swapContext(context))
    { }
    ~ContextScope() { m_manager.setContext(m_previous); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ScriptManager& m_manager;
    ScriptVariableContext* m_previous;
};

// What every evaluation does around its chunk: one collector step, the stack
// put back and the context set for as long as it runs.
class ExpressionScope
{
public:
    ExpressionScope(ScriptManager& manager, ScriptVariableContext* context)
        : m_restore((lua_gc(manager.getMachine().getLuaState(), LUA_GCSTEP, 1), manager.getMachine()))
        , m_context(manager, context)
    { }

private:
    CLuaRestoreStack m_restore;
    ContextScope m_context;
};

} // namespace

ScriptManager& ScriptManager::getInstance()
{
    static ScriptManager instance;
    return instance;
}

ScriptManager::ScriptManager()
    : m_calls(m_machine)
{ }

ScriptManager::~ScriptManager()
{
    m_machine.close();
    m_debugger.reset();
    m_objects.clear();
}

void ScriptManager::initialise()
{
    if (!m_machine.open())
        return;
    lua_State* state = m_machine.getLuaState();
    lua_atpanic(state, [](lua_State*) { return 0; });
    if (!m_debugger)
        m_debugger = std::make_unique<CLuaDebugger>(m_machine);
    registerNativeFunctions(state);

    const std::string_view script
        = m_globalScriptReplacement.empty() ? globalScript() : std::string_view(m_globalScriptReplacement);
    {
        const CLuaRestoreStack restore(m_machine);
        const int top = lua_gettop(state);
        if (m_machine.executeText(script.data(), script.size(), "GlobalScript.lua")) {
            // The script's answer is the sandbox for code from descriptions.
            if (lua_gettop(state) > top && lua_istable(state, -1)) {
                lua_pushvalue(state, -1);
                m_machine.setSandbox();
            }
            scriptOutput("Global script compiled ok! \n");
        }
    }
    setNode(nullptr);
}

bool ScriptManager::runExpression(const char* prefix, const VexString& expression, const char* suffix)
{
    m_chunk.assign(prefix);
    m_chunk.append(expression);
    m_chunk.append(suffix);
    lua_State* state = m_machine.getLuaState();
    const int top = lua_gettop(state);
    return m_machine.executeCachedText(m_chunk) && lua_gettop(state) > top;
}

double ScriptManager::evaluateNumber(const VexString& expression, ScriptVariableContext* context, double defaultValue)
{
    if (m_testEvaluator != nullptr)
        return m_testEvaluator->evaluateNumber(expression, context, defaultValue);
    if (!m_machine.isOpen())
        return defaultValue;
    const ExpressionScope scope(*this, context);
    lua_State* state = m_machine.getLuaState();
    if (!runExpression(numberPrefix, expression, ""))
        return defaultValue;
    const ClassicLocaleScope locale;
    if (lua_isnumber(state, -1))
        return lua_tonumber(state, -1);
    if (lua_isboolean(state, -1))
        return lua_toboolean(state, -1) ? 1 : 0;
    return defaultValue;
}

void ScriptManager::evaluateString(const VexString& expression, ScriptVariableContext* context, VexString& text)
{
    if (m_testEvaluator != nullptr) {
        m_testEvaluator->evaluateString(expression, context, text);
        return;
    }
    if (!m_machine.isOpen())
        return;
    const ExpressionScope scope(*this, context);
    lua_State* state = m_machine.getLuaState();
    if (!runExpression(textPrefix, expression, ")"))
        return;
    const ClassicLocaleScope locale;
    if (lua_isboolean(state, -1)) {
        text = lua_toboolean(state, -1) ? "true" : "false";
    } else if (lua_isstring(state, -1)) {
        std::size_t length = 0;
        const char* result = lua_tolstring(state, -1, &length);
        text.assign(result, length);
    }
}

bool ScriptManager::evaluate(
    const VexString& expression, ScriptVariableContext* context, VexString& text, double& number)
{
    if (m_testEvaluator != nullptr)
        return m_testEvaluator->evaluate(expression, context, text, number);
    if (!m_machine.isOpen())
        return false;
    const ExpressionScope scope(*this, context);
    lua_State* state = m_machine.getLuaState();
    if (!runExpression(textPrefix, expression, ")"))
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

void ScriptManager::registerObject(VexObject* object)
{
    const std::intptr_t id = objectId(object);
    // Lua numbers hold integers exactly up to 2^53; user-space addresses do.
    assert(id >= 0 && id < (std::intptr_t(1) << 53));
    m_objects[id] = object;
}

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

void ScriptManager::setKdnField(const char* name, void* pointer)
{
    if (!m_machine.isOpen())
        return;
    lua_State* state = m_machine.getLuaState();
    lua_getfield(state, LUA_GLOBALSINDEX, "KDN");
    if (lua_istable(state, -1)) {
        lua_pushstring(state, name);
        pushPointer(state, pointer);
        lua_rawset(state, -3);
    }
    lua_pop(state, 1);
}

void* ScriptManager::getKdnField(lua_State* state, const char* name)
{
    if (state == nullptr)
        return nullptr;
    lua_getfield(state, LUA_GLOBALSINDEX, "KDN");
    void* pointer = nullptr;
    if (lua_istable(state, -1)) {
        lua_pushstring(state, name);
        lua_rawget(state, -2);
        if (lua_islightuserdata(state, -1))
            pointer = lua_touserdata(state, -1);
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    return pointer;
}

void ScriptManager::setNode(Node* node)
{
    setKdnField("__node__", node);
}

Node* ScriptManager::getNode(lua_State* state)
{
    return static_cast<Node*>(getKdnField(state, "__node__"));
}

void ScriptManager::setContext(ScriptVariableContext* context)
{
    setKdnField("__context__", context);
}

ScriptVariableContext* ScriptManager::swapContext(ScriptVariableContext* context)
{
    if (!m_machine.isOpen())
        return nullptr;
    lua_State* state = m_machine.getLuaState();
    lua_getfield(state, LUA_GLOBALSINDEX, "KDN");
    void* previous = nullptr;
    if (lua_istable(state, -1)) {
        lua_pushliteral(state, "__context__");
        lua_pushvalue(state, -1);
        lua_rawget(state, -3);
        if (lua_islightuserdata(state, -1))
            previous = lua_touserdata(state, -1);
        lua_pop(state, 1);
        pushPointer(state, context);
        lua_rawset(state, -3);
    }
    lua_pop(state, 1);
    return static_cast<ScriptVariableContext*>(previous);
}

ScriptVariableContext* ScriptManager::getContext(lua_State* state)
{
    return static_cast<ScriptVariableContext*>(getKdnField(state, "__context__"));
}

} // namespace TQ2

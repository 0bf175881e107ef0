#pragma once

#include "scripting/CLuaScript.h"
#include "scripting/CLuaVirtualMachine.h"
#include "scripting/ScriptInterpreter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct lua_State;

namespace TQ2 {

class CLuaDebugger;
class Node;
class SVBase;
class VexObject;

// Evaluates for tests in place of Lua (kept while tests of other areas still
// use it).
class TestExpressionEvaluator : public ScriptInterpreter
{
public:
    virtual ~TestExpressionEvaluator() = default;
    // True when a number was written; a text result goes to text.
    virtual bool evaluate(const VexString& expression, ScriptVariableContext* context, VexString& text, double& number)
        = 0;
};

// The process's one Lua host: evaluates the expressions of the device
// descriptions against their variable contexts, runs the global script and
// keeps the objects that scripts may address. Until initialise runs, every
// evaluation answers as a failed one.
class ScriptManager : public ScriptInterpreter
{
public:
    static ScriptManager& getInstance();

    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;
    virtual ~ScriptManager();

    void initialise();
    void shutdown() { }
    CLuaVirtualMachine& getMachine() { return m_machine; }

    using ScriptInterpreter::evaluateNumber;
    double evaluateNumber(const VexString& expression, ScriptVariableContext* context, double defaultValue) override;
    void evaluateString(const VexString& expression, ScriptVariableContext* context, VexString& text) override;
    virtual bool evaluate(const VexString& expression, ScriptVariableContext* context, VexString& text, double& number);
    virtual bool addObject(VexObject* object, bool scripted);
    // Enters the object in the registry only; its Lua side is made on demand.
    void registerObject(VexObject* object);
    virtual void removeObject(VexObject* object);
    void triggerEvents(std::intptr_t objectId, SVBase* sv);

    // The object a script addresses by id; none when it is not registered.
    VexObject* findObject(std::intptr_t objectId) const;
    bool isRegistered(const VexObject* object) const { return m_objects.count(objectId(object)) != 0; }
    static std::intptr_t objectId(const VexObject* object) { return reinterpret_cast<std::intptr_t>(object); }

    // KDN.__node__ and KDN.__context__. The readers run inside native
    // functions and leave the stack as they found it.
    void setNode(Node* node);
    static Node* getNode(lua_State* state);
    void setContext(ScriptVariableContext* context);
    static ScriptVariableContext* getContext(lua_State* state);
    // Sets the context and answers the one set before, in one visit of KDN.
    ScriptVariableContext* swapContext(ScriptVariableContext* context);

    // Test-only: evaluations go to the given evaluator (none: back to Lua).
    void setTestEvaluator(TestExpressionEvaluator* evaluator) { m_testEvaluator = evaluator; }
    // Test-only: the next initialise runs this text in place of the global
    // script (empty: the global script again).
    void replaceGlobalScript(const std::string& text) { m_globalScriptReplacement = text; }

private:
    ScriptManager();

    // Calls into the KDN table for the manager itself; no results wanted.
    class KdnCalls : public CLuaScript
    {
    public:
        using CLuaScript::CLuaScript;

    protected:
        void onResults(CLuaVirtualMachine&, const char*) override { }
    };

    // Runs the expression chunk; true with its topmost result on the stack.
    bool runExpression(const char* prefix, const VexString& expression, const char* suffix);
    void setKdnField(const char* name, void* pointer);
    static void* getKdnField(lua_State* state, const char* name);

    CLuaVirtualMachine m_machine;
    std::unique_ptr<CLuaDebugger> m_debugger;
    std::map<std::intptr_t, VexObject*> m_objects;
    KdnCalls m_calls;
    std::string m_chunk;
    TestExpressionEvaluator* m_testEvaluator = nullptr;
    std::string m_globalScriptReplacement;
};

} // namespace TQ2

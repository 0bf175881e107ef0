#pragma once

#include "scripting/CLuaScript.h"
#include "scripting/CLuaVirtualMachine.h"
#include "scripting/ExpressionEnvironment.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptLimits.h"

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
// evaluation answers as a failed one. Expressions run sandboxed: they change
// nothing that a later one sees, and reach no table of the host's.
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
    // Past either limit an evaluation fails with a log line naming its owner
    // and gives its default.
    void setLimits(const ScriptLimits& limits) { m_machine.setLimits(limits); }
    const ScriptLimits& getLimits() const { return m_machine.getLimits(); }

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

    // The node that CfindPO searches, and the context of the evaluation under
    // way (none outside one). Held by the host alone: no script can read or
    // change them. Each evaluation sets its context and puts back the one
    // before when it ends.
    void setNode(Node* node) { m_node = node; }
    Node* getNode() const { return m_node; }
    void setContext(ScriptVariableContext* context) { m_context = context; }
    ScriptVariableContext* getContext() const { return m_context; }

    // Test-only: evaluations go to the given evaluator (none: back to Lua).
    void setTestEvaluator(TestExpressionEvaluator* evaluator) { m_testEvaluator = evaluator; }
    // Test-only: the next initialise runs this text in place of the global
    // script (empty: the global script again).
    void replaceGlobalScript(const std::string& text) { m_globalScriptReplacement = text; }

private:
    ScriptManager();

    class Evaluation;

    // Calls into the KDN table for the manager itself; no results wanted.
    class KdnCalls : public CLuaScript
    {
    public:
        using CLuaScript::CLuaScript;

    protected:
        void onResults(CLuaVirtualMachine&, const char*) override { }
    };

    CLuaVirtualMachine m_machine;
    std::unique_ptr<CLuaDebugger> m_debugger;
    std::map<std::intptr_t, VexObject*> m_objects;
    KdnCalls m_calls;
    Node* m_node = nullptr;
    ScriptVariableContext* m_context = nullptr;
    ExpressionEnvironment m_environment;
    // Evaluations under way, one inside another.
    std::size_t m_depth = 0;
    // The chunk text of the outermost evaluation.
    std::string m_chunk;
    TestExpressionEvaluator* m_testEvaluator = nullptr;
    std::string m_globalScriptReplacement;
};

} // namespace TQ2

#pragma once

#include "scripting/ScriptInterpreter.h"

#include <cstdint>

namespace TQ2 {

class SVBase;
class VexObject;

// Evaluates for tests while the script host is not in place.
class TestExpressionEvaluator : public ScriptInterpreter
{
public:
    virtual ~TestExpressionEvaluator() = default;
    // True when a number was written; a text result goes to text.
    virtual bool evaluate(const VexString& expression, ScriptVariableContext* context, VexString& text, double& number)
        = 0;
};

// The process's one script host. Until it runs scripts, an evaluation gives
// what a failed one gives: the default, or no output.
class ScriptManager : public ScriptInterpreter
{
public:
    static ScriptManager& getInstance();

    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;
    virtual ~ScriptManager() = default;

    void initialise();
    void shutdown() { }

    using ScriptInterpreter::evaluateNumber;
    double evaluateNumber(const VexString& expression, ScriptVariableContext* context, double defaultValue) override;
    void evaluateString(const VexString& expression, ScriptVariableContext* context, VexString& text) override;
    virtual bool evaluate(const VexString& expression, ScriptVariableContext* context, VexString& text, double& number);
    virtual bool addObject(VexObject* object, bool scripted);
    virtual void removeObject(VexObject* object);
    void triggerEvents(std::intptr_t objectId, SVBase* sv);

    // Test-only: evaluations go to the given evaluator (none: back to the
    // failed-evaluation answers).
    void setTestEvaluator(TestExpressionEvaluator* evaluator) { m_testEvaluator = evaluator; }

private:
    ScriptManager() = default;

    TestExpressionEvaluator* m_testEvaluator = nullptr;
};

} // namespace TQ2

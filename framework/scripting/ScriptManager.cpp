#include "scripting/ScriptManager.h"

#include "values/Unbuilt.h"

namespace TQ2 {

ScriptManager& ScriptManager::getInstance()
{
    static ScriptManager instance;
    return instance;
}

void ScriptManager::initialise()
{
    unbuilt("ScriptManager::initialise");
}

double ScriptManager::evaluateNumber(const VexString& expression, ScriptVariableContext* context, double defaultValue)
{
    return m_testEvaluator != nullptr ? m_testEvaluator->evaluateNumber(expression, context, defaultValue)
                                      : defaultValue;
}

void ScriptManager::evaluateString(const VexString& expression, ScriptVariableContext* context, VexString& text)
{
    if (m_testEvaluator != nullptr)
        m_testEvaluator->evaluateString(expression, context, text);
}

bool ScriptManager::evaluate(
    const VexString& expression, ScriptVariableContext* context, VexString& text, double& number)
{
    return m_testEvaluator != nullptr && m_testEvaluator->evaluate(expression, context, text, number);
}

bool ScriptManager::addObject(VexObject*, bool)
{
    unbuilt("ScriptManager::addObject");
}

// No object is registered before the script host registers them.
void ScriptManager::removeObject(VexObject*) { }

void ScriptManager::triggerEvents(std::intptr_t, SVBase*)
{
    unbuilt("ScriptManager::triggerEvents");
}

} // namespace TQ2

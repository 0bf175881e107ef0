#pragma once

#include "values/VexString.h"

namespace TQ2 {

class ScriptVariableContext;

// How definitions evaluate their expressions; names resolve through the
// context and its parents.
class ScriptInterpreter
{
public:
    virtual double evaluateNumber(const VexString& expression, ScriptVariableContext* context, double defaultValue) = 0;
    // Leaves text unchanged when the expression gives no text.
    virtual void evaluateString(const VexString& expression, ScriptVariableContext* context, VexString& text) = 0;

    double evaluateNumber(const VexString& expression, double defaultValue)
    {
        return evaluateNumber(expression, nullptr, defaultValue);
    }

protected:
    // Never deleted through this interface.
    ~ScriptInterpreter() = default;
};

} // namespace TQ2

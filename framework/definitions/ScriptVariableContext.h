#pragma once

#include "values/VexString.h"
#include "values/VexValue.h"

namespace TQ2 {

// Where expressions find named variables: the evaluator walks from a context
// through its parents until one has the name.
class ScriptVariableContext
{
public:
    virtual ~ScriptVariableContext() = default;
    virtual VexValue getVariable(const VexString&) { return VexValue(VexString("Variable Not Found!")); }
    virtual bool hasVariable(const VexString&) { return false; }
    virtual ScriptVariableContext* getParentContext() { return nullptr; }
};

} // namespace TQ2

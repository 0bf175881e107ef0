#pragma once

#include "values/VexString.h"

#include <string>

namespace TQ2 {

class ScriptVariableContext;

// Names an expression for a log line: its text (shortened), the object it
// is evaluated for and where the description holds it, as far as its
// context chain tells.
std::string describeExpressionOwner(const VexString& expression, ScriptVariableContext* context);

} // namespace TQ2

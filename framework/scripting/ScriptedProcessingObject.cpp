#include "scripting/ScriptedProcessingObject.h"

#include "values/Unbuilt.h"

namespace TQ2 {

ObjectScript* ScriptedProcessingObject::getScript() const
{
    unbuilt("ScriptedProcessingObject::getScript");
}

} // namespace TQ2

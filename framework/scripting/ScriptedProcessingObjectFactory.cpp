#include "scripting/ScriptedProcessingObjectFactory.h"

#include "values/Unbuilt.h"

namespace TQ2 {

VexObject* ScriptedProcessingObjectFactory::createObject(std::uint32_t, const VexString&, VexObjectSettings*)
{
    unbuilt("ScriptedProcessingObjectFactory::createObject");
}

std::uint16_t ScriptedProcessingObjectFactory::getClassId() const
{
    unbuilt("ScriptedProcessingObjectFactory::getClassId");
}

} // namespace TQ2

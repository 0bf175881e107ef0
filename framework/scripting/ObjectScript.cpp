#include "scripting/ObjectScript.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void ObjectScript::load(const VexString&)
{
    unbuilt("ObjectScript::load");
}

void ObjectScript::onSVChange(VexObject*, SVBase*, const GlobalAddress&)
{
    unbuilt("ObjectScript::onSVChange");
}

} // namespace TQ2

#pragma once

#include "objects/VexObject.h"

#include <cstdint>

namespace TQ2 {

class ObjectScript;

// A processing object whose behaviour is a script.
class ScriptedProcessingObject : public VexObject
{
public:
    using VexObject::VexObject;
    ObjectScript* getScript() const;
};

} // namespace TQ2

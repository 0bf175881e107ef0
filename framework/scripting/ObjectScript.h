#pragma once

#include "values/GlobalAddress.h"
#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

class SVBase;
class VexObject;

// The script that runs a scripted object's behaviour.
class ObjectScript
{
public:
    void load(const VexString& code);
    void onSVChange(VexObject* object, SVBase* sv, const GlobalAddress& requester);
};

} // namespace TQ2

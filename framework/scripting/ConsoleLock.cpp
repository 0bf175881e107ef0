#include "scripting/ConsoleLock.h"

#include "values/Unbuilt.h"

namespace TQ2 {

bool ConsoleLock::acquire()
{
    unbuilt("ConsoleLock::acquire");
}

void ConsoleLock::release()
{
    unbuilt("ConsoleLock::release");
}

} // namespace TQ2

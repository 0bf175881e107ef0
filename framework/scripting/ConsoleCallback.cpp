#include "scripting/ConsoleCallback.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void ConsoleCallback::sendUpdate()
{
    unbuilt("ConsoleCallback::sendUpdate");
}

} // namespace TQ2

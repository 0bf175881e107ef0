/*
 * Returns the console as the lock's owner, a conversion that needs Console's full definition.
 */
#include "scripting/ConsoleLock.h"

#include "scripting/Console.h"

namespace TQ2 {

ObjectCallbackOwner* ConsoleLock::getOwner() const
{
    return m_console;
}

} // namespace TQ2

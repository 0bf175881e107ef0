#include "scripting/ConsoleSubscriptionKey.h"

#include "values/Unbuilt.h"

namespace TQ2 {

bool ConsoleSubscriptionKey::operator<(const ConsoleSubscriptionKey&) const
{
    unbuilt("ConsoleSubscriptionKey::operator<");
}

} // namespace TQ2

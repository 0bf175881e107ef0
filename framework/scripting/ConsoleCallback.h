#pragma once

#include "objects/ObjectCallback.h"

#include <cstdint>

namespace TQ2 {

class Console;

// Sends a console subscription's updates when what it listens to changes.
class ConsoleCallback : public ObjectCallback
{
public:
    void sendUpdate();
};

} // namespace TQ2

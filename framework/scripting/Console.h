#pragma once

#include "values/GlobalAddress.h"
#include "values/VexString.h"
#include <map>

#include <cstdint>

namespace TQ2 {

class ConsoleExtension;
class VexInterface;

// One console connection: its address, registered device interfaces, subscriptions and locks.
class Console
{
public:
    virtual ~Console() = default;
    void registerInterface(std::uint32_t deviceId, VexInterface* interface);
    VexInterface& getInterface(std::uint32_t deviceId) const;
    const ConsoleAddress& getAddress() const;
    VexString execute(const VexString& commandLine);
    void addExtension(ConsoleExtension* extension);
};

} // namespace TQ2

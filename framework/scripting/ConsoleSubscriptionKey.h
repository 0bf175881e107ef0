#pragma once

#include "values/LocalSVAddress.h"

#include <cstdint>

namespace TQ2 {

// What one console subscription listens to: an address and a view.
class ConsoleSubscriptionKey
{
public:
    bool operator<(const ConsoleSubscriptionKey& other) const;
};

} // namespace TQ2

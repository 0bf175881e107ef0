#pragma once

#include "laws/ControlLaw.h"

namespace TQ2 {

// The plain law of each value type, for definitions whose class id has no
// registered law: no units, no out values, display = raw. Units, Percent and
// Error span 0..0, texts and blocks the empty value.
template <typename T> ControlLaw<T>& defaultControlLaw();

} // namespace TQ2

#pragma once

namespace TQ2 {

// The framework's own 25 laws: one generic law per value type (1500..1515)
// and the engineering laws 1600..1614 ("OnOff", "PowerGain", ...).
void registerBuiltInControlLaws();

} // namespace TQ2

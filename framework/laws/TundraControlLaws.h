#pragma once

namespace TQ2 {

// The 180 amplifier laws (ids 512..1091).
void registerTundraControlLaws();

} // namespace TQ2

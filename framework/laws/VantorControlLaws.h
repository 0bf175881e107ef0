#pragma once

namespace TQ2 {

// The 56 laws of the Vantor processor family (ids 105..140 and 900..920).
void registerVantorControlLaws();

} // namespace TQ2

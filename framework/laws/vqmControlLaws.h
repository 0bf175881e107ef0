#pragma once

namespace TQ2 {

// The 27 signal-processor laws (ids 2500..2724), among them the equaliser
// and delay laws of the loudspeakers: vqmPeqFrequency, vqmLinearGain,
// vqmFilterQ, vqmFilterSlope and vqmDelay.
void registerVqmControlLaws();

} // namespace TQ2

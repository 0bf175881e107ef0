#pragma once

#include "SimulatedLoudspeaker.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TQ2 {
class Device;
}

namespace SimSpeaker {

// A simulated loudspeaker's tree as the embedded description of its model
// makes it: one folder per processing object of the model's design, with
// every state variable's text as the framework shows it. The framework must
// be initialised, its vendor laws registered and the resources embedded;
// the model is a class name such as "VKTKWD312" (the product "KWD312").
// Empty when the model is unknown.
ModelledTree DescribedTree(const std::string& classname);
// The same of a device already made.
ModelledTree TreeOf(TQ2::Device& device);

// Meter values that move over time, one step per tick: levels between -40
// and 0, clip flags on at the peaks, each input on its own phase.
std::vector<std::string> MetersAt(std::uint64_t tick);

// The LanBus input state variables of the back panel, by input: XLR 1,
// XLR 2, RCA (subwoofers have no RCA input).
extern const char* const LanBusInputPaths[3];

// What a loudspeaker reports on an input that hears a mixer's LanBus
// announcement, the mixer's model word and output bus ("wm16:3"): the mixer as
// "Wm16" and the bus, "Wm16:3". Empty for anything else, which it does not
// lock on to.
std::string LanBusSource(const std::string& announcement);

// The folder and names of the eight meter values, in their order.
extern const char* const MeterFolder;
extern const char* const MeterNames[8];

} // namespace SimSpeaker

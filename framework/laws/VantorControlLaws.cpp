/*
 * Builds the laws of the Vantor family and enters them in the law registry under fixed ids and
 * names. The small helpers cover the repeated kinds: bare integers, labelled states, values in
 * ten-thousandths and texts; laws with behaviour of their own are constructed in place. The laws
 * are allocated here, their pointers are handed to registerControlLaw, and nothing here deletes
 * them. Order counts where one name is registered more than once.
 */
#include "laws/VantorControlLaws.h"

#include "laws/ControlLawRegistry.h"
#include "laws/VantorControlLaw.h"

#include <initializer_list>

namespace TQ2 {

namespace {

void plain(std::uint16_t id, const char* name, const UnitsFormatter& units = unitsNone)
{
    registerControlLaw(id, new VantorControlLaw(units), name);
}

// States run from 0 to max, so a caller gives max + 1 labels in the order of the raw values:
// VantorOnline has max 2 and three labels.
void enumerated(std::uint16_t id, const char* name, int max, std::initializer_list<const char*> labels)
{
    auto* law = new VantorControlLaw(unitsNone, 0, max);
    auto adder = law->labelAdder();
    for (const char* label : labels)
        adder.addLabel(label);
    registerControlLaw(id, law, name);
}

// Bounds and out values are raw, not display values: a maximum of 200000 stands for 20 units at
// the scale of 0.0001.
void scalar(std::uint16_t id, const char* name, const UnitsFormatter& units, int min = VantorControlLaw::fullMin,
    int max = VantorControlLaw::fullMax, const OutValue<int>& minOut = OutValue<int>(),
    const OutValue<int>& maxOut = OutValue<int>())
{
    registerControlLaw(id, new VantorScalarControlLaw(units, min, max, minOut, maxOut), name);
}

// The value type is VexString here, not int, so the registry has to hold laws of more than one
// value type.
void text(std::uint16_t id, const char* name)
{
    registerControlLaw(id, new ControlLaw<VexString>(unitsNone, VexString(), VexString()), name);
}

} // namespace

void registerVantorControlLaws()
{
    plain(105, "VantorDiscrete");
    registerControlLaw(106, new VantorGainControlLaw(OutValue<int>(-280617, "-inf")), "VantorGain");
    scalar(107, "VantorDecibels", unitsDecibel);
    scalar(109, "VantorDecibelsOut", unitsDecibel, VantorControlLaw::fullMin, VantorControlLaw::fullMax,
        OutValue<int>(0, "out"));
    scalar(110, "VantorLevel", unitsDecibel);
    enumerated(111, "VantorMute", 1, { "Unmuted", "Muted" });
    enumerated(112, "VantorPolarity", 1, { "Normal", "Inverted" });
    enumerated(113, "VantorSwitch", 1, { "Off", "On" });
    enumerated(114, "VantorGate", 1, { "Closed", "Open" });
    enumerated(115, "VantorOnline", 2, { "Offline", "Pending", "Online" });
    enumerated(116, "VantorYesNo", 1, { "No", "Yes" });
    registerControlLaw(117, new VantorDelayControlLaw(), "VantorDelay");
    // 200000 is both the upper bound and the out value, so the point that would read 20 dBu reads
    // "inf".
    scalar(118, "VantorCompressorThreshold", unitsDbu, VantorControlLaw::fullMin, 200000, OutValue<int>(),
        OutValue<int>(200000, "inf"));
    registerControlLaw(119, new VantorRatioControlLaw(), "VantorRatio");
    plain(120, "VantorFilterShape");
    registerControlLaw(121, new VantorLogControlLaw(unitsHertz), "VantorFrequency");
    registerControlLaw(122, new VantorPercentControlLaw(), "VantorPercentage");
    plain(123, "VantorPEQFilter");
    plain(124, "VantorFilterSlope");
    scalar(125, "VantorFilterWidth", unitsOctaves);
    // The numbers cover -15 dB to 15 dB. The out value -150001 lies one raw unit below the
    // minimum, so "Notch" takes no usable gain away.
    scalar(126, "VantorNotch", unitsDecibel, -150000, 150000, OutValue<int>(-150001, "Notch"));
    scalar(127, "VantorPhase", unitsDegrees);
    plain(128, "VantorSource");
    plain(129, "VantorNoiseType");
    plain(130, "VantorExpanderRatio");
    registerControlLaw(131, new VantorSpeedControlLaw(), "VantorSpeed");
    plain(132, "VantorCrossoverFilter");
    scalar(133, "VantorMatrixGain", unitsDecibel);
    registerControlLaw(134, new VantorPanControlLaw(), "VantorPan");
    plain(135, "VantorRangedPercentage");
    registerControlLaw(136, new VantorIPAddressControlLaw(), "VantorIPAddress");
    registerControlLaw(138, new VantorInputGainControlLaw(), "VantorCardInputGain");
    plain(900, "VantorSeconds", unitsSeconds);
    plain(902, "VantorSignedByte");
    plain(903, "VantorSignedWord");
    plain(905, "VantorLong");
    // The law takes no width, so ids 901, 904 and 906 get the same unsigned 32-bit law; nothing
    // here narrows the range for the smaller types.
    registerControlLaw(901, new VantorUnsignedControlLaw(), "VantorByte");
    registerControlLaw(904, new VantorUnsignedControlLaw(), "VantorWord");
    registerControlLaw(906, new VantorUnsignedControlLaw(), "VantorUnsignedLong");
    text(908, "VantorString");
    text(918, "VantorSignalNaming");
    text(919, "VantorNamingOverride");
    text(920, "VantorChannelSignalName");
    registerControlLaw(909, new VantorHexControlLaw(0), "VantorHex");
    registerControlLaw(910, new VantorHexControlLaw(8), "VantorHex8");
    plain(911, "VantorUb4FreeCycles");
    plain(912, "VantorFreeMemory");
    registerControlLaw(913, new VantorTimeSpanControlLaw(), "VantorTimeSpan");
    plain(914, "VantorPercentageControl");
    plain(915, "VantorTemperature");
    registerControlLaw(916, new VantorLevelPerSecControlLaw(), "VantorLevelPerSec");
    registerControlLaw(137, new VantorRealTimeClockControlLaw(), "VantorRealTimeClock");
    // These four carry no name of their own: the last registration leads
    // "VantorFreeMemory" to 917.
    for (std::uint16_t id : { 139, 140, 907, 917 })
        plain(id, "VantorFreeMemory");
}

} // namespace TQ2

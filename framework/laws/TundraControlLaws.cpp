/*
 * Builds the amplifier's control laws and hands each to the registry under an id and a name. The
 * small helpers each fix one kind of law (labelled byte, unsigned byte, signed decibel byte, plain
 * number, text, frequency), so an entry in the long list gives little more than bounds and labels.
 * The template type or helper chosen decides the raw type of the state variable, and with it how
 * its stored value is read. Every law is a new object that the registry owns from then on. Raw
 * values of labelled laws are positions in their label lists, so inserting or reordering a label
 * changes the meaning of stored values.
 */
#include "laws/TundraControlLaws.h"

#include "laws/ControlLawRegistry.h"
#include "laws/LogControlLaw.h"
#include "laws/TundraControlLaw.h"

#include <initializer_list>

namespace TQ2 {

// The inverse of toDisplay, raw = (display + 100) * 2: -6 gives 188, and 188 / 2 - 100 is -6
// again. The two limits keep the product within 0 to 255 before it becomes a byte.
unsigned char TundraGainControlLaw::fromDisplay(double display) const
{
    // Minus infinity, which a typed "-inf" reads as, ends here as raw 0.
    if (display <= -100.0)
        return 0;
    // 27.5 is the display value of raw 255, the top of the byte and not of the law: 20 gives 240,
    // and 25 gives 250, above the law's maximum.
    if (display > 27.5)
        return 255;
    // A NaN fails both comparisons above and so reaches this conversion. Values between two
    // half-decibel steps, such as 0.3 with its product 200.6, are also left to doubleToInteger.
    return doubleToInteger<unsigned char>((display + 100.0) * 2.0);
}

namespace {

// Just below the largest finite float (about 3.4028e38), so that both it and its negative are
// finite bounds.
constexpr float largestFloat = 3.4e38f;

// A byte law from 0 to max with one text per raw value. The list must hold max + 1 labels, since
// nothing here compares the two: a maximum of 3 goes with four labels, for raw 0 to 3.
void enumeration(std::uint16_t id, const char* name, unsigned char max, std::initializer_list<const char*> labels)
{
    auto* law = new TundraControlLaw(unitsNone, 0, max);
    // Labels carry no raw value of their own; the order of the calls alone ties them to one.
    auto adder = law->labelAdder();
    for (const char* label : labels)
        adder.addLabel(label);
    registerControlLaw(id, law, name);
}

// Unsigned bytes, also for decibel ranges that do not go below 0. Id 584 needs this, as its
// maximum of 250 does not fit a signed byte.
void byteLaw(std::uint16_t id, const char* name, const UnitsFormatter& units, unsigned char min, unsigned char max)
{
    registerControlLaw(id, new ControlLaw<unsigned char>(units, min, max), name);
}

// Decibel bytes whose lower bound is negative: signed bytes.
void decibelByte(std::uint16_t id, const char* name, signed char min, signed char max)
{
    // The raw type decides how a stored byte reads: the bits of -20 in a signed byte are 236 in an
    // unsigned one. Bounds must stay within -128 to 127.
    registerControlLaw(id, new ControlLaw<signed char>(unitsDecibel, min, max), name);
}

// Callers name T explicitly. It sets the raw type, and deduction would fail on calls that mix
// literals, such as 0 with 0.1f.
template <typename T> void plainLaw(std::uint16_t id, const char* name, T min, T max)
{
    registerControlLaw(id, new ControlLaw<T>(unitsNone, min, max), name);
}

void textLaw(std::uint16_t id, const char* name)
{
    // The constructor takes a minimum and a maximum for every type, so text passes two default
    // strings.
    registerControlLaw(id, new ControlLaw<VexString>(unitsNone, VexString(), VexString()), name);
}

// A log10 curve from 20 Hz to 20 kHz, three decades, so each decade takes a third of the fader:
// 200 sits at 1/3, 2000 at 2/3, and 1000 at (3 - 1.301) / 3, about 0.566.
void frequencyLaw(std::uint16_t id, const char* name)
{
    auto* law = new LogControlLaw<float>(unitsHertz, 20, 20000);
    auto adder = law->scalePointAdder();
    // These are display values in hertz, not positions, and all lie within the law's bounds. They
    // reach the adder in the order written, which is not ascending.
    for (double display : { 20, 1000, 5000, 20000, 100, 2000, 10000, 50, 500, 200 })
        adder.addDisplayScalePoint(display);
    law->getStringFormat().setPrecision(1);
    // The law is complete before it is registered, so a lookup never finds it without its scale
    // points or precision.
    registerControlLaw(id, law, name);
}

} // namespace

// Stores a new law for every entry. With a repeated id the later entry deletes the earlier law,
// and with a repeated name the later id wins, so order matters for those entries alone; the other
// ids may come in any order. A second call replaces all these laws, so a law pointer kept from
// before it would then point at a deleted object.
void registerTundraControlLaws()
{
    // In registration order. 565, 566, 570 and 571 are unused ids given to
    // four laws that would otherwise replace others' laws; enumerations that
    // start at raw 1 carry a label "0" first, so label k belongs to raw k.
    registerControlLaw(581, new TundraGainControlLaw(), "TundraGain");
    // The same kind of law as 581 but a separate object, because the registry deletes the law of
    // each id on its own.
    registerControlLaw(692, new TundraGainControlLaw(), "TundraLevel");
    enumeration(512, "SVGenericOnOff", 1, { "Off", "On" });
    // Raw 1 is "Dual" and raw 2 "Bridge-Mono" here and under 699, but under 672 they are raw 0 and
    // raw 1.
    enumeration(513, "SVStereoMono", 3, { "0", "Dual", "Bridge-Mono", "Parallel-Mono" });
    byteLaw(514, "SVPowerUpAttenRampRate", unitsNone, 0, 100);
    enumeration(515, "SVFrontPanelLockout", 2, { "Off", "Locked From Software", "Locked From Display" });
    byteLaw(516, "SVDisplayContrast", unitsNone, 3, 9);
    textLaw(517, "SVString32");
    enumeration(519, "SVAnalogInputRate", 1, { "+21dBu", "+15dBu" });
    // The maximum of 270 is beyond a byte, hence unsigned short.
    plainLaw<unsigned short>(520, "SVLineVoltageMonitor", 0, 270);
    plainLaw<float>(522, "SCClassLineVoltageCompressThreshold", 0, 277.8f);
    plainLaw<float>(523, "SCClassLineVoltageCompressSlope", 0, 10);
    byteLaw(524, "SVPSCurrentMonitor", unitsNone, 0, 134);
    plainLaw<float>(525, "SVPSCurrentCompressThreshold", 0, 134.4f);
    plainLaw<float>(526, "SVPSCurrentCompressSlope", 0, 10);
    byteLaw(527, "SVPSTempMonitor", unitsNone, 0, 100);
    plainLaw<float>(528, "SVPSTempCompressThreshold", 0, 100);
    plainLaw<float>(529, "SVPSTempCompressSlope", 0, 10);
    byteLaw(530, "SVPresetNr", unitsNone, 1, 10);
    byteLaw(531, "SVGenericBinarySensor", unitsNone, 0, 1);
    decibelByte(532, "SVGenericLevelSensordB1", -80, 0);
    byteLaw(533, "SVGenericLevelSensorByte", unitsNone, 0, 255);
    plainLaw<unsigned short>(534, "SVGenericLevelSensorWord", 0, 1023);
    // The span of this range, 6.8e38, overflows a float but not a double, so differences between
    // its values have to be taken in double, as linearPosition does.
    plainLaw<float>(535, "SVGenericLevelSensorFloat", -largestFloat, largestFloat);
    plainLaw<float>(536, "SVGenericLevelControlSmall1", 0, 0.1f);
    plainLaw<float>(537, "SVGenericLevelControlSmall2", 0, 1);
    plainLaw<float>(538, "SVGenericLevelControlSmall3", 0, 1);
    plainLaw<float>(539, "SVGenericLevelControlMed1", 0, 10);
    plainLaw<float>(540, "SVGenericLevelControlMed2", 0, 10);
    plainLaw<float>(541, "SVGenericLevelControlMed3", 0.1f, 10);
    plainLaw<float>(543, "SVGenericLevelControlBig2", 0, 200);
    plainLaw<float>(544, "SVGenericLevelControlBig3", 0, 10000);
    plainLaw<float>(545, "SVAnalogInputFader", 0, 8.6f);
    // Uses the half-decibel scale, so raw 200 is 0 dB and the maximum, raw 240, is +20 dB.
    registerControlLaw(546, new TundraGainControlLaw(), "SVDigitalInputFader");
    byteLaw(550, "SVQZCErrorCount", unitsNone, 1, 100);
    byteLaw(553, "SVThermalErrorLevel", unitsNone, 0, 100);
    enumeration(
        554, "SVDigitalSource", 2, { "Digital Input 1", "Digital Input 2", "Digital Input 1 + Digital Input 2" });
    enumeration(555, "SVInputMode", 3,
        { "Analog", "CobraNet", "CobraNet with Analog Backup", "CobraNet with Analog Override" });
    enumeration(556, "SVAnalogSource", 2, { "Analog Input 1", "Analog Input 2", "Analog Input 1 + Analog Input 2" });
    decibelByte(557, "SVAnalogSignalDetectorThreshold", -60, 0);
    plainLaw<float>(561, "SVSignalDelayFine", 0, 2);
    plainLaw<float>(562, "SVSignalDelayCourse", 0, 2);
    decibelByte(563, "SVCompressorThreshold", -80, 0);
    plainLaw<float>(564, "SVCompressorRatio", 2, 32);
    plainLaw<float>(565, "SVCompressorAttackTime", 0.001f, 0.1f);
    plainLaw<float>(566, "SVCompressorReleaseTime", 0.01f, 10);
    byteLaw(567, "SVCompressorSoftKneeWidth", unitsDecibel, 0, 20);
    byteLaw(568, "SVCompressorHysterisis", unitsDecibel, 0, 12);
    plainLaw<float>(569, "SVCompressorRecoveryTime", 0, 10);
    plainLaw<float>(570, "SVCompressorMakeupGain", 0, 20);
    enumeration(571, "SVCompressorSignalStatus", 3, { "Disabled", "Below Knee", "In Knee", "Above Knee" });
    // Id 737 is registered again further down as "SVSigGenMode" with the same labels. That call
    // deletes this law, but this name stays mapped to 737 and then finds the later one.
    enumeration(737, "SVSignalGeneratorMode", 2, { "White Noise", "Pink Noise", "Sinewave" });
    plainLaw<float>(574, "SVThermalCompressionThreshold", 0, 95);
    byteLaw(576, "SVPeakOutputLimiterThreshold", unitsNone, 12, 255);
    plainLaw<unsigned short>(577, "SVPowerLimitThreshold", 10, 10000);
    plainLaw<float>(578, "SVPowerLimitAttackRelease", 1, 30);
    decibelByte(579, "SVOutputAttenuator", -100, 0);
    plainLaw<float>(580, "SVOutputTrim", -3, 3);
    decibelByte(582, "SVAmpVoltageLevelMeter", -60, 0);
    byteLaw(583, "SVNominalLoadImpedance", unitsNone, 1, 250);
    byteLaw(584, "SVVRTZLimit", unitsDecibel, 0, 250);
    enumeration(585, "SVVRTLoadStatus", 3, { "Normal", "Low", "High", "Off" });
    frequencyLaw(587, "SVFrequency");
    plainLaw<float>(588, "SVQ", 0.1f, 35);
    plainLaw<float>(589, "SVFilterGain", -24, 24);
    // After "None" the two channels alternate: odd raw values are channel 1 and even ones channel
    // 2, so raw 5 is "Channel 1 Post-Signal Generator".
    enumeration(591, "SVFilterSlotAssign", 10,
        { "None", "Channel 1 Pre-Compressor", "Channel 2 Pre-Compressor", "Channel 1 Post-Compressor",
            "Channel 2 Post-Compressor", "Channel 1 Post-Signal Generator", "Channel 2 Post-Signal Generator",
            "Channel 1 Post-Signal Generator Mix", "Channel 2 Post-Signal Generator Mix",
            "Channel 1 Post-Sinewave Generator Mix", "Channel 2 Post-Sinewave Generator Mix" });
    byteLaw(592, "SVGenericPercent", unitsNone, 0, 100);
    plainLaw<float>(593, "SVGenericAttackTime1", 0.01f, 10);
    plainLaw<float>(594, "SVGenericAttackTime2", 0.01f, 0.1f);
    plainLaw<float>(596, "SVGenericReleaseTime1", 0.1f, 60);
    plainLaw<float>(597, "SVGenericReleaseTime2", 0.1f, 10);
    plainLaw<float>(599, "SVGenericHoldTime1", 1, 3600);
    plainLaw<float>(601, "SVGenericHoldTime3", 0, 0.1f);
    plainLaw<float>(602, "SVGenericHoldTime4", 0, 60);
    plainLaw<float>(603, "SVGenericHoldTime5", 0, 10);
    plainLaw<float>(604, "SVPBNCompressorRatio", 2, 100);
    byteLaw(605, "SVStoreRecallPreset", unitsNone, 1, 10);
    byteLaw(607, "SVGenericLevelControlByte", unitsNone, 0, 255);
    plainLaw<unsigned short>(608, "SVGenericLevelControlWord", 20, 20000);
    plainLaw<unsigned short>(610, "SVGenericLevelSensorDWord", 0, 65535);
    // The bounds are the whole range of a 32-bit unsigned int, so no raw value lies outside them.
    plainLaw<unsigned int>(609, "SVGenericLevelControlDWord", 0, 4294967295u);
    enumeration(611, "SVListenBusSelector", 1, { "Channel 1", "Channel 2" });
    plainLaw<unsigned short>(612, "SVNominalLineVoltage", 0, 270);
    enumeration(613, "SVAuxInputModeKDM", 8,
        { "None", "Mute Channel 1", "Mute Chanel 2", "Mute Channel 1 and Channel 2", "Power Off Channel 1",
            "Power Off Channel 2", "Power Off Channel 1 and Channel 2", "Increment Preset", "Start/Stop KDM Sweep" });
    enumeration(614, "SVAuxOutputMode", 2, { "Manual", "Report Errors", "Flash Preset" });
    decibelByte(615, "SVAutoStandbyThreshold", -40, 16);
    byteLaw(616, "SVGenericEnumeratedByte", unitsNone, 0, 255);
    // Raw 1 is "70 Volt" and raw 2 "8/4 Ohm". Id 691 has the same two texts in the opposite order
    // and from raw 0, so raw values cannot be carried from one to the other.
    enumeration(617, "SVOutputMode", 2, { "0", "70 Volt", "8/4 Ohm" });
    // The raw value is twice the number in its label: raw 5 reads "2.5" and raw 12 "6.0".
    enumeration(618, "SVThermalLimiterStepSize", 12,
        { "0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0", "5.5", "6.0" });
    enumeration(620, "SVInputSensitivity", 1, { "+20dBu", "+10dBu" });
    enumeration(621, "SVOutputSensitivity", 1, { "+20dBu", "+7dBu" });
    enumeration(622, "SVKDMAcquireMode", 5,
        { "Off-Pass", "Off-Report", "Imp Test", "Freq Test", "Imp/Freq Test", "Reference" });
    enumeration(623, "SVKDMSweepRes", 6,
        { "1/24 Octave", "1/12 Octave", "1/6 Octave", "1/3 Octave", "1/2 Octave", "2/3 Octave", "Octave" });
    byteLaw(624, "SVKDMFreqTestTol", unitsDecibel, 1, 25);
    enumeration(625, "SVKDMPassFail", 3, { "Pass", "Fail", "Setup Error", "Insufficient Signal Level" });
    // The raw value is a position and not the number shown: raw 1 reads "16", raw 3 "24".
    enumeration(626, "SVCobraNetBitResolution", 3, { "0", "16", "20", "24" });
    enumeration(627, "SVCobraNetSourceSelect", 2,
        { "CobraNet Input 1", "CobraNet Input 2", "CobraNet Input 1 + CobraNet Input 2" });
    // Needs the wider type, as the maximum is beyond the 65535 of an unsigned short.
    plainLaw<unsigned int>(628, "SVCobraNetErrorIndicator", 0, 458765u);
    enumeration(629, "SVCobraNetEthernetStatus", 2, { "Down", "Up", "Testing" });
    plainLaw<unsigned int>(630, "SVCobranetSNMPVarChange", 0, 4294967295u);
    // Eight raw values per letter after "No Audio": B3 is 1 * 8 + 3 = 11. Id 678 has four per
    // letter, so there B3 is 1 * 4 + 3 = 7.
    enumeration(631, "SVCobranetCnetInput", 32,
        { "No Audio", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8",
            "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8" });
    byteLaw(635, "SVPresetNr20", unitsNone, 1, 20);
    decibelByte(639, "SVGenericThresholddB", -60, 20);
    // These fifteen labels are also the first fifteen of 642 and 643, so raw 0 to 14 name the same
    // filter under all three ids.
    enumeration(641, "SVFilterType", 14,
        { "AllPass 1", "LowShelf 1", "HighShelf 1", "LowPass B1", "HighPass B1", "AllPass 2", "Parametric EQ2",
            "LowShelf 2", "HighShelf 2", "LowPass EQ2", "HighPass EQ2", "LowPass B2", "LowPass Be2", "HighPass B2",
            "HighPass Be2" });
    enumeration(642, "SVFilterType45A", 44,
        { "AllPass 1", "LowShelf 1", "HighShelf 1", "LowPass B1", "HighPass B1", "AllPass 2", "Parametric EQ2",
            "LowShelf 2", "HighShelf 2", "LowPass EQ2", "HighPass EQ2", "LowPass B2", "LowPass Be2", "HighPass B2",
            "HighPass Be2", "LowPass B3", "LowPass Be3", "HighPass B3", "HighPass Be3", "LowPass B4", "LowPass Be4",
            "LowPass LR4", "HighPass B4", "HighPass Be4", "HighPass LR4", "LowPass B5", "LowPass Be5", "HighPass B5",
            "HighPass Be5", "LowPass B6", "LowPass Be6", "LowPass LR6", "HighPass B6", "HighPass Be6", "HighPass LR6",
            "LowPass B7", "LowPass Be7", "HighPass B7", "HighPass Be7", "LowPass B8", "LowPass Be8", "LowPass LR8",
            "HighPass B8", "HighPass Be8", "HighPass LR8" });
    // The same labels in the same order as 642. A change to one list alone would make equal raw
    // values read differently.
    enumeration(643, "SVFilterType45B", 44,
        { "AllPass 1", "LowShelf 1", "HighShelf 1", "LowPass B1", "HighPass B1", "AllPass 2", "Parametric EQ2",
            "LowShelf 2", "HighShelf 2", "LowPass EQ2", "HighPass EQ2", "LowPass B2", "LowPass Be2", "HighPass B2",
            "HighPass Be2", "LowPass B3", "LowPass Be3", "HighPass B3", "HighPass Be3", "LowPass B4", "LowPass Be4",
            "LowPass LR4", "HighPass B4", "HighPass Be4", "HighPass LR4", "LowPass B5", "LowPass Be5", "HighPass B5",
            "HighPass Be5", "LowPass B6", "LowPass Be6", "LowPass LR6", "HighPass B6", "HighPass Be6", "HighPass LR6",
            "LowPass B7", "LowPass Be7", "HighPass B7", "HighPass Be7", "LowPass B8", "LowPass Be8", "LowPass LR8",
            "HighPass B8", "HighPass Be8", "HighPass LR8" });
    byteLaw(645, "SVLineVoltagePct", unitsNone, 0, 120);
    // Converts as the gain law does and differs in its units: raw 188 reads as -6 dBFS.
    registerControlLaw(646, new TundraGainReductionControlLaw(), "SVGainReduction");
    byteLaw(647, "VRTZMonitor", unitsNone, 0, 250);
    enumeration(650, "SVSwitchedOutputChannel", 4,
        { "No Output", "Analog Input 1", "Analog Input 2", "Amplifier Output 1", "Amplifier Output 2" });
    enumeration(651, "SVCobraNetSourceSelect8", 7,
        { "CobraNet Input 1", "CobraNet Input 2", "CobraNet Input 3", "CobraNet Input 4", "CobraNet Input 5",
            "CobraNet Input 6", "CobraNet Input 7", "CobraNet Input 8" });
    enumeration(652, "SVAnalogSourceSelect8", 7,
        { "Analog Input 1", "Analog Input 2", "Analog Input 3", "Analog Input 4", "Analog Input 5", "Analog Input 6",
            "Analog Input 7", "Analog Input 8" });
    enumeration(653, "SVAuxInputMode8", 1, { "None", "Mute All" });
    textLaw(654, "SVString18");
    enumeration(655, "SVCobraNetLatency", 2, { "1.33", "2.66", "5.33" });
    enumeration(656, "SVCobranetBitResolution", 1, { "48", "96" });
    enumeration(657, "SVListenBusSelect8", 7,
        { "Channel 1", "Channel 2", "Channel 3", "Channel 4", "Channel 5", "Channel 6", "Channel 7", "Channel 8" });
    byteLaw(658, "SVPresetSensor10", unitsNone, 1, 10);
    enumeration(659, "SVMixMode", 1, { "Mix", "Bypass" });
    // This name was given to 650 above and now moves to 660. A lookup by name finds this law,
    // while the five-label one is still found by its id, 650.
    enumeration(660, "SVSwitchedOutputChannel", 8,
        { "No Output", "Analog Input 1", "Analog Input 2", "Analog Input 3", "Analog Input 4", "Analog Input 5",
            "Analog Input 6", "Analog Input 7", "Analog Input 8" });
    plainLaw<unsigned short>(661, "SVGenericWord", 0, 65535);
    byteLaw(662, "SVCobraNetRcvChannel", unitsNone, 0, 40);
    // The raw type could hold more than the maximum of 65535, so unlike 609 this law has raw
    // values outside its range.
    plainLaw<unsigned int>(663, "SVCobraNetGenericULong", 0, 65535u);
    plainLaw<unsigned short>(664, "SVCobraNetBundle", 0, 65279);
    // A different order from 641: "Parametric EQ2" is raw 0 here and raw 6 there, so a raw filter
    // type means nothing without the id it belongs to.
    enumeration(665, "SVFilterTypeEQ", 10,
        { "Parametric EQ2", "LowShelf 1", "HighShelf 1", "LowShelf 2", "HighShelf 2", "LowPass B1", "HighPass B1",
            "LowPass EQ2", "HighPass EQ2", "AllPass 1", "AllPass 2" });
    // Runs parallel to 667: the same raw value gives the same filter kind as low pass here and
    // high pass there. Raw 0 to 6 are Be2 to Be8, 7 to 14 are B1 to B8, and 15 to 17 are LR4, LR6
    // and LR8.
    enumeration(666, "SVFilterTypeLP", 17,
        { "LowPass Be2", "LowPass Be3", "LowPass Be4", "LowPass Be5", "LowPass Be6", "LowPass Be7", "LowPass Be8",
            "LowPass B1", "LowPass B2", "LowPass B3", "LowPass B4", "LowPass B5", "LowPass B6", "LowPass B7",
            "LowPass B8", "LowPass LR4", "LowPass LR6", "LowPass LR8" });
    enumeration(667, "SVFilterTypeHP", 17,
        { "HighPass Be2", "HighPass Be3", "HighPass Be4", "HighPass Be5", "HighPass Be6", "HighPass Be7",
            "HighPass Be8", "HighPass B1", "HighPass B2", "HighPass B3", "HighPass B4", "HighPass B5", "HighPass B6",
            "HighPass B7", "HighPass B8", "HighPass LR4", "HighPass LR6", "HighPass LR8" });
    plainLaw<float>(668, "SVFilterSlope", 0.1f, 12);
    enumeration(669, "SVOutputModeMC", 3, { "8/4 Ohm Stereo", "8/4 Ohm Bridge", "70 V Stereo", "100 V Bridge" });
    // Raw 1 to 9 start with 48 and raw 10 to 18 repeat the same endings with 96, so partners are 9
    // apart: "48_20_267" is raw 5 and "96_20_267" raw 14.
    enumeration(671, "SVCobraNetChannelInfo", 18,
        { "0_0_0", "48_16_133", "48_16_267", "48_16_533", "48_20_133", "48_20_267", "48_20_533", "48_24_133",
            "48_24_267", "48_24_533", "96_16_133", "96_16_267", "96_16_533", "96_20_133", "96_20_267", "96_20_533",
            "96_24_133", "96_24_267", "96_24_533" });
    enumeration(672, "SVOutputModeRVM", 1, { "Dual", "Bridge-Mono" });
    // Not the order of 665: raw 3 is "LowPass B1" here and "LowShelf 2" there.
    enumeration(673, "SVFilterTypeEQRVM", 10,
        { "Parametric EQ2", "LowShelf 1", "HighShelf 1", "LowPass B1", "HighPass B1", "LowShelf 2", "HighShelf 2",
            "LowPass B2", "HighPass B2", "AllPass 1", "AllPass 2" });
    // Parallel to 683 for high pass. The list is shorter than that of 666, so "LowPass LR4" is raw
    // 4 here and raw 15 there.
    enumeration(674, "SVFilterTypeLPFRVM", 5,
        { "LowPass B1", "LowPass B2", "LowPass B3", "LowPass B4", "LowPass LR4", "LowPass LR8" });
    enumeration(675, "SVLimiterLevel", 3, { "Off", "-3dB", "-6dB", "-12dB" });
    enumeration(676, "SVLimiterSpeed", 2, { "Slow", "Medium", "Fast" });
    enumeration(677, "SVInputSelect", 2, { "Stereo", "Sum (Ch1+Ch2)", "Input Y" });
    enumeration(678, "SVCobranetInput4", 16,
        { "No Audio", "A1", "A2", "A3", "A4", "B1", "B2", "B3", "B4", "C1", "C2", "C3", "C4", "D1", "D2", "D3", "D4" });
    enumeration(679, "SVCobraNetSourceSelect4", 3,
        { "CobraNet Input 1", "CobraNet Input 2", "CobraNet Input 3", "CobraNet Input 4" });
    enumeration(
        680, "SVAnalogSourceSelect4", 3, { "Analog Input 1", "Analog Input 2", "Analog Input 3", "Analog Input 4" });
    enumeration(681, "SVSwitchedOutputChannel4", 4,
        { "No Output", "Analog Input 1", "Analog Input 2", "Analog Input 3", "Analog Input 4" });
    enumeration(682, "SVListenBusSelect4", 3, { "Channel 1", "Channel 2", "Channel 3", "Channel 4" });
    enumeration(683, "SVFilterTypeHPFRVM", 5,
        { "HighPass B1", "HighPass B2", "HighPass B3", "HighPass B4", "HighPass LR4", "HighPass LR8" });
    plainLaw<unsigned int>(684, "SVIPAddressClass", 0, 4294967295u);
    decibelByte(685, "SVFilterGainRvm", -15, 15);
    plainLaw<float>(687, "RVMSignalDelay", 0, 0.05f);
    byteLaw(688, "SVSynthGain2Rvm", unitsDecibel, 0, 15);
    // The same bounds as 685, but the raw value is a float and can hold fractions, where 685 keeps
    // whole numbers in a signed byte.
    plainLaw<float>(689, "SVBandPassGainRvm", -15, 15);
    decibelByte(690, "SVFaderAttn", -80, 0);
    enumeration(691, "SVOutputModeRvm", 1, { "8/4 Ohm", "70 Volt" });
    enumeration(697, "SVSwitchedOutputChannelNr", 4,
        { "No Output", "Analog Input 1", "Analog Input 2", "Amplifier Output 1", "Amplifier Output 2" });
    // Has one analog input where 697 has two, which moves the amplifier outputs down by one:
    // "Amplifier Output 1" is raw 2 here and raw 3 there.
    enumeration(698, "SVSwitchedOutputChannelNrDp", 4,
        { "No Output", "Analog Input", "Amplifier Output 1", "Amplifier Output 2", "Amplifier Output 3" });
    enumeration(699, "SVStereoMonoZorvex", 2, { "0", "Dual", "Bridge-Mono" });
    enumeration(700, "SVInputModeZorvex", 3,
        { "Analog", "Digital", "Digital with Analog Backup", "Digital with Analog Override" });
    decibelByte(703, "SVGainReductionLite", -80, 20);
    // The labels match raw 0 to 7 of 613, which has one more entry at raw 8.
    enumeration(704, "SVAuxInputMode", 7,
        { "None", "Mute Channel 1", "Mute Chanel 2", "Mute Channel 1 and Channel 2", "Power Off Channel 1",
            "Power Off Channel 2", "Power Off Channel 1 and Channel 2", "Increment Preset" });
    plainLaw<float>(733, "SVGenericFloat", -largestFloat, largestFloat);
    // Replaces the law stored above under "SVSignalGeneratorMode"; both names now lead to this
    // one.
    enumeration(737, "SVSigGenMode", 2, { "White Noise", "Pink Noise", "Sinewave" });
    enumeration(743, "SVDisplayBarMeterType", 3, { "Attenuation", "Input Levels", "Output Levels", "Thermal %" });
    enumeration(746, "SVFixedGainMode", 2, { "Disabled", "26dB", "32dB" });
    plainLaw<unsigned short>(750, "SVTempSenseWord", 0, 65535);
    enumeration(756, "SVDisableProtocol", 2, { "Enable Both", "Disable Palidor", "Disable Vexlink" });
    // A plain byte range without label texts, unlike the enumerations around it.
    byteLaw(757, "SVLimiterMode", unitsNone, 0, 2);
    enumeration(788, "SVPriorityInputStatus", 3, { "None", "Low", "Medium", "High" });
    enumeration(800, "SVSumToMonoDetectorMode", 1, { "AND", "OR" });
    enumeration(801, "SVAmpOnlineStatus", 2, { "No Link", "Link", "Link+Clients" });
    plainLaw<float>(806, "SVLimiterThreshold", 1, 500);
    // Network entries repeat the analog ones 12 higher: "Analog Input 1" is raw 1 and "Network
    // Input 1" raw 13, "Analog Inputs 1 + 2" is raw 9 and "Network Inputs 1 + 2" raw 21.
    enumeration(811, "SVPriorityInputSource", 24,
        { "None", "Analog Input 1", "Analog Input 2", "Analog Input 3", "Analog Input 4", "Analog Input 5",
            "Analog Input 6", "Analog Input 7", "Analog Input 8", "Analog Inputs 1 + 2", "Analog Inputs 3 + 4",
            "Analog Inputs 5 + 6", "Analog Inputs 7 + 8", "Network Input 1", "Network Input 2", "Network Input 3",
            "Network Input 4", "Network Input 5", "Network Input 6", "Network Input 7", "Network Input 8",
            "Network Inputs 1 + 2", "Network Inputs 3 + 4", "Network Inputs 5 + 6", "Network Inputs 7 + 8" });
    enumeration(812, "SVAmpModel", 9,
        { "Model 0", "Model 1", "Model 2", "Model 3", "Model 4", "Model 5", "Model 6", "Model 7", "Model 8",
            "Model 9" });
    enumeration(813, "SVPortOutputMode", 3, { "Manual", "Report Errors", "Report Online Status", "Programmable" });
    enumeration(814, "SVPortInputMode", 4, { "Set", "Vary", "Preset", "Bump", "Autobump" });
    enumeration(815, "SVAutoStandbyInputSelector", 1, { "Input Router", "Processing Output" });
    enumeration(816, "SVFrontPanelBlackout", 2, { "Normal", "Blackout", "Screen Saver" });
    textLaw(1000, "SVAvbConfiguration");
    textLaw(1001, "SVAvbPtpGrandMasterId");
    enumeration(1050, "SVAvbTalkerState", 1, { "Inactive", "Active" });
    enumeration(1060, "SVAvbListenerState", 1, { "Inactive", "Active" });
    // The lower bound is far above 0, so a state variable still at raw 0 is outside this range.
    plainLaw<unsigned int>(1051, "SVAvbPresentationOffset", 500000, 2000000u);
    byteLaw(1085, "SVAvbPtpPriority", unitsNone, 0, 255);
    enumeration(1087, "SVAvbSyncRatePrimary", 1, { "10 Hz", "100 Hz" });
    plainLaw<unsigned short>(1091, "SVDacLevel", 0, 1022);
}

} // namespace TQ2

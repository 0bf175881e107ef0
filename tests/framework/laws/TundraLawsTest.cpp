/*
 * Pins down the Tundra catalogue and how it lives beside the other three. The gain conversions are
 * tested on laws built directly, without the registry; the remaining tests register catalogues and
 * look laws up by id or name. Counts matter here because a second law under a used id replaces the
 * first without an error, so a clash shows only as a smaller total. Tests without the fixture have
 * to empty the registry themselves.
 */
#include "LawProperties.h"
#include "LawTestSupport.h"

#include "laws/TundraControlLaw.h"
#include "laws/TundraControlLaws.h"
#include "laws/VantorControlLaws.h"

#include <map>
#include <set>
#include <typeinfo>

using namespace TQ2;

namespace {

class TundraLaws : public testing::Test
{
protected:
    void SetUp() override { registerTundraControlLaws(); }
    void TearDown() override { deleteControlLaws(); }
};

} // namespace

TEST(TundraGain, Conversions)
{
    const TundraGainControlLaw gain;
    const TundraGainReductionControlLaw reduction;
    // A raw unit is half a decibel and raw 200 is 0 dB, so display = raw / 2 - 100: raw 240 gives
    // 120 - 100 = 20.
    const struct
    {
        unsigned char raw;
        double display;
    } toDisplay[] = { { 0, -100 }, { 1, -99.5 }, { 200, 0 }, { 240, 20 }, { 255, 27.5 } };
    for (const auto& row : toDisplay)
        EXPECT_EQ(gain.toDisplay(row.raw), row.display) << int(row.raw);
    // The way back is (display + 100) * 2, rounded and held to 0..255. -99.8 gives 0.4 and so raw
    // 0, -99.75 gives 0.5 and rounds up to 1, and 27.6 gives 255.2 and so 255. NaN has no nearest
    // raw value and must come out as 0.
    const struct
    {
        double display;
        unsigned char raw;
    } fromDisplay[] = { { -100, 0 }, { -150, 0 }, { -99.8, 0 }, { -99.75, 1 }, { 20, 240 }, { 25, 250 }, { 27.5, 255 },
        { 27.6, 255 }, { std::nan(""), 0 } };
    for (const auto& row : fromDisplay) {
        EXPECT_EQ(gain.fromDisplay(row.display), row.raw) << row.display;
        EXPECT_EQ(reduction.fromDisplay(row.display), row.raw) << row.display;
    }
    // Covers the whole byte range, so neither rounding nor the limits may move a raw value on its
    // way through decibels.
    for (int r = 0; r < 256; ++r) {
        const auto raw = static_cast<unsigned char>(r);
        EXPECT_EQ(gain.fromDisplay(gain.toDisplay(raw)), raw);
        EXPECT_EQ(reduction.toDisplay(raw), gain.toDisplay(raw));
    }
    unsigned char v = 250;
    EXPECT_TRUE(gain.clamp(0, 240, false, false, v));
    EXPECT_EQ(v, 240);
    // Raw 0..240 spans -100..20 dB, which is 120 dB, and 0 dB lies 100 dB above the bottom.
    // Halfway is -40 dB, raw 120.
    EXPECT_NEAR(gain.normalise(200, 0, 240), 100.0 / 120, 1e-12);
    EXPECT_EQ(gain.denormalise(0.5, 0, 240, 0), 120);
    v = 200;
    // One step is a whole decibel, two raw units, and not the smallest raw change.
    gain.step(1, 0, 240, false, false, v);
    EXPECT_EQ(v, 202);
    const ControlLawStringFormat own(6, 0x30001);
    EXPECT_EQ(gain.format(200, 0, 240, false, false, own), "0dB");
    EXPECT_EQ(reduction.format(200, 0, 240, false, false, own), "0dBFS");
    EXPECT_EQ(gain.parse("-3dB"), 194);

    // The base law applies no offset or scale, so raw 2 displays as 2, and it has no special value
    // at either end.
    const TundraControlLaw plain(unitsNone, 0, 2);
    EXPECT_EQ(plain.toDisplay(static_cast<unsigned char>(2)), 2.0);
    EXPECT_FALSE(plain.hasMinOut());
    EXPECT_FALSE(plain.hasMaxOut());
}

TEST_F(TundraLaws, Catalogue)
{
    const auto ids = registeredIds();
    EXPECT_EQ(ids.size(), 179u);
    EXPECT_EQ(getControlLawId("TundraGain"), 581);
    EXPECT_EQ(getControlLaw(581)->toDisplay(VexValue(static_cast<unsigned char>(200))), 0.0);
    // Replacing a law deletes it. If two ids held one object, replacing either would leave the
    // other with a dangling pointer.
    EXPECT_NE(getControlLaw(692), getControlLaw(546));
    EXPECT_FALSE(hasControlLaw(518));
    EXPECT_TRUE(hasControlLaw(512));
    EXPECT_TRUE(hasControlLaw(1091));
    // Two names may lead to one id.
    EXPECT_EQ(getControlLawId("SVSignalGeneratorMode"), 737);
    EXPECT_EQ(getControlLawId("SVSigGenMode"), 737);
    EXPECT_EQ(getControlLawId("SVSwitchedOutputChannel"), 660);
    EXPECT_EQ(getControlLaw(650)->getEnumLabels().size(), 5u);

    // Laws that would have shared ids have their own.
    EXPECT_EQ(getControlLawId("SVCompressorAttackTime"), 565);
    EXPECT_EQ(getControlLawId("SVCompressorReleaseTime"), 566);
    EXPECT_EQ(getControlLawId("SVCompressorMakeupGain"), 570);
    EXPECT_EQ(getControlLawId("SVCompressorSignalStatus"), 571);
    EXPECT_EQ(getControlLawId("SVGenericFloat"), 733);
    EXPECT_FALSE(getControlLaw(533)->isEnumerated());
    EXPECT_EQ(getControlLaw(533)->getMaxValue().get<unsigned char>(), 255);
    EXPECT_EQ(getControlLaw(571)->getEnumLabels().at(3), "Above Knee");

    // Enumerations from 1: label k belongs to raw k.
    const ControlLawStringFormat own(6, 0x30001);
    auto& stereo = RegisteredLaws::law<unsigned char>("SVStereoMono");
    EXPECT_EQ(stereo.format(1, 1, 3, true, true, own), "Dual");
    EXPECT_EQ(stereo.format(3, 1, 3, true, true, own), "Parallel-Mono");
    EXPECT_EQ(RegisteredLaws::law<unsigned char>("SVThermalLimiterStepSize").format(12, 1, 12, true, true, own), "6.0");

    // Inverted decibel bytes are signed bytes with a real range.
    auto& threshold = RegisteredLaws::law<signed char>("SVAutoStandbyThreshold");
    EXPECT_EQ(threshold.getMin(), -40);
    EXPECT_EQ(threshold.getMax(), 16);
    EXPECT_EQ(threshold.format(-12, -40, 16, true, true, own), "-12dB");
    EXPECT_EQ(RegisteredLaws::law<signed char>("SVOutputAttenuator").getMin(), -100);

    auto& ampModel = *getControlLaw(812);
    EXPECT_EQ(ampModel.getEnumLabels().front(), "Model 0");
    EXPECT_EQ(ampModel.getEnumLabels().back(), "Model 9");

    auto& onOff = RegisteredLaws::law<unsigned char>("SVGenericOnOff");
    EXPECT_EQ(onOff.format(0, 0, 1, false, false, own), "Off");
    // A raw value with no label is printed as a number, not forced to the nearest label.
    EXPECT_EQ(onOff.format(2, 0, 1, false, false, own), "2");
    auto& filters = RegisteredLaws::law<unsigned char>("SVFilterType45A");
    EXPECT_EQ(filters.format(15, 0, 44, false, false, own), "LowPass B3");
    EXPECT_EQ(filters.format(44, 0, 44, false, false, own), "HighPass LR8");
    EXPECT_EQ(getControlLaw(698)->getEnumLabels().at(1), "Analog Input");
    EXPECT_EQ(getControlLaw(626)->getEnumLabels().size(), 4u);
    EXPECT_EQ(getControlLaw(656)->getEnumLabels().size(), 2u);

    auto& frequency = RegisteredLaws::law<float>("SVFrequency");
    // Scale points keep the order they were given in, which is not ascending, so the comparison
    // goes by index.
    const float points[] = { 20, 1000, 5000, 20000, 100, 2000, 10000, 50, 500, 200 };
    ASSERT_EQ(frequency.getScalePoints().size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(frequency.getScalePoints()[i] == VexValue(points[i])) << i;
    EXPECT_EQ(frequency.getStringFormat().precision(), 1);

    EXPECT_EQ(getControlLaw(610)->getType(), 3);
    EXPECT_EQ(getControlLaw(609)->getMaxValue().get<unsigned int>(), 4294967295u);
    // The largest float lies just above the law's limit of 3.4e38, so clamp has to change it and
    // report true.
    float largest = 3.4028235e38f;
    EXPECT_TRUE(RegisteredLaws::law<float>("SVGenericFloat").clamp(-3.4e38f, 3.4e38f, false, false, largest));
    EXPECT_EQ(largest, 3.4e38f);
    EXPECT_EQ(getControlLaw(517)->getType(), 9);

    for (std::uint16_t id : ids) {
        ControlLawBase* law = getControlLaw(id);
        if (law->isEnumerated()) {
            // Labels are indexed by raw value from 0, so a maximum of 3 needs four labels. This
            // also holds for enumerations whose range starts at 1: they still need an entry for
            // raw 0.
            EXPECT_EQ(law->getEnumLabels().size(), law->getMaxValue().toDouble() + 1) << id;
        }
    }
}

TEST(Catalogues, DistinctIds)
{
    // Each catalogue is counted in an empty registry, so two of its laws under one id would lower
    // the count.
    registerTundraControlLaws();
    const auto tundra = registeredIds();
    deleteControlLaws();
    registerVantorControlLaws();
    const auto vantor = registeredIds();
    deleteControlLaws();
    EXPECT_EQ(tundra.size(), 179u);
    EXPECT_EQ(vantor.size(), 56u);
}

TEST(Catalogues, ApplicationOrderKeepsEveryCataloguesLaws)
{
    using Signature = std::pair<std::string, std::string>;
    std::map<std::uint16_t, Signature> expected;
    // Notes what a catalogue registers on its own, then empties the registry so that the next one
    // starts clean. The class name and maximum are stored as strings because the laws are deleted
    // at the end of each call.
    const auto record = [&] {
        for (std::uint16_t id : registeredIds()) {
            ControlLawBase* law = getControlLaw(id);
            // Dereferencing the pointer makes typeid report the law's actual class instead of
            // ControlLawBase.
            expected[id] = { typeid(*law).name(), law->getMaxValue().toString() };
        }
        deleteControlLaws();
    };
    registerBuiltInControlLaws();
    record();
    registerTundraControlLaws();
    record();
    registerVantorControlLaws();
    record();
    registerVqmControlLaws();
    record();

    registerBuiltInControlLaws();
    registerTundraControlLaws();
    registerVantorControlLaws();
    registerVqmControlLaws();
    const auto ids = registeredIds();
    // 25 + 179 + 56 + 27 = 287, so no id is shared between catalogues. The signatures alone would
    // miss a clash: the later catalogue overwrites the expected entry just as it replaces the law.
    EXPECT_EQ(ids.size(), 287u);
    for (std::uint16_t id : ids) {
        ControlLawBase* law = getControlLaw(id);
        EXPECT_EQ(Signature(typeid(*law).name(), law->getMaxValue().toString()), expected.at(id)) << id;
    }
    deleteControlLaws();
}

TEST_F(TundraLaws, EveryLawKeepsItsProperties)
{
    // The fixture has already registered the Tundra laws, so this loop covers both catalogues.
    registerVantorControlLaws();
    for (std::uint16_t id : registeredIds())
        checkLawProperties(id);
}

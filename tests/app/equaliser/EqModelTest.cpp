/*
 * Exercises the equaliser model first on its own and then bound to an offline loudspeaker through
 * the BoundEqualiser fixture, whose template argument matches the equaliser kind. Values are
 * normalised to 0..1, and half gain means 0 dB. The bound tests write either through the model's
 * setters or through the device's own state variables, then check what the other side holds and
 * which signals came out. User edits and device reports have separate signals, so many tests keep
 * a spy on each. The later tests save a tuned model as a variant and restore it into a second
 * model on a second device.
 */
#include "BoundEqualiser.h"

#include "equaliser/EqModel.h"
#include "loudspeakerlink/SVLookup.h"

#include "statevariables/SVBase.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using QuillonAppTest::BoundEqualiser;
using Vorp::EqModel;

TEST(EqModelKindsTest, KindsSetBandsAndRanges)
{
    struct Case
    {
        int kind;
        int knobs;
        double minGain;
        double maxGain;
        int bandpass;
        bool mixer;
        double fifthType;
    };
    // One row per kind, in the order of the fields above. Kind 1 is the odd one out: a narrower
    // gain range, fewer bandpass bands than knobs, and a fifth band that starts as a different
    // filter type.
    const Case cases[] = { { 1, 5, -20, 20, 4, true, 0.3 }, { 3, 4, -24, 24, 4, false, 0 },
        { 4, 8, -24, 24, 8, false, 0 }, { 7, 8, -24, 24, 8, false, 0 } };
    for (const Case& c : cases) {
        EqModel model(c.kind, nullptr);
        EXPECT_EQ(model.eqKind(), c.kind);
        EXPECT_EQ(model.numKnobs(), c.knobs) << c.kind;
        EXPECT_EQ(model.minGain(), c.minGain) << c.kind;
        EXPECT_EQ(model.maxGain(), c.maxGain) << c.kind;
        EXPECT_EQ(model.numBandpass(), c.bandpass) << c.kind;
        EXPECT_EQ(model.isMixerEq(), c.mixer) << c.kind;
        // Index 4 is the fifth band. Index 3 is checked as well, to show that the special default
        // of kind 1 does not spread to its neighbour.
        EXPECT_EQ(model.defaultBandType(4), c.fifthType) << c.kind;
        EXPECT_EQ(model.defaultBandType(3), 0.0) << c.kind;
    }
    // A default-constructed model has kind 0 and no knobs, so it counts as flat and has nothing
    // selected. The de-esser values are compared exactly, so changing a default in the model has
    // to change it here too.
    EqModel internal;
    EXPECT_EQ(internal.eqKind(), 0);
    EXPECT_EQ(internal.numKnobs(), 0);
    EXPECT_TRUE(internal.isFlat());
    EXPECT_EQ(internal.selectedBand(), -1);
    EXPECT_EQ(internal.getDSFreq(), 0.7733099817514842);
    EXPECT_EQ(internal.getDSThreshold(), 0.53125);
    EXPECT_EQ(internal.getDSRatio(), 0.4);
    EXPECT_FALSE(internal.dsEnabled());
}

TEST(EqModelKindsTest, UnboundBandsReadZeroAndOutOfRangeBandsAreIgnored)
{
    EqModel model(4, nullptr);
    QSignalSpy gain(&model, &EqModel::bandGainChanged);
    // Kind 4 uses eight bands, so 8 is the first index past the end and -1 lies just below the
    // start. Writes to either must be dropped without a signal.
    model.setBandGain(8, 0.7);
    model.setBandGain(-1, 0.7);
    EXPECT_EQ(gain.count(), 0);
    EXPECT_EQ(model.getBandGain(0), 0.0);
    EXPECT_EQ(model.getBandGain(9), 0.0);
    // The model keeps twelve band objects even though this kind uses eight. The lookup therefore
    // accepts 0 to 11 and gives null on both sides of that range.
    EXPECT_EQ(model.band(11), model.findChildren<Vorp::EqParams*>().value(11));
    EXPECT_EQ(model.band(12), nullptr);
    EXPECT_EQ(model.band(-1), nullptr);
    EXPECT_EQ(model.selectedFreq(), 0.0);
    EXPECT_EQ(model.selectedQString(), QString());
}

TEST(EqModelKindsTest, SelectionOutsideTheBandsIsIgnored)
{
    EqModel model(1, nullptr);
    QSignalSpy selected(&model, &EqModel::selectedBandChanged);
    // Selection is limited by the twelve band objects and not by the five knobs of kind 1, so
    // index 5 is accepted although the knobs end at 4.
    model.setSelectedBand(5);
    EXPECT_EQ(model.selectedBand(), 5);
    for (int band : { 12, -2, 100 })
        model.setSelectedBand(band);
    EXPECT_EQ(model.selectedBand(), 5);
    // Only the first selection counts: the three rejected indexes must neither change the
    // selection nor announce one.
    EXPECT_EQ(selected.count(), 1);
    // -1 is the one negative value allowed, and it clears the selection.
    model.setSelectedBand(-1);
    EXPECT_EQ(model.selectedBand(), -1);
}

TEST(EqModelKindsTest, DeEsserValues)
{
    EqModel model(1, nullptr);
    // The position runs linearly from 0 at norm2kHz to 1 at norm15kHz. Anything below the lower
    // end, such as 0.1, is held at 0, and the midpoint of the two gives 0.5.
    EXPECT_EQ(model.deEsserPosition(model.norm2kHz()), 0.0);
    EXPECT_EQ(model.deEsserPosition(0.1), 0.0);
    EXPECT_EQ(model.deEsserPosition(model.norm15kHz()), 1.0);
    EXPECT_NEAR(model.deEsserPosition((model.norm2kHz() + model.norm15kHz()) / 2), 0.5, 1e-12);

    QSignalSpy user(&model, &EqModel::dsFreqChanged);
    QSignalSpy device(&model, &EqModel::devDSFreqChanged);
    // A relative change of 1e-14 is treated as no change. The next two calls do change the value,
    // one as a user edit and one marked as coming from the device, so each spy ends at exactly
    // one.
    model.setDSFreq(model.getDSFreq() * (1 + 1e-14));
    model.setDSFreq(0.25);
    model.setDSFreq(0.5, true);
    EXPECT_EQ(user.count(), 1);
    EXPECT_EQ(device.count(), 1);
    QSignalSpy enabled(&model, &EqModel::dsEnabledChanged);
    // The de-esser starts disabled, so disabling it again is silent and only the second call is
    // counted.
    model.setDSEnabled(false);
    model.setDSEnabled(true);
    EXPECT_EQ(enabled.count(), 1);
}

using EqLoudspeaker = BoundEqualiser<4>;

TEST_F(EqLoudspeaker, BindingFilesBypassFlattenAndTwelveBands)
{
    EXPECT_NE(lookup.deviceSV("\\\\Node\\Peq\\SV\\Bypass"), nullptr);
    EXPECT_NE(lookup.deviceSV("\\\\Node\\Peq\\SV\\Flatten"), nullptr);
    int filed = 0;
    // State variable names count bands from 1 while the model counts from 0, so B_1 belongs to
    // band(0) and B_12 to band(11).
    for (int band = 1; band <= 12; ++band) {
        Vorp::EqParams* params = model.band(band - 1);
        for (const char* name : { "Freq", "Gain", "Q", "Slope", "Type" }) {
            const std::string path = "\\\\Node\\Peq\\SV\\B_" + std::to_string(band) + "_" + name;
            Vorp::DeviceSV* proxy = lookup.deviceSV(path);
            ASSERT_NE(proxy, nullptr) << path;
            // Each proxy is a child of its band's parameter object, which ties its lifetime to
            // that band.
            EXPECT_EQ(proxy->parent(), params) << path;
            filed += proxy->isResolved() ? 1 : 0;
        }
    }
    // Twelve bands with five parameters each make 60, so the four bands beyond the eight in use
    // are bound to the device as well.
    EXPECT_EQ(filed, 60);
    // The loudspeaker's own default is bypassed.
    EXPECT_TRUE(model.getIsBypassed());
    EXPECT_TRUE(model.property("isBypassed").toBool());
}

TEST_F(EqLoudspeaker, DeviceReportsOfTheSelectedBandAreDeviceSignals)
{
    // Setting the text on the device's own variable plays the part of a device report. The 6 dB
    // also keep the band from being flat, because selecting a flat band would move its frequency.
    peq("B_2_Gain").setText("6", TQ2::internalRequester, true);
    model.setSelectedBand(1);
    QSignalSpy deviceGain(&model, &EqModel::devEqGainChanged);
    QSignalSpy deviceFreq(&model, &EqModel::devEqFreqChanged);
    QSignalSpy band(&model, &EqModel::eqBandChanged);
    QSignalSpy parameters(&model, &EqModel::eqParameterChanged);

    // B_2 is the selected band 1, B_5 the unselected band 4. Both raise the general band and
    // parameter signals, hence two of each, but only the selected one raises devEqGainChanged.
    peq("B_2_Gain").setText("-3", TQ2::internalRequester, true);
    peq("B_5_Gain").setText("-3", TQ2::internalRequester, true);
    ASSERT_EQ(deviceGain.count(), 1);
    EXPECT_EQ(deviceGain.at(0).at(0).toInt(), 1);
    EXPECT_EQ(deviceFreq.count(), 0);
    ASSERT_EQ(band.count(), 2);
    EXPECT_EQ(band.at(1).at(0).toInt(), 4);
    // The second argument is the proxy that changed, which lets a receiver tell a gain report from
    // a frequency report of the same band.
    EXPECT_EQ(band.at(1).at(1).value<Vorp::DeviceSV*>(), &model.band(4)->gainSV());
    EXPECT_EQ(parameters.count(), 2);

    // Another band selected, the old one is no longer heard.
    model.setSelectedBand(4);
    // This report now comes from an unselected band, so the gain count has to stay at one. The
    // frequency report of band 4 shows that listening has moved along with the selection.
    peq("B_2_Gain").setText("2", TQ2::internalRequester, true);
    peq("B_5_Freq").setText("200", TQ2::internalRequester, true);
    EXPECT_EQ(deviceGain.count(), 1);
    ASSERT_EQ(deviceFreq.count(), 1);
    EXPECT_EQ(deviceFreq.at(0).at(0).toInt(), 4);

    peq("Bypass").setText("0", TQ2::internalRequester, true);
    EXPECT_FALSE(model.getIsBypassed());
}

TEST_F(EqLoudspeaker, ChangesBelowATenThousandthAnnounceNothing)
{
    // Frequency, gain and Q follow the same rules, so the table holds member pointers and one loop
    // body checks all three. The slope and type setters are not covered here.
    struct Setter
    {
        const char* name;
        void (EqModel::*set)(int, double, bool);
        double (EqModel::*get)(int) const;
        void (EqModel::*user)(int);
        void (EqModel::*device)(int);
    };
    const Setter setters[] = {
        { "freq", &EqModel::setBandFreq, &EqModel::getBandFreq, &EqModel::bandFreqChanged, &EqModel::devEqFreqChanged },
        { "gain", &EqModel::setBandGain, &EqModel::getBandGain, &EqModel::bandGainChanged, &EqModel::devEqGainChanged },
        { "q", &EqModel::setBandQ, &EqModel::getBandQ, &EqModel::bandQChanged, &EqModel::devEqQChanged },
    };
    // No band is selected in this test. The setters announce the band they are given whatever the
    // selection is, unlike reports arriving from the device.
    const int band = 2;
    for (const Setter& s : setters) {
        QSignalSpy user(&model, s.user);
        QSignalSpy device(&model, s.device);
        const double start = (model.*s.get)(band);
        (model.*s.set)(band, start + 0.00009, false);
        (model.*s.set)(band, start - 0.00009, true);
        // One small step was made as a user edit and one as a device edit, so the sum catches a
        // signal on either path.
        EXPECT_EQ(user.count() + device.count(), 0) << s.name;

        // Steps by a quarter in whichever direction stays within 0..1. A gain starting at 0.5 goes
        // to 0.75, and a value of 0.9 would go to 0.65.
        const double moved = start > 0.5 ? start - 0.25 : start + 0.25;
        (model.*s.set)(band, moved, false);
        EXPECT_EQ(user.count(), 1) << s.name;
        EXPECT_EQ(device.count(), 0) << s.name;
        EXPECT_NEAR((model.*s.get)(band), moved, 1e-3) << s.name;

        (model.*s.set)(band, start, true);
        // Going back to the start value with the device flag set raises the device signal only.
        // The user count still stands at one from the step before.
        EXPECT_EQ(user.count(), 1) << s.name;
        ASSERT_EQ(device.count(), 1) << s.name;
        EXPECT_EQ(device.at(0).at(0).toInt(), band) << s.name;
    }
}

TEST_F(EqLoudspeaker, GainIsClampedFromAboveOnly)
{
    model.setBandGain(3, 1.7);
    EXPECT_EQ(model.getBandGain(3), 1.0);
    // A negative gain is dropped and not clamped to 0, so the 1.0 from the previous call remains.
    model.setBandGain(3, -0.5);
    EXPECT_EQ(model.getBandGain(3), 1.0);
}

TEST_F(EqLoudspeaker, FilterTypesAreTheLoudspeakersIndexInTenths)
{
    model.setBandFilterType(1, 0.2);
    // The model counts types in tenths and the device in sixths: 0.2 is index 2, stored at
    // position 2 / 6, and multiplying by 6 gives the index back.
    EXPECT_EQ(peq("B_2_Type").getPosition(TQ2::internalRequester, true) * 6, 2.0);
    EXPECT_NEAR(model.getBandFilterType(1), 0.2, 1e-12);
    // Beyond the pass filters the proxy stores nothing.
    model.setBandFilterType(1, 0.7);
    EXPECT_NEAR(model.getBandFilterType(1), 0.2, 1e-12);
}

TEST_F(EqLoudspeaker, SelectingAFlatBandMovesItToItsSlot)
{
    // The rest depends on the band being flat, and half gain is what makes it so.
    ASSERT_EQ(model.getBandGain(0), 0.5);
    model.setBandFreq(0, 0.3);
    model.setBandFreq(7, 0.3);
    model.setSelectedBand(0);
    // A band's slot is the middle of its share of the range, (band + 0.5) / 8: 0.0625 for band 0
    // and 0.9375 for band 7. The 0.3 set above lies well away from both, so the move is visible.
    EXPECT_NEAR(model.getBandFreq(0), 0.0625, 1e-3);
    model.setSelectedBand(7);
    EXPECT_NEAR(model.getBandFreq(7), 0.9375, 1e-3);

    // A band that is not flat keeps its frequency.
    model.setBandGain(3, 0.75);
    model.setBandFreq(3, 0.3);
    model.setSelectedBand(3);
    EXPECT_NEAR(model.getBandFreq(3), 0.3, 1e-3);
    EXPECT_NEAR(model.selectedFreq(), 0.3, 1e-3);
    EXPECT_NEAR(model.selectedGain(), 0.75, 1e-3);
    EXPECT_FALSE(model.selectedQString().isEmpty());
}

TEST_F(EqLoudspeaker, FlatMeansEveryBandInUseAtHalfGain)
{
    EXPECT_TRUE(model.isFlat());
    model.setBandGain(7, 0.6);
    EXPECT_FALSE(model.isFlat());
    // Bands beyond those in use do not count.
    model.setBandGain(7, 0.5);
    // Band 9 is written through its proxy. It exists and is bound, but lies past the eight bands
    // that isFlat looks at.
    model.band(9)->gainSV().setValue(0.9);
    EXPECT_TRUE(model.isFlat());
}

TEST_F(EqLoudspeaker, OfflineFlattenResetsEverything)
{
    // Bypass, gain, frequency, type and selection are all moved off their defaults first, so that
    // each later check proves a reset.
    model.setIsBypassed(false);
    model.setBandGain(2, 0.8);
    model.setBandFreq(2, 0.2);
    model.setBandFilterType(2, 0.1);
    model.setSelectedBand(2);
    QSignalSpy flattened(&model, &EqModel::flattenAll);
    QSignalSpy flattenChanged(&model, &EqModel::flattenChanged);

    // Writing true to the property is the request to flatten. With no device online the model does
    // the work itself before this call returns, so the checks can follow directly.
    model.setProperty("isFlattened", true);

    EXPECT_EQ(model.selectedBand(), -1);
    EXPECT_TRUE(model.getIsBypassed());
    for (int i = 0; i < model.numKnobs(); ++i) {
        EXPECT_TRUE(model.band(i)->gainSV().isDefault()) << i;
        EXPECT_TRUE(model.band(i)->typeSV().isDefault()) << i;
        EXPECT_TRUE(model.band(i)->freqSV().isDefault()) << i;
        EXPECT_TRUE(model.band(i)->qSV().isDefault()) << i;
    }
    // The request is cleared once it has been carried out, so the property reads false again and
    // can be set for another flatten.
    EXPECT_FALSE(model.property("isFlattened").toBool());
    EXPECT_EQ(flattened.count(), 1);
    EXPECT_GE(flattenChanged.count(), 1);
    EXPECT_TRUE(sets().empty());
}

TEST_F(EqLoudspeaker, BandsResetToFlatAndReportIt)
{
    model.setBandGain(4, 0.7);
    model.setBandFilterType(4, 0.2);
    EXPECT_FALSE(model.isBandFlat(4));
    model.resetBandToFlat(4);
    EXPECT_EQ(model.getBandGain(4), 0.5);
    EXPECT_EQ(model.getBandFilterType(4), 0.0);
    // Resetting also sends the band to its slot, here 4.5 / 8 = 0.5625.
    EXPECT_NEAR(model.getBandFreq(4), 4.5 / 8, 1e-3);
    EXPECT_TRUE(model.isBandFlat(4));
    // Unbound bands read gain 0, which is not the flat value of 0.5, so an unbound band is not
    // reported as flat.
    EqModel unbound(4, nullptr);
    EXPECT_FALSE(unbound.isBandFlat(4));
}

TEST_F(EqLoudspeaker, ThreeStoredBandsRestoreThoseAndResetTheRest)
{
    // Every band starts at a gain that is neither the default nor a stored one, so a band that
    // fromVariant skipped would show up as 0.25.
    for (int i = 0; i < 8; ++i)
        model.setBandGain(i, 0.25);
    QVariantList bands;
    for (double gain : { 0.6, 0.7, 0.8 })
        bands.append(
            QVariantMap { { "gain", gain }, { "freq", 0.4 }, { "q", 0.3 }, { "slope", 0.5 }, { "type", 1.0 / 3 } });
    model.fromVariant(QVariantMap { { "Bands", bands } });

    const double gains[] = { 0.6, 0.7, 0.8 };
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(model.getBandGain(i), gains[i], 1e-3) << i;
        EXPECT_NEAR(model.getBandFreq(i), 0.4, 1e-3) << i;
        // Types are stored as the device's position: 1 / 3 is 2 / 6, index 2, which the getter
        // returns as 0.2.
        EXPECT_NEAR(model.getBandFilterType(i), 0.2, 1e-9) << i;
    }
    for (int i = 3; i < 8; ++i)
        EXPECT_TRUE(model.band(i)->gainSV().isDefault()) << i;

    // A count names fewer bands; a stored frequency at the top comes back at its default.
    bands[0] = QVariantMap { { "gain", 0.9 }, { "freq", 1.0 } };
    // The list still has an entry with gain 0.7 for band 1, but a count of 1 stops after the first
    // entry, so band 1 goes back to its default.
    model.fromVariant(QVariantMap { { "Bands", bands } }, 1);
    EXPECT_NEAR(model.getBandGain(0), 0.9, 1e-3);
    EXPECT_TRUE(model.band(0)->freqSV().isDefault());
    EXPECT_TRUE(model.band(1)->gainSV().isDefault());
}

TEST_F(EqLoudspeaker, AnActiveEqualiserComesBackActive)
{
    model.setIsBypassed(false);
    model.setDSEnabled(false);
    model.setBandGain(1, 0.75);
    const QVariantMap saved = model.toVariant().toMap();
    EXPECT_EQ(saved.value("isBypassed"), QVariant(false));
    // Only the eight bands in use are saved, not all twelve. Fixed facts about the model, such as
    // its object name and knob count, are left out.
    EXPECT_EQ(saved.value("Bands").toList().size(), 8);
    EXPECT_FALSE(saved.contains("objectName"));
    EXPECT_FALSE(saved.contains("numKnobs"));

    TQ2::Device* other = createDevice("KWD312", "other");
    EqModel restored(4, nullptr);
    Vorp::SVLookup otherLookup;
    restored.bindToDevice(&otherLookup);
    otherLookup.setDevice(other, false);
    // The saved state has the de-esser off and the bypass off. Starting the second model with both
    // on means the restored values can only have come from the variant.
    restored.setDSEnabled(true);
    ASSERT_TRUE(restored.getIsBypassed());
    restored.fromVariant(saved);
    EXPECT_FALSE(restored.getIsBypassed());
    EXPECT_FALSE(restored.dsEnabled());
    EXPECT_NEAR(restored.getBandGain(1), 0.75, 1e-3);

    // Absent values are left alone; fromVariant bypasses first.
    QVariantMap withoutBypass = saved;
    withoutBypass.remove("isBypassed");
    // The model is active after the restore above, so finding it bypassed now shows that
    // fromVariant itself sets the bypass before it reads the map.
    restored.fromVariant(withoutBypass);
    EXPECT_TRUE(restored.getIsBypassed());
}

// Saved on a LAN after the loudspeaker flattened its bands and the user
// tuned them again: opened offline, nothing is flattened a second time.
TEST_F(EqLoudspeaker, AFlattenedThenTunedEqualiserComesBackAsSaved)
{
    model.setIsBypassed(false);
    model.setBandGain(1, 0.75);
    model.setBandFreq(3, 0.3);
    QVariantMap saved = model.toVariant().toMap();
    // Puts the flag into the saved map as if the device had reported it. Setting the same property
    // by hand would start a flatten, but restoring it must only store the value.
    saved.insert("isFlattened", true);

    EqModel restored(4, nullptr);
    Vorp::SVLookup otherLookup;
    restored.bindToDevice(&otherLookup);
    otherLookup.setDevice(createDevice("KWD312", "other"), false);
    QSignalSpy flattened(&restored, &EqModel::flattenAll);
    restored.fromVariant(saved);

    EXPECT_FALSE(restored.getIsBypassed());
    EXPECT_TRUE(restored.property("isFlattened").toBool());
    EXPECT_NEAR(restored.getBandGain(1), 0.75, 1e-3);
    EXPECT_NEAR(restored.getBandFreq(3), 0.3, 1e-3);
    EXPECT_EQ(flattened.count(), 0);
    // Saving again has to give the same map, flag included, so repeated saving and loading does
    // not drift.
    EXPECT_EQ(restored.toVariant(), QVariant(saved));
}

using EqMixer = BoundEqualiser<1>;

TEST_F(EqMixer, TheMixerQCurveSpansItsRange)
{
    // Half of the mixer's -20 to 20 dB range is 0 dB, which the reading of Q from the damping term
    // below depends on.
    model.setBandGain(0, 0.5);
    for (const auto& [position, q] : { std::pair { 0.0, 0.05 }, std::pair { 1.0, 15.0 } }) {
        model.setBandQ(0, position);
        ASSERT_EQ(model.getBandQ(0), position);
        // The coefficients are worked out here and only read by bandCoefficients, so this call has
        // to come after the Q is set and before the check.
        model.prepareBandCoefficients(0);
        // At 0 dB the peak's damping term is 1 / Q.
        EXPECT_NEAR(1.0 / model.bandCoefficients(0).c[4], q, q * 1e-5) << position;
    }
}

} // namespace

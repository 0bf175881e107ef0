/*
 * Checks how a mixer channel's setters turn changes into lines for the mixer, signals and recorded
 * entries. A plain call is a user change, a true report flag marks a value coming from the mixer,
 * and a true push flag asks for sending even without a change. The tests read the lines with
 * sent(), which also empties the queue, so each check sees only what happened since the previous
 * read. Later tests cover the dynamics model, equaliser, aux sends, meters, resets and the look of
 * the strip.
 */
#include "OfflineStripFixture.h"
#include "QtCommaDecimalLocale.h"

#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace Vorp;

namespace {

// A channel with number 3 on the offline simulation of a wm16 mixer.
class ChModelTest : public MixerChannelsTest::OfflineStripFixture
{
protected:
    void SetUp() override
    {
        OfflineStripFixture::SetUp();
        channel = new MixerChModel(&model);
        channel->setChannelIndex(3);
        // Discards whatever the setup sent, so a test starts with an empty queue.
        sent();
    }

    // Null until SetUp, which makes a new channel for each test.
    MixerChModel* channel = nullptr;
};

} // namespace

TEST_F(ChModelTest, UserChangesReportsAndPushesFollowTheSetterPattern)
{
    // Under a locale with a decimal comma, the lines must still be written with a dot.
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    QSignalSpy gain(channel, &ChModel::gainChanged);

    // A user change: sent, stored, announced, recorded.
    channel->setGain(0.328690190172717);
    // The line carries six significant digits, so 0.328690190172717 goes out as 0.32869, while
    // gain() keeps the full value.
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^i.3.mix^0.32869" }));
    EXPECT_EQ(channel->gain(), 0.328690190172717);
    ASSERT_EQ(gain.count(), 1);
    // The second argument of gainChanged repeats the report flag: false for a user change, true
    // for a report.
    EXPECT_EQ(gain.takeFirst().at(1).toBool(), false);

    // The same value again: nothing.
    channel->setGain(0.328690190172717);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(gain.count(), 0);

    // A report: stored, announced, recorded, not sent.
    channel->setGain(0.7, true);
    EXPECT_TRUE(sent().isEmpty());
    ASSERT_EQ(gain.count(), 1);
    EXPECT_EQ(gain.takeFirst().at(1).toBool(), true);

    // A push: sent although unchanged, announced, not recorded.
    channel->setGain(0.7, false, true);
    const QList<QByteArray> pushed = sent();
    EXPECT_EQ(pushed, QList<QByteArray>({ "SETD^i.3.mix^0.7" }));
    // The earlier signals were taken out of the spy, so this one is the push's own.
    EXPECT_EQ(gain.count(), 1);
    EXPECT_TRUE(model.written.isEmpty());
}

TEST_F(ChModelTest, EveryUserChangeSendsItsPathAndValueText)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    // The cases run in order on one channel, and each must change the stored value, since an
    // unchanged one sends nothing. Equaliser bands count from 0 in the calls but from 1 in the
    // paths, so band 1 becomes b2 and band 3 becomes b4, while 4 and 5 are hpf and lpf. Aux
    // numbers pass through unshifted.
    const struct
    {
        std::function<void()> change;
        QByteArray line;
        // The recorded entry, empty for setters that record none. Its number format differs from
        // the line's: 123456789 is recorded in full but sent as 1.23457e+08.
        QString written;
    } cases[] = {
        { [&] { channel->setGain(0.5); }, "SETD^i.3.mix^0.5", "3 gain 0.5" },
        { [&] { channel->setGain(1); }, "SETD^i.3.mix^1", "3 gain 1" },
        { [&] { channel->setGain(1e-05); }, "SETD^i.3.mix^1e-05", "3 gain 1e-05" },
        { [&] { channel->setGain(123456789); }, "SETD^i.3.mix^1.23457e+08", "3 gain 123456789" },
        { [&] { channel->setPan(0.25); }, "SETD^i.3.pan^0.25", "3 pan 0.25" },
        { [&] { channel->setMute(true); }, "SETD^i.3.mute^1", "3 mute true" },
        { [&] { channel->setSolo(true); }, "SETD^i.3.solo^1", "3 solo true" },
        { [&] { channel->setFxReverb(0.1); }, "SETD^i.3.fx.0.value^0.1", "3 fxReverb 0.1" },
        { [&] { channel->setFxReverbMute(true); }, "SETD^i.3.fx.0.mute^1", "3 fxReverbMute true" },
        { [&] { channel->setFxDelay(0.2); }, "SETD^i.3.fx.1.value^0.2", "3 fxDelay 0.2" },
        { [&] { channel->setFxDelayMute(true); }, "SETD^i.3.fx.1.mute^1", "3 fxDelayMute true" },
        { [&] { channel->setFxChorus(0.3); }, "SETD^i.3.fx.2.value^0.3", "3 fxChorus 0.3" },
        { [&] { channel->setFxChorusMute(true); }, "SETD^i.3.fx.2.mute^1", "3 fxChorusMute true" },
        { [&] { channel->setFxRoom(0.4); }, "SETD^i.3.fx.3.value^0.4", "3 fxRoom 0.4" },
        { [&] { channel->setFxRoomMute(true); }, "SETD^i.3.fx.3.mute^1", "3 fxRoomMute true" },
        { [&] { channel->setGateBypass(true); }, "SETD^i.3.gate.bypass^1", {} },
        { [&] { channel->setGateThreshold(0.1); }, "SETD^i.3.gate.thresh^0.1", {} },
        { [&] { channel->setGateDepth(0.1); }, "SETD^i.3.gate.depth^0.1", {} },
        { [&] { channel->setGateAttack(0.1); }, "SETD^i.3.gate.attack^0.1", {} },
        { [&] { channel->setGateRelease(0.1); }, "SETD^i.3.gate.release^0.1", {} },
        { [&] { channel->setGateHold(0.35); }, "SETD^i.3.gate.hold^0.35", {} },
        { [&] { channel->setEqBypass(true); }, "SETD^i.3.eq.bypass^1", {} },
        { [&] { channel->setDSFreq(0.1); }, "SETD^i.3.deesser.freq^0.1", {} },
        { [&] { channel->setDSThreshold(0.1); }, "SETD^i.3.deesser.threshold^0.1", {} },
        { [&] { channel->setDSRatio(0.1); }, "SETD^i.3.deesser.ratio^0.1", {} },
        { [&] { channel->setDSEnabled(true); }, "SETD^i.3.deesser.enabled^1", {} },
        { [&] { channel->setEqFreq(4, 0.2); }, "SETD^i.3.eq.hpf.freq^0.2", {} },
        { [&] { channel->setEqFreq(5, 0.9); }, "SETD^i.3.eq.lpf.freq^0.9", {} },
        { [&] { channel->setEqGain(1, 0.6); }, "SETD^i.3.eq.b2.gain^0.6", {} },
        { [&] { channel->setEqQ(3, 0.6); }, "SETD^i.3.eq.b4.q^0.6", {} },
        { [&] { channel->setAuxSendGain(3, 0.4); }, "SETD^i.3.aux.3.value^0.4", {} },
        { [&] { channel->setAuxSendMute(2, true); }, "SETD^i.3.aux.2.mute^1", {} },
        { [&] { channel->setAuxSendPrePost(1, true); }, "SETD^i.3.aux.1.post^1", {} },
    };
    for (const auto& c : cases) {
        c.change();
        // Copied before sent() is called, so that the entry is read as the change left it.
        const QStringList written = model.written;
        EXPECT_EQ(sent(), QList<QByteArray>({ c.line })) << c.line.constData();
        EXPECT_EQ(written, c.written.isEmpty() ? QStringList() : QStringList({ c.written })) << c.line.constData();
    }
}

TEST_F(ChModelTest, DynamicsGoThroughTheDynamicsModelAndItsUserChangesAreForwarded)
{
    QSignalSpy threshold(channel, &ChModel::dynThresholdChanged);
    channel->setDynThreshold(0.5);
    // Sent once: by the setter, not again by the forwarder of the model's change.
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^i.3.dyn.threshold^0.5" }));
    // The value lives in the dynamics model; the channel's setter passes it on.
    EXPECT_EQ(channel->dynModel()->threshold(), 0.5);
    EXPECT_EQ(threshold.count(), 1);
    channel->setDynSoftKnee(true);
    channel->setDynBypass(true);
    channel->setDynGain(0.25);
    EXPECT_EQ(
        sent(), QList<QByteArray>({ "SETD^i.3.dyn.softknee^1", "SETD^i.3.dyn.bypass^1", "SETD^i.3.dyn.outgain^0.25" }));
    // Pushed unchanged, it still goes, once.
    channel->setDynThreshold(0.5, false, true);
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^i.3.dyn.threshold^0.5" }));

    // A report reaches the model's dev signal, which is not forwarded.
    channel->setDynRatio(0.8, true);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(channel->dynRatio(), 0.8);

    // The dynamics graph edits the model directly.
    channel->dynModel()->setNormRatio(0.6);
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^i.3.dyn.ratio^0.6" }));
    // Bypass and soft knee were switched on above, which makes switching them off a change worth
    // sending.
    channel->dynModel()->setIsBypassed(false);
    channel->dynModel()->setSoftKnee(false);
    channel->dynModel()->setGateLvl(0.2);
    EXPECT_EQ(
        sent(), QList<QByteArray>({ "SETD^i.3.dyn.bypass^0", "SETD^i.3.dyn.softknee^0", "SETD^i.3.dyn.gate^0.2" }));

    QSignalSpy inMeter(channel, &ChModel::dynInMeterChanged);
    // A meter level set on the model comes out of the channel as its own signal, with the level as
    // first argument.
    channel->dynModel()->setVuGateIn(0.3);
    ASSERT_EQ(inMeter.count(), 1);
    EXPECT_EQ(inMeter.at(0).at(0).toDouble(), 0.3);
}

TEST_F(ChModelTest, EqualiserBandsAreStoredOnlyByTheirEcho)
{
    QSignalSpy eq(channel, &ChModel::eqValueChanged);
    channel->setEqFreq(4, 0.2);
    // A user change is sent but neither stored nor announced; the report further down does both.
    // Code that reads the band right after setting it gets the old value.
    EXPECT_EQ(channel->eqFreq(4), 0);
    EXPECT_EQ(eq.count(), 0);
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^i.3.eq.hpf.freq^0.2" }));
    channel->setEqFreq(4, 0.2, true);
    EXPECT_EQ(channel->eqFreq(4), 0.2);
    ASSERT_EQ(eq.count(), 1);
    // The arguments are the band, the parameter's name, the value and the report flag.
    EXPECT_EQ(eq.at(0), QVariantList({ 4, QStringLiteral("freq"), 0.2, true }));
    // Equal to the stored value: nothing, unless pushed.
    channel->setEqFreq(4, 0.2);
    EXPECT_TRUE(sent().isEmpty());
    channel->setEqFreq(4, 0.2, false, true);
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^i.3.eq.hpf.freq^0.2" }));

    // The two readers disagree for a band without a reported q: eqParams gives 1 and eqQ gives 0,
    // so one cannot stand in for the other.
    EXPECT_EQ(channel->eqParams(2, QStringLiteral("q")), 1);
    EXPECT_EQ(channel->eqQ(2), 0);
}

TEST_F(ChModelTest, EqualiserBypassComparesExactlyWhateverThePush)
{
    // Stores true by a report, before the spy exists, so that the push below meets an equal value.
    channel->setEqBypass(true, true);
    QSignalSpy bypass(channel, &ChModel::eqBypassChanged);
    // Unlike the gain setter, this one drops an equal value even when the push flag is set.
    channel->setEqBypass(true, false, true);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(bypass.count(), 0);
}

TEST_F(ChModelTest, DeEsserEnableAnnouncesBeforeAndAfterSending)
{
    QSignalSpy enabled(channel, &ChModel::dsEnabledChanged);
    QSignalSpy value(channel, &ChModel::dsValueChanged);
    channel->setDSEnabled(true);
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^i.3.deesser.enabled^1" }));
    EXPECT_EQ(enabled.count(), 1);
    ASSERT_EQ(value.count(), 1);
    // Besides its own signal, the switch goes out on the general de-esser signal as a name and a
    // number, with true as 1.0.
    EXPECT_EQ(value.at(0), QVariantList({ QStringLiteral("enabled"), 1.0, false }));
}

TEST_F(ChModelTest, SendsToTheSelectedAuxNeedAnAux)
{
    QSignalSpy gain(channel, &ChModel::auxSendGainChanged);
    QSignalSpy mute(channel, &ChModel::auxSendMuteChanged);
    // None selected: the level does nothing; the mute is stored and announced, not sent.
    channel->setAuxSendGain(0.4);
    channel->setAuxSendMute(true);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(gain.count(), 0);
    EXPECT_EQ(mute.count(), 1);

    // With an aux selected, the setters without an aux number address that one, here aux 1.
    channel->setSelectedAuxIndex(1);
    channel->setAuxSendGain(0.4);
    channel->setAuxSendPrePost(true);
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^i.3.aux.1.value^0.4", "SETD^i.3.aux.1.post^1" }));
    // The level is readable at once, without a report, unlike the setter that takes an aux number.
    EXPECT_EQ(channel->auxSendGain(), 0.4);
    EXPECT_TRUE(channel->auxSendPrePost());
}

TEST_F(ChModelTest, PerAuxReportsAreKeptForTheMixersBusesOnly)
{
    channel->setSelectedAuxIndex(3);
    QSignalSpy gain(channel, &ChModel::auxSendGainChanged);
    // Sent, and kept only when it comes back.
    channel->setAuxSendGain(3, 0.4);
    EXPECT_EQ(channel->auxSendGainAt(3), 0);
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^i.3.aux.3.value^0.4" }));
    channel->setAuxSendGain(3, 0.4, true);
    EXPECT_EQ(channel->auxSendGainAt(3), 0.4);
    // One announcement for the two calls above, the user change and its echo.
    EXPECT_EQ(gain.count(), 1);

    // wm16 has four aux buses; mute and pre/post are kept for buses 0..19.
    channel->setAuxSendGain(4, 0.5, true);
    channel->setAuxSendMute(19, true, true);
    channel->setAuxSendMute(20, true, true);
    channel->setAuxSendPrePost(-1, true, true);
    // The four buses are 0 to 3, so the level reported for bus 4 is dropped. For the mute, 19 is
    // the last number kept and 20 the first dropped.
    EXPECT_EQ(channel->auxSendGainAt(4), 0);
    EXPECT_TRUE(channel->auxSendMuteAt(19));
    EXPECT_FALSE(channel->auxSendMuteAt(20));
    EXPECT_FALSE(channel->auxSendPrePostAt(-1));
    // A negative aux number sends nothing, even as a user change.
    channel->setAuxSendGain(-1, 0.5);
    EXPECT_TRUE(sent().isEmpty());
}

TEST(ChModelSendMeterTest, SendMeterFollowsTheFaderLaw)
{
    // The first argument is the meter level, the second the send's fader. At 0.7647 the fader
    // leaves the level as it is, and at 1 it adds 10/96, about 0.104.
    EXPECT_NEAR(ChModel::sendMeterLevel(0.5, 0.7647), 0.5, 1e-3);
    EXPECT_NEAR(ChModel::sendMeterLevel(0.5, 1), 0.5 + 10.0 / 96, 1e-3);
    // Either input at 0.0009 gives 0, and so does a faint level with a nearly closed fader: the
    // result stops at 0 and does not turn negative.
    EXPECT_EQ(ChModel::sendMeterLevel(0.0009, 1), 0);
    EXPECT_EQ(ChModel::sendMeterLevel(0.5, 0.0009), 0);
    EXPECT_EQ(ChModel::sendMeterLevel(0.001, 0.01), 0);
    // 1.95 plus 0.104 would be 2.054, so the result is capped at 2.
    EXPECT_EQ(ChModel::sendMeterLevel(1.95, 1), 2);
}

TEST_F(ChModelTest, AMutedSendShowsNoMeter)
{
    channel->setSelectedAuxIndex(0);
    channel->setAuxSendGain(0, 1, true);
    channel->setVuPost(0.5);
    // The send is fully open, so the channel's 0.5 shows as about 0.604.
    EXPECT_NEAR(channel->auxSendVuPost(), 0.5 + 10.0 / 96, 1e-3);
    channel->setAuxSendMute(0, true, true);
    // The levels are set again after the mute, so the check covers levels arriving while muted,
    // not whether muting alone clears the meter.
    channel->setVuPost(0.5);
    channel->setAuxSendVuPostL(0.5);
    EXPECT_EQ(channel->auxSendVuPost(), 0);
    EXPECT_EQ(channel->auxSendVuPostL(), 0);
}

TEST_F(ChModelTest, ResetsSendOnlyWhatDiffers)
{
    // The equaliser the constructor reset, before the channel had a number,
    // was never sent; a value the mixer reported is not sent again.
    channel->setEqFreq(0, 0.328690190172717, true);
    channel->resetEq();
    const QList<QByteArray> eq = sent();
    EXPECT_EQ(eq.size(), 12);
    // The first band's frequency was reported at its reset value, so the list starts with the
    // second band.
    EXPECT_EQ(eq.first(), "SETD^i.3.eq.b2.freq^0.558435");
    EXPECT_TRUE(eq.contains("SETD^i.3.eq.hpf.freq^0"));
    // The low pass stays out on this wm16 channel; on a wm24 the same reset sends it, as the next
    // test shows.
    EXPECT_FALSE(eq.contains("SETD^i.3.eq.lpf.freq^1"));
    EXPECT_FALSE(eq.contains("SETD^i.3.eq.bypass^0"));

    channel->resetDynamics();
    const QList<QByteArray> dynamics = sent();
    EXPECT_TRUE(dynamics.contains("SETD^i.3.dyn.threshold^0.875"));
    EXPECT_TRUE(dynamics.contains("SETD^i.3.dyn.outgain^0.3333"));
    EXPECT_FALSE(dynamics.contains("SETD^i.3.gate.hold^0.30424"));
}

TEST_F(ChModelTest, AWm24InputResetsItsLowPassToo)
{
    // Must come before the reset, which looks at the mixer type to decide about the low pass.
    model.setWmModelString(QStringLiteral("wm24"));
    channel->resetEq();
    EXPECT_TRUE(sent().contains("SETD^i.3.eq.lpf.freq^1"));
}

TEST_F(ChModelTest, ViewAndStateDecideTheStripsLook)
{
    channel->setChannelView(ChannelInfo::ExpandedView);
    EXPECT_FALSE(channel->isEmpty());
    QList<ChannelInfo::ChannelView> viewOnState;
    // Reads the view at the moment the state is announced. The view must already be back to normal
    // by then, which a check after the call could not tell from a later switch.
    QObject::connect(channel, &ChModel::channelStateChanged, [&] { viewOnState.append(channel->channelView()); });
    channel->setChannelState(ChannelInfo::GroupMaster);
    EXPECT_EQ(viewOnState, QList<ChannelInfo::ChannelView>({ ChannelInfo::NormalView }));
    channel->setChannelView(ChannelInfo::EmptyView);
    EXPECT_TRUE(channel->isEmpty());
}

TEST_F(ChModelTest, ANewChannelSendsNothingUntilItHasANumber)
{
    auto* fresh = new MixerChModel(&model);
    fresh->setGain(0.5);
    fresh->setMute(true);
    fresh->resetEq();
    // The line's path contains the channel number, which is still -1 here. The gain is stored all
    // the same.
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(fresh->gain(), 0.5);
    EXPECT_EQ(fresh->channelIndex(), -1);
}

/*
 * Drives the effect returns of a mixer model in both directions: lines fed in with fromMixer()
 * must end up in properties, and values set as by a user must go out as lines. The fixture
 * connects as a wm24 and reaches its returns through fx(), counted from 0 like the number after
 * "f." in a line. sent() hands over what has gone out since it was last called, so tests empty it
 * before the step they measure. Meter bytes go straight to the returns, without a line.
 */
#include "MixerRootFixture.h"
#include "QtCommaDecimalLocale.h"
#include "core/SystemFileWriter.h"

#include "mixer/GlobalFXModel.h"
#include "presets/PresetFx.h"

#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>

#include <limits>

using namespace Vorp;
using namespace MixerChannelsTest;

namespace {

class GlobalFXModelTest : public MixerRootFixture
{
protected:
    void SetUp() override
    {
        MixerRootFixture::SetUp();
        connectTo(QStringLiteral("wm24"));
    }

    GlobalFXModel* fx(int k) const { return model->fxChannelAt(k); }

    // Switches the return's type and waits until the type's default preset,
    // recalled from the mixer, has come back through the echo.
    void switchType(int k, FXChannel::FXChType type, const std::function<bool()>& recalled)
    {
        // The condition has to name a value the return does not hold yet, such as a chorusDetune
        // of 0.4. One that is already true would end the wait before the preset arrives.
        fx(k)->setFxType(type);
        ASSERT_TRUE(QTest::qWaitFor(recalled));
        // Drops the lines the switch itself caused, so the test's next sent() starts empty.
        sent();
    }
};

} // namespace

TEST_F(GlobalFXModelTest, EffectParametersFollowTheReturnsTypeAndSlot)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    EXPECT_EQ(fx(0)->fxType(), FXChannel::FXReverb);
    switchType(2, FXChannel::FXChorus, [&] { return fx(2)->chorusDetune() == 0.4; });
    EXPECT_EQ(fx(2)->chorusDensity(), 0.5);
    EXPECT_EQ(fx(2)->fxReturnsPreset()->presetName(), QStringLiteral("Default Chorus"));
    switchType(1, FXChannel::FXDelay, [&] { return fx(1)->delayDiv() == 0.125; });

    // par6 and bpm sent to return 0, a reverb, must not show up as reverbHF or delayBPM, and par2
    // of return 3 must set reverbHF while leaving reverbTime at 0.
    fromMixer({ "SETD^f.2.par1^0.3", "SETD^f.0.par1^0.7", "SETD^f.1.bpm^120", "SETD^f.1.par5^0.9", "SETD^f.0.par6^0.9",
        "SETD^f.0.bpm^99", "SETD^f.3.par2^0.6" });
    EXPECT_EQ(fx(2)->chorusDetune(), 0.3);
    EXPECT_EQ(fx(0)->reverbTime(), 0.7);
    EXPECT_EQ(fx(1)->delayBPM(), 120);
    EXPECT_EQ(fx(3)->reverbHF(), 0.6);
    // Other slots and names change nothing.
    EXPECT_EQ(fx(0)->chorusDetune(), 0);
    EXPECT_EQ(fx(3)->reverbTime(), 0);
    EXPECT_EQ(fx(0)->delayBPM(), 0);
    EXPECT_EQ(fx(0)->reverbHF(), 0);
    // Reports are not sent back.
    EXPECT_TRUE(sent().isEmpty());

    // A hostile tempo saturates.
    fromMixer({ "SETD^f.1.bpm^1e300" });
    // 1e300 lies far outside int, where a plain conversion from double is undefined in C++, so the
    // nearest limit is expected.
    EXPECT_EQ(fx(1)->delayBPM(), std::numeric_limits<int>::max());
    fromMixer({ "SETD^f.1.bpm^-1e300" });
    EXPECT_EQ(fx(1)->delayBPM(), std::numeric_limits<int>::min());
    // Not a number: refused, the tempo stays.
    fromMixer({ "SETD^f.1.bpm^nan" });
    EXPECT_EQ(fx(1)->delayBPM(), std::numeric_limits<int>::min());

    // After a type change the same parameter means another property.
    fx(0)->updateFxParams(QStringLiteral("par1"), 0, 0.2);
    EXPECT_EQ(fx(0)->reverbTime(), 0.2);
    // There is no wait here as in switchType(): the checks below look at what updateFxParams()
    // stored directly, not at the delay's default preset.
    fx(0)->setFxType(FXChannel::FXDelay);
    fx(0)->updateFxParams(QStringLiteral("par1"), 0, 0.6);
    EXPECT_EQ(fx(0)->delayLength(), 0.6);
    EXPECT_EQ(fx(0)->reverbTime(), 0.2);
}

// Each effect has its own number format. One third goes out as 0.3333333333 from the room but as
// 0.333333 from the chorus, and 0.5 as 0.5000000000 from the reverb but as 0.5 from the chorus.
// Setting a value a second time adds no line.
TEST_F(GlobalFXModelTest, UserParametersGoOutInTheirEffectsFormat)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    switchType(1, FXChannel::FXDelay, [&] { return fx(1)->delayDiv() == 0.125; });
    fx(0)->setReverbTime(0.5);
    fx(0)->setReverbTime(0.5);
    fx(1)->setDelayDiv(0.25);
    fx(1)->setDelayBPM(121);
    fx(1)->setDelayBPM(121);
    // Returns 3 and 2 were not switched to room or chorus in this test; these setters send their
    // lines all the same.
    fx(3)->setRoomHPF(1.0 / 3);
    fx(2)->setChorusLPF(1.0 / 3);
    fx(2)->setChorusHPF(0.5);
    EXPECT_EQ(sent(),
        QList<QByteArray>({ "SETD^f.0.par1^0.5000000000", "SETD^f.1.par2^0.25", "SETD^f.1.bpm^121",
            "SETD^f.3.par5^0.3333333333", "SETD^f.2.par3^0.333333", "SETD^f.2.par5^0.5" }));
    EXPECT_EQ(fx(0)->reverbTime(), 0.5);
    EXPECT_EQ(fx(1)->delayBPM(), 121);
}

// EQ bands count from 1 in the lines and from 0 in the model, so b2 is eqGain(1), and lpf is index
// 5. Aux numbers are used as they stand.
TEST_F(GlobalFXModelTest, ChannelLinesOfItsOwnSlotReachTheSetters)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    GlobalFXModel* r = fx(2);
    QSignalSpy eq(r, &ChModel::eqValueChanged);
    fromMixer({ "SETD^f.2.mix^0.6", "SETD^f.2.pan^0.3", "SETD^f.2.mute^1", "SETD^f.2.solo^1", "SETS^f.2.name^Verb",
        "SETD^f.2.dyn.threshold^0.4", "SETD^f.2.dyn.bypass^1", "SETD^f.2.dyn.softknee^1", "SETD^f.2.gate.thresh^0.2",
        "SETD^f.2.gate.hold^0.6", "SETD^f.2.eq.b2.gain^0.7", "SETD^f.2.eq.lpf.freq^0.9", "SETD^f.2.eq.bypass^1",
        "SETD^f.2.eq.b9.gain^0.1", "SETD^f.2.aux.9.value^0.5", "SETD^f.2.aux.9.mute^1", "SETD^f.2.aux.3.value^0.45",
        "SETD^f.2.aux.3.post^1", "SETD^f.2.aux.20.mute^1" });
    EXPECT_EQ(r->gain(), 0.6);
    EXPECT_EQ(r->pan(), 0.3);
    EXPECT_TRUE(r->mute());
    EXPECT_TRUE(r->solo());
    EXPECT_EQ(r->userName(), QStringLiteral("Verb"));
    EXPECT_EQ(r->dynThreshold(), 0.4);
    EXPECT_TRUE(r->dynBypass());
    EXPECT_TRUE(r->dynSoftKnee());
    EXPECT_EQ(r->gateThreshold(), 0.2);
    EXPECT_EQ(r->gateHold(), 0.6);
    EXPECT_EQ(r->eqGain(1), 0.7);
    EXPECT_EQ(r->eqFreq(5), 0.9);
    EXPECT_TRUE(r->eqBypass());
    // A wm24 has eight aux buses: a gain for bus 9 is ignored, its mute kept.
    EXPECT_EQ(r->auxSendGainAt(9), 0);
    EXPECT_TRUE(r->auxSendMuteAt(9));
    EXPECT_FALSE(r->auxSendMuteAt(20));
    EXPECT_EQ(r->auxSendGainAt(3), 0.45);
    EXPECT_TRUE(r->auxSendPrePostAt(3));
    // b2.gain and lpf.freq account for the two signals; b9.gain and eq.bypass add none.
    EXPECT_EQ(eq.count(), 2);
    // The other returns take none of it.
    EXPECT_EQ(fx(1)->gain(), fx(3)->gain());
    EXPECT_FALSE(fx(1)->mute());
    EXPECT_TRUE(fx(1)->userName().isEmpty());
    EXPECT_TRUE(sent().isEmpty());

    // Mute: 1 sets it, 0 and 0.0 clear it.
    for (const auto& [value, muted] : { std::pair<QByteArray, bool> { "0", false }, { "1", true }, { "0.0", false } }) {
        fromMixer({ "SETD^f.2.mute^" + value });
        EXPECT_EQ(r->mute(), muted) << value.constData();
    }

    // Lines too short for what they name change nothing.
    const double gain = r->gain();
    // These go straight to the handler with the slot already given, so the handler itself has to
    // cope with the missing parts.
    for (const QByteArray& line : QList<QByteArray>({ "SETD^f.2", "SETD^f.2.mix", "SETD^f.2^0.1", "SETD^f.2.aux.1^0.2",
             "SETD^f.2.aux^0.2", "SETD^f.2.eq.b1^0.3", "SETD^f.2.dyn^0.1" }))
        r->handleFxChannelParams(2, line);
    EXPECT_EQ(r->gain(), gain);
    EXPECT_EQ(r->eqFreq(0), fx(1)->eqFreq(0));
}

// Without the third argument a write to index 5 is neither sent nor stored, while indexes 0 and 2
// go out as b1 and b3. With it, the value is stored.
TEST_F(GlobalFXModelTest, TheLowPassBandIsTheMixersAlone)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    GlobalFXModel* r = fx(1);
    const double lowPass = r->eqFreq(5);
    r->setEqFreq(5, 0.3);
    r->setEqFreq(0, 0.3);
    r->setEqGain(2, 0.8);
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^f.1.eq.b1.freq^0.3", "SETD^f.1.eq.b3.gain^0.8" }));
    EXPECT_EQ(r->eqFreq(5), lowPass);
    // The echo stores the others.
    EXPECT_EQ(r->eqFreq(0), 0.3);
    EXPECT_EQ(r->eqGain(2), 0.8);
    r->setEqFreq(5, 0.3, true);
    EXPECT_EQ(r->eqFreq(5), 0.3);
}

// The block holds seven bytes for each return, so record j starts at byte j * 7. Bytes 0 to 5 are
// levels scaled by k; byte 6 carries the gate flag in its top bit and the gain meter in the other
// seven.
TEST_F(GlobalFXModelTest, EachReturnTakesItsOwnMeterRecord)
{
    QByteArray data;
    for (int j = 0; j < 4; ++j)
        for (int b = 0; b < 7; ++b)
            data.append(static_cast<char>(j * 16 + b * 2 + 1));
    data[6] = static_cast<char>(0x70);
    data[13] = static_cast<char>(0x85);
    const double k = 0.004167508166392142;
    for (int j = 0; j < 4; ++j)
        fx(j)->handleFxVuMeters(4, data);
    for (int j = 0; j < 4; ++j) {
        EXPECT_DOUBLE_EQ(fx(j)->vuPostL(), (j * 16 + 1) * k) << j;
        EXPECT_DOUBLE_EQ(fx(j)->vuPostR(), (j * 16 + 3) * k) << j;
        EXPECT_DOUBLE_EQ(fx(j)->vuPostFaderL(), (j * 16 + 5) * k) << j;
        EXPECT_DOUBLE_EQ(fx(j)->vuPostFaderR(), (j * 16 + 7) * k) << j;
        EXPECT_DOUBLE_EQ(fx(j)->dynInMeter(), (j * 16 + 9) * k) << j;
        EXPECT_DOUBLE_EQ(fx(j)->dynOutMeter(), (j * 16 + 11) * k) << j;
    }
    // Byte 6 = 0x85: gate closed, gain meter from x = 10 (held to 1).
    EXPECT_TRUE(fx(1)->dynModel()->gated());
    // The low seven bits of 0x85 are 5, doubled to 10, and 2 * (1 - 10 * k) is about 1.92, past
    // the top of the meter.
    EXPECT_DOUBLE_EQ(fx(1)->dynCompMeter(), 1);
    EXPECT_FALSE(fx(0)->dynModel()->gated());
    // 0x70 has its top bit clear and doubles to 224, giving about 0.133, which needs no limiting.
    EXPECT_DOUBLE_EQ(fx(0)->dynCompMeter(), 2 * (1 - 224 * k));

    // Records the data cut short, or beyond nFx, are left alone.
    for (int length = 0; length < 28; ++length) {
        Vorp::SystemFileWriter freshFiles;
        MixerModel fresh { freshFiles };
        for (int j = 0; j < 4; ++j)
            fresh.fxChannelAt(j)->handleFxVuMeters(3, data.left(length));
        // A level above zero shows that the record was taken. With 20 bytes returns 0 and 1 have
        // whole records, while return 2 would need 21; return 3 is outside the count of 3 passed
        // in.
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(fresh.fxChannelAt(j)->vuPostL() > 0, j < 3 && (j + 1) * 7 <= length) << length << " " << j;
    }
}

TEST_F(GlobalFXModelTest, TheSendMeterOfAReturnAppliesTheSendLawOnce)
{
    GlobalFXModel* r = fx(0);
    r->setSelectedAuxIndex(1);
    r->setAuxSendGain(1, 0.7, true);
    QByteArray data(28, '\0');
    // 200 does not fit a signed char and may be held as a negative number; the expected 200 * k
    // needs the byte read as unsigned.
    data[0] = static_cast<char>(200);
    data[1] = static_cast<char>(100);
    data[2] = static_cast<char>(50);
    r->handleFxVuMeters(4, data);
    const double k = 0.004167508166392142;
    EXPECT_DOUBLE_EQ(r->auxSendVuPostL(), ChModel::sendMeterLevel(200 * k, 0.7));
    EXPECT_DOUBLE_EQ(r->auxSendVuPostR(), ChModel::sendMeterLevel(100 * k, 0.7));
}

TEST_F(GlobalFXModelTest, TheRecordRestoresTheTypeAndSendsTheValuesAgain)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    GlobalFXModel* r = fx(3);
    r->setSolo(true);
    r->setGain(0.5);
    r->setUserName(QStringLiteral("Room"));
    r->setFxReverb(0.45);
    r->setFxChorusMute(true);
    switchType(3, FXChannel::FXRoom, [&] { return r->roomTime() == 0.5; });
    const QJsonObject json = r->toJsonObject();
    EXPECT_EQ(json.value(QStringLiteral("fxType")).toInt(), 3);
    EXPECT_EQ(json.value(QStringLiteral("fxPresetName")).toString(), QStringLiteral("Default Room"));
    EXPECT_TRUE(json.value(QStringLiteral("isFxFactoryPreset")).toBool());
    EXPECT_TRUE(json.value(QStringLiteral("presetFx")).toObject().contains(QStringLiteral(".par1")));
    EXPECT_TRUE(json.value(QStringLiteral("presetChannel")).isObject());

    r->fromJsonObject({});
    EXPECT_TRUE(sent().isEmpty());

    // Type, solo, mute and effect sends are moved away from the record, so the checks after the
    // restore show that fromJsonObject() put them back.
    r->setFxType(FXChannel::FXDelay);
    r->setSolo(false);
    r->setMute(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return r->delayDiv() == 0.125; }));
    r->setFxReverb(0.1, true);
    r->setFxChorusMute(false, true);
    sent();
    QSignalSpy type(r, &MixerChModel::fxTypeChanged);
    r->fromJsonObject(json);
    EXPECT_EQ(r->fxType(), FXChannel::FXRoom);
    EXPECT_EQ(type.count(), 1);
    EXPECT_TRUE(r->solo());
    EXPECT_FALSE(r->mute());
    const QList<QByteArray> lines = sent();
    EXPECT_EQ(linesWith(lines, "f.3.").mid(0, 4),
        QList<QByteArray>({ "SETD^f.3.pan^0.5", "SETD^f.3.mix^0.5", "SETD^f.3.mute^0", "SETD^f.3.solo^1" }));
    // The saved room preset goes out as the slot's parameters.
    EXPECT_TRUE(lines.contains("SETD^f.3.par1^0.5"));
    // Its effect sends are what the mixer reported: kept, and no line of the
    // mixer's sets them.
    EXPECT_TRUE(linesWith(lines, "f.3.fx.").isEmpty()) << linesWith(lines, "f.3.fx.").value(0).constData();
    EXPECT_DOUBLE_EQ(r->fxReverb(), 0.45);
    EXPECT_TRUE(r->fxChorusMute());
    EXPECT_EQ(r->fxReturnsPreset()->presetName(), QStringLiteral("Default Room"));

    // The same name again is not sent, whatever fromCache says.
    r->setUserName(QStringLiteral("Room"), false, true);
    EXPECT_TRUE(linesWith(sent(), "name").isEmpty());
}

TEST(FXChannelTest, TheTypeStartsAsReverbAndAnnouncesOnlyChanges)
{
    FXChannel channel;
    EXPECT_EQ(channel.type(), FXChannel::FXReverb);
    QSignalSpy type(&channel, &FXChannel::typeChanged);
    channel.setType(FXChannel::FXRoom);
    channel.setType(FXChannel::FXRoom);
    EXPECT_EQ(channel.type(), FXChannel::FXRoom);
    EXPECT_EQ(type.count(), 1);
}

// In a line ^ parts the fields and a newline ends it. A name holding either is dropped whole, not
// shortened: the earlier name stays and nothing goes out.
TEST_F(GlobalFXModelTest, AReturnNameThatWouldSplitTheLineIsRefused)
{
    fx(0)->setUserName(QStringLiteral("Hall"));
    fx(0)->setUserName(QStringLiteral("Hall^mix"));
    fx(0)->setUserName(QStringLiteral("Hall\nB"));
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETS^f.0.name^Hall" }));
    EXPECT_EQ(fx(0)->userName(), QStringLiteral("Hall"));
}

/*
 * Checks the stereo line input, which the application treats as one channel and the mixer as two
 * legs, l.0 and l.1. A setter sends a line for each leg, a report from either leg updates the
 * shared value, and a saved JSON record is restored by sending its values again. The tests compare
 * exact line lists, and sent() empties the list it returns, so the order of calls matters. Most
 * run under a comma-decimal locale, where the lines must still carry a dot, as in 0.5.
 */
#include "CapturedLog.h"
#include "MixerRootFixture.h"
#include "QtCommaDecimalLocale.h"

#include "mixer/LineInChannel.h"
#include "presets/Preset.h"

#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>

using namespace Vorp;
using namespace MixerChannelsTest;

namespace {

class LineInChannelTest : public MixerRootFixture
{
protected:
    void SetUp() override
    {
        MixerRootFixture::SetUp();
        connectTo(QStringLiteral("wm24"));
    }

    LineInChannel* lineIn() const { return model->lineInChannel(); }
};

} // namespace

TEST_F(LineInChannelTest, ANewLineInputPairsItsTwoLegs)
{
    // A second channel beside the model's own, so the two lines come from its constructor alone.
    LineInChannel extra(model.get());
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^l.0.stereoIndex^0", "SETD^l.1.stereoIndex^1" }));
}

TEST_F(LineInChannelTest, TheBalanceSetsOneLegFullAndScalesTheOther)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    // Up to the middle, l.0 stays at 0 and l.1 gets twice the pan: 0.25 gives 0 and 0.5. From the
    // middle on, l.1 stays at 1 and l.0 gets twice the pan less 1: 0.75 gives 0.5 and 1. The
    // middle fits both halves, so its pair goes out twice. Neighbouring cases must differ, as an
    // unchanged pan sends nothing.
    const struct
    {
        double pan;
        QList<QByteArray> lines;
    } cases[] = {
        { 0, { "SETD^l.0.pan^0", "SETD^l.1.pan^0" } },
        { 0.25, { "SETD^l.0.pan^0", "SETD^l.1.pan^0.5" } },
        { 0.5, { "SETD^l.0.pan^0", "SETD^l.1.pan^1", "SETD^l.0.pan^0", "SETD^l.1.pan^1" } },
        { 0.75, { "SETD^l.0.pan^0.5", "SETD^l.1.pan^1" } },
        { 1, { "SETD^l.0.pan^1", "SETD^l.1.pan^1" } },
    };
    for (const auto& c : cases) {
        QSignalSpy pan(lineIn(), &ChModel::panChanged);
        lineIn()->setPan(c.pan);
        EXPECT_EQ(sent(), c.lines) << c.pan;
        // The echoed leg pans leave the balance alone.
        EXPECT_EQ(lineIn()->pan(), c.pan);
        EXPECT_EQ(pan.count(), 1);
    }
    lineIn()->setPan(1);
    EXPECT_TRUE(sent().isEmpty());
    // The third argument forces the lines out although the pan is unchanged.
    lineIn()->setPan(1, false, true);
    EXPECT_EQ(sent().size(), 2);
    fromMixer({ "SETD^l.0.pan^0.2", "SETD^l.1.pan^0.3" });
    EXPECT_EQ(lineIn()->pan(), 1);
}

TEST_F(LineInChannelTest, EveryChangeGoesToBothLegsAndEitherLegReports)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    lineIn()->setGain(0.8);
    // The repeated gain adds nothing to the list below, which holds one pair of mix lines.
    lineIn()->setGain(0.8);
    lineIn()->setMute(true);
    lineIn()->setSolo(true);
    lineIn()->setUserName(QStringLiteral("Keys"));
    EXPECT_EQ(sent(),
        QList<QByteArray>({ "SETD^l.0.mix^0.8", "SETD^l.1.mix^0.8", "SETD^l.0.mute^1", "SETD^l.1.mute^1",
            "SETD^l.0.solo^1", "SETD^l.1.solo^1", "SETS^l.0.name^Keys", "SETS^l.1.name^Keys" }));
    lineIn()->setGain(0.8, false, true);
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^l.0.mix^0.8", "SETD^l.1.mix^0.8" }));
    // A name that would split the line is refused.
    lineIn()->setUserName(QStringLiteral("a^b"));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(lineIn()->userName(), QStringLiteral("Keys"));

    // The reports are split between the legs on purpose: one leg is enough to change the shared
    // value, and nothing is sent back in answer.
    fromMixer({ "SETD^l.1.mix^0.3", "SETD^l.1.mute^0", "SETD^l.0.solo^0", "SETS^l.1.name^Piano" });
    EXPECT_EQ(lineIn()->gain(), 0.3);
    EXPECT_FALSE(lineIn()->mute());
    EXPECT_FALSE(lineIn()->solo());
    EXPECT_EQ(lineIn()->userName(), QStringLiteral("Piano"));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(LineInChannelTest, AuxSendsNeedASelectedAux)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    ASSERT_EQ(lineIn()->selectedAuxIndex(), -1);
    QSignalSpy gain(lineIn(), &ChModel::auxSendGainChanged);
    QSignalSpy mute(lineIn(), &ChModel::auxSendMuteChanged);
    QSignalSpy post(lineIn(), &ChModel::auxSendPrePostChanged);
    // With no aux selected the gain is dropped without a signal, while mute and pre/post still
    // signal once; none of the three reaches the mixer.
    lineIn()->setAuxSendGain(0.4);
    lineIn()->setAuxSendMute(true);
    lineIn()->setAuxSendPrePost(true);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(gain.count(), 0);
    EXPECT_EQ(mute.count(), 1);
    EXPECT_EQ(post.count(), 1);

    // The selected index becomes part of the path, so 2 gives "aux.2" on both legs.
    lineIn()->setSelectedAuxIndex(2);
    MixerLinkTest::CapturedLog log;
    lineIn()->setAuxSendGain(0.4);
    lineIn()->setAuxSendMute(true);
    lineIn()->setAuxSendPrePost(true);
    EXPECT_EQ(sent(),
        QList<QByteArray>({ "SETD^l.0.aux.2.value^0.4", "SETD^l.1.aux.2.value^0.4", "SETD^l.0.aux.2.mute^1",
            "SETD^l.1.aux.2.mute^1", "SETD^l.0.aux.2.post^1", "SETD^l.1.aux.2.post^1" }));
    EXPECT_TRUE(log.contains(QStringLiteral("Setting auxSends ")));
    EXPECT_EQ(lineIn()->auxSendGain(), 0.4);
    lineIn()->setAuxSendGain(0.4);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(LineInChannelTest, TheRecordRestoresBySendingEveryValueAgain)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    lineIn()->setGain(0.6);
    lineIn()->setPan(0.75);
    lineIn()->setSolo(true);
    lineIn()->setUserName(QStringLiteral("Keys"));
    lineIn()->setFxDelay(0.35);
    lineIn()->setFxRoomMute(true);
    lineIn()->preset()->loadPreset(QStringLiteral("Acoustic 1"));
    // A preset loads asynchronously. Without this wait its lines could turn up after the sent()
    // below and spoil the later counts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lineIn()->preset()->loadPending(); }));
    sent();
    const QJsonObject json = lineIn()->toJsonObject();
    EXPECT_EQ(json.value(QStringLiteral("appVersion")).toString(), QStringLiteral("1.1.3"));
    EXPECT_EQ(json.value(QStringLiteral("presetName")).toString(), QStringLiteral("Acoustic 1"));
    EXPECT_EQ(json.value(QStringLiteral("gain")).toDouble(), 0.6);
    EXPECT_EQ(json.value(QStringLiteral("pan")).toDouble(), 0.75);
    EXPECT_TRUE(json.value(QStringLiteral("solo")).toBool());
    EXPECT_FALSE(json.value(QStringLiteral("mute")).toBool());
    EXPECT_TRUE(json.value(QStringLiteral("preset")).isObject());

    // An empty record leaves the channel alone rather than resetting it to defaults.
    lineIn()->fromJsonObject({});
    EXPECT_TRUE(sent().isEmpty());

    // Moves both effect values away from the record, so that finding 0.35 and true again shows the
    // restore set them.
    lineIn()->setFxDelay(0.1, true);
    lineIn()->setFxRoomMute(false, true);
    lineIn()->fromJsonObject(json);
    // The channel's values, then the recalled preset's again.
    const QList<QByteArray> restored = sent();
    EXPECT_TRUE(restored.contains("SETD^l.0.eq.lpf.freq^1"));
    EXPECT_TRUE(restored.contains("SETD^l.1.eq.lpf.freq^1"));
    // The order is pan, gain, mute, solo, name, with the legs in pairs. The saved pan of 0.75
    // becomes 0.5 and 1, and mute is sent although it never changed.
    EXPECT_EQ(restored.mid(0, 10),
        QList<QByteArray>(
            { "SETD^l.0.pan^0.5", "SETD^l.1.pan^1", "SETD^l.0.mix^0.6", "SETD^l.1.mix^0.6", "SETD^l.0.mute^0",
                "SETD^l.1.mute^0", "SETD^l.0.solo^1", "SETD^l.1.solo^1", "SETS^l.0.name^Keys", "SETS^l.1.name^Keys" }));
    for (Preset* p : { lineIn()->preset(), lineIn()->eqPreset(), lineIn()->dynPreset() })
        EXPECT_EQ(p->presetName(), QStringLiteral("Acoustic 1"));
    // Its effect sends are what the mixer reported: kept, and no line of the
    // mixer's sets them.
    EXPECT_TRUE(linesWith(restored, ".fx.").isEmpty()) << linesWith(restored, ".fx.").value(0).constData();
    EXPECT_EQ(lineIn()->fxDelay(), 0.35);
    EXPECT_TRUE(lineIn()->fxRoomMute());

    // A record saved before the sends were kept leaves them as they are.
    QJsonObject older = json;
    // Walks the keys of the untouched record while removing from the copy. The 0.35 expected
    // afterwards is what the full restore before it left in place.
    for (const QString& key : json.keys())
        if (key.startsWith(QLatin1String("fx")))
            older.remove(key);
    lineIn()->fromJsonObject(older);
    EXPECT_TRUE(linesWith(sent(), ".fx.").isEmpty());
    EXPECT_EQ(lineIn()->fxDelay(), 0.35);
}

// What the mixer reports for either leg's EQ, dynamics and gate is what the
// system's file keeps, and a restore shows the saved preset on the strip.
TEST_F(LineInChannelTest, ItsRecordKeepsWhatTheLegsReportAndRestoresIt)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    // Loads a preset, waits for it to finish and drops its lines, so that what follows is judged
    // by itself.
    const auto recall = [&](const QString& name) {
        lineIn()->preset()->loadPreset(name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !lineIn()->preset()->loadPending(); }));
        sent();
    };
    recall(QStringLiteral("Acoustic 1"));
    // Reports from different legs land in one preset, saved under keys without a leg, such as
    // ".eq.b1.gain".
    fromMixer({ "SETD^l.0.eq.b1.gain^0.7", "SETD^l.1.dyn.threshold^0.3", "SETD^l.0.gate.thresh^0.2" });
    const QJsonObject json = lineIn()->toJsonObject();
    const QJsonObject saved = json.value(QStringLiteral("preset")).toObject();
    EXPECT_EQ(saved.value(QStringLiteral(".eq.b1.gain")).toDouble(), 0.7);
    EXPECT_EQ(saved.value(QStringLiteral(".dyn.threshold")).toDouble(), 0.3);
    EXPECT_EQ(saved.value(QStringLiteral(".gate.thresh")).toDouble(), 0.2);

    // Another preset is put in between, so the values checked next must come from the record and
    // not from what was still set.
    recall(QStringLiteral("Acoustic 2"));
    lineIn()->fromJsonObject(json);
    const QList<QByteArray> restored = sent();
    EXPECT_TRUE(restored.contains("SETD^l.0.eq.b1.gain^0.7"));
    EXPECT_TRUE(restored.contains("SETD^l.1.dyn.threshold^0.3"));
    // The gate was reported by l.0 and is restored to l.1 as well, since the legs share the value.
    EXPECT_TRUE(restored.contains("SETD^l.1.gate.thresh^0.2"));
    // Bands count from 0 here and from 1 in the mixer's paths, so index 0 is b1.
    EXPECT_DOUBLE_EQ(lineIn()->eqGain(0), 0.7);
    EXPECT_EQ(lineIn()->presetName(), QStringLiteral("Acoustic 1"));
    // Saving again straight after the restore must give the same record, so a field lost or
    // altered on the way shows up here.
    EXPECT_EQ(lineIn()->toJsonObject(), json);
}

/*
 * Runs the root model against a simulated mixer and checks both directions: lines the mixer sends
 * must reach the models, and changes in the models must leave as the right lines and no others.
 * Tests connect through the fixture, change something on one side, then wait for a state or read
 * the lines sent. sent() hands over the lines since its last call, so a bare call drops what came
 * before the step under test. Where a test injects several lines, the last one often serves as a
 * marker: once its value shows, the earlier ones have been handled. The second fixture sets the
 * mixer's effect types and clears the preset lists that outlive a single test.
 */
#include "CapturedLog.h"
#include "QtCommaDecimalLocale.h"
#include "RootModelLinkFixture.h"

#include "mixer/FxModel.h"
#include "mixer/GlobalFXModel.h"
#include "mixer/LineInChannel.h"
#include "mixer/MasterChModel.h"
#include "mixer/MediaPlayer.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "presets/PresetFx.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

using namespace Vorp;
using namespace MixerLinkTest;

namespace {

using RootModelLinkTest = RootModelLinkFixture;

// Matches the part anywhere in the line and keeps order and duplicates, so callers can compare the
// result with an exact sequence. Parts are given with their dots or a leading ^ to keep other
// paths from matching.
QList<QByteArray> linesOf(const QList<QByteArray>& lines, const QByteArray& part)
{
    QList<QByteArray> found;
    for (const QByteArray& line : lines)
        if (line.contains(part))
            found.append(line);
    return found;
}

} // namespace

TEST_F(RootModelLinkTest, TheMixersStateReachesTheModelsAndAFaderMoveComesBackAsTheEcho)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    // A frame with an eight-byte header that claims one input, followed by that input's six bytes.
    // Its first byte, 0x10, is the level before processing: 16 times the scale gives about 0.067.
    QByteArray meters(8, '\0');
    meters[0] = 1;
    meters += QByteArray::fromRawData("\x10\x20\x30\x40\x50\x01", 6);
    // The meter line goes last, because the wait below watches the meter and the values checked
    // after it must have arrived by then.
    mixer.setLinesAfterModel({ "SETS^i.4.instrument^Vocal:Female", "SETD^i.0.mix^0.6", "SETD^i.1.eq.b1.freq^0.4",
        "SETD^i.2.mute^1", "SETD^m.mix^0.7", "VU2^" + meters.toBase64() });
    connectTo(QStringLiteral("wm16"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return input(0)->vuPre() > 0; }));
    EXPECT_EQ(input(4)->instrument(), InstrumentBase::Female);
    EXPECT_EQ(input(4)->typeName(), QStringLiteral("Female"));
    EXPECT_EQ(input(0)->gain(), 0.6);
    // The line names the first equalizer band b1, while the model counts bands from 0.
    EXPECT_EQ(input(1)->eqFreq(0), 0.4);
    EXPECT_TRUE(input(2)->mute());
    EXPECT_EQ(model->masterChModel()->gain(), 0.7);
    EXPECT_NEAR(input(0)->vuPre(), 0x10 * 0.004167508166392142, 1e-12);
    // The report of an instrument is not sent back.
    EXPECT_TRUE(linesOf(sent(), "instrument").isEmpty());

    // The spy is set up only now, so signals from the mixer's first state are not counted.
    QSignalSpy gain(input(5), &ChModel::gainChanged);
    input(5)->setGain(0.25);
    // Comparing the whole list shows that the change left once and that its echo did not set off
    // another line.
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^i.5.mix^0.25" }));
    // The user's change announced once; the echo changes nothing.
    EXPECT_EQ(gain.count(), 1);
    EXPECT_EQ(input(5)->gain(), 0.25);
}

TEST_F(RootModelLinkTest, AValueRefusedOrHeldOnAnyWordNeverReachesTheFilesOrTheLinesSent)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    // Good values come first so that a refused one has something to overwrite. Numbers also arrive
    // as SETS here: the path, not the command, decides whether a value is checked as a number. The
    // last line is the marker the wait looks for.
    mixer.setLinesAfterModel(
        { "SETD^m.mix^0.7", "SETD^i.6.mix^0.4", "SETD^i.5.pan^0.3", "SETS^m.mix^nan", "SETS^i.6.mix^nan",
            "SETS^i.7.mix^1e308", "SETS^i.5.pan^inf", "SETD^i.5.eq.b1.gain^1e308", "SETS^i.5.dyn.threshold^-inf",
            "SETS^i.5.dyn.ratio^1e308", "SETS^i.5.aux.1.value^nan", "SETS^i.4.name^nan", "SETD^i.0.mix^0.55" });
    connectTo(QStringLiteral("wm16"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return input(0)->gain() == 0.55; }));
    EXPECT_EQ(model->masterChModel()->gain(), 0.7);
    // NaN is refused and the earlier 0.4 stays, whereas the finite 1e308 sent to input 7 is held
    // to the top of its range, which is 1.
    EXPECT_EQ(input(6)->gain(), 0.4);
    EXPECT_EQ(input(7)->gain(), 1);
    EXPECT_EQ(input(5)->pan(), 0.3);
    EXPECT_EQ(input(5)->eqGain(0), 1);
    EXPECT_EQ(input(5)->dynRatio(), 1);
    // No earlier value was sent for these two, so the test asks only that they stayed finite.
    EXPECT_TRUE(std::isfinite(input(5)->dynThreshold()));
    EXPECT_TRUE(std::isfinite(input(5)->auxSendGainAt(1)));
    // A name is text, whatever it reads as.
    EXPECT_EQ(input(4)->userName(), QStringLiteral("nan"));

    // Inputs in use are saved and sent with their own files.
    for (int i : { 6, 7 })
        input(i)->setInstrument(InstrumentBase::Female, InstrumentBase::Vocal);
    const QString system = folder.path() + QStringLiteral("/MySystems/A");
    // The folder has to exist before the model is pointed at it and saves there.
    ASSERT_TRUE(QDir().mkpath(system));
    model->setSystemPath(system);
    model->saveSystemData();
    QFile auxAndMaster(system + QStringLiteral("/auxAndMaster"));
    ASSERT_TRUE(auxAndMaster.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(auxAndMaster.readAll()).object().value(QStringLiteral("masterChannelGain")),
        QJsonValue(0.7));
    const QStringList files = QDir(system).entryList(QDir::Files);
    EXPECT_TRUE(files.contains(QStringLiteral("ch7")));
    for (const QString& name : files) {
        QFile file(system + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The raw text is searched instead of known keys, so an oversized number is found under
        // whatever key it was written.
        EXPECT_FALSE(file.readAll().contains("e+308")) << name.toStdString();
    }

    // Sent as the current settings: the values the models hold.
    sent();
    model->sendSystemData(system);
    const QList<QByteArray> lines = sent();
    EXPECT_TRUE(lines.contains("SETD^m.mix^0.7"));
    EXPECT_TRUE(lines.contains("SETD^i.7.mix^1"));
    EXPECT_TRUE(lines.contains("SETD^i.6.mix^0.4"));
    for (const QByteArray& line : linesOf(lines, "SETD^")) {
        // The value is what follows the last ^. NaN and infinity fail the finite test, and the
        // text search catches 1e308, which is finite.
        const QByteArray value = line.mid(line.lastIndexOf('^') + 1);
        EXPECT_TRUE(std::isfinite(value.toDouble()) && !value.contains("e+308")) << line.constData();
    }
}

// Opening a system and sending it both give the mixer the saved switch,
// whose echo sets the strip.
TEST_F(RootModelLinkTest, TheSavedDynamicsSwitchGoesToTheMixerAndComesBack)
{
    connectTo(QStringLiteral("wm16"));
    model->setFinishSendingInterval(0);
    input(6)->setInstrument(InstrumentBase::Female, InstrumentBase::Vocal);
    // The instrument's preset clears the switch when it comes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !input(6)->preset()->loadPending(); }));
    sent();
    // The switch is on when the system is saved, so the file is the only place that holds it on
    // once the loop has turned it off.
    input(6)->setDynBypass(true);
    sent();
    const QString system = folder.path() + QStringLiteral("/MySystems/A");
    ASSERT_TRUE(QDir().mkpath(system));
    model->setSystemPath(system);
    model->saveSystemData();
    using Apply = void (MixerModel::*)(const QString&);
    // Member pointers let one body check both ways of applying a system.
    for (Apply apply : { &MixerModel::loadSystemData, &MixerModel::sendSystemData }) {
        // Turned off again before each pass, otherwise the second one would find the switch still
        // on from the first and prove nothing.
        input(6)->setDynBypass(false);
        sent();
        (model.get()->*apply)(system);
        const QList<QByteArray> lines = linesOf(sent(), "i.6.dyn.bypass");
        ASSERT_FALSE(lines.isEmpty());
        // The switch may be sent more than once; the last line is the one the mixer is left with.
        EXPECT_EQ(lines.last(), "SETD^i.6.dyn.bypass^1");
        EXPECT_TRUE(input(6)->dynBypass());
        // The next pass must not start while this transfer is still running.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->busy(); }));
    }
}

TEST_F(RootModelLinkTest, AConnectionAsksForLanBusAndThePresetListsOnce)
{
    connectTo(QStringLiteral("wm16"));
    const QList<QByteArray> lines = sent();
    // Counted exactly, since a repeated request would pass a plain contains check.
    EXPECT_EQ(lines.count("SETD^settings.lanbus^1"), 1);
    for (const char* type : { "ch", "fxcho", "fxdel", "fxrev", "fxroom" })
        EXPECT_EQ(lines.count("PRESETLIST^" + QByteArray(type)), 1) << type;
    // Telling the model it is connected when it already is must not start the requests again.
    model->setIsDisconnected(false);
    EXPECT_TRUE(linesOf(sent(), "settings.lanbus").isEmpty());
    // The mixer's list reaches the channel presets, split into factory and user names.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return input(0)->preset()->factoryPresetList().contains(QStringLiteral("Male Vocal 1")); }));
}

TEST_F(RootModelLinkTest, ResettingAllChannelsSendsTheStartValues)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    connectTo(QStringLiteral("wm12"));
    sent();
    model->resetAllChannelParams();
    const QList<QByteArray> lines = sent();
    // List equality checks order and number as well, so a reset that sends a value twice or in
    // another place fails here. The input's level starts at 0, unlike the master and effect
    // returns below, which start at 0.764706.
    EXPECT_EQ(linesOf(lines, "i.0."),
        QList<QByteArray>({ "SETD^i.0.gain^0", "SETS^i.0.instrument^", "SETD^i.0.stereoIndex^-1", "SETD^i.0.mix^0",
            "SETD^i.0.pan^0.5", "SETD^i.0.mute^0", "SETD^i.0.solo^0", "SETD^i.0.phantom^0", "SETD^i.0.aux.0.value^0",
            "SETD^i.0.aux.1.value^0", "SETD^i.0.fx.0.value^0", "SETD^i.0.fx.0.mute^0", "SETD^i.0.fx.1.value^0",
            "SETD^i.0.fx.1.mute^0", "SETD^i.0.fx.2.value^0", "SETD^i.0.fx.2.mute^0", "SETD^i.0.fx.3.value^0",
            "SETD^i.0.fx.3.mute^0" }));
    EXPECT_EQ(linesOf(lines, "hw.0."), QList<QByteArray>({ "SETD^hw.0.gain^0", "SETD^hw.0.phantom^0" }));
    // Input 7 is the last of the eight, so the reset has to reach it and stop there.
    EXPECT_FALSE(linesOf(lines, "i.7.").isEmpty());
    // A wm12 has eight inputs and three effect returns; the player strip
    // sends nothing of its own.
    EXPECT_TRUE(linesOf(lines, "i.8.").isEmpty());
    EXPECT_TRUE(linesOf(lines, "i.9.").isEmpty());
    EXPECT_EQ(linesOf(lines, "m.mix"), QList<QByteArray>({ "SETD^m.mix^0.764706" }));
    // The two line sides are reset to opposite pan ends, 0 and 1. The pan pair is expected twice,
    // and leaving one out would fail the comparison.
    EXPECT_EQ(linesOf(lines, "^l."),
        QList<QByteArray>({ "SETD^l.0.mix^0", "SETD^l.1.mix^0", "SETD^l.0.pan^0", "SETD^l.1.pan^1", "SETD^l.0.pan^0",
            "SETD^l.1.pan^1", "SETD^l.0.mute^0", "SETD^l.1.mute^0", "SETD^l.0.solo^0", "SETD^l.1.solo^0" }));
    // Index 2 is the third and last effect return of this model.
    EXPECT_EQ(linesOf(lines, "f.2."),
        QList<QByteArray>({ "SETD^f.2.mix^0.764706", "SETD^f.2.pan^0.5", "SETD^f.2.mute^0", "SETD^f.2.solo^0" }));
    EXPECT_TRUE(linesOf(lines, "f.3.").isEmpty());
    EXPECT_TRUE(model->channelDataReady());
}

TEST_F(RootModelLinkTest, GroupsAndPairsTellTheMixerAndGiveAnEmptyStripAnInstrument)
{
    connectTo(QStringLiteral("wm16"));
    sent();
    // The strip has no instrument yet. Joining a group from the user's side makes it a line input,
    // and both the group and the instrument are told to the mixer.
    input(3)->setGroup(2);
    EXPECT_EQ(input(3)->typeName(), QStringLiteral("Line In"));
    QList<QByteArray> lines = sent();
    EXPECT_EQ(lines.count("SETD^i.3.vca^2"), 1);
    EXPECT_EQ(lines.count("SETS^i.3.instrument^Others:LineIN"), 1);

    // A report of the mixer is not sent back; a strip with an instrument keeps it.
    input(4)->setInstrument(InstrumentBase::Female, InstrumentBase::Vocal, true);
    // The second argument marks the change as the mixer's own report: the model takes the group
    // over but sends nothing, or the two ends would keep answering each other.
    input(4)->setGroup(1, true);
    EXPECT_EQ(input(4)->group(), 1);
    EXPECT_EQ(input(4)->typeName(), QStringLiteral("Female"));
    EXPECT_TRUE(linesOf(sent(), "i.4.").isEmpty());

    // As a report, the pair id leaves the empty strip without an instrument; the same call made
    // for the user on input 7 gives it one.
    input(6)->setPairId(1, true);
    EXPECT_EQ(input(6)->instrument(), InstrumentBase::UnKnown);
    input(7)->setPairId(1, false);
    EXPECT_EQ(input(7)->instrument(), InstrumentBase::LineIN);
    // A pair id alone does not make a strip paired; the stereo index set next does.
    EXPECT_FALSE(input(7)->isPaired());
    input(7)->setStereoIndex(1);
    EXPECT_TRUE(input(7)->isPaired());
    lines = sent();
    EXPECT_EQ(lines.count("SETD^i.7.stereoIndex^1"), 1);
    // Counted once although both the pair id and the stereo index were set: by the second call the
    // strip already has its instrument.
    EXPECT_EQ(lines.count("SETS^i.7.instrument^Others:LineIN"), 1);
}

TEST_F(RootModelLinkTest, AnEffectPresetSendsTheRecalledValuesToItsSlot)
{
    connectTo(QStringLiteral("wm16"));
    sent();
    PresetFx preset(fileWriter, model.get());
    // The recall has to know whether the name is a factory one, so the test first waits for the
    // reported list to arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preset.isFactoryPreset(QStringLiteral("Default Reverb")); }, 20000));
    // Set before the recall, because the answer's values go to this slot: index 1 becomes the path
    // f.1.
    preset.setFxIndex(1);
    // Not the default every effect return recalls for itself.
    preset.loadPreset(QStringLiteral("Large Hall"));
    // The mixer answers the recall first and only then do the values leave, so the wait is for a
    // first line to the slot, not for the request.
    ASSERT_TRUE(mixer.waitFor(
        [](const QList<QByteArray>& lines) {
            return std::any_of(
                lines.begin(), lines.end(), [](const QByteArray& l) { return l.startsWith("SETD^f.1."); });
        },
        20000));
    const QList<QByteArray> lines = sent();
    // The f: before the name marks a factory preset; a user preset is asked for with u: instead.
    EXPECT_TRUE(lines.contains("READPRESET^fxrev^f:Large Hall"));
    EXPECT_FALSE(preset.loadPending());
    EXPECT_FALSE(preset.presetJson().isEmpty());
    EXPECT_TRUE(linesOf(lines, "f.0.").isEmpty());
}

TEST_F(RootModelLinkTest, GoingOfflineLetsEveryMeterFallToSilence)
{
    connectTo(QStringLiteral("wm24"));
    MediaPlayer player;
    mixer.sendLine("VU2^" + SimMixer::SimulatedMixer::wm24MeterFrame().toBase64());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->masterChModel()->vuPostFaderL() > 0; }));
    // A function, so the same meters can be read twice: once while they show the frame and once
    // after going offline.
    const auto levels = [&] {
        QList<double> all;
        for (int i = 0; i < 20; ++i)
            all << input(i)->vuPre() << input(i)->vuPostFader() << input(i)->dynInMeter();
        for (int k = 0; k < 4; ++k)
            all << model->fxChannelAt(k)->vuPostFaderL() << model->fxChannelAt(k)->vuPostFaderR();
        const MasterChModel* master = model->masterChModel();
        all << master->vuPostL() << master->vuPostFaderR() << master->compModel()->vuGateIn();
        all << model->lineInChannel()->vuPostFaderL() << model->lineInChannel()->vuPreR();
        all << player.vuPostFaderL() << player.vuPostFaderR();
        return all;
    };
    // No sampled meter may be 0 here, or its being 0 at the end would not show that it fell.
    EXPECT_FALSE(levels().contains(0.0));

    // "Go Offline".
    model->connectToDevice(QString(), model->wmModelString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->inOfflineMode(); }));
    for (double level : levels())
        EXPECT_EQ(level, 0.0);
}

// Each bad frame logged a warning: 100,000 a second filled the log by the
// hundreds of megabytes and held up the lines behind them.
TEST_F(RootModelLinkTest, AFloodOfBadMeterFramesLogsAFewLinesAndKeepsTheConnection)
{
    connectTo(QStringLiteral("wm24"));
    CapturedLog log;
    const QByteArray good = SimMixer::SimulatedMixer::wm24MeterFrame().toBase64();
    const int bad = 20000;
    QByteArray flood;
    // Text that is no Base64, and frames cut short of their counts.
    for (int i = 0; i < bad; ++i)
        flood += i % 2 == 0 ? QByteArray("VU2^!!no base64!!\n") : "VU2^" + good.left(40) + '\n';
    mixer.send(flood);
    mixer.sendLine("VU2^" + good);
    mixer.sendLine("SETD^i.1.mix^0.9");
    // The level line was sent after the flood, so its arrival shows that the bad frames did not
    // block what came behind them. The long limit leaves time to work through them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return input(1)->gain() == 0.9; }, 60000));
    // The whole frame after them reached the models.
    EXPECT_GT(model->masterChModel()->vuPostFaderL(), 0);
    // One line of the kind a minute, whatever the frames' faults.
    const QStringList told = log.messages().filter(QStringLiteral("Meter frame"));
    EXPECT_EQ(told.size(), 1) << told.join('\n').toStdString();
    EXPECT_TRUE(log.messages().filter(QStringLiteral("dropping the connection")).isEmpty());
    EXPECT_FALSE(model->isDisconnected());
    // Still the first connection: the flood did not cause a reconnect that the flag above would
    // hide.
    EXPECT_EQ(mixer.connectionCount(), 1);
}

namespace {

// A mixer that reports reverb, reverb, delay and room in its effect slots
// before the application has asked for its preset lists, to an application
// that has not heard any lists yet.
class EffectPresetsOnConnectTest : public RootModelLinkTest
{
protected:
    void SetUp() override
    {
        // The lists are held outside any one preset object, so an earlier test in the same process
        // could have left some behind.
        Preset::forgetReportedLists();
        RootModelLinkTest::SetUp();
        // Set before the test connects, because the types are part of the state the mixer reports:
        // reverb, reverb, delay, room.
        mixer.setFxTypes({ 0, 0, 1, 3 });
    }

    void TearDown() override
    {
        RootModelLinkTest::TearDown();
        // Cleared again at the end, so later tests do not start with the lists heard here.
        Preset::forgetReportedLists();
    }

    bool slotsSettled() const
    {
        for (int slot = 0; slot < 4; ++slot) {
            FxModel* m = model->fxModelAt(slot);
            // A slot without a model counts as not settled yet, which lets callers poll this from
            // the moment they connect.
            if (m == nullptr || m->presetFx()->loadPending())
                return false;
        }
        return true;
    }
};

int linesStartingWith(const QList<QByteArray>& lines, const QByteArray& start)
{
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const QByteArray& line) { return line.startsWith(start); }));
}

} // namespace

// The mixer's effect types arrive before the user chose to send or to
// receive: recalling their defaults changed the mixer unasked.
TEST_F(EffectPresetsOnConnectTest, ALiveMixersEffectsRecallNoDefaultAndAUsersRecallWaitsBehindNothing)
{
    CapturedLog log;
    connectTo(QStringLiteral("wm16"));
    // The user recalls a factory preset right after connecting, while the
    // slots' types are on their way.
    QElapsedTimer asked;
    asked.start();
    // The channel is chosen before the recall, so that the answer has a strip to go to.
    input(0)->preset()->setSelectedChannelIndex(0);
    input(0)->preset()->loadPreset(QStringLiteral("Kick Drum"));
    ASSERT_TRUE(mixer.waitForLine("READPRESET^ch^f:Kick Drum"));
    const qint64 leftAfterMs = asked.elapsed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return slotsSettled(); }));
    const QList<QByteArray> lines = sent();
    std::cout << "[ figure ] a factory recall asked for on connecting left after " << leftAfterMs << " ms\n";
    EXPECT_EQ(linesStartingWith(lines, "READPRESET^ch^"), 1);
    // The first prefix catches the effect types, such as fxrev, but not the strip's own recall:
    // there ch comes before the f: of the name.
    for (const QByteArray& line : lines)
        EXPECT_FALSE(line.startsWith("READPRESET^f") || line.startsWith("SETD^f.")) << line.constData();
    // The slots name their types' defaults.
    const char* defaults[] = { "Default Reverb", "Default Reverb", "PA Default", "Default Room" };
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(model->fxModelAt(slot)->presetFx()->presetName(), QLatin1String(defaults[slot])) << slot;
    EXPECT_FALSE(log.contains(QStringLiteral("Preset load timedout.")));
    // The clock has not reached the recall limit, so the slots settled by themselves and not
    // because a pending recall ran out of time.
    EXPECT_LT(clock->now(), settings.recallTimeoutMs);
}

TEST_F(EffectPresetsOnConnectTest, AUserPresetNameIsRecalledOnceTheListsTellItIsOne)
{
    // The types come only after the lists here, so the slots cannot be what decides whether the
    // name is a user's.
    mixer.setFxTypesSent(SimMixer::SimulatedMixer::FxTypesSent::AfterPresetLists);
    model->finishLoading(QString(), MixerModel::WM16);
    PresetFx preset(fileWriter, model.get());
    preset.setPresetType(QStringLiteral("fxdel"));
    preset.setFxIndex(2);
    mixer.setParameter("SETD", "f.2.par1", "0.5");
    // Connected step by step instead of through connectTo, because the recall must be asked for
    // before the handshake is over.
    model->mixerLink()->connectToMixer(QStringLiteral("127.0.0.1"), QStringLiteral("wm16"));
    // Asked before the handshake: neither list nor name known.
    preset.loadPreset(QStringLiteral("Slapback"));
    fire(QStringLiteral("handshake delay"));
    ASSERT_TRUE(mixer.waitForLine("READPRESET^fxdel^u:Slapback"));
    const QList<QByteArray> lines = mixer.lines();
    // The recall was asked for first but has to leave after the list request: until the lists are
    // known, it is open whether the name takes f: or u:.
    EXPECT_GT(lines.indexOf("READPRESET^fxdel^u:Slapback"), lines.indexOf("PRESETLIST^fxdel"));
    EXPECT_FALSE(lines.contains("READPRESET^fxdel^f:Slapback"));
}

TEST_F(EffectPresetsOnConnectTest, ReceivingTheMixersStateKeepsItsEffectSettings)
{
    connectTo(QStringLiteral("wm16"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return slotsSettled(); }));
    sent();
    // The mixer's effects as another client left them.
    mixer.setParameter("SETD", "f.0.par1", "0.25");
    mixer.setParameter("SETD", "f.2.par3", "0.75");
    // "Receive current settings from the mixer hardware".
    model->appendCommand("INIT");
    // Waits for the value itself, since the slot's model may not exist when the state is asked for
    // again.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        FxModel* delay = model->fxModelAt(2);
        return delay != nullptr && delay->property("delayFback").toDouble() == 0.75;
    }));
    const QList<QByteArray> lines = sent();
    // Taking over the mixer's state must neither recall a preset nor write effect values, as both
    // would overwrite what the other client set.
    EXPECT_EQ(linesStartingWith(lines, "READPRESET^"), 0);
    EXPECT_EQ(linesStartingWith(lines, "SETD^f."), 0);
    EXPECT_EQ(model->fxModelAt(0)->property("reverbTime").toDouble(), 0.25);
    EXPECT_EQ(model->fxModelAt(0)->presetFx()->presetName(), QStringLiteral("Default Reverb"));
    EXPECT_FALSE(model->fxModelAt(0)->presetFx()->loadPending());
    // What a user preset stored now would hold: the mixer's values.
    EXPECT_EQ(model->fxModelAt(0)->presetFx()->presetJson().value(QStringLiteral(".par1")).toDouble(), 0.25);
    // The return has a preset object besides the one in its slot's model, and it must hold the
    // received value too.
    EXPECT_EQ(model->fxChannelAt(2)->fxReturnsPreset()->presetJson().value(QStringLiteral(".par3")).toDouble(), 0.75);
}

TEST_F(EffectPresetsOnConnectTest, RecallsAskedWithoutAMixerAwaitNothingAndALaterRecallReachesOnlyItsAsker)
{
    // The returns named their defaults ("Default Reverb", "Acoustic 1") when
    // made, with no mixer to answer; a strip recalls a preset too.
    ASSERT_TRUE(model->isDisconnected());
    input(1)->preset()->loadPreset(QStringLiteral("Piano"));
    // The name shows at once although no mixer can answer; what must not remain is a pending
    // recall.
    EXPECT_EQ(input(1)->presetName(), QStringLiteral("Piano"));
    // Gathers nine presets: the strip's, and two for each of the four effect returns.
    std::vector<Preset*> asked { input(1)->preset() };
    for (int k = 0; k < 4; ++k) {
        asked.push_back(model->fxChannelAt(k)->fxReturnsPreset());
        asked.push_back(model->fxChannelAt(k)->preset());
    }
    for (Preset* preset : asked)
        EXPECT_FALSE(preset->loadPending()) << preset->type().toStdString();

    connectTo(QStringLiteral("wm16"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return slotsSettled(); }));
    sent();
    // The names the returns and the strip asked for, now asked by others.
    input(3)->preset()->setSelectedChannelIndex(3);
    // The same name the returns asked for while offline. Had one of them still been waiting, it
    // could take this answer as its own.
    input(3)->preset()->loadPreset(QStringLiteral("Acoustic 1"));
    input(4)->preset()->setSelectedChannelIndex(4);
    input(4)->preset()->loadPreset(QStringLiteral("Piano"));
    model->fxModelAt(1)->presetFx()->loadPreset(QStringLiteral("Default Reverb"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !input(3)->preset()->loadPending() && !input(4)->preset()->loadPending()
            && !model->fxModelAt(1)->presetFx()->loadPending();
    }));
    const QList<QByteArray> lines = sent();
    // Equalizer lines to the strip show that the recalled values were applied, not just asked for.
    EXPECT_FALSE(linesOf(lines, "SETD^i.3.eq.").isEmpty());
    EXPECT_FALSE(linesOf(lines, "SETD^i.4.eq.").isEmpty());
    EXPECT_FALSE(linesOf(lines, "SETD^f.1.par").isEmpty());
    for (const QByteArray& line : lines) {
        // Besides the recalls, only inputs 3 and 4 and slot 1 may be written. A line to input 1,
        // which asked for Piano earlier, would mean the answer went to more than its asker.
        const bool own = line.startsWith("READPRESET^") || line.startsWith("SETD^i.3.") || line.startsWith("SETD^i.4.")
            || line.startsWith("SETD^f.1.par");
        EXPECT_TRUE(own) << line.constData();
    }
}

// On a wm24 with its first two inputs grouped, the dynamics switch written as
// the strip's switch writes it is what the strip shows and what the input's
// file holds, through a switch and back.
TEST_F(RootModelLinkTest, AGroupedInputsDynamicsSwitchReachesTheStripAndTheFile)
{
    connectTo(QStringLiteral("wm24"));
    for (int i : { 0, 1 })
        model->addInstrumentAtChannelSlot(i, InstrumentBase::Male, InstrumentBase::Vocal);
    // A recall still under way could write the switch after the test has set it.
    for (int i : { 0, 1 })
        ASSERT_TRUE(QTest::qWaitFor([&] { return !input(i)->preset()->loadPending(); }));
    model->group(0, 1);
    sent();
    // Makes sure the two inputs really share a group, without which the checks below would say
    // nothing about grouped strips.
    ASSERT_GE(input(0)->group(), 0);
    ASSERT_EQ(input(1)->group(), input(0)->group());
    const QString system = folder.path() + QStringLiteral("/MySystems/A");
    ASSERT_TRUE(QDir().mkpath(system));
    model->setSystemPath(system);
    // Each input goes through on and off twice, so the switch is also tested from a state it
    // reached through an earlier change.
    for (int i : { 0, 1 })
        for (bool on : { true, false, true, false }) {
            // Set by name through the property system. Qt returns true here only for a declared
            // property that accepts the value, so a renamed one fails at once.
            ASSERT_TRUE(input(i)->setProperty("dynBypass", on));
            // Exactly one dynamics line, to this input alone: the switch is not passed on to the
            // other input of the group.
            EXPECT_EQ(linesOf(sent(), ".dyn."),
                QList<QByteArray>({ "SETD^i." + QByteArray::number(i) + ".dyn.bypass^" + (on ? "1" : "0") }));
            EXPECT_EQ(input(i)->dynBypass(), on) << i;
            model->saveSystemData();
            // Files are numbered from 0 like the inputs, so input 0 is saved as ch0.
            QFile file(system + QStringLiteral("/ch%1").arg(i));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
            EXPECT_EQ(saved.value("dynBypass"), QJsonValue(on)) << i;
            // The file holds the switch twice, as a boolean of the strip and as 1 or 0 among the
            // preset's values, and the two must agree after each change.
            EXPECT_EQ(saved.value("preset").toObject().value(".dyn.bypass"), QJsonValue(on ? 1 : 0)) << i;
        }
}

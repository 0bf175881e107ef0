/*
 * Plays mixers without hardware: the tests switch the link into a simulation mode, send it
 * commands and compare what it reports with what a mixer of that type would answer. The link works
 * on its own thread, so results are read from the recorder, which keeps answer lines in `lines`
 * and the signals, mixed with those lines, in `events`. A test first calls simulate(), then queues
 * commands, then waits for a known last answer before it checks counts or absences. Timed steps
 * are set off by name through fire(), which lets a test act before or after them.
 */
#include "CapturedLog.h"
#include "MixerLinkFixture.h"

#include "mixerlink/MixerSimulation.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vorp;
using namespace MixerLinkTest;

class MixerSimulationTest : public MixerLinkFixture
{
protected:
    // Starts a link only when there is none, so a test can switch modes on a running link. A
    // failed ASSERT returns from this helper alone; the calling test carries on.
    void simulate(MixerConnect::SIMULATE_TYPE type)
    {
        if (!link)
            startLink();
        link->setSimulateType(type);
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 1")));
        // The simulated mixer's handshake follows the mode; its model line ends it.
        const QByteArray word = MixerSimulation::model(type).word;
        // A type without a model word sends no model line, so waiting for one would only run into
        // the timeout.
        if (!word.isEmpty()) {
            ASSERT_TRUE(recorder.waitForLine("SETS^model^" + word));
        }
    }

    // Offline, a confirmed marker (on an input every model has) shows that
    // every answer before it has arrived.
    void settle()
    {
        // The marker's own answer is recorded too: checks after settle() must count it as the last
        // line.
        const QByteArray marker = "SETD^i.7.mix^0.123";
        link->appendCommand(marker);
        ASSERT_TRUE(recorder.waitForLine(marker));
    }
};

TEST_F(MixerSimulationTest, EachMixerTypeIsPlayedInWithItsEffectReturns)
{
    const struct
    {
        MixerConnect::SIMULATE_TYPE type;
        QString word;
        // In slot order. The wm24 has type 0 in both of its first slots and no type 2, so a type
        // can't be derived from its slot number.
        QList<QByteArray> fxLines;
    } cases[] = {
        { MixerConnect::SIMULATE_WM12, QStringLiteral("wm12"),
            { "SETD^f.0.fxtype^0", "SETD^f.1.fxtype^1", "SETD^f.2.fxtype^2" } },
        { MixerConnect::SIMULATE_WM16, QStringLiteral("wm16"),
            { "SETD^f.0.fxtype^0", "SETD^f.1.fxtype^1", "SETD^f.2.fxtype^2", "SETD^f.3.fxtype^3" } },
        { MixerConnect::SIMULATE_WM24, QStringLiteral("wm24"),
            { "SETD^f.0.fxtype^0", "SETD^f.1.fxtype^0", "SETD^f.2.fxtype^1", "SETD^f.3.fxtype^3" } },
    };
    for (const auto& c : cases) {
        startLink();
        simulate(c.type);
        EXPECT_TRUE(recorder.inOrder({ QStringLiteral("simulate %1").arg(c.type), QStringLiteral("offline 1"),
            QStringLiteral("disconnected 0"), QStringLiteral("model ") + c.word }));
        EXPECT_FALSE(link->disconnected());
        EXPECT_TRUE(link->offlineMode());
        EXPECT_EQ(link->simulateType(), c.type);
        // Commands given during the pause are answered before the effect types.
        link->appendCommand("SETD^i.1.mute^1");
        ASSERT_TRUE(recorder.waitForLine("SETD^i.1.mute^1"));
        fire(QStringLiteral("simulation start"));
        // Waiting for the last effect line is enough, as the comparison below then demands all the
        // earlier ones in order, with nothing extra or repeated.
        ASSERT_TRUE(recorder.waitForLine(c.fxLines.back()));
        EXPECT_EQ(
            recorder.lines, QList<QByteArray>({ "SETS^model^" + c.word.toUtf8(), "SETD^i.1.mute^1" }) + c.fxLines);
        EXPECT_EQ(recorder.count(QStringLiteral("connecting 1")), 0);
        // The link goes before the record is cleared, because a live link could still add to the
        // next case's record.
        link.reset();
        recorder.clear();
    }
}

TEST_F(MixerSimulationTest, ASystemWithoutMixerStaysDisconnected)
{
    simulate(MixerConnect::SIMULATE_KWD);
    link->appendCommand("SETD^i.1.mute^1");
    link->appendCommand("PRESETLIST^ch");
    // Without a mixer the list request gives no line, only this signal. settle() can't be used
    // here, since its marker would never be answered.
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("user presets")));
    fire(QStringLiteral("simulation start"));
    // The link's thread is done with the simulation once its next answer is.
    link->appendCommand("WRITEPRESET^ch^u:x^{}");
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.count(QStringLiteral("user presets")) == 2; }));
    EXPECT_TRUE(recorder.lines.isEmpty());
    EXPECT_EQ(recorder.events.filter(QStringLiteral("model")).size(), 0);
    EXPECT_TRUE(link->disconnected());
}

TEST_F(MixerSimulationTest, CommandsAreAnsweredFromTheFactoryPresets)
{
    // Also when each turn of the event loop takes one line or signal: the
    // signals still wait for the lines before them.
    for (int budgetMs : { 10, 0 }) {
        settings.handOverBudgetMs = budgetMs;
        startLink();
        simulate(MixerConnect::SIMULATE_WM16);
        // Drops the handshake's model line, so that index 0 below is the first command's answer.
        recorder.clear();
        // Of these eleven commands only the mute, the preset list and the factory preset are
        // answered with a line. With settle()'s marker that makes the four lines expected below.
        for (const QByteArray& command : { QByteArray("SETD^i.1.vca^2"), QByteArray("SETD^i.1.stereoIndex^1"),
                 QByteArray("SETS^i.1.name^Lead"), QByteArray("READPRESET^ch^u:My Preset"),
                 QByteArray("RENAMEPRESET^ch^a^b"), QByteArray("DELETEPRESET^ch^a"), QByteArray("MEDIA_PLAY"),
                 QByteArray("SETD^i.1.mute^1"), QByteArray("PRESETLIST^fxdel"), QByteArray("READPRESET^ch^f:Kick Drum"),
                 QByteArray("WRITEPRESET^ch^u:Mine^{}") })
            link->appendCommand(command);
        settle();
        // Has to be fatal: the checks after it index into the list.
        ASSERT_EQ(recorder.lines.size(), 4) << budgetMs;
        EXPECT_EQ(recorder.lines[0], QByteArray("SETD^i.1.mute^1"));
        EXPECT_EQ(recorder.lines[1],
            QByteArray("PRESETLIST^fxdel^f:Band Pass Delay^f:Basic Delay^f:Basic Slap^f:Lo Slap^f:PA Default^f:Pingy"
                       "^f:Radio^f:Springy"));
        EXPECT_TRUE(recorder.lines[2].startsWith("READPRESET^ch^f:Kick Drum^{"));
        EXPECT_TRUE(recorder.lines[2].contains("\".dyn.ratio\":0.4810963933630024"));
        // The user presets are reloaded after the list is handed over, and after a store.
        EXPECT_TRUE(recorder.inOrder({ "line SETD^i.1.mute^1", "line " + QString::fromUtf8(recorder.lines[1]),
            "user presets", "user presets", "line SETD^i.7.mix^0.123" }))
            << budgetMs << ": " << recorder.events.join(QLatin1Char('\n')).toStdString();
        link.reset();
        recorder.clear();
    }
}

TEST_F(MixerSimulationTest, AMissingPresetIsLoggedByFileAndTheUserListStillReloads)
{
    simulate(MixerConnect::SIMULATE_WM24);
    recorder.clear();
    // Must exist before the commands are sent, or the messages they cause would be missed.
    CapturedLog log;
    link->appendCommand("PRESETLIST^nosuch");
    link->appendCommand("READPRESET^ch^f:No Such Preset");
    settle();
    EXPECT_EQ(recorder.lines, QList<QByteArray>({ "SETD^i.7.mix^0.123" }));
    // One reload, from the failed list request; the failed preset read adds none.
    EXPECT_EQ(recorder.count(QStringLiteral("user presets")), 1);
    // The preset type names the resource folder and the "f:" prefix is dropped: "ch^f:No Such
    // Preset" is looked up as "ch/No Such Preset.txt".
    EXPECT_TRUE(log.contains(QStringLiteral(":/Presets/nosuch/PresetList.txt")));
    EXPECT_TRUE(log.contains(QStringLiteral(":/Presets/ch/No Such Preset.txt")));
}

TEST_F(MixerSimulationTest, SimulateNoneLeavesTheSimulation)
{
    simulate(MixerConnect::SIMULATE_WM16);
    link->setSimulateType(MixerConnect::SIMULATE_NONE);
    // The loss of the link follows the mode.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.inOrder({ "simulate 4", "offline 0", "disconnected 1" }); }));
    EXPECT_TRUE(link->disconnected());
    // Given with neither a simulation nor a mixer present, this command must be dropped, not kept
    // and answered by the simulation that starts next.
    link->appendCommand("SETD^i.2.mute^1");
    simulate(MixerConnect::SIMULATE_WM16);
    settle();
    EXPECT_FALSE(recorder.lines.contains("SETD^i.2.mute^1"));
}

TEST_F(MixerSimulationTest, AConnectionLeavesTheSimulation)
{
    // "simulation start" is deliberately not fired in this test, so the effect types are still
    // pending when the connection is requested.
    simulate(MixerConnect::SIMULATE_WM16);
    link->connectToMixer(QStringLiteral("127.0.0.1"), QStringLiteral("wm16"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 0")));
    EXPECT_FALSE(link->offlineMode());
    EXPECT_EQ(link->simulateType(), MixerConnect::SIMULATE_NONE);
    fire(QStringLiteral("handshake delay"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("connecting 1")));
    link->appendCommand("SETD^i.3.mix^0.5");
    // Read at the mixer's end, which shows that the command went out over the connection and was
    // not answered by the simulation.
    EXPECT_TRUE(mixer.waitForLine("SETD^i.3.mix^0.5"));
    // The simulation's pending effect types never reach the live mixer's models.
    EXPECT_FALSE(clock->isArmed(QStringLiteral("simulation start")));
}

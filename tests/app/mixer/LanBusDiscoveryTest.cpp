/*
 * Drives a LanBus discovery run one timer at a time and checks the lines the simulated mixer
 * receives. A started run goes from "LanBus pass" through "LanBus lock-on" to a round of
 * announcements spaced by "LanBus pacing", which ends with the pass timer armed again. A stopped
 * run goes through a pass that writes the recorded settings back, then "LanBus restore", which
 * ends LanBus mode. The tests share one model and one clock, and sent() hands over the lines
 * gathered since its last call, so a bare sent() throws away what the next check must not count.
 */
#include "CapturedLog.h"
#include "MixerRootFixture.h"

#include "loudspeakers/LanbusDiscoveryThread.h"
#include "mixer/AuxMasterModel.h"
#include "mixer/MasterAux.h"
#include "shell/ApplicationState.h"
#include "shell/ServiceLocator.h"

#include <QtCore/QDeadlineTimer>
#include <QtTest/QSignalSpy>

using namespace Vorp;
using namespace MixerChannelsTest;
using MixerLinkTest::CapturedLog;

namespace {

// The discovery run against the real root model and the simulated wm16 on
// loopback, every wait shortened and moved by the test's clock.
class LanBusDiscoveryTest : public MixerRootFixture
{
protected:
    void adjustSettings(MixerLinkSettings& linkSettings) override
    {
        // The clock jumps far: the link must not count the mixer as lost meanwhile.
        linkSettings.watchdogMs = 24 * 3600 * 1000;
        linkSettings.keepAliveMs = 24 * 3600 * 1000;
        // One millisecond a byte makes the pacing interval equal to the length of the line sent,
        // which the first test compares directly.
        linkSettings.lanBusMsPerByte = 1;
    }

    void SetUp() override
    {
        MixerRootFixture::SetUp();
        // The locator below takes a bare pointer to this state, so the state has to be built
        // first.
        state = std::make_unique<ApplicationState>(nullptr, nullptr);
        state->setWapSSID(QStringLiteral("Stage"));
        state->setWapPwd(QStringLiteral("secret"));
        state->setWapSecurity(2);
        locator = std::make_unique<ServiceLocator>(model.get(), nullptr, nullptr, state.get(), nullptr, fileWriter);
        auxes = std::make_unique<MasterAux>(model.get(), nullptr);
        run = std::make_unique<LanbusDiscoveryThread>(model.get(), nullptr);
        run->setTiming({ 10, 120, 30 }, clock);
        connectTo(QStringLiteral("wm16"));
        // A run ends by itself outside the device view, so the tests begin inside it.
        model->setInDeviceView(true);
    }

    // Takes things down in the reverse order of SetUp: the run, the auxes and the locator were all
    // given the bare model pointer, so they go before the base fixture's own teardown.
    void TearDown() override
    {
        run.reset();
        auxes.reset();
        locator.reset();
        state.reset();
        MixerRootFixture::TearDown();
    }

    // The first pass of a run restores a mixer that nobody put into discovery.
    void startRun()
    {
        run->start();
        step(QStringLiteral("LanBus pass"));
        step(QStringLiteral("LanBus restore"));
        ASSERT_TRUE(clock->waitUntilArmed(QStringLiteral("LanBus pass")));
        // Drops the lines of that first restore, so the counts in a test start from nothing.
        sent();
    }

    // Fires the timer and runs its time-out (posted to this thread).
    void step(const QString& timer)
    {
        fire(timer);
        QCoreApplication::processEvents();
    }

    // Lets the paced lines of one round go out.
    void finishRound()
    {
        // This limit is real time, not the test's clock, so a round that never finishes fails
        // after five seconds instead of hanging.
        QDeadlineTimer deadline(5000);
        while (!clock->isArmed(QStringLiteral("LanBus pass")) && !deadline.hasExpired()) {
            // A fired timer counts as armed until its time-out has run.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // Pacing waits are stepped as they turn up, whatever their number. The armed pass
            // timer is what marks the round as over.
            if (clock->isArmed(QStringLiteral("LanBus pacing")))
                step(QStringLiteral("LanBus pacing"));
        }
        ASSERT_TRUE(clock->isArmed(QStringLiteral("LanBus pass")));
    }

    // Gives -1 when no line matches, which counts as earlier than any real index. Order checks
    // built on it need a separate check that the lines exist.
    static int firstIndexWith(const QList<QByteArray>& lines, const QByteArray& part)
    {
        for (int i = 0; i < lines.size(); ++i)
            if (lines.at(i).contains(part))
                return i;
        return -1;
    }

    std::unique_ptr<ApplicationState> state;
    std::unique_ptr<ServiceLocator> locator;
    std::unique_ptr<MasterAux> auxes;
    std::unique_ptr<LanbusDiscoveryThread> run;
};

} // namespace

TEST_F(LanBusDiscoveryTest, ARunLocksOnAnnouncesEveryBusAndRestoresTheMixer)
{
    // Values unlike those of the untouched inputs, so that the write-back at the end can be told
    // from a default. Input 5 gets a LanBus device, whose gain travels as "mix" and comes back in
    // the later restore step.
    model->channelModelAt(2)->setInputGain(0.3);
    model->channelModelAt(2)->setPhantom(true);
    model->addInputChannel(5, QStringLiteral("T9-001"));
    model->channelModelAt(5)->setGain(0.45);
    startRun();
    QSignalSpy changed(run.get(), &LanbusDiscoveryThread::startDiscoveryChanged);
    QSignalSpy rounds(run.get(), &LanbusDiscoveryThread::updateSpeakerView);

    run->setStartDiscovery(true);
    step(QStringLiteral("LanBus pass"));
    ASSERT_TRUE(clock->waitUntilArmed(QStringLiteral("LanBus lock-on")));
    EXPECT_TRUE(model->inLanBusMode());
    QList<QByteArray> lines = sent();
    // Every aux master of the wm16 muted, every input's phantom power off before any preamp takes the
    // discovery gain.
    EXPECT_EQ(linesWith(lines, ".mute^1").size(), model->numAux());
    // Index of the last line that switches phantom power off. The whole group must come before the
    // first discovery gain, so the last one is what matters.
    const int lastPhantomOff = [&] {
        int last = -1;
        for (int i = 0; i < lines.size(); ++i)
            if (lines.at(i).endsWith(".phantom^0"))
                last = i;
        return last;
    }();
    EXPECT_EQ(linesWith(lines, ".phantom^0").size(), 2 * 12);
    EXPECT_EQ(linesWith(lines, ".gain^0.572152").size(), 2 * 12);
    EXPECT_LT(lastPhantomOff, firstIndexWith(lines, ".gain^0.572152"));
    // Entering discovery neither powers the inputs nor announces a bus: both wait for the lock-on
    // timer.
    EXPECT_TRUE(linesWith(lines, ".phantom^1").isEmpty());
    EXPECT_TRUE(linesWith(lines, "LANBUS^").isEmpty());

    step(QStringLiteral("LanBus lock-on"));
    finishRound();
    ASSERT_EQ(rounds.count(), 1);
    lines = sent();
    EXPECT_EQ(linesWith(lines, ".phantom^1").size(), 2 * 12);
    const QList<QByteArray> announced = linesWith(lines, "LANBUS^");
    ASSERT_EQ(announced.size(), 4 + 2);
    for (int bus = 0; bus < announced.size(); ++bus) {
        const QByteArray b = QByteArray::number(bus);
        // The bytes C2 80 and C2 81 are U+0080 and U+0081 in UTF-8 and set off the mixer's part
        // from the network's. Security 2 from SetUp reads as "wpa". A hex escape takes in every
        // hex digit after it, so these literals work because "w" and "S" are not hex digits.
        EXPECT_EQ(announced.at(bus), "LANBUS^" + b + ":\xC2\x80wm16:" + b + "\xC2\x81Stage,secret,wpa");
    }
    // An announcement is 35 bytes: 9 for "LANBUS^4:", 2 for each separator, 6 for "wm16:4" and 16
    // for the network part. At one millisecond a byte the wait is 35.
    EXPECT_EQ(clock->interval(QStringLiteral("LanBus pacing")), announced.at(4).size());
    EXPECT_GT(firstIndexWith(lines, "LANBUS^0"), firstIndexWith(lines, ".phantom^1"));

    // Each pass announces again, without entering discovery a second time.
    step(QStringLiteral("LanBus pass"));
    finishRound();
    EXPECT_EQ(rounds.count(), 2);
    lines = sent();
    EXPECT_EQ(linesWith(lines, "LANBUS^").size(), 6);
    EXPECT_TRUE(linesWith(lines, ".phantom^").isEmpty());

    // Setting the same value again applies nothing.
    run->setStartDiscovery(true);
    EXPECT_EQ(changed.count(), 1);

    run->setStartDiscovery(false);
    // Stopping does not write anything back by itself; the next pass does, and then arms the
    // restore timer.
    step(QStringLiteral("LanBus pass"));
    ASSERT_TRUE(clock->waitUntilArmed(QStringLiteral("LanBus restore")));
    lines = sent();
    // The recorded preamps and phantom power go back, then the aux outputs are unmuted.
    EXPECT_EQ(linesWith(lines, "i.2.gain^0.3"), QList<QByteArray>({ "SETD^i.2.gain^0.3" }));
    EXPECT_EQ(linesWith(lines, "i.2.phantom^"), QList<QByteArray>({ "SETD^i.2.phantom^1" }));
    EXPECT_EQ(linesWith(lines, "i.3.phantom^"), QList<QByteArray>({ "SETD^i.3.phantom^0" }));
    EXPECT_EQ(linesWith(lines, ".mute^0").size(), model->numAux());
    // The backup is emptied once written back, yet LanBus mode lasts until the restore timer has
    // run.
    EXPECT_TRUE(model->preampBackup().isEmpty());
    EXPECT_TRUE(model->inLanBusMode());

    step(QStringLiteral("LanBus restore"));
    ASSERT_TRUE(clock->waitUntilArmed(QStringLiteral("LanBus pass")));
    EXPECT_FALSE(model->inLanBusMode());
    // The LanBus input's stored settings are sent again.
    EXPECT_EQ(linesWith(sent(), "i.5.mix^"), QList<QByteArray>({ "SETD^i.5.mix^0.45" }));
    // One change for the start and one for the stop; the repeated start in between added none.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(LanBusDiscoveryTest, StoppingWhileTheLoudspeakersLockOnSkipsThePhantomPowerAndRestores)
{
    model->channelModelAt(4)->setInputGain(0.6);
    startRun();
    run->setStartDiscovery(true);
    step(QStringLiteral("LanBus pass"));
    ASSERT_TRUE(clock->waitUntilArmed(QStringLiteral("LanBus lock-on")));
    sent();
    QSignalSpy rounds(run.get(), &LanbusDiscoveryThread::updateSpeakerView);

    run->setStartDiscovery(false);
    // The stop disarms the lock-on timer at once, so the phantom power and announcements that
    // would follow it never go out.
    EXPECT_FALSE(clock->isArmed(QStringLiteral("LanBus lock-on")));
    step(QStringLiteral("LanBus pass"));
    step(QStringLiteral("LanBus restore"));
    ASSERT_TRUE(clock->waitUntilArmed(QStringLiteral("LanBus pass")));
    const QList<QByteArray> lines = sent();
    EXPECT_TRUE(linesWith(lines, ".phantom^1").isEmpty());
    EXPECT_TRUE(linesWith(lines, "LANBUS^").isEmpty());
    EXPECT_EQ(linesWith(lines, "i.4.gain^"), QList<QByteArray>({ "SETD^i.4.gain^0.6" }));
    EXPECT_EQ(linesWith(lines, ".mute^0").size(), model->numAux());
    // The view is told to update once even though no bus was announced.
    EXPECT_EQ(rounds.count(), 1);
    EXPECT_FALSE(model->inLanBusMode());
}

// The view left, the mixer lost or offline: the run ends by itself, mid-round too.
TEST_F(LanBusDiscoveryTest, ARunThatTurnsInactiveStopsAndRestores)
{
    const struct
    {
        const char* name;
        std::function<void(MixerModel&)> leave;
        // Leaving the view in mixer mode also cuts the round short.
        bool cutsRound;
    } cases[] = {
        { "device view left", [](MixerModel& m) { m.setInDeviceView(false); }, true },
        { "offline", [](MixerModel& m) { m.setInOfflineMode(true); }, false },
        { "disconnected", [](MixerModel& m) { m.setIsDisconnected(true); }, false },
    };
    startRun();
    for (const auto& c : cases) {
        // A case leaves one of these conditions changed, and any of them would end the next run,
        // so they are put back before it starts.
        model->setInDeviceView(true);
        model->setInOfflineMode(false);
        model->setIsDisconnected(false);
        model->setWmModelString(QStringLiteral("wm16"));
        run->setStartDiscovery(true);
        step(QStringLiteral("LanBus pass"));
        step(QStringLiteral("LanBus lock-on"));
        // An armed pacing timer means the round is under way. The lines sent so far are dropped
        // next, so the later check sees what goes out after the condition changed.
        ASSERT_TRUE(clock->waitUntilArmed(QStringLiteral("LanBus pacing"))) << c.name;
        sent();
        QSignalSpy changed(run.get(), &LanbusDiscoveryThread::startDiscoveryChanged);

        c.leave(*model);
        finishRound();
        // Leaving the view silences the rest of the round, while the other two cases still let the
        // remaining announcements out.
        EXPECT_EQ(linesWith(sent(), "LANBUS^").isEmpty(), c.cutsRound) << c.name;
        // The following pass notices the inactive state, switches the run off with a single signal
        // carrying false, and writes the backup back.
        step(QStringLiteral("LanBus pass"));
        ASSERT_EQ(changed.count(), 1) << c.name;
        EXPECT_FALSE(changed.at(0).at(0).toBool()) << c.name;
        EXPECT_FALSE(run->startDiscovery()) << c.name;
        EXPECT_TRUE(model->preampBackup().isEmpty()) << c.name;
        step(QStringLiteral("LanBus restore"));
        ASSERT_TRUE(clock->waitUntilArmed(QStringLiteral("LanBus pass"))) << c.name;
        EXPECT_FALSE(model->inLanBusMode()) << c.name;
    }
}

TEST_F(LanBusDiscoveryTest, FinishingMidRunRestoresTheMixerAtOnce)
{
    model->channelModelAt(1)->setInputGain(0.2);
    startRun();
    run->setStartDiscovery(true);
    step(QStringLiteral("LanBus pass"));
    ASSERT_TRUE(clock->waitUntilArmed(QStringLiteral("LanBus lock-on")));
    sent();

    // The flag goes up before quit() and wait(). No timer is stepped from here on, so the gain,
    // the unmuting and the end of LanBus mode all come from the finish itself.
    run->setFinishedExecution(true);
    run->quit();
    EXPECT_TRUE(run->wait());
    EXPECT_FALSE(model->inLanBusMode());
    const QList<QByteArray> lines = sent();
    EXPECT_EQ(linesWith(lines, "i.1.gain^"), QList<QByteArray>({ "SETD^i.1.gain^0.2" }));
    EXPECT_EQ(linesWith(lines, ".mute^0").size(), model->numAux());
    for (const char* timer : { "LanBus pass", "LanBus lock-on", "LanBus restore" })
        EXPECT_FALSE(clock->isArmed(QString::fromLatin1(timer))) << timer;
}

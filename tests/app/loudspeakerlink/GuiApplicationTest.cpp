// The application object itself: each case makes its own, as the program's
// entry function does, so this suite has no shared application object.
#include "FakeAdapterSource.h"
#include "OwnApplication.h"
#include "loudspeakers/NetworkLatencyReporter.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "shell/ApplicationState.h"
#include "shell/FileService.h"
#include "shell/ServiceLocator.h"

#include "objects/Device.h"

#include "vexlink3/support/RecordingLibrary.h"
#include "wire/Conversions.h"

#include <QtCore/QStringList>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <limits>
#include <set>

// The application object is a QApplication on the offscreen platform, whose
// screen Qt leaks at exit, as in the GUI test main.
#include "QtLeakChecks.h"
#include "core/SystemFileWriter.h"

namespace {

using QuillonAppTest::FakeAdapterSource;

// At namespace scope because Qt's message handler is a plain function and cannot carry a fixture.
// Texts stay from one case to the next, so look for a text here and do not count them.
QStringList logged;

void recordLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    logged.append(text);
}

// Its stop waits while it is held, as a library waits for its connections to
// close.
struct HeldStopLibrary : Vexlink3Test::RecordingLibrary
{
    void Stop(const std::function<void(Vexlink3::ConnectionHandle)>&) override
    {
        // Raised before the wait, so a test can tell that the stop has begun while it is still
        // held up.
        stopping = true;
        if (held)
            letGo.wait();
    }

    // Atomic, like the flag below, because the test and the stopping thread both use it. It has to
    // be set before StopNetworking, as Stop looks at it once.
    std::atomic<bool> held { false };
    std::atomic<bool> stopping { false };
    std::promise<void> gate;
    // Made from gate, so it has to stay declared below it. The promise can be fulfilled only once,
    // which allows one release for each library object.
    std::shared_future<void> letGo = gate.get_future().share();
};

class GuiApplicationTest : public testing::Test
{
protected:
    // The name is that of the adapter to use. A derived fixture passes another to see what happens
    // when it is not listed.
    explicit GuiApplicationTest(const char* adapterName = "eth0")
        : application(adapterName)
    {
        // The loopback adapter comes first, so a start that took the first one instead of the
        // named one would show.
        source.add("lo", "127.0.0.1", "255.0.0.0").add("eth0", "192.168.1.20");
        application->setAdapterSource(&source);
        Vexlink3::CVexlink3DLL::Options options;
        options.runtime.consolePort = 0;
        // Called for each start that gets as far as making a library, and counts failed attempts
        // too. With failingStarts at 1, the first call returns null and the second the library.
        // The library is a member of the fixture, so one object serves all the starts of a case.
        options.makeLibrary = [this]() -> Vexlink3::IVexlinkLibrary* {
            ++libraries;
            return libraries <= failingStarts ? nullptr : &library;
        };
        application->setLibraryOptions(options);
        // The three signals are written to one list, so that a test can check their order as well
        // as their number.
        QObject::connect(application.application.get(), &Vexlink3::Vexlink3GuiApplication::startingNetworking,
            [this] { emitted.push_back("starting"); });
        QObject::connect(application.application.get(), &Vexlink3::Vexlink3GuiApplication::closingNetworking,
            [this] { emitted.push_back("closing"); });
        QObject::connect(application.application.get(), &Vexlink3::Vexlink3GuiApplication::stopFirmwareUpdate,
            [this] { emitted.push_back("stopFirmware"); });
        qInstallMessageHandler(recordLog);
    }
    // Gives the messages back to Qt's own handler.
    ~GuiApplicationTest() override { qInstallMessageHandler(nullptr); }

    // Runs what the event loop has ready, timers of 0 ms included, once a
    // stopped library has ended on its thread.
    void settle()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !application->networkingStopping(); }, 5000));
        // More than one round, because an event handled in one may queue another for the next.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    FakeAdapterSource source;
    HeldStopLibrary library;
    int libraries = 0;
    int failingStarts = 0;
    std::vector<std::string> emitted;
    // Declared last and therefore destroyed first, while the adapter source, the library and the
    // list its signals write to still exist.
    QuillonAppTest::OwnApplication application;
};

TEST_F(GuiApplicationTest, StartsOnceOnTheNamedAdapter)
{
    // Two requests before the event loop runs and a third once networking is up must together make
    // one library.
    application->StartNetworking(0);
    application->StartNetworking(0);
    settle();
    application->StartNetworking(0);
    settle();
    EXPECT_EQ(libraries, 1);
    EXPECT_EQ(emitted, (std::vector<std::string> { "starting" }));
    ASSERT_NE(application->GetCVexlink3DLL(), nullptr);
    EXPECT_NE(application->GetCommandResponse(), nullptr);
    EXPECT_EQ(application->GetAdapter().getName(), "eth0");
    // The address of eth0, not that of the loopback adapter listed before it.
    EXPECT_EQ(Vexlink3::IPv4ToString(library.GetNetworkInfo().GetIPAddress()), "192.168.1.20");
    EXPECT_EQ(library.GetNetworkInfo().GetPort(), 3804);
    EXPECT_TRUE(application->GetMarshalQueue().isOpen());
}

TEST_F(GuiApplicationTest, AFailedStartLeavesNothingAndTheNextStartWorks)
{
    failingStarts = 1;
    application->StartNetworking(0);
    settle();
    // Listeners hear of a start only when there is a library, so the failed attempt is silent
    // apart from the log.
    EXPECT_TRUE(emitted.empty());
    EXPECT_EQ(application->GetCVexlink3DLL(), nullptr);
    EXPECT_EQ(application->GetCommandResponse(), nullptr);
    EXPECT_FALSE(application->GetMarshalQueue().isOpen());
    EXPECT_TRUE(logged.contains(QStringLiteral("CVexlink3DLL::GetVexlinkLibrary() failed.")));

    application->StartNetworking(0);
    settle();
    // Counts attempts: the failed one and the one that worked.
    EXPECT_EQ(libraries, 2);
    EXPECT_EQ(emitted, (std::vector<std::string> { "starting" }));
    EXPECT_NE(application->GetCVexlink3DLL(), nullptr);
}

TEST_F(GuiApplicationTest, StoppingEmptiesTheQueuesAndAllowsAStartAgain)
{
    application->StartNetworking(0);
    settle();
    Vexlink3::MarshalItem item;
    item.kind = Vexlink3::MarshalItem::Kind::Value;
    // The event loop does not run between this and the stop, so the item is still waiting and
    // StopNetworking has to discard it.
    application->GetMarshalQueue().post(std::move(item));
    application->StopNetworking();
    EXPECT_EQ(application->GetCVexlink3DLL(), nullptr);
    EXPECT_EQ(application->GetMarshalQueue().pendingEvents(), 0u);
    // Until the stopped library has ended, a start waits for it; it then
    // starts once.
    application->StartNetworkingHandler();
    // The handler ran, but the old library may still be stopping, so it makes no second one yet.
    EXPECT_EQ(libraries, 1);
    settle();
    application->StartNetworking(0);
    settle();
    EXPECT_EQ(libraries, 2);
    // The waiting start and the one asked for after it give a single "starting" between them.
    // Firmware updates are told to stop before networking closes.
    EXPECT_EQ(emitted, (std::vector<std::string> { "starting", "stopFirmware", "closing", "starting" }));
}

// The caller and the event loop go on while the library stops; networking
// starts again once the library has ended.
TEST_F(GuiApplicationTest, AStoppingLibraryHoldsUpNeitherCallerNorEventLoop)
{
    application->StartNetworking(0);
    settle();
    // Set before the stop, so that Stop waits on its thread until the gate opens.
    library.held = true;
    application->StopNetworking();
    // The pointer is gone as soon as the call returns, while the library behind it is still
    // stopping.
    EXPECT_EQ(application->GetCVexlink3DLL(), nullptr);
    EXPECT_TRUE(application->networkingStopping());
    // Makes sure that Stop has been entered. Otherwise the checks below might look at a stop that
    // had not begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return library.stopping.load(); }, 5000));

    application->StartNetworking(0);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(libraries, 1);
    EXPECT_TRUE(application->networkingStopping());

    // Lets Stop return. settle then waits for its thread to end and runs the start that was asked
    // for meanwhile.
    library.gate.set_value();
    settle();
    EXPECT_EQ(libraries, 2);
    EXPECT_EQ(emitted, (std::vector<std::string> { "starting", "stopFirmware", "closing", "starting" }));
}

// Both signals are sent even when nothing was running, and the start that follows works as usual.
TEST_F(GuiApplicationTest, StoppingWhileStoppedStillTellsTheListeners)
{
    application->StopNetworking();
    settle();
    EXPECT_EQ(emitted, (std::vector<std::string> { "stopFirmware", "closing" }));
    application->StartNetworking(0);
    settle();
    EXPECT_EQ(libraries, 1);
}

// A node flooding values once held the event loop until the queue was empty,
// for seconds. Each turn applies events for its budget; other work queued
// meanwhile runs between the slices.
TEST_F(GuiApplicationTest, AFloodOfEventsIsAppliedInSlicesBetweenOtherWork)
{
    qint64 now = 0;
    // Each reading of the clock is a millisecond later: ten events a turn.
    application->setTurnBudget(Vorp::TurnBudget(10, [&now] { return now += 1000000; }));
    application->StartNetworking(0);
    settle();
    Vexlink3::MarshalQueue& queue = application->GetMarshalQueue();
    const Vexlink3::ConnectionHandle flooding = Vexlink3::ConnectionHandle::Next();
    for (int i = 0; i < 100; ++i) {
        Vexlink3::MarshalItem item;
        item.kind = Vexlink3::MarshalItem::Kind::Value;
        item.connection = flooding;
        queue.post(std::move(item));
    }
    // Delivers queued calls and no other kind of event, so a single call shows what one turn
    // applies.
    const auto turn = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); };
    turn();
    // The first turn applied ten of the 100 events.
    EXPECT_EQ(queue.pendingEvents(), 90u);
    std::size_t pendingWhenOtherWorkRan = 0;
    // Queued after the first turn, when the next slice is already waiting ahead of it.
    QMetaObject::invokeMethod(
        application.application.get(), [&] { pendingWhenOtherWorkRan = queue.pendingEvents(); }, Qt::QueuedConnection);
    int turns = 1;
    // The limit of 100 turns ends the loop if the queue should stop getting shorter.
    while (queue.pendingEvents() != 0 && turns < 100) {
        turn();
        ++turns;
    }
    // Ran after the second slice, 100 less twice ten, and not after the whole flood.
    EXPECT_EQ(pendingWhenOtherWorkRan, 80u);
    // 100 events at ten a turn. The count starts at 1 for the turn taken before the loop.
    EXPECT_EQ(turns, 10);
}

TEST_F(GuiApplicationTest, OwnDeviceAndDeviceNumbers)
{
    // The application holds number 1 itself, which is why the numbers handed out below begin at 2.
    EXPECT_EQ(application->OwnDeviceNumber(), 1u);
    const auto own = application->GetConsoleExtension().FindByDeviceNumber(1);
    ASSERT_TRUE(own);
    EXPECT_EQ(application->GetConsoleExtension().OwnDevice()->getName(), application->GetName());
    EXPECT_EQ(application->NextDeviceNumber(), 2u);
    EXPECT_EQ(application->NextDeviceNumber(), 3u);
    // Its own number belongs to a device but to no connection.
    EXPECT_FALSE(application->GetConnectionHandle(1).IsValid());
}

TEST(DeviceNumberTest, WrapsToOneAndSkipsTakenNumbers)
{
    constexpr std::uint32_t largest = std::numeric_limits<std::uint32_t>::max();
    struct Case
    {
        // The number handed out last. The search begins with the one after it.
        std::uint32_t counter;
        std::set<std::uint32_t> taken;
        std::uint32_t expected;
    };
    // In the last row the search tries the largest number, wraps past 0 to 1, then tries 2, and
    // settles on 3 because the others are taken.
    const Case cases[] = {
        { 0, {}, 1 },
        { 0, { 1, 2 }, 3 },
        { largest - 1, {}, largest },
        // 0 is never handed out.
        { largest, {}, 1 },
        { largest - 1, { largest, 1, 2 }, 3 },
    };
    for (const Case& c : cases) {
        std::uint32_t counter = c.counter;
        const std::uint32_t number = Vexlink3::Vexlink3GuiApplication::NextFreeDeviceNumber(
            counter, [&c](std::uint32_t n) { return c.taken.count(n) != 0; });
        EXPECT_EQ(number, c.expected) << c.counter;
        // The counter is passed by reference and ends on the number found, so the next search goes
        // on from there.
        EXPECT_EQ(counter, c.expected) << c.counter;
    }
}

// The application with the state, the locator and a latency reporter behind
// it, as the entry function wires them.
class GuiApplicationWithStateTest : public GuiApplicationTest
{
protected:
    GuiApplicationWithStateTest() { application->setLatencyReporter(&reporter); }

    // What the running library uses at this moment. While networking is stopped it returns default
    // rates instead of following a null pointer.
    Vexlink3::RunVexlink3::Rates rates()
    {
        Vexlink3::CVexlink3DLL* library = application->GetCVexlink3DLL();
        return library && library->GetClientRunner() ? library->GetClientRunner()->GetRates()
                                                     : Vexlink3::RunVexlink3::Rates();
    }
    // Puts the rates in one list, so that a comparison covers all five and a failure prints them
    // together.
    static std::vector<std::int32_t> numbers(const Vexlink3::RunVexlink3::Rates& r)
    {
        return { r.pollingPaused ? 1 : 0, r.commandQueuePeriod, r.pollPeriod, r.keepAliveInterval, r.keepAliveTimeout };
    }

    // The objects below take pointers or references to those above them, so the order of these
    // declarations has to be kept.
    Vorp::SystemFileWriter fileWriter;
    Vorp::SpeakersModeModel speakers { nullptr, fileWriter };
    Vorp::FileService fileService { &speakers, fileWriter };
    Vorp::ApplicationState state { &speakers, &fileService };
    Vorp::ServiceLocator locator { nullptr, application.application.get(), &speakers, &state, &fileService,
        fileWriter };
    // Destroyed before the application, which belongs to the base class and has to have forgotten
    // the reporter by then.
    Vorp::NetworkLatencyReporter reporter;
};

TEST_F(GuiApplicationWithStateTest, TheStatesRatesReachTheLibraryAndFollowItsChanges)
{
    state.setSlowMeters(true);
    state.setFaderUpdateInterval(QStringLiteral("100"));
    state.setMeterUpdateInterval(QStringLiteral("300"));
    state.setDiscoUpdateInterval(QStringLiteral("5"));
    state.setKeepAliveTimeoutInterval(QStringLiteral("30"));
    application->StartNetworking(0);
    settle();
    // Slow meters pause the polling, the fader interval becomes the command queue period, and the
    // meter interval the poll period. The last two are the keep-alive interval and its timeout.
    EXPECT_EQ(numbers(rates()), (std::vector<std::int32_t> { 1, 100, 300, 5, 30 }));

    struct Change
    {
        std::function<void(Vorp::ApplicationState&)> make;
        std::vector<std::int32_t> expected;
    };
    // The rows build on one another: each expects its own change together with all those before
    // it.
    const Change changes[] = {
        { [](Vorp::ApplicationState& s) { s.setSlowMeters(false); }, { 0, 100, 300, 5, 30 } },
        { [](Vorp::ApplicationState& s) { s.setFaderUpdateInterval(QStringLiteral("200")); }, { 0, 200, 300, 5, 30 } },
        { [](Vorp::ApplicationState& s) { s.setMeterUpdateInterval(QStringLiteral("450")); }, { 0, 200, 450, 5, 30 } },
        { [](Vorp::ApplicationState& s) { s.setKeepAliveTimeoutInterval(QStringLiteral("40")); },
            { 0, 200, 450, 5, 40 } },
        { [](Vorp::ApplicationState& s) { s.setDiscoUpdateInterval(QStringLiteral("8")); }, { 0, 200, 450, 8, 40 } },
    };
    for (const Change& change : changes) {
        change.make(state);
        // Read without settling first, so a change must reach the running library within the
        // setter.
        EXPECT_EQ(numbers(rates()), change.expected);
    }

    // Changes while stopped wait for the next start.
    application->StopNetworking();
    settle();
    state.setMeterUpdateInterval(QStringLiteral("600"));
    state.setSlowMeters(true);
    application->StartNetworking(0);
    settle();
    // 600 and the paused polling were set while stopped; 200, 8 and 40 remain from the changes
    // before.
    EXPECT_EQ(numbers(rates()), (std::vector<std::int32_t> { 1, 200, 600, 8, 40 }));
}

TEST_F(GuiApplicationWithStateTest, TheLatencyReporterHasTheStatisticsWhileNetworkingRuns)
{
    EXPECT_EQ(reporter.latencyService(), nullptr);
    application->StartNetworking(0);
    settle();
    ASSERT_NE(application->GetCommandResponse(), nullptr);
    // The cast brings both sides to the interface type, so that the same object compares equal.
    EXPECT_EQ(reporter.latencyService(), static_cast<Vexlink3::IReplyArrived*>(application->GetCommandResponse()));
    // A null reporter leaves the one set.
    application->setLatencyReporter(nullptr);
    application->StopNetworking();
    settle();
    // Shows that the null above was ignored: had it replaced the reporter, the stop would not have
    // cleared this one.
    EXPECT_EQ(reporter.latencyService(), nullptr);
}

// The statistics leave the reporter as the library stops, not once control
// is back in the event loop; a reporter deleted before the application (the
// entry function's models go first) is forgotten.
TEST_F(GuiApplicationWithStateTest, TheReporterLetsGoOfTheStatisticsWithTheLibrary)
{
    application->StartNetworking(0);
    settle();
    ASSERT_NE(reporter.latencyService(), nullptr);
    application->StopNetworking();
    // Checked straight after the stop, without settle, so the clearing cannot be left to a later
    // event.
    EXPECT_EQ(reporter.latencyService(), nullptr);

    auto* gone = new Vorp::NetworkLatencyReporter;
    application->setLatencyReporter(gone);
    // Deleted while the application still has it set. The start and stop that follow would
    // otherwise use a dead object.
    delete gone;
    application->StartNetworking(0);
    settle();
    application->StopNetworking();
    settle();
    // The other reporter had replaced this one, so the second start did not give it the statistics
    // again.
    EXPECT_EQ(reporter.latencyService(), nullptr);
}

// Names an adapter that the source does not list.
class UnknownAdapterTest : public GuiApplicationTest
{
protected:
    UnknownAdapterTest()
        : GuiApplicationTest("eth7")
    { }
};

TEST_F(UnknownAdapterTest, NeverStartsAndSaysNothing)
{
    application->StartNetworking(0);
    settle();
    // Not even an attempt was made: the missing adapter ends the start before a library is asked
    // for.
    EXPECT_EQ(libraries, 0);
    EXPECT_TRUE(emitted.empty());
    EXPECT_EQ(application->GetCVexlink3DLL(), nullptr);
}

} // namespace

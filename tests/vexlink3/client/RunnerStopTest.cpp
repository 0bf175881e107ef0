#include "client/RunVexlink3.h"

#include "../support/FakeApplication.h"
#include "../support/ManualTimerSource.h"
#include "../support/RecordingLibrary.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

using namespace Vexlink3;

namespace {

// Holds the first discovery answer's send, inside the responder's tick on the
// io thread, until the test lets it go.
class HoldingLibrary : public Vexlink3Test::RecordingLibrary
{
public:
    void Send(ConnectionHandle connection, const std::vector<std::uint8_t>& bytes) override
    {
        RecordingLibrary::Send(connection, bytes);
        if (connection != udp)
            return;
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
    }
    void WaitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    void Release() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }

    const ConnectionHandle udp = ConnectionHandle::Next();

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
};

// A hand-driven timer source that reports when someone other than the io
// thread cancels its wait (the responder's timer being stopped or destroyed).
class WatchedSource : public Vexlink3Test::ManualTimerSource
{
public:
    WatchedSource(std::shared_ptr<Vexlink3Test::ManualTime> time, HoldingLibrary& library)
        : ManualTimerSource(std::move(time))
        , m_library(library)
    { }
    void Cancel() override
    {
        if (!m_library.GetIoService().get_executor().running_in_this_thread())
            m_library.Release();
        ManualTimerSource::Cancel();
    }

private:
    HoldingLibrary& m_library;
};

} // namespace

// The client runner stopped while its io thread runs a discovery answer's tick
// during a storm of discovery requests: the tick finishes against a responder
// still whole, and the stop waits for it.
TEST(RunnerStopTest, StoppingDuringADiscoStormWaitsForTheTickInProgress)
{
    HoldingLibrary library;
    library.Start(NetworkInfo("10.0.0.1", 3804, "255.255.255.0", "", false, nullptr), 0);
    auto work = boost::asio::make_work_guard(library.GetIoService());
    std::thread ioThread([&] { library.GetIoService().run(); });
    auto ticks = std::make_shared<Vexlink3Test::ManualTime>(library.GetIoService());
    auto answers = std::make_shared<Vexlink3Test::ManualTime>(library.GetIoService());
    Vexlink3Test::FakeApplication app;

    RunVexlink3::Options options;
    options.wait = [](std::chrono::milliseconds) {};
    options.timerFactory = [&](IVexlinkLibrary&) {
        return std::make_unique<Timer>(std::make_unique<Vexlink3Test::ManualTimerSource>(ticks));
    };
    options.responderTimerFactory
        = [&] { return std::make_unique<Timer>(std::make_unique<WatchedSource>(answers, library)); };
    auto runner = std::make_unique<RunVexlink3>(nullptr, library, CVexlink3DLLCallbacks(),
        std::vector<ICommandInterface*>(), &app, &app, &app, &app, &app, options);
    ASSERT_TRUE(runner->GetVexlinkLibraryOwner());
    ASSERT_TRUE(runner->AttachCallbacks(&app));
    ASSERT_TRUE(runner->StartFolderNavigator("10.0.0.1", 3804, library));
    runner->StopTimer();

    for (int i = 0; i < 500; ++i) {
        Packet packet;
        packet.connection = library.udp;
        packet.isStream = false;
        packet.bytes = "Disco^IP^Guid^Classname\n";
        library.GetPacketSignal().Emit(packet);
    }
    answers->Advance(std::chrono::milliseconds(200));
    library.WaitUntilEntered();

    app.Detach();
    runner->Stop();
    runner.reset();
    work.reset();
    ioThread.join();
    const auto sent = library.LinesSentTo(library.udp);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().rfind("@Disco^ip^10.0.0.1^guid^", 0), 0u);
}

// Sets from the client facade to the simulated loudspeaker and back over
// loopback, against a raw blocking TCP ping-pong of the same line lengths;
// and the client's CPU for each Meters reply it polls and applies, against a
// raw request/reply loop with the same responder (CPU of the whole process:
// the responder's share is the same in both).
#include "FakeApplication.h"
#include "SimulatedLoudspeaker.h"
#include "entry/CVexlink3DLL.h"

#include <benchmark/benchmark.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <cerrno>
#include <condition_variable>
#include <istream>
#include <semaphore.h>
#include <thread>

using namespace Vexlink3;

namespace {

const std::uint16_t SpeakerPort = 3810;
const std::uint16_t ClientPort = 3811;
const std::uint16_t RawPort = 3812;
const std::uint16_t ResponderPort = 3813;
const char* const Path = "Node/Output Gain/Channel_1_Gain";
const char* const MetersReply = "@Meters^-20.0^0^-21.5^0^-30.0^0^-6.0^0\n";

// The client's application: a discovery identity, keys, and a wait for
// each Set reply.
class Client : public AppProducerConsumer, public IAppDiscoInfoProvider, public IInterfaceKeyProvider
{
public:
    std::string GetClassname() override { return "VYDE"; }
    std::string GetName() override { return "bench"; }
    std::string GetNode() override { return "60001"; }
    std::string GetDeviceState() override { return "Running"; }
    std::array<std::uint8_t, 16> GetGuid() override { return { 1, 2, 3 }; }
    std::string GetFirmwareVersion() override { return "0"; }
    std::string GetInterfaceKey(const std::string& name, const std::string& version) override { return name + version; }
    bool IsWantedClass(const std::string*, const ConnectionGuid&, MessageSignalData&) override { return false; }
    void OnNodeDiscovered(ConnectionHandle) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_up = true;
        m_changed.notify_all();
    }
    void WaitUp()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_up; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_up = false;
};

// Counts Set replies; the loop waits for each. A semaphore wakes the loop
// with one system call, as a blocking read wakes the raw loop (a condition
// variable adds a second for its mutex).
class Replies : public ISignalObserver<MessageSignalData>
{
public:
    Replies() { sem_init(&m_arrived, 0, 0); }
    ~Replies() { sem_destroy(&m_arrived); }
    void OnSignal(MessageSignalData& data) override
    {
        if (data.GetMessage() != nullptr && data.GetMessage()->IsReply())
            sem_post(&m_arrived);
    }
    void WaitForOne()
    {
        while (sem_wait(&m_arrived) != 0 && errno == EINTR) { }
    }

private:
    sem_t m_arrived;
};

ConnectionHandle ConnectToLoopbackNode(CVexlink3DLL& client, const std::string& guidText, std::uint16_t port)
{
    Disco disco;
    static_cast<Message&>(disco).SetValue("IP", "127.0.0.1");
    static_cast<Message&>(disco).SetValue("Port", std::to_string(port));
    ConnectionGuid guid;
    ConnectionGuid::Parse(guidText, guid);
    return client.ConnectToNode(guid, disco);
}

void BM_FacadeSetRoundTrip(benchmark::State& state)
{
    CVexlink3DLL::Options options;
    options.runtime.consolePort = 0;
    SimSpeaker::SimulatedLoudspeaker speaker;
    if (!speaker.Start(0x7F000001u, SpeakerPort, 0xFF000000u, options)) {
        state.SkipWithError("loudspeaker did not start");
        return;
    }
    Client app;
    {
        CVexlink3DLL client(nullptr, {}, &app, nullptr, &app, &app, options);
        client.AddNetwork(0x7F000001u, ClientPort, 0xFF000000u);
        if (!client.Start(true, nullptr, nullptr, nullptr)) {
            state.SkipWithError("client did not start");
            return;
        }
        const ConnectionHandle node = ConnectToLoopbackNode(client, SimSpeaker::Identity().guid, SpeakerPort);
        app.WaitUp();
        IVexlinkCommandResponse& commands = *client.GetClientRunner()->GetVexlinkCommandResponse();
        Replies replies;
        const SignalConnection connection
            = client.GetClientRunner()->GetVexlinkMessageSignals()->GetSetSignal()->Connect(&replies);
        int value = 0;
        for (auto _ : state) {
            commands.SendSet(node, Path, std::to_string(-(value++ % 60)) + ".0", nullptr);
            replies.WaitForOne();
        }
        connection.Disconnect();
    }
    state.SetItemsProcessed(state.iterations());
}

// The same request and reply lengths over a plain blocking socket pair.
void BM_RawTcpPingPong(benchmark::State& state)
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor(
        io, boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), RawPort));
    std::thread server([&] {
        boost::asio::ip::tcp::socket socket(io);
        acceptor.accept(socket);
        boost::asio::streambuf buffer;
        boost::system::error_code error;
        for (;;) {
            boost::asio::read_until(socket, buffer, '\n', error);
            if (error)
                return;
            std::istream stream(&buffer);
            std::string line;
            std::getline(stream, line);
            const std::string reply = "@" + line + "\n";
            boost::asio::write(socket, boost::asio::buffer(reply), error);
            if (error)
                return;
        }
    });
    boost::asio::ip::tcp::socket socket(io);
    socket.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), RawPort));
    socket.set_option(boost::asio::ip::tcp::no_delay(true));
    boost::asio::streambuf buffer;
    int value = 0;
    for (auto _ : state) {
        const std::string line = std::string("Set^") + Path + "^" + std::to_string(-(value++ % 60)) + ".0\n";
        boost::asio::write(socket, boost::asio::buffer(line));
        boost::asio::read_until(socket, buffer, '\n');
        buffer.consume(buffer.size());
    }
    socket.close();
    server.join();
    state.SetItemsProcessed(state.iterations());
}

// A node that answers every line on one connection at once, on a thread of
// its own: Meters with eight values, anything else with itself as a reply.
class Responder
{
public:
    explicit Responder(std::uint16_t port)
        : m_acceptor(m_io, boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), port))
        , m_thread([this] { Serve(); })
    { }
    ~Responder() { m_thread.join(); }

private:
    void Serve()
    {
        boost::asio::ip::tcp::socket socket(m_io);
        m_acceptor.accept(socket);
        socket.set_option(boost::asio::ip::tcp::no_delay(true));
        boost::asio::streambuf buffer;
        boost::system::error_code error;
        std::string line;
        for (;;) {
            boost::asio::read_until(socket, buffer, '\n', error);
            if (error)
                return;
            std::istream stream(&buffer);
            std::getline(stream, line);
            const std::string reply = line.rfind("Meters", 0) == 0 ? std::string(MetersReply) : "@" + line + "\n";
            boost::asio::write(socket, boost::asio::buffer(reply), error);
            if (error)
                return;
        }
    }

    boost::asio::io_context m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
    std::thread m_thread;
};

// The application's side of a Meters reply: the eight values copied for its
// own thread, then the waiting loop woken.
class MetersApplied : public ISignalObserver<MessageSignalData>
{
public:
    MetersApplied() { sem_init(&m_applied, 0, 0); }
    ~MetersApplied() { sem_destroy(&m_applied); }
    void OnSignal(MessageSignalData& data) override
    {
        const Message* message = data.GetMessage();
        if (message == nullptr || !message->IsReply())
            return;
        m_values.clear();
        for (const MessageField& field : message->GetValues())
            m_values.push_back(field.value);
        sem_post(&m_applied);
    }
    void WaitForOne()
    {
        while (sem_wait(&m_applied) != 0 && errno == EINTR) { }
    }
    std::size_t Count() const { return m_values.size(); }

private:
    sem_t m_applied;
    std::vector<std::string> m_values;
};

void BM_PolledMetersApplied(benchmark::State& state)
{
    Responder node(ResponderPort);
    Vexlink3Test::FakeApplication app;
    CVexlink3DLL::Options options;
    options.runtime.consolePort = 0;
    CVexlink3DLL client(nullptr, {}, &app, nullptr, &app, &app, options);
    client.AddNetwork(0x7F000001u, ClientPort, 0xFF000000u);
    if (!client.Start(true, &app, &app, &app)) {
        state.SkipWithError("client did not start");
        return;
    }
    const ConnectionHandle connection
        = ConnectToLoopbackNode(client, "00000000-0000-0000-0000-0000000000dd", ResponderPort);
    IVexlinkCommandResponse& commands = *client.GetClientRunner()->GetVexlinkCommandResponse();
    MetersApplied applied;
    const SignalConnection observing = app.GetMetersSignal()->Connect(&applied);
    // The first request also waits for the connection.
    commands.SendGetMeters(connection);
    applied.WaitForOne();
    for (auto _ : state) {
        commands.SendGetMeters(connection);
        applied.WaitForOne();
    }
    observing.Disconnect();
    if (applied.Count() != 8)
        state.SkipWithError("a Meters reply did not bring eight values");
    state.SetItemsProcessed(state.iterations());
}

// The same request and reply over a plain blocking socket, to the same responder.
void BM_RawRequestReplyCpu(benchmark::State& state)
{
    Responder node(ResponderPort);
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    socket.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), ResponderPort));
    socket.set_option(boost::asio::ip::tcp::no_delay(true));
    boost::asio::streambuf buffer;
    const std::string request = "Meters\n";
    for (auto _ : state) {
        boost::asio::write(socket, boost::asio::buffer(request));
        boost::asio::read_until(socket, buffer, '\n');
        buffer.consume(buffer.size());
    }
    socket.close();
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_FacadeSetRoundTrip)->UseRealTime();
BENCHMARK(BM_RawTcpPingPong)->UseRealTime();
BENCHMARK(BM_PolledMetersApplied)->MeasureProcessCPUTime();
BENCHMARK(BM_RawRequestReplyCpu)->MeasureProcessCPUTime();

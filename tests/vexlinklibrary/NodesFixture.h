/*
 * Runs two complete library instances in one process, on one io thread, inside a private network.
 * The test thread does not touch the instances directly: it posts work with onIo() and waits, or
 * polls a condition there with eventually(). Received messages and trace texts are written on the
 * io thread and read by the test, so each list has its own mutex. SetUp starts the thread, a test
 * creates the instances, and TearDown destroys them on that same thread before stopping it.
 */
#pragma once

#include "NetworkSandbox.h"
#include "WireTestSupport.h"

#include "codec/Debug.h"
#include "message/MessageHeader.h"
#include "nodes/Nodes.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/address_v4.hpp>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace vexlinktest {

using namespace vexlinklibrary;

inline std::uint32_t ip(const char* text)
{
    return boost::asio::ip::make_address_v4(text).to_uint();
}

// Records what the application hears; waits wake on every event.
class RecordingSink : public NodesEventSink
{
public:
    void nodeConnectFailed(std::uint16_t device) override { record(connectFailed, device); }
    void nodeConnected(std::uint16_t device) override { record(connected, device); }
    void nodeDisconnected(std::uint16_t device) override { record(disconnected, device); }
    void nodeRemoved(std::uint16_t device) override { record(removed, device); }
    void messageReceived(const ByteBuffer& bytes) override
    {
        // The hook runs before the lock is taken and before the message is stored, so a message it
        // reports may not be in the list yet. No mutex covers the hook itself: set it on the io
        // thread.
        if (onMessage)
            onMessage(bytes);
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(bytes);
    }

    std::vector<std::uint16_t> connectFailed, connected, disconnected, removed;
    std::vector<ByteBuffer> messages;
    std::function<void(const ByteBuffer&)> onMessage;
    std::mutex mutex; // guards the recorded lists (read from the test thread)

private:
    void record(std::vector<std::uint16_t>& list, std::uint16_t device)
    {
        std::lock_guard<std::mutex> lock(mutex);
        list.push_back(device);
    }
};

// One library instance: its own address, UDP socket and node table.
struct Instance
{
    Instance(boost::asio::io_service& io, std::uint16_t device, const char* address, bool announce,
        std::uint16_t sessionNumber, std::size_t maxNodes = 1024)
        : ownAddress(device)
        , networkInfo(false, ip(address), 0xFF000000, 0)
        , addressText(address)
        , udp(io)
    {
        // The serial derives from the device number so that the instances differ: device 0x0B gets
        // 00 0B 5E.
        serial.setData({ static_cast<std::uint8_t>(device >> 8), static_cast<std::uint8_t>(device), 0x5E });
        NodesOptions options;
        options.timeScale = 0.01;
        // A fixed number lets tests predict the session field of a header.
        options.sessionNumberSource = [sessionNumber] { return sessionNumber; };
        options.maxNodes = maxNodes;
        nodes = std::make_unique<Nodes>(io, sink, udp, ownAddress, networkInfo, serial, announce, options);
    }

    VexlinkAddressImpl ownAddress;
    NetworkInfoRecord networkInfo;
    std::string addressText;
    BLOCK serial;
    UdpSocket udp;
    RecordingSink sink;
    // Declared last so that it is destroyed first, while the socket, sink and address data it was
    // built with still exist.
    std::unique_ptr<Nodes> nodes;
};

// A and B (127.0.0.2 and 127.0.0.3, /8) on one io thread in a private network,
// periods scaled by 1/100; trace texts are captured.
class NodesTest : public QuillonTest::NetworkTest
{
protected:
    // Runs f on the io thread and waits for it.
    template <typename F> auto onIo(F&& f)
    {
        // The posted handler refers to this local task, so the function has to wait for the result
        // before it returns. An exception from f comes out of get(). Calling this on the io thread
        // would block it on itself.
        std::packaged_task<decltype(f())()> task(std::forward<F>(f));
        auto result = task.get_future();
        io.post([&task] { task(); });
        return result.get();
    }

    void SetUp() override
    {
        QuillonTest::NetworkTest::SetUp();
        if (HasFatalFailure())
            return;
        setDebugTraceSink([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(traceMutex);
            traces.push_back(text);
        });
        ioThread = std::thread([this] { io.run(); });
    }

    void TearDown() override
    {
        // The thread is not running when SetUp gave up early, and onIo would then wait without
        // end.
        if (!ioThread.joinable())
            return;
        // The instances go first, on the thread that runs their handlers, so none of those can run
        // in the middle of the destruction. The trace sink refers to this fixture and is removed
        // last, once the thread can no longer trace.
        onIo([this] {
            a.reset();
            b.reset();
        });
        work.reset();
        io.stop();
        if (ioThread.joinable())
            ioThread.join();
        setDebugTraceSink(nullptr);
    }

    // Waits until the condition, checked on the io thread, holds.
    bool eventually(
        const std::function<bool()>& condition, std::chrono::milliseconds deadline = std::chrono::milliseconds(10000))
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end) {
            if (onIo(condition))
                return true;
            std::this_thread::yield();
        }
        // One last check, so a condition that came true during the final yield still counts.
        return onIo(condition);
    }

    void startBoth(bool announce = true)
    {
        onIo([&] {
            // Both are created and started in one task, so no handler of either runs until both
            // have been started.
            a = std::make_unique<Instance>(io, 0x0A, "127.0.0.2", announce, 0x1111);
            b = std::make_unique<Instance>(io, 0x0B, "127.0.0.3", announce, 0x2222);
            a->nodes->start(a->addressText);
            b->nodes->start(b->addressText);
        });
    }

    static bool started(const Instance& from, std::uint16_t peer)
    {
        // Reads the node table, so it has to be called on the io thread. Before discovery there is
        // no node and the answer is false.
        const Node* node = from.nodes->findNode(VexlinkAddressImpl(peer));
        return node != nullptr && std::string(node->sessionState().name()) == "Started";
    }

    bool bothStarted()
    {
        return eventually([this] { return started(*a, 0x0B) && started(*b, 0x0A); });
    }

    // Waits for a message with the id among those the sink received.
    ByteBuffer arrived(RecordingSink& sink, std::uint16_t id)
    {
        ByteBuffer found;
        // The condition locks the sink on the io thread, so the caller must not hold that mutex.
        // On a timeout the result stays empty; with several matches the oldest is returned.
        eventually([&] {
            std::lock_guard<std::mutex> lock(sink.mutex);
            for (const auto& m : sink.messages) {
                if (MessageHeader(m).messageId() == id) {
                    found = m;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // A plain socket on port 3804 of every address that sees every broadcast;
    // reads give up after 300 ms of silence.
    static int broadcastObserver()
    {
        const int observer = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int on = 1;
        // Address reuse must be set before bind, since the library binds the same port. IP_PKTINFO
        // makes the kernel report the destination of each datagram. The caller owns the returned
        // descriptor, and -1 means the bind failed.
        setsockopt(observer, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(observer, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
        timeval wait { 0, 300000 };
        setsockopt(observer, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_in any {};
        any.sin_family = AF_INET;
        any.sin_port = htons(vexlinkPort);
        if (::bind(observer, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
            ::close(observer);
            return -1;
        }
        return observer;
    }

    // Compares whole texts, so the expected string needs the closing newline too.
    bool traced(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(traceMutex);
        return std::find(traces.begin(), traces.end(), text) != traces.end();
    }

    boost::asio::io_service io;
    // Keeps run() from returning while no handler is pending; otherwise the io thread could end
    // before the first post.
    std::unique_ptr<boost::asio::executor_work_guard<boost::asio::io_service::executor_type>> work
        = std::make_unique<boost::asio::executor_work_guard<boost::asio::io_service::executor_type>>(io.get_executor());
    std::thread ioThread;
    std::unique_ptr<Instance> a;
    std::unique_ptr<Instance> b;
    std::mutex traceMutex;
    std::vector<std::string> traces;
};

} // namespace vexlinktest

/*
 * Starts two Nodes instances served by one background thread and lets a benchmark reach them from
 * its own thread. TwoHosts owns the io service, the thread and both hosts; they are created,
 * inspected and destroyed through onIo, which posts a callable to that thread and waits for it.
 * Each Host reports its events to a CountingSink, which a benchmark arms with a callback or with a
 * target and a promise. Traffic between the hosts should wait until sessionToB has returned a
 * node.
 */
#pragma once

// Two library instances in one process for the session benchmarks: A
// (127.0.0.2) and B (127.0.0.3) on one io thread.
#include "message/MessageHeader.h"
#include "nodes/Nodes.h"

#include <benchmark/benchmark.h>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/address_v4.hpp>

#include <functional>
#include <future>
#include <thread>

namespace benchhosts {

using namespace vexlinklibrary;

struct CountingSink : NodesEventSink
{
    void nodeConnectFailed(std::uint16_t) override { }
    void nodeConnected(std::uint16_t) override { }
    void nodeDisconnected(std::uint16_t) override { }
    void nodeRemoved(std::uint16_t) override { }
    void messageReceived(const ByteBuffer& bytes) override
    {
        if (onMessage)
            onMessage(bytes);
        // Equality makes the promise fire once per count-up, as setting it twice would throw. To
        // reuse the sink, reset received and point done at a new promise.
        if (++received == target && done)
            done->set_value();
    }
    std::function<void(const ByteBuffer&)> onMessage;
    int received = 0;
    int target = 0;
    std::promise<void>* done = nullptr;
};

struct Host
{
    Host(boost::asio::io_service& io, std::uint16_t device, const char* address, std::uint16_t session)
        : ownAddress(device)
        , networkInfo(false, boost::asio::ip::make_address_v4(address).to_uint(), 0xFF000000, 0)
        , udp(io)
    {
        NodesOptions options;
        options.timeScale = 0.01;
        options.sessionNumberSource = [session] { return session; };
        nodes = std::make_unique<Nodes>(io, sink, udp, ownAddress, networkInfo, serial, false, options);
        nodes->start(address);
    }
    VexlinkAddressImpl ownAddress;
    NetworkInfoRecord networkInfo;
    BLOCK serial;
    UdpSocket udp;
    CountingSink sink;
    // Declared last and therefore destroyed first, while the socket, sink and address records
    // passed to it still exist.
    std::unique_ptr<Nodes> nodes;
};

// Capturing by reference works because the caller stays here until f has run. Never call it from
// the io thread: the wait would block the very thread that must run the post.
template <typename F> void onIo(boost::asio::io_service& io, F&& f)
{
    std::promise<void> done;
    io.post([&] {
        f();
        done.set_value();
    });
    done.get_future().wait();
}

// Runs the io service on a thread of its own with A and B started.
struct TwoHosts
{
    TwoHosts()
        : work(boost::asio::make_work_guard(io))
        , ioThread([this] { io.run(); })
    {
        onIo(io, [this] {
            a = std::make_unique<Host>(io, 0x0A, "127.0.0.2", 0x1111);
            b = std::make_unique<Host>(io, 0x0B, "127.0.0.3", 0x2222);
        });
    }
    ~TwoHosts()
    {
        // The hosts go first, on the io thread and while it still runs; only then is the service
        // stopped and joined.
        onIo(io, [this] {
            a.reset();
            b.reset();
        });
        work.reset();
        io.stop();
        ioThread.join();
    }
    // A's node for B once both sessions are started, else null.
    Node* sessionToB()
    {
        Node* found = nullptr;
        // Each round is one job on the io thread, so other handlers can advance the sessions in
        // between. Both directions must report "Started"; after 100,000 rounds it gives up.
        for (int i = 0; i < 100000 && found == nullptr; ++i) {
            onIo(io, [&] {
                Node* node = a->nodes->findNode(VexlinkAddressImpl(0x0B));
                Node* back = b->nodes->findNode(VexlinkAddressImpl(0x0A));
                if (node != nullptr && back != nullptr && std::string(node->sessionState().name()) == "Started"
                    && std::string(back->sessionState().name()) == "Started")
                    found = node;
            });
        }
        return found;
    }

    boost::asio::io_service io;
    boost::asio::executor_work_guard<boost::asio::io_service::executor_type> work;
    std::thread ioThread;
    std::unique_ptr<Host> a;
    std::unique_ptr<Host> b;
};

} // namespace benchhosts

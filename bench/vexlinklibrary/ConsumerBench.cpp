// Consumer requests against raw Asio and a bare post.
#include "BenchHosts.h"

#include "consumer/ConsumerImpl.h"
#include "message/MessageId.h"
#include "messages/SVValueMessages.h"

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

using namespace vexlinklibrary;
using boost::asio::ip::tcp;

namespace {

// getSV from the caller's thread; B answers with the value; A's sink hears it.
void BM_GetSVRoundTrip(benchmark::State& state)
{
    benchhosts::TwoHosts hosts;
    // Without a session there is no node to answer through, so the benchmark ends here with an
    // error instead of waiting forever.
    if (hosts.sessionToB() == nullptr) {
        state.SkipWithError("no session");
        return;
    }
    // The context is given the io thread's id, while the requests below come from the benchmark's
    // own thread.
    IoContext context(hosts.io, hosts.ioThread.get_id());
    ConsumerImpl consumer(nullptr, hosts.a->nodes.get(), 0, &context);
    std::promise<void>* answered = nullptr;
    std::size_t requestBytes = 0;
    std::size_t answerBytes = 0;
    // Installed on the io thread, where the sinks are called, so the callbacks need no lock.
    benchhosts::onIo(hosts.io, [&] {
        hosts.b->sink.onMessage = [&](const ByteBuffer& bytes) {
            requestBytes = bytes.size();
            // B decodes the request and answers with the id asked for, 5 in this benchmark, and
            // the value 7. It looks up its node for A, which exists once sessionToB has succeeded.
            const MultiSVGet request(bytes);
            hosts.b->nodes->findNode(VexlinkAddressImpl(0x0A))
                ->sendMultiSVGetInformation(hosts.b->ownAddress, request.at(0).id, 3, std::int32_t(7));
        };
        hosts.a->sink.onMessage = [&](const ByteBuffer& bytes) {
            answerBytes = bytes.size();
            answered->set_value();
        };
    });
    const VexlinkAddressImpl nodeB(0x0B);
    for (auto _ : state) {
        std::promise<void> done;
        // Set before the request goes out, because the answer can arrive before getSV returns.
        answered = &done;
        consumer.getSV(nodeB, 5);
        done.get_future().wait();
    }
    state.counters["request_bytes"] = static_cast<double>(requestBytes);
    state.counters["answer_bytes"] = static_cast<double>(answerBytes);
    // The callbacks refer to locals that are destroyed before hosts, so they are removed first,
    // again on the io thread.
    benchhosts::onIo(hosts.io, [&] {
        hosts.a->sink.onMessage = nullptr;
        hosts.b->sink.onMessage = nullptr;
    });
}
// The caller spends most of the round trip blocked, which its CPU time would not show; hence
// wall-clock time.
BENCHMARK(BM_GetSVRoundTrip)->UseRealTime();

// Baseline: the same byte counts (31 out, 34 back) bounced over a raw Asio
// connection on one io thread, started from the caller's thread.
void BM_GetSVBaselineRawPingPong(benchmark::State& state)
{
    boost::asio::io_context io;
    auto work = boost::asio::make_work_guard(io);
    tcp::acceptor acceptor(io, tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.3"), 3806));
    tcp::socket client(io);
    // The acceptor is already listening, so this connect completes before accept is called and one
    // thread can do both.
    client.connect(acceptor.local_endpoint());
    tcp::socket server = acceptor.accept();
    // Nagle's algorithm is off at both ends, so small writes are not held back waiting for an
    // acknowledgement.
    client.set_option(tcp::no_delay(true));
    server.set_option(tcp::no_delay(true));
    std::thread ioThread([&io] { io.run(); });
    std::vector<std::uint8_t> request(31, 1);
    std::vector<std::uint8_t> answer(34, 2);
    std::vector<std::uint8_t> serverIn(31);
    std::vector<std::uint8_t> clientIn(34);
    for (auto _ : state) {
        std::promise<void> done;
        // One exchange as a chain: the server's read completes after all 31 bytes and starts the
        // answer, and the client's read completes after all 34 and releases the waiting caller.
        boost::asio::post(io, [&] {
            boost::asio::async_write(client, boost::asio::buffer(request), [](auto, auto) {});
            boost::asio::async_read(server, boost::asio::buffer(serverIn),
                [&](auto, auto) { boost::asio::async_write(server, boost::asio::buffer(answer), [](auto, auto) {}); });
            boost::asio::async_read(client, boost::asio::buffer(clientIn), [&](auto, auto) { done.set_value(); });
        });
        done.get_future().wait();
    }
    // The thread is joined before the sockets and buffers its handlers use go out of scope.
    work.reset();
    io.stop();
    ioThread.join();
}
BENCHMARK(BM_GetSVBaselineRawPingPong)->UseRealTime();

// setSVPercent from a thread other than the io thread: copy and post.
void BM_SetSVPercentFromAnotherThread(benchmark::State& state)
{
    benchhosts::TwoHosts hosts;
    if (hosts.sessionToB() == nullptr) {
        state.SkipWithError("no session");
        return;
    }
    IoContext context(hosts.io, hosts.ioThread.get_id());
    ConsumerImpl consumer(nullptr, hosts.a->nodes.get(), 0, &context);
    const VexlinkAddressImpl ownA(0x0A);
    const VexlinkAddressImpl nodeB(0x0B);
    // Changes with every call and wraps from 65,535 to 0.
    std::uint16_t value = 0;
    for (auto _ : state)
        consumer.setSVPercent(ownA, nodeB, 1, ++value);
    benchhosts::onIo(hosts.io, [] {}); // let the posted work finish before the hosts go
}
BENCHMARK(BM_SetSVPercentFromAnotherThread);

void BM_SetSVPercentBaselineEmptyPost(benchmark::State& state)
{
    // Uses the same two hosts, so the io thread carries their background work here as well. No
    // session is awaited, since nothing is sent to B.
    benchhosts::TwoHosts hosts;
    for (auto _ : state)
        hosts.io.post([] {});
    benchhosts::onIo(hosts.io, [] {});
}
BENCHMARK(BM_SetSVPercentBaselineEmptyPost);

} // namespace

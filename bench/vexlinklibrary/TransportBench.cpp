// Framing and session throughput against plain memory and raw Asio streams.
#include "message/MessageId.h"
#include "messages/SVValueMessages.h"
#include "nodes/Nodes.h"
#include "transport/MessageFramer.h"

#include "BenchHosts.h"

#include <benchmark/benchmark.h>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <cstring>
#include <future>
#include <thread>

using namespace vexlinklibrary;
using boost::asio::ip::tcp;

namespace {

// Encodes a message with a single value from A to B, the unit that the framing and session
// measurements repeat.
ByteBuffer percentSet(std::uint16_t value)
{
    BaseValueGroups values;
    values.add(SVIDValue(1, value));
    ByteBuffer bytes;
    MultiSVSetPercent(VexlinkAddressImpl(0x0A), VexlinkAddressImpl(0x0B), values).encode(bytes);
    return bytes;
}

// One read's worth of small messages (31 bytes each).
ByteBuffer streamOf(std::size_t readBytes)
{
    const ByteBuffer message = percentSet(1);
    ByteBuffer stream;
    // Only whole messages are added: for 16 KiB that is 528 messages or 16,368 bytes. Since the
    // stream ends on a message border, no partial message is left in the framer for the next pass.
    while (stream.size() + message.size() <= readBytes)
        stream.append(message.data(), message.size());
    return stream;
}

// Argument: the read size in KiB.
void BM_FrameOneRead(benchmark::State& state)
{
    const ByteBuffer stream = streamOf(static_cast<std::size_t>(state.range(0)) * 1024);
    MessageFramer framer(16 * 1024 * 1024);
    std::size_t messages = 0;
    std::string refusal;
    for (auto _ : state) {
        framer.append(stream.data(), stream.size());
        framer.deliverAll(
            [&messages](const ByteBuffer& message) {
                // Adds one per non-empty message, so the callback has to look at what it is given.
                messages += message.size() != 0;
                return true;
            },
            refusal);
    }
    benchmark::DoNotOptimize(messages);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
    // Calculated, not counted: the number of messages in one read. The divisor must follow if the
    // size of the encoded message changes.
    state.counters["messages"] = static_cast<double>(stream.size() / 31);
}
BENCHMARK(BM_FrameOneRead)->Arg(16)->Arg(64)->Arg(256);

// Copies the same stream in one piece, a lower bound for anything that has to move these bytes.
void BM_FrameBaselineMemcpy(benchmark::State& state)
{
    const ByteBuffer stream = streamOf(static_cast<std::size_t>(state.range(0)) * 1024);
    std::vector<std::uint8_t> target(stream.size());
    for (auto _ : state) {
        std::memcpy(target.data(), stream.data(), stream.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_FrameBaselineMemcpy)->Arg(16)->Arg(64)->Arg(256);

constexpr int messageCount = 100000;

// 100 000 one-value MultiSVSetPercent from A to B through a started session.
void BM_SessionThroughput(benchmark::State& state)
{
    benchhosts::TwoHosts hosts;
    // The node is used on the io thread below and belongs to hosts, which lives until the function
    // ends.
    Node* toB = hosts.sessionToB();
    if (toB == nullptr) {
        state.SkipWithError("no session");
        return;
    }
    auto& sink = hosts.b->sink;
    for (auto _ : state) {
        std::promise<void> done;
        // Arming the sink and sending form one job on the io thread. As B is served by that thread
        // too, it can't handle a message before the whole batch is handed over, and none is
        // counted against old values.
        benchhosts::onIo(hosts.io, [&] {
            sink.received = 0;
            sink.target = messageCount;
            sink.done = &done;
            BaseValueGroups values;
            values.add(SVIDValue(1, 0));
            for (int i = 0; i < messageCount; ++i) {
                // Created anew for each send, so the figure includes building the message as well
                // as sending it.
                MultiSVSetPercent message(hosts.a->ownAddress, VexlinkAddressImpl(0x0B), values);
                toB->sendThroughSession(message);
            }
        });
        auto finished = done.get_future();
        if (finished.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            state.SkipWithError("messages lost");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * messageCount);
}
BENCHMARK(BM_SessionThroughput)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes over a raw Asio stream, both ends on one io thread as the
// library runs, read in 64 KiB reads. Argument 0: each message written with a
// write of its own, one after the other (a plain client); 1: written in blocks
// of 64 KiB (a bulk copy, the upper bound).
void BM_SessionBaselineRawAsio(benchmark::State& state)
{
    const bool bulk = state.range(0) != 0;
    boost::asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.3"), 3805));
    tcp::socket writer(io);
    // Connecting before accepting works on one thread because the acceptor already listens.
    writer.connect(acceptor.local_endpoint());
    tcp::socket reader = acceptor.accept();
    // Without this the single-message writes could be held back and merged, which would blur the
    // difference between the two arguments.
    writer.set_option(tcp::no_delay(true));
    const ByteBuffer message = percentSet(0);
    ByteBuffer stream;
    // 100,000 messages of 31 bytes, 3,100,000 bytes in one block, prepared before timing.
    for (int i = 0; i < messageCount; ++i)
        stream.append(message.data(), message.size());
    std::vector<std::uint8_t> readBuffer(65536);
    for (auto _ : state) {
        std::size_t sent = 0;
        std::size_t got = 0;
        // A std::function, so that the completion handler can start the next write by name. Only
        // one write is under way at a time, as composed writes on one socket must not overlap. The
        // captured references hold because run() below returns only once both chains have ended.
        std::function<void()> writeNext = [&] {
            // Limited to what is left: in bulk mode 47 full blocks are followed by a last one of
            // 19,808 bytes, while single mode always takes one message.
            const std::size_t chunk = std::min<std::size_t>(bulk ? 65536 : message.size(), stream.size() - sent);
            boost::asio::async_write(writer, boost::asio::buffer(stream.data() + sent, chunk),
                [&](const boost::system::error_code& error, std::size_t count) {
                    sent += count;
                    if (!error && sent < stream.size())
                        writeNext();
                });
        };
        std::function<void()> readNext = [&] {
            // Completes with whatever has arrived, so the received total decides when to stop, not
            // the number of reads. An error ends the chain.
            reader.async_read_some(
                boost::asio::buffer(readBuffer), [&](const boost::system::error_code& error, std::size_t count) {
                    got += count;
                    if (!error && got < stream.size())
                        readNext();
                });
        };
        writeNext();
        readNext();
        // The previous run() ended for lack of work and left the context stopped, so it must be
        // restarted before it can run again. The first write and read are started beforehand, or
        // run() would return at once.
        io.restart();
        io.run();
    }
    state.SetItemsProcessed(state.iterations() * messageCount);
}
BENCHMARK(BM_SessionBaselineRawAsio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Receive framing, tokenising, dispatch and line writing, each against the
// plainest code that does the same job on the same bytes.
#include "dispatch/MessageProducer.h"
#include "wire/CommandLineParser.h"
#include "wire/MessageWriter.h"
#include "wire/Messages.h"
#include "wire/StringProtocol.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace Vexlink3;

namespace {

// Reply lines as a device sends them: values, publications and meters.
std::vector<std::string> RealisticLines(std::size_t totalBytes)
{
    // Lines are added until their total reaches totalBytes, so the result may exceed it by part of
    // one line; zero gives an empty list.
    std::vector<std::string> lines;
    std::size_t size = 0;
    for (int i = 0; size < totalBytes; ++i) {
        std::string line;
        // The three kinds alternate, and the numbers vary with i. For i = 9 the line is
        // "@Get^/Node/Output Gain/Channel_1_Gain^^-9.5", with an empty field between the two
        // carets; for i = 4 it is "Publish^Modify^/Node/Input/Channel_0_Mute^Off^Text".
        switch (i % 3) {
        case 0:
            line = "@Get^/Node/Output Gain/Channel_" + std::to_string(i % 8) + "_Gain^^-" + std::to_string(i % 60)
                + ".5";
            break;
        case 1:
            line = "Publish^Modify^/Node/Input/Channel_" + std::to_string(i % 4) + "_Mute^" + (i % 2 ? "On" : "Off")
                + "^Text";
            break;
        default:
            line = "@Meters^-12.5^-13.25^-60^-60^-3.5^-4^-70.125^-70";
            break;
        }
        // The extra byte stands for the newline that JoinLines puts behind each line.
        size += line.size() + 1;
        lines.push_back(std::move(line));
    }
    return lines;
}

// The last line gets its newline too, so a reader that splits at newlines leaves nothing over.
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\n";
    return bytes;
}

// Shared by the framing benchmark and its memchr baseline, so both throughput figures refer to
// identical bytes. Both fetch it before their timed loop, so building it is not measured.
const std::string& TenMegabytes()
{
    static const std::string bytes = JoinLines(RealisticLines(10 * 1024 * 1024));
    return bytes;
}

// Receives the lines that StringProtocol::Receive cuts out of the stream and tokenises each at
// once. The token vector is a member so that its storage is reused from line to line, as the
// baseline's vector is.
class TokenisingProtocol : public StringProtocol
{
public:
    void HandleLine(ConnectionHandle, bool, const std::string& line) override
    {
        m_tokens.clear();
        m_parser.Parse(line, m_tokens);
        benchmark::DoNotOptimize(m_tokens.data());
    }
    // The generated stream holds text lines only, so there is nothing to do for binary data.
    void HandleBinary(ConnectionHandle, std::string_view) override { }

private:
    CommandLineParser m_parser;
    std::vector<std::string> m_tokens;
};

void FramingAndTokenising(benchmark::State& state)
{
    const std::string& bytes = TenMegabytes();
    const std::size_t packetSize = 64 * 1024;
    TokenisingProtocol protocol;
    std::string pending;
    for (auto _ : state) {
        // Every iteration replays the stream from its beginning, so leftovers and the offered
        // count must both start from zero.
        pending.clear();
        std::size_t offered = 0;
        // As a socket does: append each packet, offer the pending bytes, drop
        // what was consumed.
        for (std::size_t at = 0; at < bytes.size(); at += packetSize) {
            // For the last packet fewer than packetSize bytes remain, and append then takes just
            // those.
            pending.append(bytes, at, packetSize);
            Packet packet;
            packet.bytes = pending;
            // Tells the protocol how many leading bytes an earlier call has already seen. If
            // 65,500 of 65,536 bytes were consumed, 36 stay behind, and the next call offers
            // 65,572 bytes with alreadyOffered at 36.
            packet.alreadyOffered = offered;
            protocol.Receive(packet);
            // Must follow Receive, which sets the consumed count. The tail of a line cut by the
            // packet border stays in front of the next packet.
            pending.erase(0, static_cast<std::size_t>(packet.consumed));
            offered = pending.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(FramingAndTokenising)->Unit(benchmark::kMillisecond);

// Splits at newlines and then at carets, with no treatment of quoting. Each line is copied into a
// string of its own before it is split.
void BaselineMemchrSplit(benchmark::State& state)
{
    const std::string& bytes = TenMegabytes();
    std::vector<std::string> tokens;
    for (auto _ : state) {
        const char* at = bytes.data();
        const char* end = at + bytes.size();
        while (at < end) {
            const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            // Bytes after the last newline would be left unread; the joined text ends in a
            // newline, so the loop normally ends by its own condition.
            if (lineEnd == nullptr)
                break;
            const std::string line(at, lineEnd);
            tokens.clear();
            std::size_t from = 0;
            for (;;) {
                // Empty fields are kept: "a^^b" yields "a", "" and "b". With no further caret the
                // rest of the line becomes the last token, and a line ending in a caret gives an
                // empty last token, since a start equal to the string's length is allowed.
                const std::size_t caret = line.find('^', from);
                tokens.emplace_back(line, from, caret == std::string::npos ? std::string::npos : caret - from);
                if (caret == std::string::npos)
                    break;
                from = caret + 1;
            }
            benchmark::DoNotOptimize(tokens.data());
            at = lineEnd + 1;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BaselineMemchrSplit)->Unit(benchmark::kMillisecond);

// Ends the dispatch chain with as little work as possible, so the timing is that of producing and
// signalling the message; it keeps no count.
class CountingObserver : public ISignalObserver<MessageSignalData>
{
public:
    void OnSignal(MessageSignalData& data) override { benchmark::DoNotOptimize(data.GetMessage()); }
};

// A much smaller set than the framing stream, shared by the dispatch benchmark and its tokenising
// baseline so that their times per line can be compared.
const std::vector<std::string>& DispatchLines()
{
    static const std::vector<std::string> lines = RealisticLines(64 * 1024);
    return lines;
}

void DispatchPerLine(benchmark::State& state)
{
    const std::vector<std::string>& lines = DispatchLines();
    MessageSignalMap map;
    // The map items below hold this signal's address, so it has to outlive every Produce call. All
    // four names lead to the same signal and differ only in the function that creates the message.
    Signal<MessageSignalData> signal;
    CountingObserver observer;
    signal.Connect(&observer);
    map.Add(MessageSignalMapItem("Get", &signal, &CreateMessage<Vexlink3::GetValue>));
    map.Add(MessageSignalMapItem("Publish", &signal, &CreateMessage<Publish>));
    map.Add(MessageSignalMapItem("Meters", &signal, &CreateMessage<GetMeters>));
    map.Add(MessageSignalMapItem("Unrecognized", &signal, &CreateMessage<Unrecognized>));
    const CommandLineParser parser;
    const MessageProducer producer(map, nullptr);
    const ConnectionHandle connection = ConnectionHandle::Next();
    for (auto _ : state) {
        for (const std::string& line : lines) {
            // The packet is built inside the timed loop on purpose, as each received line needs
            // one.
            LinePacket packet(connection, true, line, parser);
            producer.Produce(packet);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(DispatchPerLine);

// Covers the line copy and the parse, so the gap to DispatchPerLine is what the map look-up,
// message creation and signalling add.
void BaselineTokenisingAlone(benchmark::State& state)
{
    const std::vector<std::string>& lines = DispatchLines();
    const CommandLineParser parser;
    std::vector<std::string> tokens;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            // The same line copy the dispatch makes into its packet.
            const std::string copy(line);
            tokens.clear();
            parser.Parse(copy, tokens);
            benchmark::DoNotOptimize(tokens.data());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BaselineTokenisingAlone);

// Two views of the same commands: tokens[i] holds the name and field values of messages[i], so the
// writer and the plain join work on equal content.
struct WriteCase
{
    std::vector<std::unique_ptr<Message>> messages;
    std::vector<std::vector<std::string>> tokens;
};

const WriteCase& WriteMessages()
{
    static const WriteCase data = [] {
        WriteCase c;
        for (int i = 0; i < 4096; ++i) {
            std::unique_ptr<Message> message;
            // Even entries set a value and odd ones publish. Entry 10 has the path "/Node/Output
            // Gain/Channel_2_Gain" and the value "-10.5"; entry 1 publishes "On" and entry 3
            // "Off".
            if (i % 2 == 0) {
                message = std::make_unique<Vexlink3::SetValue>();
                message->SetValue("Path", "/Node/Output Gain/Channel_" + std::to_string(i % 8) + "_Gain");
                message->SetValue("Value", "-" + std::to_string(i % 60) + ".5");
            } else {
                message = std::make_unique<Publish>();
                message->SetValue("Change", "Modify");
                message->SetValue("Path", "/Node/Input/Channel_" + std::to_string(i % 4) + "_Mute");
                message->SetValue("Value", i % 4 == 1 ? "On" : "Off");
                message->SetValue("Format", "Text");
            }
            // Taken from the finished message, so the join uses the message's own field order.
            // This has to happen before the message is moved into the list.
            std::vector<std::string> tokens { message->GetName() };
            for (const MessageField& field : message->GetValues())
                tokens.push_back(field.value);
            c.tokens.push_back(std::move(tokens));
            c.messages.push_back(std::move(message));
        }
        return c;
    }();
    return data;
}

// Each message yields a fresh string, and the baseline likewise starts a new string per entry, so
// both pay for allocation.
void WriteWithMachineQuoting(benchmark::State& state)
{
    const WriteCase& data = WriteMessages();
    for (auto _ : state) {
        for (const auto& message : data.messages) {
            std::string line = WriteRequest(*message);
            benchmark::DoNotOptimize(line.data());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * data.messages.size()));
}
BENCHMARK(WriteWithMachineQuoting);

void BaselinePlainJoin(benchmark::State& state)
{
    const WriteCase& data = WriteMessages();
    for (auto _ : state) {
        for (const auto& tokens : data.tokens) {
            std::string line;
            // The caret goes before every token but the first, so there is none at the end: "a"
            // and "b" give "a^b". Token text is copied as it is, without quoting.
            for (std::size_t i = 0; i < tokens.size(); ++i) {
                if (i > 0)
                    line += '^';
                line += tokens[i];
            }
            benchmark::DoNotOptimize(line.data());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * data.tokens.size()));
}
BENCHMARK(BaselinePlainJoin);

} // namespace

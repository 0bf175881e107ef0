/*
 * Feeds bytes straight into a library owner, without sockets, and checks what comes out on each
 * side. Lines go through the message map to one signal, raw blocks and JSON documents to the two
 * raw sinks, and answers to a recording library that keeps lines, logs and disconnects per test.
 * The service in the middle also drives the framing: its handler announces a block's size, and the
 * bytes that follow are then taken as the block and not as lines. The tests cover stream and
 * datagram input, including what must be left of a connection's state after errors and closes.
 */
#include "owner/VexlinkLibraryOwner.h"
#include "wire/FramingError.h"
#include "wire/Messages.h"

#include "../support/PacketFeeder.h"
#include "../support/RecordingLibrary.h"

#include <gtest/gtest.h>

using namespace Vexlink3;
using Vexlink3Test::RecordingLibrary;
using Lines = std::vector<std::string>;

namespace {

// Stands in for the folder modification service: announces blocks, keeps
// completed ones and records what it handles.
class BlockService : public ISignalObserver<MessageSignalData>, public IRawTextSink, public IRawBinarySink
{
public:
    // The size has to be set on the signal's data during this call, since the bytes after the line
    // may already be waiting. "TextBlock^Begin^10" gives Marker Begin and Size 10, so 10 is
    // announced; an End line or a Get is only recorded. The onLine hook runs last and sees the
    // line after it was recorded.
    void OnSignal(MessageSignalData& data) override
    {
        Message& message = *data.GetMessage();
        handled.push_back(data.GetText());
        const std::string* marker = message.GetValue("Marker");
        const std::string* size = message.GetValue("Size");
        if (marker != nullptr && *marker == "Begin" && size != nullptr) {
            if (std::string(message.GetName()) == "TextBlock")
                data.SetTextBlockSize(std::stoull(*size));
            else
                data.SetBinaryBlockSize(std::stoull(*size));
        }
        if (onLine)
            onLine(data);
    }
    void OnRawText(ConnectionHandle, const std::string& text) override { texts.push_back(text); }
    void OnRawBinary(ConnectionHandle, const std::vector<std::uint8_t>& bytes) override
    {
        // Built from a range and not from a C string, so zero bytes inside a block are kept.
        binaries.emplace_back(bytes.begin(), bytes.end());
    }

    Signal<MessageSignalData> signal;
    Lines handled;
    Lines texts;
    Lines binaries;
    std::function<void(MessageSignalData&)> onLine;
};

class ReplyRecorder : public ISignalObserver<MessageSignalData>
{
public:
    void OnSignal(MessageSignalData& data) override { replies.push_back(data.GetText()); }
    Lines replies;
};

class OwnerTest : public ::testing::Test
{
protected:
    // The four names share one signal, so handled keeps the order of arrival across message kinds.
    OwnerTest()
    {
        owner.Attach(NetworkInfo(), &library, TransportAll);
        for (const char* name : { "TextBlock", "BinaryBlock", "Get", "Set" }) {
            MessageCreator creator = std::string(name) == "TextBlock" ? &CreateMessage<TextBlock>
                : std::string(name) == "BinaryBlock"                  ? &CreateMessage<BinaryBlock>
                : std::string(name) == "Get"                          ? &CreateMessage<Vexlink3::GetValue>
                                                                      : &CreateMessage<Vexlink3::SetValue>;
            owner.AddItem(MessageSignalMapItem(name, &service.signal, creator));
        }
        owner.SetRawTextSink(&service);
        owner.SetRawBinarySink(&service);
        service.signal.Connect(&service);
    }

    // With stream false the bytes are one whole datagram, and nothing unfinished may outlive the
    // call. The result is the rest that was left unconsumed.
    std::string Feed(ConnectionHandle connection, const std::string& bytes, bool stream = true)
    {
        return feeder.Feed(connection, bytes, stream);
    }

    // The order of these members matters: the owner takes the address of replies, the feeder
    // refers to the owner, and connection is made by calling the library, which must therefore be
    // constructed before it.
    RecordingLibrary library;
    ReplyRecorder replies;
    VexlinkLibraryOwner owner { &replies, nullptr };
    BlockService service;
    Vexlink3Test::PacketFeeder<VexlinkLibraryOwner> feeder { owner };
    ConnectionHandle connection = library.AddStream();
};

} // namespace

// The answer repeats the line as it was written: quotes and backslash come back untouched, not
// parsed and quoted anew.
TEST_F(OwnerTest, UnrecognizedIsAnsweredWithTheWholeLine)
{
    Feed(connection, "Frob^a^\"b\"^c\\^d\n");
    EXPECT_EQ(library.LinesSentTo(connection), Lines { "@Unrecognized^Frob^a^\"b\"^c\\^d" });
}

// The leading @ alone makes the difference: a Goodbye reply is passed to the observer and leaves
// the connection open, while the same message as a request closes it.
TEST_F(OwnerTest, GoodbyeRequestClosesAndAReplyGoesToTheReplyObserver)
{
    Feed(connection, "@Goodbye^Busy\n");
    EXPECT_TRUE(library.Disconnected().empty());
    EXPECT_EQ(replies.replies, Lines { "@Goodbye^Busy" });
    Feed(connection, "Goodbye^Shutdown\n");
    EXPECT_EQ(library.Disconnected(), std::vector<ConnectionHandle> { connection });
}

TEST_F(OwnerTest, InterfacesAndOwnSends)
{
    EXPECT_EQ(owner.GetInterface("IJSONModeConverter"), static_cast<IJSONModeConverter*>(&owner));
    EXPECT_EQ(owner.GetInterface("IVexlinkLibraryOwner"), static_cast<IVexlinkLibraryOwner*>(&owner));
    EXPECT_EQ(owner.GetInterface("ijsonmodeconverter"), nullptr);
    // Codes without a text leave no field behind: reason 7 gives a bare "Goodbye", and 99 drops
    // out of the Disco line while its neighbours stay.
    owner.SendGoodbye(connection, 7);
    owner.SendGoodbye(connection, GoodbyeShutdown);
    owner.SendDiscoRequest(connection, { DiscoClassname, DiscoIP, 99 });
    EXPECT_EQ(library.LinesSentTo(connection), (Lines { "Goodbye", "Goodbye^Shutdown", "Disco^Classname^IP" }));
}

TEST_F(OwnerTest, DiscoRequestWaitsBehindARequestInFlightWithAQueue)
{
    CommandQueue queue(library);
    VexlinkLibraryOwner client(&replies, &queue);
    client.Attach(NetworkInfo(), &library, TransportAll);
    const ConnectionHandle tcp = library.AddStream();
    // The Get occupies the connection, so the Disco request is held until OnReplyArrived frees it.
    // Sent directly, it would overtake the reply still awaited.
    queue.SendOrQueue(tcp, "Get^/a\n");
    client.SendDiscoRequest(tcp, { DiscoClassname, DiscoIP });
    EXPECT_EQ(library.LinesSentTo(tcp), Lines { "Get^/a" });
    queue.OnReplyArrived(tcp);
    EXPECT_EQ(library.LinesSentTo(tcp), (Lines { "Get^/a", "Disco^Classname^IP" }));
    client.Detach();
    // The queue's state belongs to the library and not to the local queue object, so it is
    // released by hand while the library still exists.
    CommandQueue::ReleaseLibrary(library);
}

TEST_F(OwnerTest, FirstRegistrationOfANameWins)
{
    Signal<MessageSignalData> other;
    // Names match without regard to case, so "get" collides with the fixture's "Get" and is
    // ignored. Disco collides with the owner's own entry, which is there before any item is added.
    owner.AddItem(MessageSignalMapItem("get", &other, &CreateMessage<Vexlink3::GetValue>));
    owner.AddItem(MessageSignalMapItem("Disco", &other, &CreateMessage<Disco>));
    EXPECT_EQ(owner.GetMessageMap().Find("GET").signal, &service.signal);
    EXPECT_EQ(owner.GetMessageMap().Find("disco").signal, owner.GetDiscoSignal());
}

TEST_F(OwnerTest, TextBlockInPiecesThenEndAndGetInOneSegment)
{
    Feed(connection, "TextBlock^Begin^10\n");
    EXPECT_FALSE(owner.IsLineMode(connection));
    // These 4 bytes, line break included, count toward the 10. The next piece supplies the missing
    // 6, "defghi", and its final line break falls back to line framing, where it yields no
    // message.
    Feed(connection, "abc\n");
    EXPECT_TRUE(service.texts.empty());
    Feed(connection, "defghi\n");
    EXPECT_EQ(service.texts, Lines { "abc\ndefghi" });
    EXPECT_TRUE(owner.IsLineMode(connection));
    // Block, its End line and a Get coalesced in one segment.
    Feed(connection, "TextBlock^Begin^5\n12345TextBlock^End^5\nGet^/x\n");
    // The block ends after 5 bytes with no separator, so "TextBlock^End^5" starts right behind the
    // 5 and must be framed as a line again.
    EXPECT_EQ(service.texts.back(), "12345");
    EXPECT_EQ(service.handled, (Lines { "TextBlock^Begin^10", "TextBlock^Begin^5", "TextBlock^End^5", "Get^/x" }));
}

TEST_F(OwnerTest, BinaryBlockTakesExactlyItsSize)
{
    Feed(connection, "BinaryBlock^Begin^4\n");
    EXPECT_TRUE(owner.IsBinaryPending(connection));
    // The explicit length keeps the zero byte, at which a plain C string would end. The pieces add
    // up to 2 + 0 + 2 = 4 bytes; the empty delivery in between must neither finish nor disturb the
    // block, and the line break is data here.
    Feed(connection, std::string("\x01\x00", 2));
    Feed(connection, "");
    Feed(connection, std::string("\xFF\n", 2) + "BinaryBlock^End^4\n");
    ASSERT_EQ(service.binaries.size(), 1u);
    EXPECT_EQ(service.binaries[0], std::string("\x01\x00\xFF\n", 4));
    EXPECT_EQ(service.handled.back(), "BinaryBlock^End^4");
    EXPECT_FALSE(owner.IsBinaryPending(connection));
}

TEST_F(OwnerTest, OverLimitAnnouncementsEndTheConnection)
{
    // 4294967296 is 2^32, which would turn into 0 if it were cut to 32 bits, and 16777217 is one
    // byte more than 16 MiB. Both are refused at the announcement, before a receiver is set up,
    // which is why the connection is still in line mode afterwards.
    EXPECT_THROW(Feed(connection, "TextBlock^Begin^4294967296\n"), FramingError);
    EXPECT_THROW(Feed(connection, "BinaryBlock^Begin^16777217\n"), FramingError);
    EXPECT_TRUE(owner.IsLineMode(connection));
    EXPECT_FALSE(owner.IsBinaryPending(connection));
}

TEST_F(OwnerTest, EndedConnectionLeavesNoReceiverBehind)
{
    Feed(connection, "TextBlock^Begin^10\n");
    const ConnectionHandle other = library.AddStream();
    Feed(other, "BinaryBlock^Begin^10\n");
    // Nine bytes are fewer than the ten announced, so this block is still open when its connection
    // ends.
    Feed(other, "{\"open\": ");
    ConnectionResult ended;
    ended.connection = connection;
    ended.connected = false;
    // An io service that has run out of work stays stopped, and poll would then run nothing. So
    // restart has to come before each poll, though it may come before or after the Emit.
    library.GetIoService().restart();
    library.GetConnectionSignal().Emit(ended);
    library.GetIoService().poll(); // the clean-up runs on the io thread
    EXPECT_TRUE(owner.IsLineMode(connection));
    ended.connection = other;
    library.GetConnectionSignal().Emit(ended);
    library.GetIoService().restart();
    library.GetIoService().poll();
    EXPECT_FALSE(owner.IsBinaryPending(other));
}

TEST_F(OwnerTest, JsonDocumentWithABraceInAStringThenText)
{
    Lines jsonTexts;
    service.onLine = [&](MessageSignalData& data) {
        if (std::string(data.GetMessage()->GetName()) == "Get")
            jsonTexts.push_back(data.GetText());
    };
    // The brace inside the string must not close the document. The whole text goes to the raw text
    // sink, the line break after it is swallowed, and the Get behind it is framed as an ordinary
    // line.
    const std::string rest = Feed(connection, "{\"a\":\"}\"}\nGet^/x\n");
    EXPECT_EQ(rest, "");
    EXPECT_EQ(service.texts, Lines { "{\"a\":\"}\"}" });
    EXPECT_EQ(jsonTexts, Lines { "Get^/x" });
    // Split over packets: delivered once, after the closing packet.
    Feed(connection, "[{\"jsonrpc\":\"2.0\",");
    // The brace at the end closes only the inner object. The array opened in the first packet is
    // still open, so nothing is delivered until the bracket arrives.
    Feed(connection, "\"method\":\"Get\",\"params\":[\"/y\"]}");
    EXPECT_EQ(service.texts.size(), 1u);
    Feed(connection, "]");
    EXPECT_EQ(service.texts.size(), 2u);
    EXPECT_EQ(jsonTexts.back(), "Get^/y");
}

// Two connections take turns in the middle of a document. If the JSON state were shared, the line
// from the other one would be swallowed as part of the first one's document.
TEST_F(OwnerTest, JsonStateIsPerConnection)
{
    const ConnectionHandle other = library.AddStream();
    Feed(connection, "{\"jsonrpc\":\"2.0\",\"method\":\"Get\",");
    Feed(other, "Get^/other\n");
    EXPECT_EQ(service.handled.back(), "Get^/other");
    Feed(connection, "\"params\":[\"/mine\"]}");
    EXPECT_NE(std::find(service.handled.begin(), service.handled.end(), "Get^/mine"), service.handled.end());
    // An unbalanced document keeps only its own connection.
    Feed(connection, "{\"never\": \"closes");
    Feed(other, "Get^/still\n");
    EXPECT_EQ(service.handled.back(), "Get^/still");
}

TEST_F(OwnerTest, JsonInOneDatagramAndLimits)
{
    const ConnectionHandle udp = ConnectionHandle::Next();
    Feed(udp, "{\"jsonrpc\":\"2.0\",\"method\":\"Get\",\"params\":[\"/d\"]}", false);
    EXPECT_NE(std::find(service.handled.begin(), service.handled.end(), "Get^/d"), service.handled.end());
    Feed(udp, "{\"jsonrpc\":\"2.0\",", false); // unfinished: dropped with its datagram
    Feed(udp, "Get^/after\n", false);
    EXPECT_EQ(service.handled.back(), "Get^/after");

    // Two bytes more than 16 MiB, inside a string that never closes. The Get fed later on the same
    // connection shows that the owner dropped its half-read document along with the exception.
    std::string huge = "[\"" + std::string(16 * 1024 * 1024, 'x');
    EXPECT_THROW(Feed(connection, huge), FramingError);
    feeder.Forget();
    Feed(connection, "Get^/fresh\n");
    EXPECT_EQ(service.handled.back(), "Get^/fresh");
}

TEST_F(OwnerTest, ABlockEndsWithItsDatagram)
{
    const ConnectionHandle udp = ConnectionHandle::Next();
    library.SetDatagramSender(0x0A000009u);
    struct Case
    {
        const char* datagram;
        Lines texts;
        Lines binaries;
        std::size_t logs;
    };
    // The announced 16000000 lies below 16 MiB (16777216), so those rows pass the size limit and
    // reach the drop at the end of the datagram.
    const Case cases[] = {
        // A block the datagram completes is received; what follows is framed.
        { "TextBlock^Begin^5\nhelloGet^/after\n", { "hello" }, {}, 0 },
        { "BinaryBlock^Begin^3\nabcGet^/after\n", {}, { "abc" }, 0 },
        // An unfinished one is dropped with the datagram, and logged.
        { "BinaryBlock^Begin^16000000\nabc", {}, {}, 1 },
        { "TextBlock^Begin^16000000\n", {}, {}, 1 },
        { "TextBlock^Begin^100\npart", {}, {}, 1 },
    };
    for (const Case& c : cases) {
        service.texts.clear();
        service.binaries.clear();
        // The log grows over the whole table, so each row is judged by the difference to this
        // count.
        const std::size_t logs = library.Logs().size();
        Feed(udp, c.datagram, false);
        EXPECT_EQ(service.texts, c.texts) << c.datagram;
        EXPECT_EQ(service.binaries, c.binaries) << c.datagram;
        EXPECT_TRUE(owner.IsLineMode(udp)) << c.datagram;
        EXPECT_FALSE(owner.IsBinaryPending(udp)) << c.datagram;
        EXPECT_EQ(library.Logs().size() - logs, c.logs) << c.datagram;
        // The next sender's datagram is framed as lines.
        Feed(udp, "Get^/next\n", false);
        // This well-formed datagram also ends the run of unfinished ones, so the next such row is
        // logged anew. The two at the end of the test have none between them and share one entry.
        EXPECT_EQ(service.handled.back(), "Get^/next") << c.datagram;
    }
    EXPECT_EQ(library.Logs().front(), "Datagram from 10.0.0.9: unfinished binary block of 16000000 bytes dropped.");
    // A run of them is logged once.
    const std::size_t logs = library.Logs().size();
    Feed(udp, "TextBlock^Begin^9\n", false);
    Feed(udp, "BinaryBlock^Begin^9\n", false);
    EXPECT_EQ(library.Logs().size(), logs + 1);
}

TEST_F(OwnerTest, JsonRpcTable)
{
    struct Case
    {
        const char* name;
        std::string document;
        Lines dispatched;
        Lines ids;
    };
    // Named params are taken in key order and not as written: {"b":"5","a":"/p"} becomes
    // "Set^/p^5". A result's first element is the message name, an error puts its message before
    // its code, and a null or absent id reads as the empty string. A row must dispatch at least
    // one line, because the check below looks at the first.
    const Case cases[] = {
        { "params array, numeric id", R"({"jsonrpc":"2.0","method":"Get","params":["/a/b"],"id":7})", { "Get^/a/b" },
            { "7" } },
        { "params object by name", R"({"jsonrpc":"2.0","method":"Set","params":{"b":"5","a":"/p"},"id":"x"})",
            { "Set^/p^5" }, { "x" } },
        { "null id", R"({"jsonrpc":"2.0","method":"Get","params":["/n"],"id":null})", { "Get^/n" }, { "" } },
        { "no id", R"({"jsonrpc":"2.0","method":"Get"})", { "Get" }, { "" } },
        { "real id", R"({"jsonrpc":"2.0","method":"Get","id":7.0})", { "Get" }, { "7" } },
        { "result", R"({"jsonrpc":"2.0","result":["Get","/a/b","5"],"id":1})", { "@Get^/a/b^5" }, { "1" } },
        { "error", R"({"jsonrpc":"2.0","error":{"code":-1,"message":"x"},"id":2})", { "@Error^x^-1" }, { "2" } },
        { "error wins over method", R"({"jsonrpc":"2.0","method":"Get","error":{"message":"m"}})", { "@Error^m" },
            { "" } },
        { "batch",
            R"([{"jsonrpc":"2.0","method":"Get","params":["/1"],"id":1},)"
            R"({"jsonrpc":"2.0","method":"Get","params":["/2"],"id":2}])",
            { "Get^/1", "Get^/2" }, { "1", "2" } },
        { "container", R"({"outer":{"jsonrpc":"2.0","method":"Get","params":[0.1]}})", { "Get^0.10000000000000001" },
            { "" } },
    };
    ReplyRecorder errorReplies;
    owner.GetErrorSignal()->Connect(&errorReplies);
    for (const Case& c : cases) {
        Lines dispatched;
        Lines ids;
        // The message info can be had only while a document is being dispatched, so it is read
        // inside the handler. A failing ASSERT_TRUE returns from this lambda only; the row then
        // fails on the shorter list.
        auto record = [&](MessageSignalData& data) {
            IJSONMessageInfo* info = nullptr;
            ASSERT_TRUE(owner.GetJSONMessageInfo(data.GetConnection(), info)) << c.name;
            EXPECT_TRUE(info->IsProcessingJSON());
            dispatched.push_back(data.GetText());
            ids.push_back(info->GetId());
        };
        service.onLine = [&](MessageSignalData& data) {
            if (std::string(data.GetMessage()->GetName()) != "TextBlock")
                record(data);
        };
        errorReplies.replies.clear();
        Feed(connection, c.document);
        // Errors reach their own signal as plain reply text, so they are added after the feed with
        // an empty id. That is why ids are compared for requests only.
        for (const std::string& reply : errorReplies.replies) {
            dispatched.push_back(reply);
            ids.push_back("");
        }
        EXPECT_EQ(dispatched, c.dispatched) << c.name;
        if (c.dispatched.front()[0] != '@') {
            EXPECT_EQ(ids, c.ids) << c.name;
        }
    }
}

TEST_F(OwnerTest, RepliesWhileProcessingGoOutAsJsonRpc)
{
    service.onLine = [this](MessageSignalData& data) {
        if (std::string(data.GetMessage()->GetName()) != "Get")
            return;
        IJSONMessageInfo* info = nullptr;
        ASSERT_TRUE(owner.GetJSONMessageInfo(data.GetConnection(), info));
        // ToJSON turns the reply line into a JSON-RPC object: the name with its @ becomes the
        // method, the other fields the params, and the request's id 7 comes back as the string
        // "7".
        library.Send(data.GetConnection(), StringToBuffer(owner.ToJSON("@Get^/a/b^5", *info), true));
    };
    Feed(connection, R"({"jsonrpc":"2.0","method":"Get","params":["/a/b"],"id":7})");
    EXPECT_EQ(library.LinesSentTo(connection),
        Lines { R"({"id":"7","jsonrpc":"2.0","method":"@Get","params":["/a/b","5"]})" });
    // Once the document is done the info is gone, so a later reply on this connection is no longer
    // taken for JSON.
    IJSONMessageInfo* info = nullptr;
    EXPECT_FALSE(owner.GetJSONMessageInfo(connection, info));
}

TEST_F(OwnerTest, MalformedJsonIsAnsweredAndATypeErrorEndsTheConnection)
{
    Feed(connection, R"({"id": 3, "x": tru})");
    const Lines sent = library.LinesSentTo(connection);
    ASSERT_EQ(sent.size(), 1u);
    // The id 3 is still found although the document breaks off at "tru", so the peer can match the
    // answer to its request.
    EXPECT_EQ(sent[0],
        R"({"error":{"code":-32700,"message":"Syntax error: value, object or array expected."},)"
        R"("id":3,"jsonrpc":"2.0"})");
    EXPECT_THROW(Feed(connection, R"({"jsonrpc":"2.0","method":"Get","params":[["nested"]]})"), std::exception);
    // Text framing and the block state are back for the next bytes.
    EXPECT_TRUE(owner.IsLineMode(connection));
    feeder.Forget();
    Feed(connection, "Get^/next\n");
    EXPECT_EQ(service.handled.back(), "Get^/next");
}

TEST_F(OwnerTest, RespondWritesRepliesAndRefusesLineBreaks)
{
    service.onLine = [this](MessageSignalData& data) {
        if (std::string(data.GetMessage()->GetName()) != "Get")
            return;
        Vexlink3::GetValue reply;
        Message& message = reply;
        message.SetValue("Path", "/a");
        // Written out, "1\n2" would split the reply into two lines on the wire. Respond sends an
        // @Error instead that names the refused request, and the connection goes on.
        message.SetValue("Value", data.GetText() == "Get^/bad" ? "1\n2" : "5");
        owner.Respond({ data, reply });
    };
    Feed(connection, "Get^/a\nGet^/bad\n");
    EXPECT_EQ(
        library.LinesSentTo(connection), (Lines { "@Get^/a^5", "@Error^Get^/bad^\"Value holds a line break.\"" }));
}

/*
 * Sends text lines through MessageProducer and checks what reaches the observers. The producer
 * looks up the line's name in a MessageSignalMap, creates the message and emits it on the signal
 * registered with that name. The fixture registers its four message classes on one shared signal,
 * so a single Recorder sees them in order of arrival. Later tests work directly on ErrorInfo,
 * MessageSignalData and Signal, including disconnection from within a call and from another
 * thread.
 */
#include "dispatch/ErrorInfo.h"
#include "dispatch/MessageProducer.h"
#include "wire/CommandLineParser.h"
#include "wire/Messages.h"

#include <gtest/gtest.h>

#include <boost/asio/error.hpp>

#include <atomic>
#include <future>
#include <thread>

using namespace Vexlink3;

namespace {

// A copy of what one emission carried. It keeps no pointer to the message, so tests can read it
// after the message has been deleted.
struct Received
{
    std::string name;
    bool reply;
    std::string text;
    std::vector<MessageField> values;
    ConnectionHandle connection;
    bool tcp;
};

class Recorder : public ISignalObserver<MessageSignalData>
{
public:
    void OnSignal(MessageSignalData& data) override
    {
        const Message* message = data.GetMessage();
        // The record is taken before the action runs, because an action may replace the message
        // and so delete the one behind this pointer.
        received.push_back({ message->GetName(), message->IsReply(), data.GetText(), message->GetValues(),
            data.GetConnection(), data.IsTcp() });
        if (action)
            action(data);
    }

    std::vector<Received> received;
    // Optional hook that runs inside the emission, so it can change the data, disconnect
    // observers, block or throw.
    std::function<void(MessageSignalData&)> action;
};

// A message class that counts its instances, to see who deletes what.
int liveProbes = 0;
class Probe : public FixedOrderMessage
{
public:
    static const char* const FieldNames[];
    Probe()
        : FixedOrderMessage(FieldNames)
    {
        ++liveProbes;
    }
    // Copies must be counted too: the destructor also runs for clones, and without this the count
    // would fall below zero.
    Probe(const Probe& other)
        : FixedOrderMessage(other)
    {
        ++liveProbes;
    }
    ~Probe() override { --liveProbes; }
    const char* GetName() const override { return "Probe"; }
    Message* Clone() const override { return new Probe(*this); }
};
// The base constructor gets a bare pointer without a length, so the null entry has to mark the end
// of the names.
const char* const Probe::FieldNames[] = { "Value", nullptr };

class DispatchTest : public ::testing::Test
{
protected:
    DispatchTest()
    {
        map.Add(MessageSignalMapItem("Unrecognized", &signal, &CreateMessage<Unrecognized>));
        map.Add(MessageSignalMapItem("Get", &signal, &CreateMessage<Vexlink3::GetValue>));
        map.Add(MessageSignalMapItem("Batch", &signal, &CreateMessage<Batch>));
        map.Add(MessageSignalMapItem("Probe", &signal, &CreateMessage<Probe>));
        signal.Connect(&recorder);
    }

    void Produce(const std::string& line, const MessageSignalMap& through)
    {
        const CommandLineParser parser;
        LinePacket packet(connection, true, line, parser);
        MessageProducer(through, nullptr).Produce(packet);
    }
    void Produce(const std::string& line) { Produce(line, map); }

    ConnectionHandle connection = ConnectionHandle::Next();
    MessageSignalMap map;
    Signal<MessageSignalData> signal;
    Recorder recorder;
};

} // namespace

TEST_F(DispatchTest, LookupIgnoresCaseAndMarksReplies)
{
    Produce("gET^/a");
    // The leading @ marks a reply. It takes no part in the lookup, so this line reaches the same
    // entry as the one above.
    Produce("@GET^/b^F^5");
    ASSERT_EQ(recorder.received.size(), 2u);
    // The name comes from the message object, so it reads "Get" however the line spelled it.
    EXPECT_EQ(recorder.received[0].name, "Get");
    EXPECT_FALSE(recorder.received[0].reply);
    EXPECT_EQ(recorder.received[0].connection, connection);
    EXPECT_TRUE(recorder.received[0].tcp);
    EXPECT_TRUE(recorder.received[1].reply);
    EXPECT_EQ(recorder.received[1].text, "@GET^/b^F^5");
    // Names are stored in lower case, and Find folds case and skips the @ before comparing.
    EXPECT_EQ(map.Find("@get").name, "get");
    // A failed lookup yields an item with a null signal, so callers test that field.
    EXPECT_EQ(map.Find("nothing").signal, nullptr);
}

TEST_F(DispatchTest, UnknownNameBecomesUnrecognizedWithTheWholeLine)
{
    // After C++ unescaping the line holds a backslash before its last caret, which marks that
    // caret as text and not as a separator.
    Produce("Frobnicate^a^b\\^c");
    ASSERT_EQ(recorder.received.size(), 1u);
    EXPECT_EQ(recorder.received[0].name, "Unrecognized");
    ASSERT_EQ(recorder.received[0].values.size(), 1u);
    // The line is kept raw as one value: it is neither split at the carets nor stripped of its
    // backslash.
    EXPECT_EQ(recorder.received[0].values[0].value, "Frobnicate^a^b\\^c");

    // Without an Unrecognized entry the line is dropped.
    MessageSignalMap bare;
    bare.Add(MessageSignalMapItem("Get", &signal, &CreateMessage<Vexlink3::GetValue>));
    Produce("Frobnicate", bare);
    // An empty line and a line with an empty name count as unknown names, so they are dropped in
    // the same way.
    Produce("", bare);
    Produce("^x", bare);
    // The one record left is from the first line, which went through the fixture's full map.
    EXPECT_EQ(recorder.received.size(), 1u);
}

TEST_F(DispatchTest, SecondAddReplacesAndItemsComeSorted)
{
    Signal<MessageSignalData> other;
    // "GET" folds to the key "get" that the fixture already added, so the new item takes its place
    // and its signal.
    map.Add(MessageSignalMapItem("GET", &other, &CreateMessage<Vexlink3::GetValue>));
    EXPECT_EQ(map.Find("get").signal, &other);
    std::vector<std::string> names;
    for (const MessageSignalMapItem& item : map.GetItems())
        names.push_back(item.name);
    // Still four names after the fifth Add; a duplicate key would show up here as a second "get".
    EXPECT_EQ(names, (std::vector<std::string> { "batch", "get", "probe", "unrecognized" }));
    map.Remove("Get");
    EXPECT_FALSE(map.Contains("get"));
}

TEST_F(DispatchTest, CreatorWithoutSignalIsParsedThenDropped)
{
    // The counter is shared by the tests of this process, so each test that reads it starts from
    // zero.
    liveProbes = 0;
    // Replaces the fixture's entry with one that can create the message but has nowhere to emit
    // it.
    map.Add(MessageSignalMapItem("Probe", nullptr, &CreateMessage<Probe>));
    Produce("Probe^1");
    EXPECT_TRUE(recorder.received.empty());
    // With no emission to pass the message on, the producer's side has to delete it.
    EXPECT_EQ(liveProbes, 0);
}

TEST_F(DispatchTest, ObserverExceptionIsSwallowedAndTheHeldMessageDeleted)
{
    liveProbes = 0;
    Recorder second;
    // Connected after the fixture's recorder, so it would be called second.
    signal.Connect(&second);
    recorder.action = [](MessageSignalData& data) {
        data.SetMessage(new Probe()); // replaces and deletes the first probe
        data.SetTextBlockSize(10);
        throw std::runtime_error("observer failed");
    };
    const CommandLineParser parser;
    // Built here and not through the helper, so that the packet can be inspected after the
    // producer returns.
    LinePacket packet(connection, true, "Probe^1", parser);
    EXPECT_NO_THROW(MessageProducer(map, nullptr).Produce(packet));
    // The count goes from 1 for the parsed probe to 2 for the new one, back to 1 when SetMessage
    // deletes the first, and to 0 when the data releases the second.
    EXPECT_EQ(liveProbes, 0);
    EXPECT_TRUE(second.received.empty()); // the emission ended at the exception
    // The observer set 10 before it threw, yet the packet keeps 0: block sizes are copied back
    // only after an emission that completes.
    EXPECT_EQ(packet.textBlockSize, 0u);
}

TEST_F(DispatchTest, BlockSizesAreWrittenBack)
{
    recorder.action = [](MessageSignalData& data) { data.SetBinaryBlockSize(42); };
    const CommandLineParser parser;
    LinePacket packet(connection, true, "Get^/a", parser);
    MessageProducer(map, nullptr).Produce(packet);
    // The observer changes only the signal data; the producer carries the size over to the packet,
    // where the sender of the packet can read it.
    EXPECT_EQ(packet.binaryBlockSize, 42u);
}

TEST_F(DispatchTest, MapAsObserverUnpacksBatchDataAndRoutesReplies)
{
    // Connected as an observer, a map dispatches the inner line of a "Data"
    // batch line through itself.
    signal.Connect(&map);
    // The inner line is everything after "Data", with its escape intact. Unescaping it in the
    // outer pass would make the inner parse split "/x^y" into two fields.
    Produce("Batch^1^Data^Get^/x\\^y^5");
    // The recorder was connected before the map, so it sees the batch as record 0 and the inner
    // line, emitted on the same signal, as record 1.
    ASSERT_EQ(recorder.received.size(), 2u);
    EXPECT_EQ(recorder.received[1].name, "Get");
    EXPECT_EQ(recorder.received[1].text, "Get^/x\\^y^5");
    EXPECT_TRUE(recorder.received[1].tcp);
    EXPECT_EQ(recorder.received[1].values[0].value, "/x^y");

    recorder.received.clear();
    // A "Data" batch without an inner line leads to no second dispatch, so only the batch itself
    // is recorded.
    Produce("Batch^1^Data");
    EXPECT_EQ(recorder.received.size(), 1u);

    Recorder replies;
    map.SetReplyObserver("@get", &replies);
    Produce("@Get^/z");
    EXPECT_EQ(replies.received.size(), 1u);
}

TEST(ErrorInfo, ToStringAndIsSet)
{
    EXPECT_FALSE(ErrorInfo().IsSet());
    EXPECT_EQ(ErrorInfo().ToString(), "");

    Goodbye goodbye;
    // ErrorInfo takes up to three sources, and null means absent. One of them is enough to make it
    // set.
    const ErrorInfo onlyMessage(nullptr, &goodbye, nullptr);
    EXPECT_TRUE(onlyMessage.IsSet());
    EXPECT_EQ(onlyMessage.ToString(), "Goodbye\n");

    const boost::system::error_code refused = boost::asio::error::connection_refused;
    const ErrorInfo all(&refused, &goodbye, std::make_exception_ptr(std::runtime_error("Line too long.")));
    // Each source that is present adds its text and a newline, in the order error code, message
    // name, exception text.
    EXPECT_EQ(all.ToString(), refused.message() + "\nGoodbye\nLine too long.\n");
    EXPECT_EQ(all.GetError(), refused);
}

TEST(MessageSignalData, SerialCountsEveryRecord)
{
    // The serial runs on for the whole process, so only the difference between two readings can be
    // tested.
    const std::uint64_t before = MessageSignalData::GetSerial();
    {
        MessageSignalData one(ConnectionHandle::Next(), true, "a", nullptr, nullptr);
        MessageSignalData two(ConnectionHandle::Next(), false, "b", nullptr, nullptr);
    }
    // Both records are gone by now, which shows that destruction does not lower the serial.
    EXPECT_EQ(MessageSignalData::GetSerial(), before + 2);
}

TEST(Signal, ObserversRunInOrderAndDisconnectIsHarmless)
{
    Signal<MessageSignalData> signal;
    std::vector<int> calls;
    Recorder first;
    Recorder second;
    first.action = [&calls](MessageSignalData&) { calls.push_back(1); };
    second.action = [&calls](MessageSignalData&) { calls.push_back(2); };
    auto c1 = signal.Connect(&first);
    signal.Connect(&second);
    // The same data is emitted twice, so an emission must leave the message alive.
    MessageSignalData data(ConnectionHandle::Next(), true, "Get", new Vexlink3::GetValue(), nullptr);
    signal.Emit(data);
    signal.Disconnect(c1);
    signal.Disconnect(c1);
    signal.Emit(data);
    // The first emission adds 1 and 2, the second only 2. The repeated Disconnect neither fails
    // nor touches the other observer.
    EXPECT_EQ(calls, (std::vector<int> { 1, 2, 2 }));
}

TEST(Signal, ObserverMayDisconnectItselfDuringAnEmission)
{
    Signal<MessageSignalData> signal;
    Recorder first;
    Recorder second;
    Signal<MessageSignalData>::Connection firstConnection = signal.Connect(&first);
    Signal<MessageSignalData>::Connection secondConnection = signal.Connect(&second);
    // Disconnecting from inside the observer's own call must not wait for that call to end, or it
    // would block forever.
    first.action = [&](MessageSignalData&) {
        signal.Disconnect(firstConnection);
        signal.Disconnect(secondConnection); // a later observer of this emission is skipped too
    };
    MessageSignalData data(ConnectionHandle::Next(), true, "Get", new Vexlink3::GetValue(), nullptr);
    signal.Emit(data);
    signal.Emit(data);
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_TRUE(second.received.empty());
}

TEST(Signal, DisconnectWaitsForACallUnderWayOnAnotherThread)
{
    Signal<MessageSignalData> signal;
    Recorder observer;
    // One promise reports that the call has begun, the other holds it open until the main thread
    // lets it go.
    std::promise<void> entered;
    std::promise<void> release;
    std::atomic<bool> finished { false };
    observer.action = [&](MessageSignalData&) {
        entered.set_value();
        release.get_future().wait();
        // Set as the last step of the call, so a Disconnect that returned too early would read
        // false.
        finished = true;
    };
    const SignalConnection connection = signal.Connect(&observer);
    std::thread emitter([&] {
        MessageSignalData data(ConnectionHandle::Next(), true, "Get", new Vexlink3::GetValue(), nullptr);
        signal.Emit(data);
    });
    // The disconnection must start while the call is running; if it came first, the observer might
    // not be called at all.
    entered.get_future().wait();
    // A plain bool is enough: one thread writes it, and it is read only after that thread is
    // joined.
    bool finishedWhenDisconnected = false;
    std::thread disconnector([&] {
        connection.Disconnect();
        finishedWhenDisconnected = finished;
    });
    // Released once the disconnection has begun: it must not return before the call does.
    while (connection.IsConnected())
        std::this_thread::yield();
    release.set_value();
    disconnector.join();
    emitter.join();
    EXPECT_TRUE(finishedWhenDisconnected);
}

/*
 * Follows publications, batches and replies from the services to the lines a recording library
 * would send. Publications pass two gates: PublishService keeps one in flight per connection and
 * element path, and the lookup's command queue keeps one request in flight per connection.
 * Acknowledge plays the peer by opening the queue's gate and then the publish service's.
 * Acknowledgement is switched on through static calls and the queue is released through one, so
 * the fixture undoes both in its destructor. The remaining tests cover path lookup with its error
 * texts and replies to JSON peers.
 */
#include "jsonmode/IJSONMessageInfo.h"
#include "services/FolderLookup.h"

#include "../support/ContextTable.h"
#include "../support/RecordingLibrary.h"

#include <gtest/gtest.h>

using namespace Vexlink3;
using Vexlink3Test::RecordingLibrary;
using Lines = std::vector<std::string>;

namespace {

// A device tree, a lookup on a recording runtime and the publish service.
class DeliveryTest : public ::testing::Test
{
protected:
    DeliveryTest()
    {
        model.AddFolderPath("Node", "", nullptr);
        Folder& node = *model.FindFolder("Node", nullptr);
        node.InsertParameter(Parameter(nullptr, nullptr, "Gain", "0", nullptr, true), nullptr);
        // Mode is a Logic and Gain a plain Parameter: a plain one has only its latest change
        // waiting, a Logic has all of them.
        node.InsertParameter(Logic(nullptr, nullptr, "Mode", "A", nullptr, true), nullptr);
        contexts.Add(peer, nullptr);
        library.AddStream(peer);
        // The switch belongs to the class and not to an object, so the destructor must turn it off
        // or later tests would inherit it.
        AckService<Publish>::EnableAck();
    }
    ~DeliveryTest() override
    {
        AckService<Publish>::DisableAck();
        CommandQueue::ReleaseLibrary(library);
    }

    // Dereferences without a check, so the name must exist in Node; do not use it after deleting
    // the element.
    Parameter& Element(const char* name) { return *model.FindFolder("Node", nullptr)->FindParameter(name); }

    // A change of an element as the subscription service publishes it.
    void Change(const char* name, const char* value)
    {
        Parameter& element = Element(name);
        // The element takes the value before delivery, because a publication that has to wait
        // reads the element again when it is sent.
        element.SetValueText(value, nullptr, true);
        PendingAck<Publish> pending;
        Message& message = pending.message;
        message.SetValue("Change", "Modify");
        message.SetValue("Path", element.GetPath());
        message.SetValue("Value", value);
        publish.Deliver(peer, pending, element);
    }

    // The peer returns a publication in reply form.
    void Acknowledge(const std::string& line)
    {
        Publish reply;
        Message& message = reply;
        std::vector<std::string> tokens;
        MachineParser().Parse(line, tokens);
        // Marked as a reply before decoding. Token 0 is the command name, so the fields start at
        // token 1.
        message.SetReply();
        message.Decode(tokens, 1);
        // Frees the command queue first, so a publication that OnReply lets go can leave at once.
        lookup.OnReplyArrived(peer);
        MessageSignalData data(peer, true, line, reply.Clone(), nullptr);
        publish.OnReply(data);
    }

    // The order of these members matters: the lookup takes the model, library and contexts, and
    // the publish service takes the lookup.
    FolderModel model { "Root", "", nullptr };
    RecordingLibrary library;
    Vexlink3Test::ContextTable contexts;
    ConnectionHandle peer = ConnectionHandle::Next();
    FolderLookup lookup { &model, library, &contexts };
    PublishService publish { &contexts, lookup, &model };
};

} // namespace

TEST_F(DeliveryTest, LatestOnlyKeepsOneWaitingAndReadsItsValueWhenSent)
{
    // The first change finds the key free and is sent; the second waits, and the third takes the
    // second's place.
    Change("Gain", "1");
    Change("Gain", "2");
    Change("Gain", "3");
    EXPECT_EQ(library.LinesSentTo(peer), Lines { "Publish^Modify^/Node/Gain/^1" });
    EXPECT_EQ(PublishService::WaitingCount(peer, "/node/gain/"), 1u);
    // Changes the element without a publication. The waiting one then goes out with 4 and not 3,
    // which shows that its value is read at sending time.
    Element("Gain").SetValueText("4", nullptr, false);
    // The path is matched without regard to case; the service's own keys are in lower case.
    Acknowledge("@Publish^Modify^/NODE/GAIN/^1");
    EXPECT_EQ(library.LinesSentTo(peer), (Lines { "Publish^Modify^/Node/Gain/^1", "Publish^Modify^/Node/Gain/^4" }));
    Acknowledge("@Publish^Modify^/Node/Gain/^4");
    // Nothing was waiting after the second acknowledgement, so the key is free again.
    EXPECT_FALSE(PublishService::IsInFlight(peer, "/node/gain/"));
}

TEST_F(DeliveryTest, LogicParametersGetEveryPublicationInOrder)
{
    Change("Mode", "B");
    Change("Mode", "C");
    Change("Mode", "D");
    // Two acknowledgements are enough for three lines: B left at once, the reply to B releases C,
    // and the reply to C releases D.
    Acknowledge("@Publish^Modify^/Node/Mode/^B");
    Acknowledge("@Publish^Modify^/Node/Mode/^C");
    EXPECT_EQ(library.LinesSentTo(peer),
        (Lines { "Publish^Modify^/Node/Mode/^B", "Publish^Modify^/Node/Mode/^C", "Publish^Modify^/Node/Mode/^D" }));
}

TEST_F(DeliveryTest, ReplyWithoutThePathIsAnsweredOnlyWithPendingPublications)
{
    const ConnectionHandle idle = ConnectionHandle::Next();
    contexts.Add(idle, nullptr);
    library.AddStream(idle);
    // A reply with no path from a connection that has no publication pending is dropped silently.
    MessageSignalData nothingPending(idle, true, "@Publish", new Publish(), nullptr);
    static_cast<Message*>(nothingPending.GetMessage())->SetReply();
    publish.OnReply(nothingPending);
    EXPECT_TRUE(library.LinesSentTo(idle).empty());

    Change("Gain", "1");
    // Here a publication is pending and the reply does not say which one it answers, so the peer
    // gets an error that repeats its line with the leading "@".
    Acknowledge("@Publish^Modify");
    EXPECT_EQ(library.LinesSentTo(peer).back(), "@Error^@Publish^Modify^Publish reply is missing the key.");
}

TEST_F(DeliveryTest, AckOffDeliversAtOnceAndFlushesInKeyOrder)
{
    // B is sent. C waits in the publish service behind B. Gain 1 is the first of its key, so it
    // passes on and waits in the command queue; Gain 2 waits in the publish service behind it.
    Change("Mode", "B");
    Change("Mode", "C");
    Change("Gain", "1");
    Change("Gain", "2");
    // Hands over what the publish service still held, in key order: Gain 2, then Mode C. They line
    // up behind Gain 1, already queued.
    publish.ClearConnection(peer, false);
    // The waiting ones now wait only in the command queue (B is in flight there).
    EXPECT_EQ(library.LinesSentTo(peer).size(), 1u);
    // Three replies release three queued lines, one for each.
    for (int i = 0; i < 3; ++i)
        lookup.OnReplyArrived(peer);
    // Keys in byte order: /node/gain/ before /node/mode/.
    EXPECT_EQ(library.LinesSentTo(peer),
        (Lines { "Publish^Modify^/Node/Mode/^B", "Publish^Modify^/Node/Gain/^1", "Publish^Modify^/Node/Gain/^2",
            "Publish^Modify^/Node/Mode/^C" }));
    // With acknowledgement off a publication keeps the value of its change.
    contexts.SetAckEnabled(peer, false);
    // Answers the last line, Mode C, so the queue is idle and the next publication is written at
    // once.
    lookup.OnReplyArrived(peer);
    Change("Gain", "5");
    EXPECT_EQ(library.LinesSentTo(peer).back(), "Publish^Modify^/Node/Gain/^5");
    // Without acknowledgement the publication is not tracked, so the key stays free.
    EXPECT_FALSE(PublishService::IsInFlight(peer, "/node/gain/"));
}

TEST_F(DeliveryTest, DroppedPublicationLetsTheNextGoOrReleasesTheKey)
{
    Change("Gain", "1");
    Change("Gain", "2"); // waits without its value
    // The waiting publication has no element left to read its value from, so it is dropped when
    // its turn comes, and the key must not stay taken.
    model.FindFolder("Node", nullptr)->DeleteParameter("Gain");
    Acknowledge("@Publish^Modify^/Node/Gain/^1");
    EXPECT_EQ(library.LinesSentTo(peer).size(), 1u);
    EXPECT_FALSE(PublishService::IsInFlight(peer, "/node/gain/"));
}

TEST_F(DeliveryTest, BatchesFrameTheirItemsAtOnceWithConsecutiveIds)
{
    // Takes the queue's one place; the batch lines below are written all the same, so they do not
    // wait for a reply.
    lookup.SendOrQueue(peer, "Get^/busy\n"); // a request in flight
    BatchService& batches = lookup.GetBatchService();
    Batch first = batches.BeginBatch(peer);
    Vexlink3::GetValue item;
    Message& itemMessage = item;
    itemMessage.SetValue("Path", "/Node/Gain/");
    itemMessage.SetValue("Value", "0");
    batches.AddToBatch(peer, item, first);
    // Set between begin and end to show that the end line stays without it.
    static_cast<Message&>(first).SetValue("Message", "x");
    batches.EndBatch(peer, first);
    Batch second = batches.BeginBatch(peer);
    batches.EndBatch(peer, second);
    const Lines sent = library.LinesSentTo(peer);
    // One busy request, three lines of the first batch and two of the empty second one.
    ASSERT_EQ(sent.size(), 6u);
    // "Batch^" is six characters long, so the id runs from index 6 to the next separator: in
    // "Batch^12^Begin" that is at 8, which gives length 2.
    const std::string id = sent[1].substr(6, sent[1].find('^', 6) - 6);
    EXPECT_EQ(sent[1], "Batch^" + id + "^Begin");
    EXPECT_EQ(sent[2], "@Get^/Node/Gain/^0");
    EXPECT_EQ(sent[3], "Batch^" + id + "^End");
    EXPECT_EQ(sent[4], "Batch^" + std::to_string(std::stoll(id) + 1) + "^Begin");
    EXPECT_EQ(sent[5], "Batch^" + std::to_string(std::stoll(id) + 1) + "^End");
}

TEST_F(DeliveryTest, LookupTextsAndParents)
{
    struct Case
    {
        const char* path;
        const char* error;
        const char* found;
    };
    // The text depends on the level that fails: the last name in an existing folder, the parameter
    // above an attribute, or the folder itself.
    const Case cases[] = {
        { "/Node/Gain/", nullptr, "/Node/Gain/" },
        { "/Node/Nothing/", "\"Attribute not found.\"", nullptr },
        { "/Node/Nothing/Min/", "\"Parameter not found.\"", nullptr },
        { "/X/Y/Z/", "\"Folder not found.\"", nullptr },
    };
    for (const Case& c : cases) {
        Vexlink3::GetValue request;
        static_cast<Message&>(request).SetValue("Path", c.path);
        MessageSignalData data(peer, true, std::string("Get^") + c.path, request.Clone(), nullptr);
        Vexlink3::GetValue answer;
        ErrorReply error;
        Attribute* element = lookup.FindElement(answer, error, data);
        const std::string* text = static_cast<Message&>(error).GetValue("ErrorMessage");
        // A missing error text is compared as an empty string, so one line covers both found and
        // not found.
        EXPECT_EQ(text != nullptr ? *text : std::string(), c.error ? c.error : "") << c.path;
        EXPECT_EQ(element != nullptr ? element->GetPath() : std::string(), c.found ? c.found : "") << c.path;
        // The answer carries the requested path even when the lookup fails.
        EXPECT_EQ(*static_cast<Message&>(answer).GetValue("Path"), c.path);
    }
    MessageSignalData data(peer, true, "Add", new AddAttribute(), nullptr);
    ErrorReply error;
    Element("Gain").InsertAttribute(Attribute(nullptr, nullptr, "Min", "0", nullptr, true), nullptr);
    // The parent may be a parameter, as here, or the root folder, as for "/X/" below, where X
    // itself does not exist.
    EXPECT_EQ(lookup.FindParent(error, data, "/Node/Gain/Min/"), &Element("Gain"));
    EXPECT_EQ(lookup.FindParent(error, data, "/X/"), &model.GetRootFolder());

    // A lookup made without a model has no tree to search and reports the folder as missing.
    FolderLookup client(library, &contexts);
    Vexlink3::GetValue answer;
    EXPECT_EQ(client.FindElement(answer, error, data), nullptr);
    EXPECT_EQ(*static_cast<Message&>(error).GetValue("ErrorMessage"), "\"Folder not found.\"");

    client.SendError(peer, "\"Bad parameter.\"", "Set^/a^b");
    EXPECT_EQ(library.LinesSentTo(peer).back(), "@Error^Set^/a^b^\"Bad parameter.\"");
}

namespace {

// A responder whose connection is inside a JSON-RPC document with id 7.
class JsonResponder : public IReportInterface, public IJSONModeConverter, public IJSONMessageInfo
{
public:
    // The converter is found by name; any other interface is reported as absent with null.
    void* GetInterface(const std::string& name) override
    {
        return name == "IJSONModeConverter" ? static_cast<IJSONModeConverter*>(this) : nullptr;
    }
    bool GetJSONMessageInfo(ConnectionHandle connection, IJSONMessageInfo*& info) override
    {
        // Filled in for any connection; only the returned value says whether it is in JSON mode.
        info = this;
        return connection == json;
    }
    std::string ToJSON(const std::string& line, const IJSONMessageInfo& info) override
    {
        // Shows the line and the id it was given, so a test can see that both reached the
        // converter.
        return "json(" + line + "," + info.GetId() + ")";
    }
    bool IsProcessingJSON() const override { return true; }
    std::string GetId() const override { return "7"; }
    void SetId(const Json::Value&) override { }

    ConnectionHandle json = ConnectionHandle::Next();
};

} // namespace

TEST_F(DeliveryTest, RepliesToJsonPeersGoOutAsJsonAndLineBreaksAreRefused)
{
    JsonResponder responder;
    library.AddStream(responder.json);
    Vexlink3::GetValue reply;
    Message& message = reply;
    message.SetValue("Path", "/a");
    // The break inside the value is the point: it would split a line on a text connection but is
    // passed whole to the converter.
    message.SetValue("Value", "1\n2");
    EXPECT_TRUE(lookup.Send(responder.json, reply, false, MachineParser(), &responder));
    EXPECT_EQ(library.LinesSentTo(responder.json), Lines { "json(@Get^/a^1\n2,7)" });
    // On a text connection the same reply cannot travel: an error answers.
    EXPECT_FALSE(lookup.Send(peer, reply, false, MachineParser(), &responder));
    // The error names the field that holds the break and takes the place of the reply.
    EXPECT_EQ(library.LinesSentTo(peer), Lines { "@Error^Get^\"Value holds a line break.\"" });
    // With the third argument true this fails as well but writes nothing, so the count stays at
    // the one earlier error.
    EXPECT_FALSE(lookup.Send(peer, reply, true, MachineParser(), nullptr));
    EXPECT_EQ(library.LinesSentTo(peer).size(), 1u);
}

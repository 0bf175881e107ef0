/*
 * Runs the folder modification service against a small sample tree, feeding raw request lines
 * through an owner and comparing the lines sent back. Requests find their element by a path,
 * absolute or relative to the current folder that the context table holds for the connection, and
 * changes pass the tree's change sink, which may refuse them. Answers, listings and block senders
 * write out at once even while a request is in flight. The last test watches which unanswered Gets
 * the service keeps per connection.
 */
#include "owner/VexlinkLibraryOwner.h"
#include "services/FolderModificationService.h"

#include "../support/ContextTable.h"
#include "../support/PacketFeeder.h"
#include "../support/RecordingLibrary.h"

#include "../support/SampleTree.h"

#include <gtest/gtest.h>

using namespace Vexlink3;
using Vexlink3Test::RecordingLibrary;
using Lines = std::vector<std::string>;

namespace {

// Refuses changes to one element name.
class RefusingSink : public IAttributeChangeSink
{
public:
    // Returning false leaves the old value in place; the answer to a Set then shows that old
    // value.
    bool ApproveChange(Attribute&, const std::string& name, const std::string&) override { return name != refused; }
    int OnValueChanged(Attribute&, const std::string&, const std::string&, bool) override { return 0; }
    // The path is taken during the call, while the element is still part of the tree; the same
    // holds for a removal.
    void OnAdded(Attribute& element) override { added.push_back(element.GetPath()); }
    void OnRemoved(Attribute& element) override { removed.push_back(element.GetPath()); }
    void OnDestroyed(Attribute&) override { }

    std::string refused = "Locked";
    Lines added;
    Lines removed;
};

// A device: its tree, the owner on a recording runtime and the service, fed
// line by line as a peer's bytes arrive.
class ModificationTest : public ::testing::Test
{
protected:
    ModificationTest()
    {
        // The sample and Locked go in before the sink is set, so the sink's lists start out empty.
        Vexlink3Test::AddSampleNode(model, "n")
            .InsertParameter(Parameter(nullptr, nullptr, "Locked", "1", nullptr, true), nullptr);
        model.SetChangeSink(&sink);
        owner.Attach(NetworkInfo(), &library, TransportAll);
        service.GiveMessageMap(owner);
        // Gives the peer the root as current folder, the starting point for relative paths and for
        // a lone dot.
        contexts.Add(peer, &model.GetRootFolder());
        library.AddStream(peer);
    }
    ~ModificationTest() override { CommandQueue::ReleaseLibrary(library); }

    // Dereferences without a check, so the sample's Node folder must still be there.
    Folder& Node() { return *model.FindFolder("Node", nullptr); }

    // Sends one line and returns the lines the device sent back for it.
    Lines Ask(const std::string& line, ConnectionHandle from)
    {
        // Counted first so that lines from earlier requests aren't returned again.
        const std::size_t before = library.LinesSentTo(from).size();
        feeder.Feed(from, line + "\n");
        const Lines all = library.LinesSentTo(from);
        return Lines(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
    Lines Ask(const std::string& line) { return Ask(line, peer); }

    RefusingSink sink; // outlives the tree, which tells it of every element's end
    // The service and feeder hold on to the members above them, so the order of declaration
    // matters: members are destroyed from the bottom up, users before what they use.
    FolderModel model { "Root", "", nullptr };
    RecordingLibrary library;
    Vexlink3Test::ContextTable contexts;
    VexlinkLibraryOwner owner { nullptr, nullptr };
    FolderModificationService service { &model, library, &contexts, nullptr };
    Vexlink3Test::PacketFeeder<VexlinkLibraryOwner> feeder { owner };
    ConnectionHandle peer = ConnectionHandle::Next();
};

} // namespace

TEST_F(ModificationTest, ErrorTable)
{
    struct Case
    {
        const char* request;
        const char* reply;
    };
    // An error repeats the request whole and then gives the reason. Refused requests leave the
    // tree as it was, so the cases don't influence one another. A trailing slash counts:
    // /Node/New/ names no new element, while /Node/New does. A sensor is reported as a Parameter
    // when its target can't hold it.
    const Case cases[] = {
        { "Get", "@Error^Get^Path is required." },
        { "Set^/Node/Gain/", "@Error^Set^/Node/Gain/^Value is required." },
        { "Get^/Nothing/x/y/", "@Error^Get^/Nothing/x/y/^\"Folder not found.\"" },
        { "Get^/Node/Nothing/Max/", "@Error^Get^/Node/Nothing/Max/^\"Parameter not found.\"" },
        { "Get^/Node/Gain/Nothing/", "@Error^Get^/Node/Gain/Nothing/^\"Attribute not found.\"" },
        { "Add^Parameter^/Node/New/^1", "@Error^Add^Parameter^/Node/New/^1^Name is required." },
        { "Add^Parameter^/Node/New", "@Error^Add^Parameter^/Node/New^Value is required." },
        { "Add^Widget^/Node/New^1", "@Error^Add^Widget^/Node/New^1^Specify Attribute, Parameter, Sensor, or Object." },
        { "Add^Parameter^/Node/Gain^1", "@Error^Add^Parameter^/Node/Gain^1^\"Already exists.\"" },
        { "Add^Object^/Node/Gain/Sub^1", "@Error^Add^Object^/Node/Gain/Sub^1^Attempt to add Object to Parameter." },
        { "Add^Sensor^/Node/Gain/S^1", "@Error^Add^Sensor^/Node/Gain/S^1^Attempt to add Parameter to Parameter." },
        { "Add^Parameter^/X/Y/P^1", "@Error^Add^Parameter^/X/Y/P^1^\"Parameter not found.\"" },
        { "Remove^/Node/", "@Error^Remove^/Node/^Name is required." },
        { "Remove^.", "@Error^Remove^.^\"Attempt to remove root folder.\"" },
        { "Remove^/Node/Nothing", "@Error^Remove^/Node/Nothing^\"Attribute not found.\"" },
        { "TextBlock^Middle", "@Error^TextBlock^Middle^\"Bad parameter.\"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ask(c.request), Lines { c.reply }) << c.request;
    // Blocks without a marker, Begin without a size, End with nothing stored.
    EXPECT_TRUE(Ask("TextBlock").empty());
    EXPECT_TRUE(Ask("TextBlock^Begin").empty());
    EXPECT_TRUE(Ask("TextBlock^End^3").empty());
}

TEST_F(ModificationTest, GetAndSetAnswers)
{
    // The answer is path, format, value. Without a format its field stays empty, hence the two
    // carets before 0.
    EXPECT_EQ(Ask("Get^/Node/Gain/"), Lines { "@Get^/Node/Gain/^^0" });
    EXPECT_EQ(Ask("Get^/Node/Gain/^Text"), Lines { "@Get^/Node/Gain/^Text^0" });
    EXPECT_EQ(Ask("Get^/Node/"), Lines { "@Get^/Node/^^n" });
    // The answer carries the value the element holds afterwards, which is why the refused cases
    // below still answer normally, with 1 and 5.
    EXPECT_EQ(Ask("Set^/Node/Gain/^-3"), Lines { "@Set^/Node/Gain/^-3" });
    EXPECT_EQ(Node().FindParameter("Gain")->GetValueText(nullptr), "-3");
    // Refused, or a sensor: the answer carries what the element holds.
    EXPECT_EQ(Ask("Set^/Node/Locked/^9"), Lines { "@Set^/Node/Locked/^1" });
    EXPECT_EQ(Ask("Set^/Node/Level/^9"), Lines { "@Set^/Node/Level/^5" });
    // Min is an attribute of the folder; a format given with the value is repeated in the answer.
    EXPECT_EQ(Ask("Set^/Node/Min/^2^F"), Lines { "@Set^/Node/Min/^2^F" });
}

TEST_F(ModificationTest, ListingsAreFramedAtOnceEvenWithARequestInFlight)
{
    service.SendOrQueue(peer, "Publish^Modify^/Node/Gain/^0\n"); // in flight
    const Lines mget = Ask("MGet^/Node/");
    ASSERT_EQ(mget.size(), 8u);
    // The number stands between the six characters of Batch^ and the next caret: in Batch^17^Begin
    // the caret is at 8, so two characters are taken from 6.
    const std::string id = mget[0].substr(6, mget[0].find('^', 6) - 6);
    EXPECT_EQ(mget[0], "Batch^" + id + "^Begin");
    // The folder itself comes first under its full path, then its members under bare names.
    EXPECT_EQ(mget[1], "@MGet^/Node/^n^^Object");
    EXPECT_EQ(mget[2], "@MGet^Min^0^^Attribute");
    EXPECT_EQ(mget.back(), "Batch^" + id + "^End");

    // The format follows an empty field in the request, but stands between value and kind in the
    // answer.
    const Lines rmget = Ask("RMGet^/Node/Gain/^^Text");
    EXPECT_EQ(rmget.size(), 3u); // Begin, the parameter itself, End: no attributes
    EXPECT_EQ(rmget[1], "@RMGet^/Node/Gain/^0^Text^Parameter");
    const Lines tree = Ask("RMGet^/");
    // Entries 0 and 1 are the Begin line and the root, so the first child is at 2. The recursive
    // listing gives full paths, and the last element stands just before End.
    EXPECT_EQ(tree[2], "@RMGet^/Node/^n^^Object");
    EXPECT_EQ(tree[3], "@RMGet^/Node/Gain/^0^^Parameter");
    EXPECT_EQ(tree[tree.size() - 2], "@RMGet^/Node/Peq/Q/^1.4^^Parameter");
}

TEST_F(ModificationTest, AddEachKindAndRemoveMovesEveryCurrentFolderOut)
{
    // The answer names the new element without its path.
    EXPECT_EQ(Ask("Add^Sensor^/Node/New^7"), Lines { "@Add^Sensor^New^7" });
    // Lookup ignores case, and a sensor is found as a parameter with a flag.
    EXPECT_TRUE(Node().FindParameter("new")->IsSensor());
    EXPECT_EQ(Ask("Add^Object^/Node/Sub^v"), Lines { "@Add^Object^Sub^v" });
    EXPECT_EQ(Ask("Add^Attribute^/Node/Gain/Step^1"), Lines { "@Add^Attribute^Step^1" });
    // The kind is accepted in any case and answered in its standard spelling.
    EXPECT_EQ(Ask("Add^parameter^/Node/Sub/P^3"), Lines { "@Add^Parameter^P^3" });
    EXPECT_EQ(sink.added, (Lines { "/Node/New/", "/Node/Sub/", "/Node/Gain/Step/", "/Node/Sub/P/" }));

    // Puts one connection two levels below Node and the other in the folder to be removed. Both
    // would be left pointing at destroyed folders, so both must move to Node, the nearest folder
    // that remains.
    model.AddFolderPath("Deep", "", model.FindFolder("Sub", &Node()));
    const ConnectionHandle other = ConnectionHandle::Next();
    library.AddStream(other);
    contexts.Add(other, model.FindFolder("Deep", model.FindFolder("Sub", &Node())));
    contexts.SetCurrentFolder(peer, model.FindFolder("Sub", &Node()));
    EXPECT_EQ(Ask("Remove^/Node/Sub"), Lines { "@Remove^/Node/Sub" });
    EXPECT_EQ(contexts.GetConnectionContext(peer).currentFolder, &Node());
    EXPECT_EQ(contexts.GetConnectionContext(other).currentFolder, &Node());
    // Removing a folder reports that folder alone; Deep inside it gets no report of its own.
    EXPECT_EQ(sink.removed, Lines { "/Node/Sub/" });
    // Relative paths now start at /Node/.
    EXPECT_EQ(Ask("Get^Gain", other), Lines { "@Get^Gain^^0" });
}

TEST_F(ModificationTest, TextBlockEndAndAGetInOneSegment)
{
    std::vector<std::string> texts;
    struct Collector : ISignalObserver<MessageSignalData>
    {
        // A local struct can't use the test's own variables, so the list is reached through a
        // pointer.
        std::vector<std::string>* texts;
        void OnSignal(MessageSignalData& data) override { texts->push_back(*data.GetMessage()->GetValue("Value")); }
    } collector;
    collector.texts = &texts;
    service.GetRawTextSignal()->Connect(&collector);
    // The payload is exactly the 5 bytes announced and no newline follows it, so the End marker
    // starts right after hello. The Get behind it must still be parsed from the same bytes.
    feeder.Feed(peer, "TextBlock^Begin^5\nhelloTextBlock^End^5\nGet^/Node/Gain/\n");
    EXPECT_EQ(texts, Lines { "hello" });
    EXPECT_EQ(library.LinesSentTo(peer), Lines { "@Get^/Node/Gain/^^0" });
}

TEST_F(ModificationTest, BlockSendersPutMarkersAroundThePayloadAtOnce)
{
    service.SendOrQueue(peer, "Get^/busy\n"); // in flight
    // The size counts payload bytes, so a caret inside counts like any other and the marker says
    // 3.
    service.SendTextBlock(peer, "a^b");
    service.SendBinaryBlock(peer, { 1, 2 });
    EXPECT_EQ(library.LinesSentTo(peer),
        (Lines { "Get^/busy", "TextBlock^Begin^3", "a^b", "TextBlock^End^3", "BinaryBlock^Begin^2",
            std::string("\x01\x02", 2), "BinaryBlock^End^2" }));
}

TEST_F(ModificationTest, GetsWithoutFormatAreHeldOnlyWhileTheirConnectionIsOpen)
{
    // Emits what a runtime would report when a connection opens or ends; the service learns of
    // both through this signal.
    const auto report = [this](ConnectionHandle connection, bool connected) {
        ConnectionResult result;
        result.connection = connection;
        result.connected = connected;
        library.GetConnectionSignal().Emit(result);
    };
    // A reference, so the counts below follow the service as it changes.
    const GetsWithoutFormat& held = service.GetGetsWithoutFormat();
    const ConnectionHandle open = ConnectionHandle::Next();
    report(open, true);
    service.SendGet(open, "/Node/a", nullptr);
    service.SendGet(open, "/Node/b", nullptr);
    EXPECT_EQ(held.Held(), 2u);
    // A host that accepts each connection and closes it at once, under new
    // ids: the program's Gets reach each connection after its end.
    for (int i = 0; i < 10000; ++i) {
        const ConnectionHandle churned = ConnectionHandle::Next();
        report(churned, true);
        report(churned, false);
        // Comes after the end was reported. If it were kept, nothing would remove it later, and
        // 10000 rounds would leave 10000 entries.
        service.SendGet(churned, "/Node/a", nullptr);
    }
    // Nor does a Get to a connection never opened.
    service.SendGet(ConnectionHandle::Next(), "/Node/a", nullptr);
    EXPECT_EQ(held.Held(), 2u);
    // Ending the connection drops both of its Gets together.
    report(open, false);
    EXPECT_EQ(held.Held(), 0u);
}

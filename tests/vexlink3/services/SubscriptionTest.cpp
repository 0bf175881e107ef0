/*
 * Tests how changes in a device's tree reach subscribed peers. The subscription service is the
 * tree's change sink: a new value is matched with the subscriptions on the element and the folders
 * above it, and becomes Publish lines. These can wait in two places: per connection and path until
 * the peer acknowledges the last one, and in the connection's command queue until a reply arrives.
 * Tests therefore switch acknowledgement off, feed the peer's replies, or call OnReplyArrived to
 * let the next line out.
 */
#include "owner/VexlinkLibraryOwner.h"
#include "services/FolderModificationService.h"
#include "services/FolderNavigator.h"
#include "services/SubscriptionService.h"

#include "../support/ContextTable.h"
#include "../support/IoThread.h"
#include "../support/PacketFeeder.h"
#include "../support/RecordingLibrary.h"
#include "../support/SampleTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Vexlink3;
using Vexlink3Test::RecordingLibrary;
using Lines = std::vector<std::string>;

namespace {

// A device wired as its runner wires it: subscription service as the tree's
// change sink, the modification service answering its parameter syncs.
class SubscriptionTest : public ::testing::Test
{
protected:
    SubscriptionTest()
    {
        // Built before the sink is set, so the subscription service isn't told of the sample's own
        // elements.
        Vexlink3Test::AddSampleNode(model, "n");
        model.SetChangeSink(&subscriptions);
        owner.Attach(NetworkInfo(), &library, TransportAll);
        modification.GiveMessageMap(owner);
        subscriptions.GiveMessageMap(owner);
        // A parameter sync needs a recursive listing, which the modification service writes on
        // behalf of the subscription service.
        subscriptions.SetRecursiveGetObserver(&modification);
        contexts.Add(peer, &model.GetRootFolder());
        library.AddStream(peer);
    }
    ~SubscriptionTest() override { CommandQueue::ReleaseLibrary(library); }

    Lines Ask(const std::string& line)
    {
        const std::size_t before = library.LinesSentTo(peer).size();
        feeder.Feed(peer, line + "\n");
        // Returns everything sent since the request, publications as well as the answer, so one
        // request may give several lines.
        return Since(before);
    }
    Lines Since(std::size_t before)
    {
        const Lines all = library.LinesSentTo(peer);
        return Lines(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
    std::size_t Sent() { return library.LinesSentTo(peer).size(); }
    // Looked up on each call, so it must not be used once a test has deleted the parameter or
    // replaced its folder.
    Parameter& Gain() { return *model.FindFolder("Node", nullptr)->FindParameter("Gain"); }

    RecordingLibrary library;
    Vexlink3Test::ContextTable contexts;
    FolderModel model { "Root", "", nullptr };
    VexlinkLibraryOwner owner { nullptr, nullptr };
    FolderModificationService modification { &model, library, &contexts, nullptr };
    SubscriptionService subscriptions { &model, library, &contexts, nullptr, nullptr };
    Vexlink3Test::PacketFeeder<VexlinkLibraryOwner> feeder { owner };
    ConnectionHandle peer = ConnectionHandle::Next();
};

} // namespace

TEST_F(SubscriptionTest, TwoLevelsGiveTwoPublicationsInTheirFormats)
{
    // With acknowledgement off, a publication doesn't wait for the peer to confirm an earlier one;
    // the command queue alone still holds it back.
    contexts.SetAckEnabled(peer, false);
    EXPECT_EQ(Ask("Subscribe^/Node/^A"), Lines { "@Subscribe^/Node/^A" });
    EXPECT_EQ(Ask("Subscribe^/^B"), Lines { "@Subscribe^/^B" });
    // Subscribing above replaced the one below.
    EXPECT_EQ(subscriptions.GetTable().ListConnection(peer).size(), 1u);
    // Subscribing below an existing subscription adds to it, so /Node/ and the root now both cover
    // Gain.
    EXPECT_EQ(Ask("Subscribe^/Node/^A"), Lines { "@Subscribe^/Node/^A" });
    const std::size_t before = Sent();
    Gain().SetValueText("7", nullptr, true);
    // The first leaves at once, the second waits in the command queue.
    subscriptions.OnReplyArrived(peer);
    // One change gives a line per subscription, each in the format asked for there, with the
    // nearer folder first.
    EXPECT_EQ(Since(before), (Lines { "Publish^Modify^/Node/Gain/^7^A", "Publish^Modify^/Node/Gain/^7^B" }));
}

TEST_F(SubscriptionTest, APublicationThatCannotTravelAsOneLineIsNotSent)
{
    contexts.SetAckEnabled(peer, false);
    EXPECT_EQ(Ask("Subscribe^/Node/"), Lines { "@Subscribe^/Node/" });
    const std::size_t before = Sent();
    // A newline ends a protocol line, so this value would arrive as two. The tree takes it all the
    // same; the publication alone is dropped.
    Gain().SetValueText("1\n2", nullptr, true);
    ASSERT_EQ(Gain().GetValueText(nullptr), "1\n2");
    EXPECT_EQ(Sent(), before);
    Gain().SetValueText("3", nullptr, true);
    // The dropped publication doesn't count as in flight, so the next value leaves at once. The
    // trailing caret is the empty format.
    EXPECT_EQ(Since(before), Lines { "Publish^Modify^/Node/Gain/^3^" });
}

TEST_F(SubscriptionTest, SubscribeWithSyncAnswersThenSynchronises)
{
    const Lines answer = Ask("Subscribe^/Node/Peq/^F^sync");
    // The reply, the two ParamSync markers, the two batch markers and two elements, Peq and Q,
    // make seven. The batch lies inside the ParamSync pair.
    ASSERT_EQ(answer.size(), 7u);
    EXPECT_EQ(answer[0], "@Subscribe^/Node/Peq/^F^sync");
    EXPECT_EQ(answer[1], "@ParamSync^/Node/Peq/^Begin");
    EXPECT_EQ(answer[2].substr(0, 6), "Batch^");
    EXPECT_EQ(answer[3], "@RMGet^/Node/Peq/^^^Object");
    EXPECT_EQ(answer[4], "@RMGet^/Node/Peq/Q/^1.4^^Parameter");
    EXPECT_EQ(answer[5].substr(answer[5].size() - 4), "^End");
    EXPECT_EQ(answer[6], "@ParamSync^/Node/Peq/^End");
    EXPECT_EQ(Ask("ParamSync^/Nothing/x/y/"), Lines { "@Error^ParamSync^/Nothing/x/y/^\"Folder not found.\"" });
}

TEST_F(SubscriptionTest, ADatagramCannotSubscribe)
{
    const ConnectionHandle udp = ConnectionHandle::Next();
    // The last argument marks the bytes as coming without a connection.
    feeder.Feed(udp, "Subscribe^/Node/^A\n", false);
    EXPECT_EQ(library.LinesSentTo(udp), Lines { "@Error^Subscribe^/Node/^A^Subscriptions need a connection." });
    EXPECT_TRUE(subscriptions.GetTable().ListConnection(udp).empty());
    Gain().SetValueText("7", nullptr, true);
    // Still the one error line, so the change was not published.
    EXPECT_EQ(library.LinesSentTo(udp).size(), 1u);
    // Over a connection the same request subscribes.
    EXPECT_EQ(Ask("Subscribe^/Node/^A"), Lines { "@Subscribe^/Node/^A" });
}

TEST_F(SubscriptionTest, AckTable)
{
    struct Case
    {
        const char* request;
        const char* reply;
    };
    // Runs in order on one connection, so each answer depends on the cases before it. Ack alone
    // reports the state, which starts as On; the fourth case shows the Off left by the third.
    const Case cases[] = {
        { "Ack", "@Ack^On" },
        { "Ack^On", "@Ack^On" },
        { "Ack^off", "@Ack^Off" },
        { "Ack", "@Ack^Off" },
        { "Ack^x", "@Error^Ack^x^Invalid ack parameter" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ask(c.request), Lines { c.reply }) << c.request;
}

TEST_F(SubscriptionTest, AckOffFlushesWaitingPublications)
{
    Ask("Subscribe^/Node/");
    const std::size_t before = Sent();
    Gain().SetValueText("1", nullptr, true);
    Gain().SetValueText("2", nullptr, true);
    // The first publication is unacknowledged, so the second is kept back by the service and
    // hasn't reached the command queue yet.
    EXPECT_EQ(Since(before), Lines { "Publish^Modify^/Node/Gain/^1^" });
    const Lines flushed = Ask("Ack^Off");
    EXPECT_EQ(flushed.back(), "@Ack^Off");
    subscriptions.OnReplyArrived(peer); // the waiting one now leaves the command queue
    EXPECT_EQ(Since(before).back(), "Publish^Modify^/Node/Gain/^2^");
}

TEST_F(SubscriptionTest, EndedConnectionAndDestroyedElementLeaveNothing)
{
    Ask("Subscribe^/Node/Gain/");
    ConnectionResult ended;
    // The connected field keeps its default, which stands for a connection that has ended.
    ended.connection = peer;
    library.GetConnectionSignal().Emit(ended);
    EXPECT_TRUE(subscriptions.GetTable().ListConnection(peer).empty());
    const std::size_t before = Sent();
    Gain().SetValueText("3", nullptr, true);
    EXPECT_EQ(Sent(), before);

    // The same handle can subscribe again, because the context table still knows it.
    Ask("Subscribe^/Node/Gain/");
    model.FindFolder("Node", nullptr)->DeleteParameter("Gain");
    EXPECT_TRUE(subscriptions.GetTable().ListConnection(peer).empty());
    // Collecting from the root shows that the deleted element left no entry behind for other
    // lookups either.
    EXPECT_TRUE(subscriptions.GetTable().CollectSubscribers(&model.GetRootFolder()).empty());
}

TEST_F(SubscriptionTest, EachSubscriberIsPacedOnItsOwnAndAnEndedOneLeavesTheOthers)
{
    const ConnectionHandle other = ConnectionHandle::Next();
    contexts.Add(other, &model.GetRootFolder());
    library.AddStream(other);
    Ask("Subscribe^/Node/");
    // Fed directly, since Ask speaks for the default peer.
    feeder.Feed(other, "Subscribe^/Node/\n");
    const std::size_t before = library.LinesSentTo(other).size();
    Gain().SetValueText("1", nullptr, true);
    Gain().SetValueText("2", nullptr, true);
    for (ConnectionHandle connection : { peer, other }) {
        // These are static calls, so the pacing state is shared by the whole process and kept
        // apart by connection and lower-case path.
        EXPECT_TRUE(PublishService::IsInFlight(connection, "/node/gain/"));
        EXPECT_EQ(PublishService::WaitingCount(connection, "/node/gain/"), 1u);
    }
    ConnectionResult ended;
    ended.connection = peer;
    library.GetConnectionSignal().Emit(ended);
    EXPECT_FALSE(PublishService::IsInFlight(peer, "/node/gain/"));
    EXPECT_EQ(PublishService::WaitingCount(peer, "/node/gain/"), 0u);
    EXPECT_TRUE(PublishService::IsInFlight(other, "/node/gain/"));

    // Takes the place of the waiting 2 for the other connection, which is why 2 is missing from
    // the lines below.
    Gain().SetValueText("3", nullptr, true);
    // The acknowledgement matches although its path is written in another case. It moves 3 into
    // the command queue, and the reply arriving there sends it.
    feeder.Feed(other, "@Publish^Modify^/NODE/gain/^1^\n");
    subscriptions.OnReplyArrived(other); // the next one leaves the command queue
    const Lines all = library.LinesSentTo(other);
    EXPECT_EQ(Lines(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
        (Lines { "Publish^Modify^/Node/Gain/^1^", "Publish^Modify^/Node/Gain/^3^" }));
    EXPECT_EQ(PublishService::WaitingCount(other, "/node/gain/"), 0u);
}

TEST_F(SubscriptionTest, ReplacedFoldersMoveCurrentFoldersToTheNearestSurvivor)
{
    Folder& node = *model.FindFolder("Node", nullptr);
    // Sets one connection two levels below Node and one in Node itself; replacing Node destroys
    // both of these folders.
    model.AddFolderPath("Deep", "", model.FindFolder("Peq", &node));
    const ConnectionHandle other = ConnectionHandle::Next();
    contexts.Add(other, model.FindFolder("Deep", model.FindFolder("Peq", &node)));
    contexts.SetCurrentFolder(peer, &node);
    // The program replaces /Node/ by an insertion of the same name.
    Folder replacement(nullptr, "Node", "new", nullptr, true);
    replacement.SetValueData(nullptr, 0);
    {
        std::lock_guard<std::recursive_mutex> tree(model.GetMutex());
        // Inserting under an existing name replaces that folder. The replacement was built apart
        // from the tree, so the sink is set on the inserted folder, or later changes in it would
        // go unreported.
        model.GetRootFolder().InsertFolder(replacement, nullptr).SetChangeSink(&subscriptions);
    }
    // The new Node is a different folder, so the nearest one to survive is the root for both
    // connections.
    EXPECT_EQ(contexts.GetConnectionContext(peer).currentFolder, &model.GetRootFolder());
    EXPECT_EQ(contexts.GetConnectionContext(other).currentFolder, &model.GetRootFolder());
    // A path without a leading slash starts at the peer's current folder, so this also proves the
    // move.
    EXPECT_EQ(Ask("Get^Node"), Lines { "@Get^Node^^new" });
}

TEST_F(SubscriptionTest, SensorsPublishNothingAndPublishersListAsABatch)
{
    contexts.SetAckEnabled(peer, false);
    Ask("Subscribe^/Node/");
    const std::size_t before = Sent();
    model.FindFolder("Node", nullptr)->FindParameter("Level")->SetValueText("9", nullptr, true);
    // Level is a sensor: its value changes, but subscribers of the folder aren't told.
    EXPECT_EQ(Sent(), before);
    // The subscription is on the folder, not on Gain, so this is confirmed and takes nothing away;
    // the folder is still listed below.
    EXPECT_EQ(Ask("Unsubscribe^/Node/Gain/"), Lines { "@Unsubscribe^/Node/Gain/" });

    ListCommand list;
    static_cast<Message&>(list).SetValue("ListParam", "Publishers");
    // The message gets a heap copy, since the original lives on the stack.
    MessageSignalData data(peer, true, "List^Publishers", list.Clone(), &owner);
    subscriptions.OnSignal(data);
    // Skips the answer to Unsubscribe, leaving Begin, one publisher and End.
    const Lines answer = Since(before + 1);
    ASSERT_EQ(answer.size(), 3u);
    EXPECT_EQ(answer[1], "@List^Publishers^/Node/");
}

TEST_F(SubscriptionTest, NavigationLeavesAtOnceAndTheConsoleVariantDefersToTheProgram)
{
    FolderNavigator navigator(library);
    navigator.GiveMessageMap(owner);
    subscriptions.SendOrQueue(peer, "Get^/held\n");
    // Waits behind the unanswered request and never shows in the result, while the navigation
    // lines sent after it go straight out.
    subscriptions.SendOrQueue(peer, "Get^/later\n");
    navigator.SendNavigateFolder(peer, "/Node/");
    navigator.SendListFolder(peer, "/Node/");
    navigator.SendRecurseFolder(peer, "/");
    EXPECT_EQ(library.LinesSentTo(peer), (Lines { "Get^/held", "cd^/Node/", "ls^/Node/", "rls^/" }));

    struct Storage : IModifyStorage
    {
        // Receives the text of each request, whichever of the three calls brings it.
        Lines handed;
        void ModifyValue(MessageSignalData& data) override { handed.push_back(data.GetText()); }
        void AddElement(MessageSignalData& data) override { handed.push_back(data.GetText()); }
        void RemoveElement(MessageSignalData& data) override { handed.push_back(data.GetText()); }
    } storage;
    // A second library and owner form the program's side, apart from the fixture's device, so the
    // two message maps don't mix.
    RecordingLibrary clientLibrary;
    VexlinkLibraryOwner client(nullptr, nullptr);
    client.Attach(NetworkInfo(), &clientLibrary, TransportAll);
    ConsoleModificationService console(clientLibrary, &contexts, nullptr, &storage);
    console.GiveMessageMap(client);
    Vexlink3Test::PacketFeeder<VexlinkLibraryOwner> clientFeeder(client);
    const ConnectionHandle device = clientLibrary.AddStream();
    clientFeeder.Feed(device, "Get^/a\nSet^/a^1\nAdd^Parameter^/b^1\nRemove^/b\nGet\n");
    // Even the Get without a path is handed over instead of being refused, and nothing is sent:
    // answering is left to the program.
    EXPECT_EQ(storage.handed, (Lines { "Get^/a", "Set^/a^1", "Add^Parameter^/b^1", "Remove^/b", "Get" }));
    EXPECT_TRUE(clientLibrary.LinesSentTo(device).empty());
    // The fixture's destructor releases its own library, so this local one has to be released
    // before it goes out of scope.
    CommandQueue::ReleaseLibrary(clientLibrary);
}

// The program changes values from its own thread (holding the tree lock, as
// it must) while the io thread serves a peer that subscribes, reads and
// acknowledges.
TEST_F(SubscriptionTest, ProgramThreadAndPeerTogether)
{
    Vexlink3Test::IoThread io;
    io.Run([this] {
        feeder.Feed(peer, "Subscribe^/Node/\n");
        return 0;
    });
    std::atomic<bool> stop { false };
    std::thread program([&] {
        for (int i = 0; !stop; ++i) {
            // Held for one change at a time, so the io thread can get at the tree between two
            // changes.
            std::lock_guard<std::recursive_mutex> tree(model.GetMutex());
            // Successive values differ, for example 49 is followed by 0, so each pass is a real
            // change.
            Gain().SetValueText(std::to_string(i % 50).c_str(), nullptr, true);
        }
    });
    for (int round = 0; round < 200; ++round) {
        io.Run([this] {
            // One read and one acknowledgement arrive as a single piece; OnReplyArrived then lets
            // waiting publications out while the program goes on changing Gain.
            feeder.Feed(peer, "Get^/Node/Gain/\n@Publish^Modify^/Node/Gain/\n");
            subscriptions.OnReplyArrived(peer);
            return 0;
        });
    }
    stop = true;
    // The thread uses stop and the fixture by reference, so it must end before the test does;
    // joining here also keeps the count below still.
    program.join();
    // The subscription's answer and 200 answers to Get make 201 without any publication, whose
    // number depends on timing.
    EXPECT_GT(Sent(), 200u);
}

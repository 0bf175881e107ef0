/*
 * Runs a library owner on a live runtime and talks to it as a peer does, over loopback TCP. What a
 * peer writes travels through the runtime to the owner, which emits a Get on the fixture's signal;
 * the handler records the path and answers through Respond. The tests judge by the answers and
 * closes seen at the peer's end. The list of handled paths is shared by handler and test body,
 * hence its mutex.
 */
#include "owner/VexlinkLibraryOwner.h"
#include "transport/VexlinkLibraryImpl.h"
#include "wire/Messages.h"

#include "../support/Peer.h"
#include "NetworkSandbox.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

using namespace Vexlink3;
using Vexlink3Test::Peer;

namespace {

constexpr std::uint16_t Port = 3804;

// An owner on a live runtime, with a "Get" that answers through Respond; a
// "Get" of "/cut" cuts its peer off before the answer.
class OwnerRuntimeTest : public QuillonTest::NetworkTest, public ISignalObserver<MessageSignalData>
{
protected:
    void SetUp() override
    {
        QuillonTest::NetworkTest::SetUp();
        if (HasFatalFailure())
            return;
        RuntimeOptions options;
        options.consolePort = 0;
        options.wait = [](std::chrono::milliseconds) {};
        runtime = std::make_unique<VexlinkLibraryImpl>(options);
        owner = std::make_unique<VexlinkLibraryOwner>(nullptr, nullptr);
        // Item, observer and attachment are all in place before Start, so the first peer to
        // connect already finds a Get that is answered.
        owner->AddItem(MessageSignalMapItem("Get", &getSignal, &CreateMessage<Vexlink3::GetValue>));
        getSignal.Connect(this);
        owner->Attach(NetworkInfo(), runtime.get(), TransportTcp);
        ASSERT_TRUE(runtime->Start(NetworkInfo(0x7F000001u, Port), TransportTcp));
    }

    void TearDown() override
    {
        // Both pointers are still null when SetUp returned early, and TearDown runs even then. The
        // owner lets go of the runtime before the runtime stops.
        if (owner)
            owner->Detach();
        if (runtime)
            runtime->Stop();
    }

    void OnSignal(MessageSignalData& data) override
    {
        const std::string path = *data.GetMessage()->GetValue("Path");
        {
            // The lock covers only the push, so it is not held while CutOff and Respond call into
            // the runtime.
            std::lock_guard<std::mutex> lock(mutex);
            handled.push_back(path);
        }
        if (path == "/cut")
            runtime->CutOff(data.GetConnection(), "a test's bound.");
        Vexlink3::GetValue reply;
        Message& message = reply;
        message.SetValue("Path", path);
        message.SetValue("Value", "5");
        owner->Respond({ data, reply });
    }

    std::unique_ptr<VexlinkLibraryImpl> runtime;
    std::unique_ptr<VexlinkLibraryOwner> owner;
    Signal<MessageSignalData> getSignal;
    std::mutex mutex;
    std::vector<std::string> handled; // the paths of the gets, under the mutex
};

} // namespace

TEST_F(OwnerRuntimeTest, AnswersUnrecognizedAndClosesOnGoodbyeAfterDelivery)
{
    Peer peer(Port);
    peer.Write("Frob^a^b\n");
    EXPECT_EQ(peer.ReadLine(), "@Unrecognized^Frob^a^b");
    peer.Write("Goodbye^Shutdown\n");
    EXPECT_TRUE(peer.WaitForClose());
}

TEST_F(OwnerRuntimeTest, NoLineOfTheSameDeliveryIsHandedUpAfterAGoodbyeOrACutOff)
{
    const struct
    {
        const char* line;
        std::vector<std::string> handled;
    } cases[] = { { "Goodbye^Shutdown", { "/a" } }, { "Get^/cut", { "/a", "/cut" } } };
    for (const auto& c : cases) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            handled.clear();
        }
        Peer peer(Port);
        // One write carries all three lines. In the Goodbye row /a is answered, the second line
        // ends the connection, and /b must not reach the handler, which leaves { "/a" }.
        peer.Write(std::string("Get^/a\n") + c.line + "\nGet^/b\n");
        EXPECT_EQ(peer.ReadLine(), "@Get^/a^5") << c.line;
        EXPECT_TRUE(peer.WaitForClose()) << c.line;
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(handled, c.handled) << c.line;
    }
}

TEST_F(OwnerRuntimeTest, AnOversizedDocumentClosesOnlyItsConnection)
{
    Peer good(Port);
    Peer bad(Port);
    // Two opening bytes and 16 MiB + 16 of x make 16777234 bytes of a string that is never closed.
    // The good peer connected beforehand, so its later answer shows that the close did not spread.
    bad.Write("[\"" + std::string(16 * 1024 * 1024 + 16, 'x'));
    EXPECT_TRUE(bad.WaitForClose());
    good.Write("Get^/still\n");
    EXPECT_EQ(good.ReadLine(), "@Get^/still^5");
}

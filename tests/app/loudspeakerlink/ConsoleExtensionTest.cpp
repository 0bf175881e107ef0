/*
 * Checks the extension's registry of mirrored loudspeakers, which finds one record by device
 * number, guid or connection handle. The fixture creates the extension's own device as number 1,
 * so every node list starts with one entry. A MirroredNode attaches a console, which makes its
 * device number findable; RegisterNode() then adds guid, connection and discovery values.
 * Destroying the node has to remove its entries again. The tests cover that life cycle, a
 * reconnect in which two consoles overlap, an extension that goes before its console, and lookups
 * from a second thread.
 */
#include "loudspeakerlink/Vexlink3ConsoleExtension.h"

#include "objects/Device.h"
#include "scripting/Console.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Vexlink3::ConnectionGuid;
using Vexlink3::ConnectionHandle;
using Vexlink3::Disco;
using Vexlink3::Vexlink3ConsoleExtension;

// Fills the 16 bytes with consecutive values from the seed, so different seeds give different
// guids: 0xa0 gives a0 to af. The cast wraps past 255.
ConnectionGuid guidOf(std::uint8_t seed)
{
    std::array<std::uint8_t, 16> bytes {};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i);
    return ConnectionGuid::FromBytes(bytes);
}

Disco discoWithIp(const std::string& ip)
{
    Disco disco;
    disco.SetValue("IP", ip);
    return disco;
}

// A connected loudspeaker as the application mirrors it: its own device with
// a console that carries the extension.
struct MirroredNode
{
    MirroredNode(Vexlink3ConsoleExtension& extension, std::uint32_t deviceNumber)
        : device(deviceNumber, 0, 0, "KWD312")
        , console(&device.getInterface(), false)
    {
        console.addExtension(&extension);
    }
    // Declared before the console, which is built on the device's interface. Destruction runs in
    // reverse, so the console detaches while its device still exists.
    TQ2::Device device;
    TQ2::Console console;
};

struct ConsoleExtensionTest : testing::Test
{
    // Takes device number 1 for the extension itself, so the nodes in the tests use other numbers.
    ConsoleExtensionTest() { extension.CreateOwnDevice(1, 77, "Quillon host"); }
    Vexlink3ConsoleExtension extension;
};

TEST_F(ConsoleExtensionTest, OwnRecordAfterCreation)
{
    ASSERT_NE(extension.OwnDevice(), nullptr);
    EXPECT_EQ(extension.OwnDevice()->getName(), "Quillon host");

    const auto own = extension.FindByDeviceNumber(1);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->deviceNumber, 1u);
    EXPECT_NE(own->console, nullptr);
    // The extension's own device was reached over no connection, hence the invalid handle here and
    // the missing "IP" and "Guid" values below.
    EXPECT_FALSE(own->connection.IsValid());

    const auto nodes = extension.GetNodeList();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].first, 1u);
    EXPECT_EQ(nodes[0].second.GetValue("IP"), nullptr);
    EXPECT_EQ(nodes[0].second.GetValue("Guid"), nullptr);
}

TEST_F(ConsoleExtensionTest, NeverTakesOverACommand)
{
    std::string reply;
    // False means the command was not handled, and the reply must then be left untouched.
    EXPECT_FALSE(extension.handleCommand(extension.FindByDeviceNumber(1)->console, "ls", reply));
    EXPECT_TRUE(reply.empty());
}

TEST_F(ConsoleExtensionTest, NodesListedByDeviceNumber)
{
    std::vector<std::unique_ptr<MirroredNode>> nodes;
    // Deliberately out of order: a list in order of insertion would give 1, 40, 3, 17 and fail.
    for (std::uint32_t number : { 40u, 3u, 17u }) {
        nodes.push_back(std::make_unique<MirroredNode>(extension, number));
        extension.RegisterNode(number, guidOf(static_cast<std::uint8_t>(number)),
            discoWithIp("10.0.0." + std::to_string(number)), ConnectionHandle::Next());
    }

    const auto list = extension.GetNodeList();
    std::vector<std::uint32_t> numbers;
    for (const auto& [number, disco] : list)
        numbers.push_back(number);
    EXPECT_EQ(numbers, (std::vector<std::uint32_t> { 1, 3, 17, 40 }));
    // Index 2 is device 17, so its address shows that the discovery values were sorted along with
    // their number.
    ASSERT_NE(list[2].second.GetValue("IP"), nullptr);
    EXPECT_EQ(*list[2].second.GetValue("IP"), "10.0.0.17");
}

TEST_F(ConsoleExtensionTest, LookupsByAllKeysAgreeAndEndWithTheConsole)
{
    // Held by pointer so that the test can destroy the console midway and look the keys up again.
    auto node = std::make_unique<MirroredNode>(extension, 9);
    const ConnectionGuid guid = guidOf(0xa0);
    const ConnectionHandle connection = ConnectionHandle::Next();

    // Before registration only the device number reaches it.
    EXPECT_TRUE(extension.FindByDeviceNumber(9));
    EXPECT_FALSE(extension.FindByGuid(guid));

    extension.RegisterNode(9, guid, discoWithIp("10.0.0.9"), connection);
    const auto byNumber = extension.FindByDeviceNumber(9);
    const auto byGuid = extension.FindByGuid(guid);
    const auto byConnection = extension.FindByConnection(connection);
    ASSERT_TRUE(byNumber && byGuid && byConnection);
    for (const auto& record : { *byNumber, *byGuid, *byConnection }) {
        // Compares addresses: the record has to point at the node's own console, whichever key led
        // to it.
        EXPECT_EQ(record.console, &node->console);
        EXPECT_EQ(record.deviceNumber, 9u);
        EXPECT_EQ(record.guid, guid);
        EXPECT_EQ(record.connection, connection);
        EXPECT_EQ(*record.disco.GetValue("IP"), "10.0.0.9");
    }

    // One detach has to clear all three keys. An entry left under any of them would hold a pointer
    // to a destroyed console; the single remaining list entry is the extension's own device.
    node.reset();
    EXPECT_FALSE(extension.FindByDeviceNumber(9));
    EXPECT_FALSE(extension.FindByGuid(guid));
    EXPECT_FALSE(extension.FindByConnection(connection));
    EXPECT_EQ(extension.GetNodeList().size(), 1u);
}

TEST_F(ConsoleExtensionTest, RegisteringAnUnknownDeviceNumberFilesNothing)
{
    const ConnectionHandle connection = ConnectionHandle::Next();
    // No console with device number 5 was attached, so there is no record to complete and the call
    // must leave no trace under either key.
    extension.RegisterNode(5, guidOf(1), discoWithIp("10.0.0.5"), connection);
    EXPECT_FALSE(extension.FindByConnection(connection));
    EXPECT_FALSE(extension.FindByGuid(guidOf(1)));
}

// A loudspeaker that reconnects gets a new console and device number before
// its old console has gone: the old one's detach leaves the new entries.
TEST_F(ConsoleExtensionTest, ReconnectedNodeKeepsItsNewEntriesWhenTheOldConsoleGoes)
{
    const ConnectionGuid guid = guidOf(0x42);
    auto oldNode = std::make_unique<MirroredNode>(extension, 20);
    const ConnectionHandle oldConnection = ConnectionHandle::Next();
    extension.RegisterNode(20, guid, discoWithIp("10.0.0.20"), oldConnection);
    MirroredNode newNode(extension, 21);
    const ConnectionHandle newConnection = ConnectionHandle::Next();
    // Same guid as device 20, whose console is still attached, so from here the guid has to lead
    // to 21.
    extension.RegisterNode(21, guid, discoWithIp("10.0.0.20"), newConnection);

    // The detach may remove only what still belongs to device 20: its connection goes, while the
    // guid, now filed for 21, stays.
    oldNode.reset();
    const auto byGuid = extension.FindByGuid(guid);
    ASSERT_TRUE(byGuid);
    EXPECT_EQ(byGuid->deviceNumber, 21u);
    EXPECT_FALSE(extension.FindByConnection(oldConnection));
    EXPECT_TRUE(extension.FindByConnection(newConnection));
}

TEST_F(ConsoleExtensionTest, DestructionDetachesFromNodeConsolesStillAlive)
{
    // Uses an extension of its own instead of the fixture's, so that it can be destroyed while the
    // node's console is still attached.
    auto own = std::make_unique<Vexlink3ConsoleExtension>();
    own->CreateOwnDevice(1, 2, "host");
    // Outlives the extension: its console is destroyed at the end of the test body, after
    // SUCCEED(), and that is when a call into the destroyed extension would happen.
    MirroredNode node(*own, 4);
    own.reset();
    // The console no longer calls into the extension when it goes.
    SUCCEED();
}

// Lookups on another thread while the user-interface thread mirrors and
// drops loudspeakers; each answer is a whole record or none.
TEST_F(ConsoleExtensionTest, LookupsFromAnotherThreadWhileNodesComeAndGo)
{
    std::atomic<bool> done { false };
    // Finding nothing is a valid answer, as a node may not be attached yet or may already be gone.
    // Only answers that contradict themselves are counted.
    std::atomic<int> inconsistent { 0 };
    std::thread reader([&] {
        while (!done.load()) {
            for (std::uint32_t number = 2; number < 6; ++number) {
                const auto byNumber = extension.FindByDeviceNumber(number);
                if (byNumber && byNumber->deviceNumber != number)
                    ++inconsistent;
                const auto byGuid = extension.FindByGuid(guidOf(static_cast<std::uint8_t>(number)));
                if (byGuid && byGuid->guid != guidOf(static_cast<std::uint8_t>(number)))
                    ++inconsistent;
                // A guid becomes findable only through RegisterNode(), so such a record must
                // already have its address and connection. A record found by number may still lack
                // them, so it is not checked for that.
                if (byGuid && (byGuid->disco.GetValue("IP") == nullptr || !byGuid->connection.IsValid()))
                    ++inconsistent;
            }
            // The own device stays throughout, so an empty list is an inconsistency at any moment.
            if (extension.GetNodeList().empty())
                ++inconsistent;
        }
    });
    for (int round = 0; round < 200; ++round) {
        // Destroyed at the end of each round, so the reader meets consoles that are going away as
        // well as new ones under the same numbers and guids.
        std::vector<std::unique_ptr<MirroredNode>> nodes;
        for (std::uint32_t number = 2; number < 6; ++number) {
            nodes.push_back(std::make_unique<MirroredNode>(extension, number));
            extension.RegisterNode(
                number, guidOf(static_cast<std::uint8_t>(number)), discoWithIp("10.0.0.1"), ConnectionHandle::Next());
        }
    }
    done = true;
    // Joined before the count is judged; by then the last round's nodes are gone and only the own
    // device is listed.
    reader.join();
    EXPECT_EQ(inconsistent.load(), 0);
    EXPECT_EQ(extension.GetNodeList().size(), 1u);
}

} // namespace

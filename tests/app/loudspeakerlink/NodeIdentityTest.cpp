/*
 * Checks what the application tells the loudspeaker network about itself and which network adapter
 * it picks. Identity tests build an AppNodeIdentity directly and read its answers, with no
 * connection opened. For the message map, the identity fills a recording combiner, whose entries
 * are then compared one by one with the identity's own signals. Adapter selection runs against
 * fake adapter lists, so the results don't depend on the machine's network. Each test builds its
 * own objects, so their order doesn't matter.
 */
#include "FakeAdapterSource.h"
#include "LoadedLoudspeakers.h"
#include "QtCommaDecimalLocale.h"
#include "loudspeakerlink/AdapterChoice.h"
#include "loudspeakerlink/AppNodeIdentity.h"

#include <boost/asio/ip/host_name.hpp>
#include <gtest/gtest.h>

namespace {

using QuillonAppTest::FakeAdapterSource;

TEST(NodeIdentityTest, InterfaceKeysReadTheVersionAsANumber)
{
    // Keys must read and write a decimal point even where the locale uses a comma, or the same
    // interface would get another key on another machine.
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    Vexlink3::AppNodeIdentity identity;
    // The number is padded with zeros to six characters with two decimals: "12.5" gives 012.50. A
    // minus sign takes one of the six, so "-1" gives -01.00, and "123.456" is rounded to 123.46.
    // Text that is no number, or empty, counts as zero.
    const std::vector<std::array<const char*, 3>> cases = {
        { "Mute", "1.0", "Mute_001.00" },
        { "Flatten", "12.5", "Flatten_012.50" },
        { "x", "abc", "x_000.00" },
        { "x", "", "x_000.00" },
        { "Big", "123.456", "Big_123.46" },
        { "Neg", "-1", "Neg_-01.00" },
    };
    for (const auto& [name, version, key] : cases)
        EXPECT_EQ(identity.GetInterfaceKey(name, version), key) << name << " " << version;
}

TEST(NodeIdentityTest, TheApplicationAnswersAsOneNodeForTheWholeRun)
{
    QuillonAppTest::LoadedLoudspeakers loaded;
    Vexlink3::AppNodeIdentity identity;
    EXPECT_EQ(identity.GetClassname(), "VYDE");
    EXPECT_EQ(identity.GetDeviceState(), "Running");
    EXPECT_EQ(identity.GetFirmwareVersion(), "1.1.3");
    EXPECT_EQ(identity.GetName(), boost::asio::ip::host_name());
    // The node number travels as text; std::stoi throws, failing the test, if it doesn't start
    // with a number.
    const int node = std::stoi(identity.GetNode());
    EXPECT_GE(node, 60000);
    EXPECT_LE(node, 65533);
    // Asking again must not draw a new number; the same holds for the GUID below.
    EXPECT_EQ(identity.GetNode(), identity.GetNode());
    const std::array<std::uint8_t, 16> guid = identity.GetGuid();
    EXPECT_EQ(identity.GetGuid(), guid);
    // The high half of byte 6 holds the GUID's version, and the top two bits of byte 8 must be
    // binary 10.
    EXPECT_EQ(guid[6] >> 4, 4) << "a random GUID";
    EXPECT_EQ(guid[8] & 0xC0, 0x80) << "the RFC 4122 variant";
    // Another run in the same second draws the same number.
    Vexlink3::AppNodeIdentity sameSecond;
    EXPECT_EQ(sameSecond.GetNodeNumber(), identity.GetNodeNumber());
    // With equal node numbers, the GUID is what still tells two runs apart.
    EXPECT_NE(sameSecond.GetGuid(), guid);
}

// Hands out what it receives, in order.
class RecordingCombiner : public Vexlink3::ICombineMessageSignalMaps
{
public:
    bool AddItem(const Vexlink3::MessageSignalMapItem& item) override
    {
        items.push_back(item);
        return true;
    }
    void RemoveItem(const std::string&) override { }
    void SetRawTextSink(Vexlink3::IRawTextSink*) override { }
    void SetRawBinarySink(Vexlink3::IRawBinarySink*) override { }
    void SetReplyObserver(const std::string&, Vexlink3::ISignalObserver<Vexlink3::MessageSignalData>*) override { }
    Vexlink3::IBatchSignals* GetBatchSignals() override { return nullptr; }

    // Kept in order of arrival, since the test compares by index.
    std::vector<Vexlink3::MessageSignalMapItem> items;
};

TEST(NodeIdentityTest, TheMessageMapGivesEightMessagesToTheirSignals)
{
    Vexlink3::AppNodeIdentity identity;
    RecordingCombiner combiner;
    identity.GiveMessageMap(combiner);
    struct Expected
    {
        const char* name;
        // Compared by address: an entry must point at this identity's own signal.
        Vexlink3::Signal<Vexlink3::MessageSignalData>* signal;
        const char* created;
    };
    // The library's map keeps its names in lower case, in order.
    const std::vector<Expected> expected = {
        { "ack", identity.GetAckSignal(), "Ack" },
        { "enterfirmwareupdatemode", identity.GetEnterFirmwareUpdateModeSignal(), "EnterFirmwareUpdateMode" },
        { "meters", identity.GetMetersSignal(), "Meters" },
        { "paramsync", identity.GetParamSyncSignal(), "ParamSync" },
        { "publish", identity.GetPublishSignal(), "Publish" },
        { "subscribe", identity.GetSubscribeSignal(), "Subscribe" },
        { "sync", identity.GetSyncSignal(), "Sync" },
        { "unsubscribe", identity.GetUnsubscribeSignal(), "Unsubscribe" },
    };
    // Stops the test on a mismatch, because the loop indexes both lists by the expected size.
    ASSERT_EQ(combiner.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(combiner.items[i].name, expected[i].name);
        EXPECT_EQ(combiner.items[i].signal, expected[i].signal) << expected[i].name;
        EXPECT_EQ(combiner.items[i].replyObserver, nullptr);
        // The creator returns a new message that the caller must delete.
        std::unique_ptr<Vexlink3::Message> message(combiner.items[i].creator());
        EXPECT_STREQ(message->GetName(), expected[i].created);
    }
    EXPECT_NE(identity.GetSpareSignal(), nullptr);
}

TEST(NodeIdentityTest, TheAdapterIsChosenByNameAddressOrFirstRealOne)
{
    struct Case
    {
        const char* what;
        FakeAdapterSource source;
        std::string name;
        const char* chosen; // null: none
        const char* address;
    };
    // An empty name takes the first adapter that is neither loop-back nor cellular, else "Home" at
    // 127.0.0.1. A given name or address is matched as it stands, even a cellular one, and an
    // unknown name yields no adapter instead of falling back.
    const std::vector<Case> cases = {
        { "the first real adapter", FakeAdapterSource().add("lo", "127.0.0.1", "255.0.0.0").add("eth0", "192.168.1.20"),
            "", "eth0", "192.168.1.20" },
        { "only the loop-back", FakeAdapterSource().add("lo", "127.0.0.1", "255.0.0.0"), "", "Home", "127.0.0.1" },
        { "no adapters at all", FakeAdapterSource(), "", "Home", "127.0.0.1" },
        { "cellular skipped", FakeAdapterSource().add("pdp_ip0", "10.1.1.1").add("wlan0", "192.168.5.3"), "", "wlan0",
            "192.168.5.3" },
        { "cellular alone", FakeAdapterSource().add("pdp_ip0", "10.1.1.1"), "", "Home", "127.0.0.1" },
        { "cellular when named", FakeAdapterSource().add("pdp_ip0", "10.1.1.1").add("eth0", "192.168.1.20"), "pdp_ip0",
            "pdp_ip0", "10.1.1.1" },
        { "by address", FakeAdapterSource().add("eth0", "192.168.1.20").add("eth1", "172.16.0.9"), "172.16.0.9", "eth1",
            "172.16.0.9" },
        { "an unknown name", FakeAdapterSource().add("eth0", "192.168.1.20"), "eth7", nullptr, nullptr },
    };
    for (Case c : cases) {
        const auto adapter = Vexlink3::SelectAdapter(c.name, c.source);
        if (c.chosen == nullptr) {
            EXPECT_FALSE(adapter) << c.what;
            continue;
        }
        // Ends the test before an empty result is dereferenced.
        ASSERT_TRUE(adapter) << c.what;
        EXPECT_EQ(adapter->getName(), c.chosen) << c.what;
        EXPECT_EQ(adapter->getIPAddress(), c.address) << c.what;
    }
}

} // namespace

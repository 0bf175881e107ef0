/*
 * Checks how adapters are listed, found, waited for and given addresses, and how network settings
 * are turned into text. Most tests replace the system with fakes: a source that hands out prepared
 * records, a waiter that returns at once and a processor that stores commands instead of running
 * them. The last test reads the real interfaces of a host on a test network.
 */
#include "transport/NetworkAdapter.h"
#include "transport/NetworkInfo.h"

#include "NetworkSandbox.h"
#include "TestLan.h"

#include <gtest/gtest.h>

using namespace vexlinklibrary;

namespace {

// The test changes records and readable between calls to play a system whose adapters appear or
// cannot be read.
class FakeSource : public AdapterSource
{
public:
    // Fills the output even when it reports failure, so a caller that ignores the return value
    // would be caught using the records.
    bool Read(std::vector<AdapterRecord>& out) override
    {
        ++reads;
        out = records;
        return readable;
    }
    std::vector<AdapterRecord> records;
    bool readable = true;
    int reads = 0;
};

// Three hardware bytes are enough to show the serial number's form: 0, 26, 43 becomes "0 26 43 ",
// in decimal with a space after each.
AdapterRecord Record(const std::string& name, const std::string& address, int index = 7)
{
    AdapterRecord record;
    record.name = name;
    record.index = index;
    record.gateway = "10.0.0.1";
    record.address = address;
    record.mask = "255.0.0.0";
    record.hardwareAddress = { 0, 26, 43 };
    return record;
}

// Stores each argument list, so a test can tell a refused command (no entry) from one that was
// issued.
class RecordingProcessor : public CommandProcessor
{
public:
    bool IsAvailable() const override { return available; }
    void Run(const std::vector<std::string>& argv) override { runs.push_back(argv); }
    bool available = true;
    std::vector<std::vector<std::string>> runs;
};

} // namespace

TEST(Adapters, ListFromTheSource)
{
    FakeSource source;
    source.records = { Record("Ethernet", "10.0.0.5"), Record("Ethernet", "169.254.3.4"), Record("Idle", "0.0.0.0") };
    NetworkAdapterList list;
    getNetworkAdapters(list, source);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].getName(), "Home");
    EXPECT_EQ(list[0].getIPAddress(), "127.0.0.1");
    EXPECT_EQ(list[0].getSerialNumber(), "0 0 0 0 0 0 ");
    EXPECT_EQ(list[0].getIndex(), -1);
    EXPECT_EQ(list[1].getIPAddress(), "10.0.0.5");
    EXPECT_EQ(list[1].getSerialNumber(), "0 26 43 ");
    EXPECT_EQ(list[2].getName(), "Ethernet");
    EXPECT_EQ(list[2].getIPAddress(), "169.254.3.4");

    // An empty name picks the adapter with the 10.x address, not the first entry, which is Home.
    EXPECT_EQ(findNetworkAdapter(list, ""), &list[1]);
    // A lookup matches by name or by address; the address is what tells the two Ethernet entries
    // apart.
    EXPECT_EQ(findNetworkAdapter(list, "Home"), &list[0]);
    EXPECT_EQ(findNetworkAdapter(list, "127.0.0.1"), &list[0]);
    EXPECT_EQ(findNetworkAdapter(list, "169.254.3.4"), &list[2]);
    EXPECT_EQ(findNetworkAdapter(list, "Wifi"), nullptr);
    EXPECT_EQ(getNetworkAdapterPointers(list).size(), 3u);
    // Listing the names also prints a description of the adapters, so the output is captured and
    // checked too.
    testing::internal::CaptureStdout();
    EXPECT_EQ(listNetworkAdapterNames(list), (std::vector<std::string> { "Home", "Ethernet", "Ethernet" }));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Found an adaptor for Ethernet:\n\tIP address = 10.0.0.5, Subnet = 255.0.0.0, Gateway = "
                           "10.0.0.1, Serial Number = 0 26 43 \n"),
        std::string::npos);
    EXPECT_TRUE(list[1] == list[1]);
    // The same name does not make two entries equal.
    EXPECT_FALSE(list[1] == list[2]);
}

TEST(Adapters, EmptyNameWithoutATenAddressAndUnreadableSource)
{
    FakeSource source;
    source.records = { Record("Ethernet", "192.168.1.20") };
    NetworkAdapterList list;
    getNetworkAdapters(list, source);
    EXPECT_EQ(findNetworkAdapter(list, ""), nullptr);
    // The source still holds its record, yet after a failed read the list is rebuilt with Home
    // alone: nothing stays from the earlier call.
    source.readable = false;
    getNetworkAdapters(list, source);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].getName(), "Home");
}

TEST(Adapters, WaitingRetriesThroughTheWaiter)
{
    FakeSource source;
    std::vector<std::chrono::milliseconds> waits;
    NetworkAdapterList list;
    testing::internal::CaptureStdout();
    // The lambda stands in for sleeping. The first two looks find nothing; the second pause adds
    // the record, so the third look succeeds. That gives two pauses of 3000 ms and two waiting
    // messages before the final one.
    const NetworkAdapter found = waitForNetworkAdapter(list, "Ethernet", source, [&](std::chrono::milliseconds pause) {
        waits.push_back(pause);
        if (waits.size() == 2)
            source.records = { Record("Ethernet", "10.0.0.5") };
    });
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(found.getIPAddress(), "10.0.0.5");
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>(2, std::chrono::milliseconds(3000))));
    EXPECT_EQ(printed,
        "Waiting on Ethernet Adapter : 'Ethernet'\nWaiting on Ethernet Adapter : 'Ethernet'\n"
        "Using Ethernet Adapter : 'Ethernet'\n");
}

TEST(Adapters, AddressCommandTextsAndRefusedAddresses)
{
    // For dhcp the address, mask and gateway do not appear in the text.
    EXPECT_EQ(setAddressCommandText(11, "", "", "", true), "netsh interface ip set address 11 dhcp");
    EXPECT_EQ(setAddressCommandText(11, "192.168.1.20", "255.255.255.0", "192.168.1.1", false),
        "netsh interface ip set address 11 static 192.168.1.20 255.255.255.0 192.168.1.1");
    struct Case
    {
        const char* address;
        bool runs;
    };
    // Only the plain four-part address gets through. A leading zero, trailing text, an empty
    // string and a missing part must each leave the processor uncalled.
    const Case cases[] = { { "192.168.1.20", true }, { "01.2.3.4", false }, { "1.2.3.4 && x", false }, { "", false },
        { "1.2.3", false } };
    RecordingProcessor processor;
    setCommandProcessor(&processor);
    // The index 11, not the name, identifies the adapter in the command.
    const NetworkAdapter adapter("Ethernet", "0.0.0.0", "10.0.0.5", "255.0.0.0", nullptr, 0, 11, false);
    for (const Case& c : cases) {
        processor.runs.clear();
        adapter.setAddress(c.address, "255.255.255.0", "192.168.1.1", false);
        ASSERT_EQ(processor.runs.size(), c.runs ? 1u : 0u) << c.address;
        if (c.runs) {
            // Every word is an element of its own, so no shell has to split the command.
            EXPECT_EQ(processor.runs[0],
                (std::vector<std::string> { "netsh", "interface", "ip", "set", "address", "11", "static",
                    "192.168.1.20", "255.255.255.0", "192.168.1.1" }));
        }
    }
    // An empty address was refused above, but with dhcp it is not needed and the command runs.
    processor.runs.clear();
    adapter.setAddress("", "", "", true);
    ASSERT_EQ(processor.runs.size(), 1u);
    EXPECT_EQ(processor.runs[0].back(), "dhcp");
    // Takes the local recorder out of use before it goes out of scope; the last call below
    // therefore does not reach it.
    setCommandProcessor(nullptr);
    // On Linux there is no command processor: nothing runs.
    EXPECT_FALSE(systemCommandProcessor().IsAvailable());
    adapter.setAddress("192.168.1.20", "255.255.255.0", "192.168.1.1", false);
}

TEST(NetworkInfo, TextForms)
{
    // The null hardware address prints as six zero bytes and the empty gateway as 0.0.0.0.
    const Vexlink3::NetworkInfo info("192.168.1.20", 3804, "255.255.255.0", "", false, nullptr);
    EXPECT_EQ(info.ToString(),
        "NetworkInfo:\n\tDhcpEnabled: false\n\tMacAddress: {00:00:00:00:00:00}\n\tIP Address: 192.168.1.20\n\tPort "
        "No: 3804\n\tSubnet mask: 255.255.255.0\n\tGateway: 0.0.0.0\n");
    const std::uint8_t mac[6] = { 0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e };
    EXPECT_EQ(Vexlink3::NetworkInfo("1.2.3.4", 1, "x", "", true, mac).GetMacAddressText(), "{00:1a:2b:3c:4d:5e}");
    // All zeros would match by masking alone, yet the answer is false.
    EXPECT_FALSE(Vexlink3::isInSubnet(0, 0, 0));
    EXPECT_TRUE(Vexlink3::isInSubnet(0xC0A80114u, 0xC0A801FFu, 0xFFFFFF00u));
    EXPECT_FALSE(Vexlink3::isInSubnet(0xC0A80114u, 0xC0A802FFu, 0xFFFFFF00u));
}

class LinuxAdapters : public QuillonTest::NetworkTest
{
};

TEST_F(LinuxAdapters, ReadsTheHostsInterfaces)
{
    QuillonTest::TestLan lan;
    const QuillonTest::TestLan::Host& host = lan.addHost();
    NetworkAdapterList list;
    // No source is passed, so the default one reads the interfaces, from within the host.
    host.run([&list] { getNetworkAdapters(list); });
    const NetworkAdapter* eth0 = findNetworkAdapter(list, "eth0");
    ASSERT_NE(eth0, nullptr);
    EXPECT_EQ(eth0->getIPAddress(), host.address());
    EXPECT_EQ(eth0->getSubnetMask(), "255.255.255.0");
    EXPECT_EQ(eth0->getGateway(), lan.gatewayAddress());
    EXPECT_GT(eth0->getIndex(), 0);
    // One space follows each byte, so six spaces mean a full six-byte hardware address.
    EXPECT_EQ(std::count(eth0->getSerialNumber().begin(), eth0->getSerialNumber().end(), ' '), 6);
    const NetworkAdapter* lo = findNetworkAdapter(list, "lo");
    ASSERT_NE(lo, nullptr);
    // An interface without a gateway reports zeros, not an empty text.
    EXPECT_EQ(lo->getGateway(), "0.0.0.0");
}

/*
 * Pins the wire format of the messages by listing, for each catalogued form, how to build it, how
 * to decode it, its id and flags, and its exact payload bytes in hex. The catalogue feeds three
 * tests: one compares bytes in both directions, one cuts each message short, one puts random
 * payloads behind its header. The remaining tests cover what a table of round trips cannot, such
 * as ignored trailing bytes, unknown type codes and counts larger than the data. Helpers at the
 * top build the small lists and tables the rows use.
 */
#include "MessageTestSupport.h"

#include "message/MessageId.h"
#include "messages/AttributeMessages.h"
#include "messages/DiscoveryMessages.h"
#include "messages/EventLogMessages.h"
#include "messages/ListMessages.h"
#include "messages/MultiObjectSVSet.h"
#include "messages/SVValueMessages.h"
#include "messages/SessionMessages.h"
#include "messages/StoreID.h"
#include "messages/StoreMessages.h"
#include "messages/SubscriptionMessages.h"
#include "messages/VenueRecallMappings.h"

#include <random>
#include <set>

using namespace vexlinklibrary;
using namespace vexlinktest;

namespace {

// Holds the 19 bytes of sampleRecord(): the six-byte array, the false flag as 00, then three
// 32-bit numbers, high byte first. The flag comes first in the constructor but seventh on the
// wire. Change both together, because payloads built from this string are compared with the
// encoded record.
const char* const recordWire = "00 11 22 33 44 55 00 C0 A8 01 0A FF FF FF 00 C0 A8 01 01";

NetworkInfoRecord sampleRecord()
{
    return NetworkInfoRecord(false, { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 }, 0xC0A8010A, 0xFFFFFF00, 0xC0A80101);
}

// On the wire a block follows its 16-bit length, so blockOf("AA BB") appears in the catalogue as
// 00 02 AA BB and a default BLOCK as 00 00.
BLOCK blockOf(const std::string& hexBytes)
{
    BLOCK block;
    const ByteBuffer b = bytes(hexBytes);
    block.setData(std::vector<std::uint8_t>(b.begin(), b.end()));
    return block;
}

BaseValueGroups ids(std::initializer_list<std::uint16_t> values)
{
    BaseValueGroups list;
    for (auto id : values)
        list.add(BaseValueGroup(id));
    return list;
}

template <typename Record> BaseValueGroups listOf(const Record& record)
{
    BaseValueGroups list;
    list.add(record);
    return list;
}

AttributeCollection attributeCollection(std::uint16_t sv, const BaseValueGroups& list)
{
    AttributeCollection collection;
    collection.add(sv, list);
    return collection;
}

// Encodes as 00 01 00 00 01 02 00 01 00 09 01 01: one object, key 258 in four bytes, one value,
// then id 9, type code 1 and value 1.
ObjectValueCollection objectCollection()
{
    ObjectValueCollection collection;
    collection.add(258, listOf(SVInfo<std::uint8_t>(9, 1, 1)));
    return collection;
}

// The entry takes 16 bytes behind the count: 01 02, 00, the six-byte address of sourceA, 01 02
// again, and five bytes that end with 50 as 00 32.
SubscriptionInfos oneSubscription()
{
    SubscriptionInfos list;
    list.add(SubscriptionInfo(0x0102, 0, sourceA, 0x0102, 0, 0, 50));
    return list;
}

ShortSubscriptionInfos oneShortSubscription()
{
    ShortSubscriptionInfos list;
    list.add(ShortSubscriptionInfo(9, 9));
    return list;
}

SVIDValueStrings valueStrings(std::initializer_list<std::pair<std::uint16_t, const char*>> values)
{
    SVIDValueStrings list;
    for (const auto& [id, text] : values)
        list.add(SVIDValueString(id, text));
    return list;
}

// Both entries share key 1, so the table encodes as one mapping with two entries: 00 01 03 00 01
// 02 00 05 02 04 00 07 00 06. That is one key, code 3, key 1, two entries, then for each entry its
// 16-bit number, one byte, and the action, where Preset is 04 and DoNothing 06. The texts are not
// written under code 3.
VenueTable numericVenueTable()
{
    VenueTable table(3);
    table.addEntry(1, { 5, "", 2, Preset });
    table.addEntry(1, { 7, "", 0, DoNothing });
    return table;
}

// With code 9 the text identifies the entry and the number 0 is left out: after key 00 20 and the
// entry count 01 comes 00 04 00 41 00 00, then 01, and 02 for Scene.
VenueTable textVenueTable()
{
    VenueTable table(9);
    table.addEntry(0x0020, { 0, "A", 1, Scene });
    return table;
}

// Works on its own copy, so the message passed in stays a query. In the DiscoInfo rows the result
// differs from the query only in the header flags, 0x0004 instead of 0.
template <typename M> MessagePtr informationForm(M message)
{
    message.setInformation(true);
    message.updateMessageLength();
    return std::make_unique<M>(message);
}

// Holds a function instead of a built message, so each test that walks the table gets a fresh
// object. The payload is hex text without the 25-byte header. The flags are those expected in the
// header: 0x0004 on the information rows, 0x0001 on RequestEventLog and DescribeVD.
struct Row
{
    const char* name;
    std::function<MessagePtr()> build;
    Decoder decode;
    std::uint16_t id;
    std::uint16_t flags;
    std::string payload;
};

// The rows outlive this function, so lambdas that use its locals capture them by value with [=]; a
// reference would dangle by the time a test calls build(). A message with a new id needs a row
// here and a higher id count in GoldenMessagesBothWays.
std::vector<Row> catalogue()
{
    const std::string record = recordWire;
    EventLogInfos oneEmptyEntry;
    oneEmptyEntry.add(EventLogInfo());
    ValueGroupsImpl<VDInfo, std::uint16_t> vdList;
    vdList.add(VDInfo(2, 0x0100));
    ValueGroupsImpl<SVListInfo, std::uint16_t> svList;
    svList.add(SVListInfo(0x0010, 0x0203));
    ValueGroupsImpl<ObjectListInfo, std::uint16_t> objectList;
    objectList.add(ObjectListInfo(66051, 7));
    const VexlinkAddressImpl subscriber(0x0102);
    const VexlinkAddressImpl device0102(0x0102);
    const BLOCK serial = blockOf("AA BB CC DD");

    return {
        { "DiscoInfo query",
            [=] { return std::make_unique<DiscoInfo>(device0102, destinationB, serial, sampleRecord(), 10000); },
            decoderOf<DiscoInfo>(), idDiscoInfo, 0, "01 02 01 00 04 AA BB CC DD 00 00 80 00 27 10 01 " + record },
        { "DiscoInfo information",
            [=] { return informationForm(DiscoInfo(device0102, destinationB, serial, sampleRecord(), 10000)); },
            decoderOf<DiscoInfo>(), idDiscoInfo, 0x0004, "01 02 01 00 04 AA BB CC DD 00 00 80 00 27 10 01 " + record },
        { "GetNetworkInfo", [] { return std::make_unique<GetNetworkInfo>(sourceA, destinationB, blockOf("AA BB")); },
            decoderOf<GetNetworkInfo>(), idGetNetworkInfo, 0, "00 02 AA BB" },
        { "GetNetworkInfoInformation",
            [] { return std::make_unique<GetNetworkInfoInformation>(sourceA, destinationB, BLOCK(), sampleRecord()); },
            decoderOf<GetNetworkInfoInformation>(), idGetNetworkInfo, 0x0004, "00 00 00 01 00 00 FF FF 01 " + record },
        { "RequestAddress", [] { return std::make_unique<RequestAddress>(sourceA, destinationB, 7); },
            decoderOf<RequestAddress>(), idRequestAddress, 0, "00 07" },
        { "AddressUsed", [] { return std::make_unique<AddressUsed>(sourceA, destinationB); }, decoderOf<AddressUsed>(),
            idAddressUsed, 0, "" },
        { "SetAddress", [] { return std::make_unique<SetAddress>(sourceA, destinationB, BLOCK(), 5, sampleRecord()); },
            decoderOf<SetAddress>(), idSetAddress, 0, "00 00 00 05 01 " + record },
        { "Locate", [] { return std::make_unique<Locate>(sourceA, destinationB, 1, blockOf("AA")); },
            decoderOf<Locate>(), idLocate, 0, "00 01 00 01 AA" },
        { "Hello", [] { return std::make_unique<Hello>(sourceA, destinationB, 0x1234, supportedFlags); },
            decoderOf<Hello>(), idHello, 0, "12 34 01 2F" },
        { "Goodbye", [] { return std::make_unique<Goodbye>(sourceA, destinationB, 5); }, decoderOf<Goodbye>(),
            idGoodbye, 0, "00 05" },
        { "MultiSVSet",
            [] { return std::make_unique<MultiSVSet>(sourceA, destinationB, listOf(SVInfo<float>(3, 6, 1.0f))); },
            decoderOf<MultiSVSet>(), idMultiSVSet, 0, "00 01 00 03 06 3F 80 00 00" },
        { "MultiSVSetInformation",
            [] {
                // 00 01 counts one value, 00 03 is its id, 06 its type code, and 3F 80 00 00 is
                // 1.0 as an IEEE float, high byte first.
                return std::make_unique<MultiSVSetInformation>(
                    sourceA, destinationB, listOf(SVInfo<float>(3, 6, 1.0f)));
            },
            decoderOf<MultiSVSetInformation>(), idMultiSVSet, 0x0004, "00 01 00 03 06 3F 80 00 00" },
        { "MultiSVSetPercent",
            [] { return std::make_unique<MultiSVSetPercent>(sourceA, destinationB, listOf(SVIDValue(0x12, 0x1234))); },
            decoderOf<MultiSVSetPercent>(), idMultiSVSetPercent, 0, "00 01 00 12 12 34" },
        { "MultiSVSetPercentInformation",
            [] {
                // Percent values carry no type code: id 0x12 and value 0x1234 take two bytes each,
                // so 00 12 12 34 follows the count.
                return std::make_unique<MultiSVSetPercentInformation>(
                    sourceA, destinationB, listOf(SVIDValue(0x12, 0x1234)));
            },
            decoderOf<MultiSVSetPercentInformation>(), idMultiSVSetPercent, 0x0004, "00 01 00 12 12 34" },
        { "MultiSVGet",
            [] {
                return std::make_unique<MultiSVGet>(sourceA, destinationB, ids({ 1, 2 }));
            },
            decoderOf<MultiSVGet>(), idMultiSVGet, 0, "00 02 00 01 00 02" },
        { "MultiSVGetInformation",
            [] {
                return std::make_unique<MultiSVGetInformation>(
                    sourceA, destinationB, listOf(SVInfo<std::uint16_t>(5, 3, 0x1234)));
            },
            decoderOf<MultiSVGetInformation>(), idMultiSVGet, 0x0004, "00 01 00 05 03 12 34" },
        { "MultiSVGetPercent", [] { return std::make_unique<MultiSVGetPercent>(sourceA, destinationB, ids({ 1 })); },
            decoderOf<MultiSVGetPercent>(), idMultiSVGetPercent, 0, "00 01 00 01" },
        { "MultiSVGetPercentInformation",
            [] {
                return std::make_unique<MultiSVGetPercentInformation>(sourceA, destinationB, listOf(SVIDValue(1, 2)));
            },
            decoderOf<MultiSVGetPercentInformation>(), idMultiSVGetPercent, 0x0004, "00 01 00 01 00 02" },
        { "MultiSVGetValueString",
            [] {
                // A request drops the texts and writes only the ids 00 01 and 00 02; the text "not
                // sent" is there to prove it. Decoding therefore cannot restore that text, yet
                // encoding again still gives the same bytes.
                return std::make_unique<MultiSVGetValueString>(
                    sourceA, destinationB, valueStrings({ { 1, "not sent" }, { 2, "" } }));
            },
            decoderOf<MultiSVGetValueString>(), idMultiSVGetValueString, 0, "00 02 00 01 00 02" },
        { "MultiSVGetValueStringInformation",
            [] {
                // Text is sent as a 16-bit byte count, two bytes for the letter and a two-byte
                // zero at the end, so "A" becomes 00 04 00 41 00 00.
                return std::make_unique<MultiSVGetValueStringInformation>(
                    sourceA, destinationB, valueStrings({ { 1, "A" } }));
            },
            decoderOf<MultiSVGetValueStringInformation>(), idMultiSVGetValueString, 0x0004,
            "00 01 00 01 00 04 00 41 00 00" },
        { "MultiObjectSVSet",
            [] { return std::make_unique<MultiObjectSVSet>(sourceA, destinationB, objectCollection()); },
            decoderOf<MultiObjectSVSet>(), idMultiObjectSVSet, 0, "00 01 00 00 01 02 00 01 00 09 01 01" },
        { "MultiObjectSVSetInformation",
            [] { return std::make_unique<MultiObjectSVSetInformation>(sourceA, destinationB, objectCollection()); },
            decoderOf<MultiObjectSVSetInformation>(), idMultiObjectSVSet, 0x0004,
            "00 01 00 00 01 02 00 01 00 09 01 01" },
        { "MultiSVGetAttributes",
            [] {
                return std::make_unique<MultiSVGetAttributes>(
                    sourceA, destinationB, attributeCollection(7, ids({ 1, 2 })));
            },
            decoderOf<MultiSVGetAttributes>(), idMultiSVGetAttributes, 0, "00 01 00 07 00 02 00 01 00 02" },
        { "MultiSVGetAttributesInformation",
            [] {
                return std::make_unique<MultiSVGetAttributesInformation>(
                    sourceA, destinationB, attributeCollection(7, listOf(AttributeInfo<std::uint16_t>(4, 3, 0x0102))));
            },
            decoderOf<MultiSVGetAttributesInformation>(), idMultiSVGetAttributes, 0x0004,
            "00 01 00 07 00 01 00 04 03 01 02" },
        { "MultiSVSetAttributes empty",
            [] { return std::make_unique<MultiSVSetAttributes>(sourceA, destinationB, AttributeCollection()); },
            decoderOf<MultiSVSetAttributes>(), idMultiSVSetAttributes, 0, "00 00" },
        { "GetAttributes",
            [] {
                return std::make_unique<GetAttributes>(sourceA, destinationB, ids({ 0, 1, 2 }));
            },
            decoderOf<GetAttributes>(), idGetAttributes, 0, "00 03 00 00 00 01 00 02" },
        { "GetAttributesInformation",
            [] {
                return std::make_unique<GetAttributesInformation>(
                    sourceA, destinationB, listOf(AttributeInfo<std::uint16_t>(4, 3, 0x0102)));
            },
            decoderOf<GetAttributesInformation>(), idGetAttributes, 0x0004, "00 01 00 04 03 01 02" },
        { "SetAttributes",
            [] {
                return std::make_unique<SetAttributes>(
                    sourceA, destinationB, listOf(AttributeInfo<std::uint16_t>(4, 3, 0x0102)));
            },
            decoderOf<SetAttributes>(), idSetAttributes, 0, "00 01 00 04 03 01 02" },
        { "MultiSVSubscribe",
            [] { return std::make_unique<MultiSVSubscribe>(sourceA, destinationB, oneSubscription()); },
            decoderOf<MultiSVSubscribe>(), idMultiSVSubscribe, 0,
            "00 01 01 02 00 00 01 00 00 00 00 01 02 00 00 00 00 32" },
        { "MultiSVSubscribePercent",
            [] { return std::make_unique<MultiSVSubscribePercent>(sourceA, destinationB, oneSubscription()); },
            decoderOf<MultiSVSubscribePercent>(), idMultiSVSubscribePercent, 0,
            "00 01 01 02 00 00 01 00 00 00 00 01 02 00 00 00 00 32" },
        { "MultiSVSubscribeString",
            [=] {
                return std::make_unique<MultiSVSubscribeString>(
                    sourceA, destinationB, subscriber, oneShortSubscription());
            },
            decoderOf<MultiSVSubscribeString>(), idMultiSVSubscribeString, 0, "01 02 00 00 00 00 00 01 00 09 00 09" },
        { "MultiSVUnSubscribe empty",
            [=] {
                // An empty list still writes its count, so the payload ends in 00 00 instead of
                // stopping after the six address bytes.
                return std::make_unique<MultiSVUnSubscribe>(
                    sourceA, destinationB, subscriber, ShortSubscriptionInfos());
            },
            decoderOf<MultiSVUnSubscribe>(), idMultiSVUnSubscribe, 0, "01 02 00 00 00 00 00 00" },
        { "SVSubscribeAll",
            [=] { return std::make_unique<SVSubscribeAll>(sourceA, destinationB, subscriber, 0x05, 50, 0x0001); },
            decoderOf<SVSubscribeAll>(), idSVSubscribeAll, 0, "01 02 00 00 00 00 05 00 32 00 01" },
        { "SVUnSubscribeAll",
            [=] { return std::make_unique<SVUnSubscribeAll>(sourceA, destinationB, subscriber, 0x01); },
            decoderOf<SVUnSubscribeAll>(), idSVUnSubscribeAll, 0, "01 02 00 00 00 00 01" },
        { "SubscribeEventLog", [] { return std::make_unique<SubscribeEventLog>(sourceA, destinationB, 0xFFFF, 3); },
            decoderOf<SubscribeEventLog>(), idSubscribeEventLog, 0, "FF FF 00 00 00 03" },
        { "UnSubscribeEventLog", [] { return std::make_unique<UnSubscribeEventLog>(sourceA, destinationB, 3); },
            decoderOf<UnSubscribeEventLog>(), idUnSubscribeEventLog, 0, "00 00 00 03" },
        { "RequestEventLog", [] { return std::make_unique<RequestEventLog>(sourceA, destinationB); },
            decoderOf<RequestEventLog>(), idRequestEventLog, 0x0001, "" },
        { "RequestEventLogInformation",
            [=] { return std::make_unique<RequestEventLogInformation>(sourceA, destinationB, oneEmptyEntry); },
            decoderOf<RequestEventLogInformation>(), idRequestEventLog, 0x0004,
            "00 01 00 00 00 00 00 00 00 00 00 00 02 00 00 00 02 00 00 00 02 00 00 00 00" },
        { "DescribeVD as the node builds it",
            [] { return std::make_unique<DescribeVD>(sourceA, destinationB, 0, StoreID<STRING>(9, ""), "", 0); },
            decoderOf<DescribeVD>(), idDescribeVD, 0x0001, "00 09 00 02 00 00 00 02 00 00 00" },
        { "DescribeVD numeric store id",
            [] {
                // The fields in order are 01, the store id as code 03 with 258 in 01 02, the text
                // "a" in six bytes as 00 04 00 61 00 00, and 02.
                return std::make_unique<DescribeVD>(sourceA, destinationB, 1, StoreID<std::uint16_t>(3, 258), "a", 2);
            },
            decoderOf<DescribeVD>(), idDescribeVD, 0x0001, "01 03 01 02 00 04 00 61 00 00 02" },
        { "GetVDList", [] { return std::make_unique<GetVDList>(sourceA, destinationB, ""); }, decoderOf<GetVDList>(),
            idGetVDList, 0, "00 02 00 00" },
        { "GetVDListInformation",
            [=] { return std::make_unique<GetVDListInformation>(sourceA, destinationB, "", vdList); },
            decoderOf<GetVDListInformation>(), idGetVDList, 0x0004, "00 02 00 00 00 01 02 01 00" },
        { "GetSVList", [] { return std::make_unique<GetSVList>(sourceA, destinationB); }, decoderOf<GetSVList>(),
            idGetSVList, 0, "" },
        { "GetSVListInformation", [=] { return std::make_unique<GetSVListInformation>(sourceA, destinationB, svList); },
            decoderOf<GetSVListInformation>(), idGetSVList, 0x0004, "00 01 00 10 02 03" },
        { "GetObjectList", [] { return std::make_unique<GetObjectList>(sourceA, destinationB); },
            decoderOf<GetObjectList>(), idGetObjectList, 0, "" },
        { "GetObjectListInformation",
            [=] { return std::make_unique<GetObjectListInformation>(sourceA, destinationB, objectList); },
            decoderOf<GetObjectListInformation>(), idGetObjectList, 0x0004, "00 01 00 01 02 03 00 07" },
        { "Store", [] { return std::make_unique<Store>(sourceA, destinationB, 3, 0x0010, "", 0); }, decoderOf<Store>(),
            idStore, 0, "03 00 10 00 02 00 00 00" },
        { "Store with name", [] { return std::make_unique<Store>(sourceA, destinationB, 3, 0x0010, "ab", 0); },
            decoderOf<Store>(), idStore, 0, "03 00 10 00 06 00 61 00 62 00 00 00" },
        { "StoreInformation",
            [] { return std::make_unique<StoreInformation>(sourceA, destinationB, 3, 0x0010, "", 0); },
            decoderOf<StoreInformation>(), idStore, 0x0004, "03 00 10 00 02 00 00 00" },
        { "RecallMsg", [] { return std::make_unique<RecallMsg>(sourceA, destinationB, 3, 0x0010, "", 0); },
            decoderOf<RecallMsg>(), idRecallMsg, 0, "03 00 10 00 02 00 00 00" },
        { "SetVenueTable numeric",
            [] {
                return std::make_unique<SetVenueTable>(
                    sourceA, destinationB, VenueRecallMappings::fromVenueTable(numericVenueTable()));
            },
            decoderOf<SetVenueTable>(), idSetVenueTable, 0, "00 01 03 00 01 02 00 05 02 04 00 07 00 06" },
        { "SetVenueTable text",
            [] {
                return std::make_unique<SetVenueTable>(
                    sourceA, destinationB, VenueRecallMappings::fromVenueTable(textVenueTable()));
            },
            decoderOf<SetVenueTable>(), idSetVenueTable, 0, "00 01 09 00 20 01 00 04 00 41 00 00 01 02" },
        { "SetVenueTable empty",
            [] {
                return std::make_unique<SetVenueTable>(
                    sourceA, destinationB, VenueRecallMappings::fromVenueTable(VenueTable(3)));
            },
            decoderOf<SetVenueTable>(), idSetVenueTable, 0, "00 00 03" },
        { "GetVenueTable", [] { return std::make_unique<GetVenueTable>(sourceA, destinationB); },
            decoderOf<GetVenueTable>(), idGetVenueTable, 0, "" },
        { "GetVenueTableInformation",
            [] {
                return std::make_unique<GetVenueTableInformation>(
                    sourceA, destinationB, VenueRecallMappings::fromVenueTable(numericVenueTable()));
            },
            decoderOf<GetVenueTableInformation>(), idGetVenueTable, 0x0004,
            "00 01 03 00 01 02 00 05 02 04 00 07 00 06" },
    };
}

} // namespace

// Comparing with the listed hex catches an error that encoder and decoder share, which a round
// trip alone would miss. Sizes are checked three ways: payloadLength(), the length in the header
// and the real buffer. For MultiSVSetPercent that is 6 bytes of payload, 31 in the header and 31
// in the buffer.
TEST(MessageCatalogue, GoldenMessagesBothWays)
{
    std::set<std::uint16_t> idsSeen;
    for (const Row& row : catalogue()) {
        SCOPED_TRACE(row.name);
        const MessagePtr message = row.build();
        const ByteBuffer wire = encoded(*message);
        const MessageHeader header(wire);
        EXPECT_EQ(hex(payloadOf(wire)), hex(bytes(row.payload)));
        EXPECT_EQ(message->payloadLength(), bytes(row.payload).size());
        EXPECT_EQ(header.headerLength(), 25u);
        EXPECT_EQ(header.messageLength(), 25 + bytes(row.payload).size());
        EXPECT_EQ(header.messageLength(), wire.size());
        EXPECT_EQ(header.flags(), row.flags);
        EXPECT_EQ(header.messageId(), row.id);
        idsSeen.insert(row.id);

        // Decoding and encoding again gives the same payload.
        const MessagePtr decoded = row.decode(wire);
        EXPECT_EQ(decoded->payloadLength(), message->payloadLength());
        EXPECT_EQ(hex(payloadOf(encoded(*decoded))), hex(payloadOf(wire)));
    }
    // A query and its information form share an id, so 35 counts ids and not rows; MultiSVGet, for
    // one, has two rows but adds one.
    EXPECT_EQ(idsSeen.size(), 35u);
}

// A message that arrives incomplete has to raise an exception instead of giving a half-filled
// object. Each row passes its own decoder, so a new row is covered without further work.
TEST(MessageCatalogue, EveryCutFailsCleanly)
{
    for (const Row& row : catalogue()) {
        SCOPED_TRACE(row.name);
        const ByteBuffer wire = encoded(*row.build());
        expectEveryCutThrows(wire, [&row](const ByteBuffer& part) { row.decode(part); });
    }
}

// Random payloads can happen to be valid, so a decode that succeeds is accepted too. The test
// fails on an exception of another type, which is not caught here. With 300 rounds of 0 to 48
// bytes for each row, counts that promise more data than there is come up often.
TEST(MessageCatalogue, NoiseBehindAValidHeaderOnlyThrowsNetworkException)
{
    // The fixed seed repeats the same payloads on each run with one standard library; the
    // distributions may give other numbers with another.
    std::mt19937 random(18108);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 48);
    for (const Row& row : catalogue()) {
        SCOPED_TRACE(row.name);
        for (int round = 0; round < 300; ++round) {
            ByteBuffer payload(static_cast<std::size_t>(length(random)));
            for (auto& b : payload)
                b = static_cast<std::uint8_t>(byte(random));
            const ByteBuffer wire = received(row.id, row.flags, payload);
            try {
                row.decode(wire);
            } catch (const NetworkException&) { }
        }
    }
}

// Checks the accessors, which the catalogue's round trips do not call: one that returned the wrong
// field would still let the bytes match.
TEST(MessageCatalogue, ReceivedFieldsReadBack)
{
    // Field by field: 01 02 address, 05 cost, 00 01 AA serial number, 00 00 10 00 size 4096, 27 10
    // period, 07 network id, then the record. The two EE bytes are extra and must be ignored.
    const DiscoInfo disco(received(
        idDiscoInfo, 0x0004, bytes("01 02 05 00 01 AA 00 00 10 00 27 10 07 " + std::string(recordWire) + " EE EE")));
    EXPECT_EQ(disco.deviceAddress(), 0x0102);
    EXPECT_EQ(disco.cost(), 5);
    EXPECT_EQ(disco.serialNumber().data(), std::vector<std::uint8_t> { 0xAA });
    EXPECT_EQ(disco.maxMessageSize(), 0x1000u);
    EXPECT_EQ(disco.keepAlivePeriod(), 10000);
    EXPECT_EQ(disco.networkId(), 7); // the record is read whatever the network id says
    EXPECT_EQ(disco.networkInfo(), sampleRecord());
    EXPECT_TRUE(disco.header().isInformation());

    // The address read back is the sender given to the constructor, not destinationB.
    const AddressUsed used(encoded(AddressUsed(VexlinkAddressImpl(0x0042), destinationB)));
    EXPECT_EQ(used.usedAddress(), 0x0042);

    const RequestAddress request(received(idRequestAddress, 0, bytes("12 34 56 78")));
    EXPECT_EQ(request.deviceAddress(), 0x1234);

    // 05 is binary 101, so bit 0 is set; the six bytes before it are the subscriber.
    const SVSubscribeAll all(received(idSVSubscribeAll, 0, bytes("01 02 00 00 00 00 05 00 32 00 01")));
    EXPECT_TRUE(all.optionBit0());
    EXPECT_EQ(all.subscriberAddress(), VexlinkAddressImpl(0x0102));

    const Hello hello(received(idHello, 0, bytes("12 34 FF FF")));
    EXPECT_EQ(hello.sessionNumber(), 0x1234);

    const Locate locate(received(idLocate, 0, bytes("00 09 00 01 AB")));
    EXPECT_EQ(locate.locateValue(), 9);
    EXPECT_EQ(locate.serialNumber().data(), std::vector<std::uint8_t> { 0xAB });

    // The list follows a text field that takes 00 02 00 00; then 00 01 counts one entry, 02 is the
    // device and 01 00 the class id.
    const GetVDListInformation vds(received(idGetVDList, 0x0004, bytes("00 02 00 00 00 01 02 01 00")));
    ASSERT_EQ(vds.count(), 1);
    EXPECT_EQ(vds.at(0).virtualDevice, 2);
    EXPECT_EQ(vds.at(0).classId, 0x0100);
}

TEST(MessageCatalogue, ValueListDecodingRules)
{
    // 0D is a type code the decoder does not know, and without a known type it cannot tell how
    // long the value is. The entry is dropped without an exception, so count() gives 0 although
    // the wire said 1.
    const MultiSVGetInformation unknownCode(received(idMultiSVGet, 0x0004, bytes("00 01 00 05 0D")));
    EXPECT_EQ(unknownCode.count(), 0);

    // The count promises three ids but the four bytes behind it hold only two, so reading the
    // third throws. Unlike an unknown code, missing data is an error.
    EXPECT_EQ(networkErrorOf([] { MultiSVGet(received(idMultiSVGet, 0, bytes("00 03 00 01 00 02"))); }),
        "Buffer too short for value");

    const MultiSVGetValueString request(received(idMultiSVGetValueString, 0, bytes("00 02 00 01 00 02")));
    ASSERT_EQ(request.count(), 2);
    EXPECT_EQ(request.at(1).id, 2);
    EXPECT_EQ(request.at(1).value, "");

    const MultiSVSet set(encoded(MultiSVSet(sourceA, destinationB, listOf(SVInfo<float>(3, 6, 1.0f)))));
    // The cast succeeds only if code 6 made the decoder build an SVInfo<float>. The pointer refers
    // into set, so set must outlive it. The exact comparison below works because 1.0 has an exact
    // float form.
    const auto* value = dynamic_cast<const SVInfo<float>*>(&set.at(0));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->value(), 1.0f);

    // The same bytes decode as the percent form of the subscription.
    const ByteBuffer subscribe = encoded(MultiSVSubscribe(sourceA, destinationB, oneSubscription()));
    // The constructor accepts bytes whose header carries the id of MultiSVSubscribe, so picking
    // the right class for an id is left to the caller.
    const MultiSVSubscribePercent percent(subscribe);
    EXPECT_EQ(percent.at(0).parameter, 50);
    EXPECT_EQ(percent.at(0).subscriberAddress, sourceA);

    const ByteBuffer object = encoded(MultiObjectSVSet(sourceA, destinationB, objectCollection()));
    const MultiObjectSVSetInformation objects(object);
    EXPECT_EQ(objects.count(), 1);
    EXPECT_EQ(objects.objectKey(0), 258u);
    EXPECT_EQ(objects.valueCount(0), 1);
    EXPECT_EQ(objects.value(0, 0).dataType(), 1);

    // One entry takes 23 bytes, as the 25-byte payload of the RequestEventLogInformation row
    // shows. These are the same bytes with the count raised to 2, so the first entry is complete
    // and the second finds nothing left.
    EXPECT_EQ(networkErrorOf([] {
        RequestEventLogInformation(received(idRequestEventLog, 0x0004,
            bytes("00 02 00 00 00 00 00 00 00 00 00 00 02 00 00 00 02 00 00 00 02 00 00 00 00")));
    }),
        "Buffer too short for value");
}

TEST(DescribeVD, StoreIdByCode)
{
    const DescribeVD numeric(received(idDescribeVD, 0x0001, bytes("00 03 01 02 00 02 00 00 00")));
    const auto* id = dynamic_cast<const StoreID<std::uint16_t>*>(numeric.storeId().get());
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->group.value, 258);

    // An unknown code leaves the store id empty; the rest is read from the
    // byte after the code, and the message refuses to be sent again.
    const DescribeVD unknown(received(idDescribeVD, 0x0001, bytes("07 05 00 04 00 61 00 00 09")));
    EXPECT_FALSE(unknown.storeId().hasValue());
    EXPECT_EQ(unknown.leadingByte(), 7);
    EXPECT_EQ(unknown.text(), "a");
    EXPECT_EQ(unknown.trailingByte(), 9);
    // The unknown code byte is not counted. The payload came in with 9 bytes, but the length is 1
    // for the leading byte, 0 for the store id, 6 for the text and 1 for the trailing byte, 8 in
    // all.
    EXPECT_EQ(unknown.payloadLength(), 1u + 0 + 6 + 1);
    // The buffer starts with one byte of its own, so the check below can tell that a refused
    // encode neither appends part of a message nor clears what was there.
    ByteBuffer wire { 0x42 };
    EXPECT_EQ(networkErrorOf([&] { unknown.encode(wire); }), "No value to write");
    EXPECT_EQ(hex(wire), "42");
    const DescribeVD copy(unknown);
    EXPECT_FALSE(copy.storeId().hasValue());
}

TEST(MessageCatalogue, InformationFlagOnlyOnInformationForms)
{
    const ByteBuffer query = encoded(DiscoInfo(sourceA, destinationB, BLOCK(), sampleRecord(), 10000));
    const ByteBuffer answer
        = encoded(*informationForm(DiscoInfo(sourceA, destinationB, BLOCK(), sampleRecord(), 10000)));
    EXPECT_EQ(payloadOf(query), payloadOf(answer));
    EXPECT_FALSE(MessageHeader(query).isInformation());
    EXPECT_TRUE(MessageHeader(answer).isInformation());

    // The sum is 2 bytes of block length, 6 of block data, 2 for the number 1, 1 more byte before
    // the record and 19 of record, which is 30.
    EXPECT_EQ(SetAddress(sourceA, destinationB, blockOf("01 02 03 04 05 06"), 1, sampleRecord()).payloadLength(), 30u);
}

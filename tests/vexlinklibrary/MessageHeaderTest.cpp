/*
 * Pins the byte layout of message headers, device addresses and network records by comparing
 * encodings with fixed hex text and decoding them again. Header encodings draw on one static
 * sequence counter, so tests that compare its bytes reset it first. The failure cases hold two
 * rules: an encode that throws leaves the output buffer as it was, and a decode of short or random
 * bytes raises NetworkException rather than anything else.
 */
#include "WireTestSupport.h"

#include "message/MessageHeader.h"
#include "message/MessageId.h"
#include "message/NetworkInfoRecord.h"
#include "message/VexlinkMessage.h"

#include <random>

using namespace vexlinklibrary;
using namespace vexlinktest;

namespace {

// A message whose payload is a fixed byte string.
class RawMessage : public VexlinkMessage
{
public:
    RawMessage(const MessageHeader& header, ByteBuffer payload)
        : VexlinkMessage(header)
        , payload_(std::move(payload))
    {
        // The length has to be computed here, after payload_ is filled; while the base constructor
        // runs, payloadLength() would not yet reach this class's override.
        updateMessageLength();
    }
    void encodePayload(ByteBuffer& buffer) const override
    {
        buffer.insert(buffer.end(), payload_.begin(), payload_.end());
    }
    void decodePayload(const ByteBuffer&) override { }
    std::uint32_t payloadLength() const override { return static_cast<std::uint32_t>(payload_.size()); }

private:
    ByteBuffer payload_;
};

MessageHeader getSvListHeader()
{
    MessageHeader header(idGetSVList, VexlinkAddressImpl(1, 0, 0), VexlinkAddressImpl(2, 3, 0x010203));
    header.setMessageLength(25);
    return header;
}

// In order: version, header length, four-byte message length, six-byte source, six-byte
// destination, message id, flags, hop count, sequence number. Multi-byte values put the high byte
// first, so the 25 bytes show up as 19 and as 00 00 00 19.
const char* const getSvListWire = "02 19 00 00 00 19 00 01 00 00 00 00 00 02 03 01 02 03 01 1C 00 00 08 00 00";

} // namespace

TEST(MessageHeader, GetSVListGoldenTakesAFreshSequenceNumberPerEncoding)
{
    // The counter is static and other tests advance it, so without the reset the last two bytes
    // would depend on which tests ran before.
    MessageHeader::resetSequenceNumber();
    const MessageHeader header = getSvListHeader();
    ByteBuffer first;
    header.encode(first);
    EXPECT_EQ(hex(first), getSvListWire);
    ByteBuffer second;
    header.encode(second);
    EXPECT_EQ(hex(second), "02 19 00 00 00 19 00 01 00 00 00 00 00 02 03 01 02 03 01 1C 00 00 08 00 01");

    const MessageHeader decoded(second);
    EXPECT_EQ(decoded.version(), 2);
    EXPECT_EQ(decoded.headerLength(), 25u);
    EXPECT_EQ(decoded.messageLength(), 25u);
    EXPECT_EQ(decoded.sourceAddress(), VexlinkAddressImpl(1, 0, 0));
    EXPECT_EQ(decoded.destinationAddress(), VexlinkAddressImpl(2, 3, 0x010203));
    EXPECT_EQ(decoded.messageId(), idGetSVList);
    EXPECT_EQ(decoded.hopCount(), 8);
    EXPECT_EQ(decoded.sequenceNumber(), 1);
    EXPECT_EQ(decoded.sessionNumber(), 0);
    EXPECT_FALSE(decoded.hasSessionNumber());
    EXPECT_EQ(MessageHeader::peekHeaderLength(second), 25);
    EXPECT_EQ(MessageHeader::peekMessageLength(second), 25u);
}

TEST(MessageHeader, OptionalFieldsFollowInOrder)
{
    struct Row
    {
        std::uint16_t flags;
        bool withError;
        std::uint32_t length;
        const char* optional; // bytes after the sequence number
    };
    // The fixed part takes 25 bytes. Flag 0x0100 adds a two-byte session number (27). Flag 0x0008
    // adds the error: code 7, a byte count of 4, then "e" and a zero as two-byte units, 8 bytes in
    // all (33). With both, the error comes first (35).
    const Row rows[] = {
        { 0x0100, false, 27, "12 34" },
        { 0x0108, true, 35, "00 07 00 04 00 65 00 00 12 34" },
        { 0x0008, true, 33, "00 07 00 04 00 65 00 00" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        MessageHeader::resetSequenceNumber();
        MessageHeader header = getSvListHeader();
        header.setSessionNumber(0x1234);
        if (row.withError)
            header.setError(7, "e");
        // The flags decide what is written, not the stored values: the last row has a session
        // number set, yet without 0x0100 it takes no bytes and decodes as 0.
        header.setFlags(row.flags);
        EXPECT_EQ(header.headerLength(), row.length);
        ByteBuffer wire;
        header.encode(wire);
        ASSERT_EQ(wire.size(), row.length);
        EXPECT_EQ(hex(ByteBuffer(wire.begin() + 25, wire.end())), row.optional);

        const MessageHeader decoded(wire);
        EXPECT_EQ(decoded.headerLength(), row.length);
        EXPECT_EQ(decoded.sessionNumber(), row.flags & 0x0100 ? 0x1234 : 0);
        EXPECT_EQ(decoded.errorCode(), row.withError ? 7 : 0);
        EXPECT_EQ(decoded.errorText(), row.withError ? "e" : "");
        EXPECT_EQ(decoded.isError(), row.withError);
        expectEveryCutThrows(wire, [](const ByteBuffer& part) { MessageHeader header(part); });
    }
}

TEST(MessageHeader, ErrorTextMustFitTheOneByteLength)
{
    struct Row
    {
        std::size_t units;
        std::uint16_t flags;
        bool fits;
    };
    // The header length is one byte, so 255 is the limit. 112 units need 25 + 2 + 2 + 2 * 113 =
    // 255 and fit, while 113 need 257. A session number takes two more bytes, which moves the
    // limit down to 111 units.
    const Row rows[] = { { 112, 0x0008, true }, { 113, 0x0008, false }, { 111, 0x0108, true }, { 112, 0x0108, false } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.units);
        MessageHeader header = getSvListHeader();
        header.setError(1, STRING(std::string(row.units, 'x')));
        header.setFlags(row.flags);
        // Encoding appends, so the byte already present must survive: 1 + 255 = 256 bytes on
        // success, and 42 alone after a failure.
        ByteBuffer wire { 0x42 };
        const std::string error = networkErrorOf([&] { header.encode(wire); });
        if (row.fits) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(wire.size(), 256u);
        } else {
            EXPECT_NE(error, "");
            EXPECT_EQ(hex(wire), "42");
        }
    }
}

TEST(MessageHeader, MessageEncodingLeavesNothingBehindOnFailure)
{
    RawMessage message(getSvListHeader(), bytes("AA BB"));
    EXPECT_EQ(message.header().messageLength(), 27u);
    // 113 units push the header to 257 bytes, so the whole message has to fail without leaving a
    // partial header or payload behind.
    message.setError(1, STRING(std::string(113, 'x')));
    message.setFlags(0x0008);
    ByteBuffer wire { 0x42 };
    EXPECT_NE(networkErrorOf([&] { message.encode(wire); }), "");
    EXPECT_EQ(hex(wire), "42");

    RawMessage fine(getSvListHeader(), bytes("AA BB"));
    fine.setInformation(true);
    fine.updateMessageLength();
    ByteBuffer ok;
    fine.encode(ok);
    EXPECT_EQ(ok.size(), 27u);
    EXPECT_TRUE(MessageHeader(ok).isInformation());
}

TEST(MessageHeader, ObjectNumberKeepsTwentyFourBits)
{
    // The object number is wider than its three wire bytes, so the top byte 0x12 is dropped at
    // construction and the decoded address can compare equal.
    VexlinkAddressImpl address(0xFFFF, 0xFE, 0x12345678);
    EXPECT_EQ(address.object(), 0x345678u);
    ByteBuffer wire;
    address.encode(wire);
    EXPECT_EQ(hex(wire), "FF FF FE 34 56 78");
    VexlinkAddressImpl back;
    std::uint32_t position = 0;
    back.decode(wire, position);
    EXPECT_EQ(back, address);
    EXPECT_EQ(position, 6u);
}

TEST(MessageHeader, RandomBytesOnlyEverThrowNetworkException)
{
    std::mt19937 random(18102);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 60);
    for (int round = 0; round < 3000; ++round) {
        ByteBuffer noise(static_cast<std::size_t>(length(random)));
        for (auto& b : noise)
            b = static_cast<std::uint8_t>(byte(random));
        // Byte 21 is the low byte of the flags, hence the size check. Forcing the bits in half of
        // the rounds drives the parser into the optional fields more often than pure noise would.
        if (noise.size() > 21 && round % 2 == 0)
            noise[21] = static_cast<std::uint8_t>(noise[21] | 0x48); // error and multi-part fields
        try {
            MessageHeader header(noise);
        } catch (const NetworkException&) { }
    }
}

TEST(NetworkInfoRecord, GoldenAndTruncation)
{
    const NetworkInfoRecord record(false, { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 }, 0xC0A8010A, 0xFFFFFF00, 0xC0A80101);
    ByteBuffer wire;
    record.encode(wire);
    EXPECT_EQ(hex(wire), "00 11 22 33 44 55 00 C0 A8 01 0A FF FF FF 00 C0 A8 01 01");
    EXPECT_EQ(NetworkInfoRecord::wireSize(), 19u);

    ByteBuffer zero;
    NetworkInfoRecord().encode(zero);
    EXPECT_EQ(zero, ByteBuffer(19, 0));

    NetworkInfoRecord back;
    std::uint32_t position = 0;
    back.decode(wire, position);
    EXPECT_EQ(back, record);
    EXPECT_EQ(position, 19u);

    // Byte 6 follows the six hardware address bytes. Any other exception or a lost value aside,
    // setDhcp(true) below must replace the received 2 with 1.
    wire[6] = 2; // a peer's DHCP byte 2 still means DHCP
    position = 0;
    back.decode(wire, position);
    EXPECT_TRUE(back.dhcp());
    back.setDhcp(true);
    EXPECT_EQ(back.dhcpByte(), 1);

    // Just the last of the 19 bytes is missing, so a decode that stored fields while reading would
    // already have changed the record or the position when it failed.
    const ByteBuffer shortWire(wire.begin(), wire.begin() + 18);
    position = 0;
    NetworkInfoRecord untouched = record;
    EXPECT_EQ(networkErrorOf([&] { untouched.decode(shortWire, position); }), "Buffer too short for value");
    EXPECT_EQ(untouched, record);
    EXPECT_EQ(position, 0u);
}

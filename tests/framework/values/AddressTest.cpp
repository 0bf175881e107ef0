/*
 * Pins down how addresses are packed, ordered, compared and written to streams. The byte strings
 * fix the wire layout, so a change of field order or width fails here even if reading and writing
 * still agree with each other.
 */
#include "values/GlobalAddress.h"
#include "values/LocalAttributeAddress.h"
#include "values/LocalDAAddress.h"
#include "values/LocalSVAddress.h"
#include "values/StreamOperators.h"
#include "values/VexMemoryStream.h"

#include "HexBytes.h"
#include "VersionedStream.h"

#include <gtest/gtest.h>

using namespace TQ2;
using FrameworkTest::hexBytes;
using FrameworkTest::VersionedStream;

namespace { } // namespace

TEST(Address, PackedForms)
{
    // The top eight bits hold the vdId and the low 24 the object id.
    const LocalObjectAddress a((5u << 24) | 18u);
    EXPECT_EQ(a.vdId, 5);
    EXPECT_EQ(a.objectId, 18u);
    const LocalObjectAddress all(0xFFFFFFFFu);
    EXPECT_EQ(all.vdId, 255);
    EXPECT_EQ(all.objectId, 16777215u);
    // Given as a separate argument, the object id is not cut to 24 bits.
    const LocalObjectAddress unmasked(1, 0x12345678u);
    EXPECT_EQ(unmasked.objectId, 0x12345678u);
    // The second argument is a packed object address; converting to a local address drops device
    // 7.
    const NetObjectAddress net(7, (3u << 24) | 9u);
    EXPECT_EQ(LocalObjectAddress(net), LocalObjectAddress(3, 9));
}

TEST(Address, Order)
{
    // The object address decides first, so 1,2,3 comes before 1,3,0 despite its larger SV id.
    EXPECT_TRUE(LocalSVAddress(1, 2, 3) < LocalSVAddress(1, 3, 0));
    EXPECT_FALSE(LocalSVAddress(2, 0, 0) < LocalSVAddress(1, 100, 100));
    // The vdId must compare as unsigned: as a signed byte, 200 would be -56 and sort before 100.
    EXPECT_FALSE(LocalSVAddress(200, 0, 0) < LocalSVAddress(100, 0, 0));
    EXPECT_TRUE(LocalSVAddress(1, 2, 3) < LocalSVAddress(1, 2, 4));
    EXPECT_TRUE(LocalSVAddress(1, 2, 3) == LocalSVAddress(LocalObjectAddress(1, 2), 3));
    EXPECT_TRUE(LocalDAAddress(1, 2, 0xFFFFFFFFu) < LocalDAAddress(1, 3, 0));
    EXPECT_TRUE(LocalAttributeAddress(1, 2, 1) < LocalAttributeAddress(1, 2, 65535));
    EXPECT_TRUE(LocalObjectAddress(1, 0xFFFFFF) < LocalObjectAddress(2, 0));
}

TEST(Address, StreamForms)
{
    VexMemoryStream sv;
    sv << LocalSVAddress(1, 2, 3);
    // The member id comes first in two bytes, then one byte of vdId and four of object id, high
    // byte first. A DA id takes four bytes instead.
    EXPECT_EQ(hexBytes(sv), "00 03 01 00 00 00 02");
    VexMemoryStream attribute;
    attribute << LocalAttributeAddress(1, 2, 3);
    EXPECT_EQ(hexBytes(attribute), "00 03 01 00 00 00 02");
    VexMemoryStream da;
    da << LocalDAAddress(1, 2, 3);
    EXPECT_EQ(hexBytes(da), "00 00 00 03 01 00 00 00 02");

    NetObjectAddress net(0x0102, 3, 4);
    net.session.id = 1;
    VexMemoryStream stream;
    stream << net;
    // Session 00 01, device 01 02, vdId 03, object 00 00 00 04.
    EXPECT_EQ(hexBytes(stream), "00 01 01 02 03 00 00 00 04");
    NetObjectAddress back;
    stream >> back;
    EXPECT_EQ(back.session.id, 1);
    EXPECT_TRUE(back.equals(net));

    LocalSVAddress svBack;
    LocalDAAddress daBack;
    sv >> svBack;
    da >> daBack;
    EXPECT_TRUE(svBack == LocalSVAddress(1, 2, 3));
    EXPECT_EQ(daBack.daId, 3u);
    EXPECT_EQ(daBack.objectAddress, LocalObjectAddress(1, 2));
}

// The same nine bytes as the current form, read as version 7. With no session expected, 00 01
// becomes the device, 01 the vdId and 02 03 00 00 the object id, which leaves two bytes unread.
// The session set beforehand must survive.
TEST(Address, VersionSevenStreamsCarryNoSession)
{
    VersionedStream old(7);
    for (int b : { 0x00, 0x01, 0x01, 0x02, 0x03, 0x00, 0x00, 0x00, 0x04 })
        old.writeUByte(static_cast<unsigned char>(b));
    NetObjectAddress address;
    address.session.id = 9;
    old >> address;
    EXPECT_EQ(address.session.id, 9);
    EXPECT_EQ(address.deviceAddress, 1);
    EXPECT_EQ(address.objectAddress.vdId, 1);
    EXPECT_EQ(address.objectAddress.objectId, 0x02030000u);
    EXPECT_EQ(old.size() - old.readPosition(), 2u);
}

TEST(Address, RequesterEquality)
{
    NetObjectAddress a(1, 2, 3);
    NetObjectAddress b(1, 2, 3);
    // Sessions do not count in equality, so a and b stay equal.
    b.session.id = 5;
    EXPECT_TRUE(a == b);
    // Addresses of different kinds are unequal, whichever side is asked.
    EXPECT_FALSE(a == InternalAddress());
    EXPECT_FALSE(InternalAddress() == a);
    EXPECT_TRUE(InternalAddress(0) == InternalAddress());
    EXPECT_EQ(Session().id, 0);
    EXPECT_EQ(InternalAddress().session.id, 1);
    EXPECT_EQ(internalRequester.session.id, 1);
    EXPECT_EQ(noSessionRequester.session.id, 0);
    EXPECT_EQ(nullObjectAddress, LocalObjectAddress());
    EXPECT_EQ(a.getType(), 0);
    EXPECT_EQ(InternalAddress().getType(), 2);

    Console* first = reinterpret_cast<Console*>(&a);
    Console* second = reinterpret_cast<Console*>(&b);
    const ConsoleAddress c1(*first);
    ConsoleAddress c2(*first);
    c2.session.id = 4;
    const ConsoleAddress c3(*second);
    EXPECT_EQ(c1.getType(), 1);
    // Console addresses are equal when they were made from the same console, even with different
    // sessions; c3 was made from another.
    EXPECT_TRUE(c1 == c2);
    EXPECT_FALSE(c1 == c3);
    EXPECT_FALSE(c1 == InternalAddress());

    VexMemoryStream stream;
    c2.writeToStream(stream);
    // A console address writes its session and nothing more.
    EXPECT_EQ(hexBytes(stream), "00 04");
}

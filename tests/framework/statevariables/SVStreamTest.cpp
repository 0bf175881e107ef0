/*
 * Pins the binary record of a state variable: the base part with texts, instance flags and group
 * numbers, then the value, then an optional override. Golden bytes fix the layout, and round trips
 * show that a reader consumes just what the writer produced. Streams with an old version or a cut
 * end show which parts are left out and what an SV keeps when reading fails. Whole records bypass
 * the owner's checks, while readValue goes through an ordinary set.
 */
#include "SVTestSupport.h"

#include "ByteStream.h"
#include "HexBytes.h"
#include "VersionedStream.h"
#include "values/VexMemoryStream.h"

using namespace TQ2;
using FrameworkTest::ByteStream;
using FrameworkTest::hexBytes;
using FrameworkTest::VersionedStream;

namespace {

class SVStream : public testing::Test
{
protected:
    SVStream()
    {
        definition.owner = &owner;
        definition.max = 100;
        definition.defaultValue = 7;
        definition.labels = std::vector<VexString> { "a", "b" };
    }

    RecordingOwner owner;
    FakeDefinition<short> definition;
};

} // namespace

TEST_F(SVStream, BasePartGoldenBytesAndRoundTrip)
{
    SV<short> sv(definition, 3);
    sv.setName("Gain");
    sv.setGroupNumber2(2);
    VexMemoryStream stream;
    sv.writeBaseToStream(stream);
    // A presence byte 01, the length 4 in four bytes and "Gain"; 00 for the absent alias; the
    // instance flags 00 01; then four group numbers of four bytes, the second being 2. Numbers are
    // stored high byte first.
    EXPECT_EQ(hexBytes(stream), "01 00 00 00 04 47 61 69 6E 00 00 01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 00");

    SV<short> back(definition, 3);
    // The record has no alias, and an absent text leaves the present one alone.
    back.setAlias("kept");
    back.readBaseFromStream(stream);
    EXPECT_EQ(back.getName(), "Gain");
    EXPECT_EQ(back.getAlias(), "kept");
    EXPECT_EQ(back.getGroupNumber(2), 2u);
    EXPECT_EQ(back.getInstanceFlags(), 1);
}

TEST_F(SVStream, OldStreamsKeepGroupNumbersAndAnyPresenceByteCounts)
{
    VersionedStream old(1);
    // The presence byte is 7 here, and any value but zero means that a text follows. The second
    // text has length 0, so the alias becomes empty. The last two bytes are the flags, 5; version
    // 1 has no group numbers, so the 9 set below stays.
    for (int b : { 7, 0, 0, 0, 1, int('x'), 7, 0, 0, 0, 0, 0, 5 })
        old.writeUByte(static_cast<unsigned char>(b));
    SV<short> sv(definition, 3);
    sv.setGroupNumber1(9);
    sv.readBaseFromStream(old);
    EXPECT_EQ(sv.getName(), "x");
    EXPECT_EQ(sv.getAlias(), "");
    EXPECT_EQ(sv.getInstanceFlags(), 5);
    EXPECT_EQ(sv.getGroupNumber(1), 9u);
    EXPECT_EQ(old.size() - old.readPosition(), 0u);

    VexMemoryStream shortStream;
    // Announces a text but ends before its length, so the read fails at offset 1.
    shortStream.writeUByte(1);
    try {
        sv.readBaseFromStream(shortStream);
        FAIL() << "short stream accepted";
    } catch (const VexStreamReadException& e) {
        EXPECT_STREQ(e.what(), "Stream read error at offset 1");
    }
}

TEST_F(SVStream, OverrideRecord)
{
    SVOverride<short> made(definition);
    made.getEnumLabels();
    definition.min = -5;
    definition.max = 50;
    definition.defaultValue = 9;
    SVOverride<short> changed(definition);
    VexMemoryStream stream;
    changed.writeToStream(stream);
    // Minimum -5, maximum 50 and default 9, two bytes each. The labels are not in the record, so
    // the override read below takes them from its definition.
    EXPECT_EQ(hexBytes(stream), "FF FB 00 32 00 09");
    definition.labels = std::vector<VexString> { "new" };
    SVOverride<short> read(definition);
    read.readFromStream(stream);
    EXPECT_EQ(read.getMin(), -5);
    EXPECT_EQ(read.getMax(), 50);
    EXPECT_EQ(read.getDefault(), 9);
    EXPECT_EQ(read.getEnumLabels(), (std::vector<VexString> { "new" }));
    // Made before the definition changed, so it still has the old minimum.
    EXPECT_EQ(made.getMin(), 0);

    FakeDefinition<VexString> text;
    text.defaultValue = "abc";
    SVOverride<VexString> textOverride(text);
    VexString copy = textOverride.getDefault();
    copy += "!";
    EXPECT_EQ(textOverride.getDefault(), "abc");
    VexMemoryStream shortStream;
    // Enough for the minimum only. It is stored before the maximum fails to read, so the override
    // is left partly changed.
    shortStream.writeUWord(1);
    EXPECT_THROW(read.readFromStream(shortStream), VexStreamReadException);
    EXPECT_EQ(read.getMin(), 1);
}

namespace {

template <typename T> class WholeSVStream : public testing::Test, protected SampleDefinition<T>
{
};

TYPED_TEST_SUITE(WholeSVStream, AllTypes);

} // namespace

TYPED_TEST(WholeSVStream, RoundTripWithAndWithoutOverride)
{
    const auto& s = this->samples;
    for (bool withOverride : { false, true }) {
        SCOPED_TRACE(withOverride);
        SV<TypeParam> sv(this->definition, 4);
        sv.setNames("Name", "Alias");
        sv.initValue(s[2]);
        if (withOverride) {
            // Sample 2 is not below the new minimum, so the value is not moved and the owner's log
            // stays empty.
            sv.setMin(s[1]);
            sv.setDefault(s[2]);
        }
        VexMemoryStream stream;
        sv.writeToStream(stream);

        SV<TypeParam> back(this->definition, 4);
        back.readFromStream(stream);
        EXPECT_EQ(stream.size() - stream.readPosition(), 0u);
        EXPECT_TRUE(back.getValue(InternalAddress(), false) == s[2]);
        EXPECT_EQ(back.getName(), "Name");
        EXPECT_EQ(back.getAlias(), "Alias");
        EXPECT_EQ(back.hasOverride(), withOverride);
        EXPECT_TRUE(back.getMin() == (withOverride ? s[1] : s[0]));
        EXPECT_TRUE(back.getDefault() == (withOverride ? s[2] : s[1]));
        EXPECT_TRUE(this->owner.events().empty());
    }
}

TYPED_TEST(WholeSVStream, ValueAloneThroughSetValue)
{
    const auto& s = this->samples;
    // An owner whose rights table grants nobody anything: only the
    // framework's own requester may read.
    VexObject plain(8, 100, "Plain");
    FakeDefinition<TypeParam> strict(&this->law);
    strict.owner = &plain;
    strict.min = s[0];
    strict.max = s[3];
    SV<TypeParam> sv(strict, 4);
    sv.initValue(s[2]);
    NetObjectAddress remote(40, 1, 2);
    remote.session = Session(5);
    EXPECT_THROW(sv.getValue(remote, false), SecurityException);
    VexMemoryStream stream;
    sv.writeValue(stream);

    SV<TypeParam> back(this->definition, 4);
    // Runs as a set by the framework's requester: the new SV goes from sample 1 to sample 2 and
    // the owner hears of the change.
    back.readValue(stream, InternalAddress());
    EXPECT_TRUE(back.getValue(InternalAddress(), false) == s[2]);
    EXPECT_EQ(this->owner.events().back(), "change true");
}

TEST_F(SVStream, WholeSVGoldenBytes)
{
    FakeDefinition<float> floats;
    floats.owner = &owner;
    floats.max = 10;
    SV<float> sv(floats, 2);
    sv.setNames("G", "A");
    sv.initValue(2.5f);
    sv.getOrCreateOverride();
    sv.setDefault(1);
    VexMemoryStream stream;
    sv.writeToStream(stream);
    // After the base part come 40 20 00 00 for the value 2.5, the byte 01 saying that an override
    // follows, and its minimum 0, maximum 10 and default 1 as four-byte floats.
    EXPECT_EQ(hexBytes(stream),
        "01 00 00 00 01 47 01 00 00 00 01 41 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
        "40 20 00 00 01 00 00 00 00 41 20 00 00 3F 80 00 00");
}

TEST_F(SVStream, TheRecordIsTheSameOnAStreamThatIsNotInMemory)
{
    SV<short> sv(definition, 3);
    sv.setNames("A name of more than fifteen bytes", "Alias");
    sv.setGroupNumber3(6);
    sv.initValue(42);
    sv.setMin(2);
    VexMemoryStream memory;
    ByteStream other;
    sv.writeToStream(memory);
    sv.writeToStream(other);
    EXPECT_EQ(
        hexBytes(reinterpret_cast<const unsigned char*>(other.bytes.data()), other.bytes.size()), hexBytes(memory));

    SV<short> back(definition, 3);
    back.readFromStream(other);
    EXPECT_EQ(other.at, other.bytes.size());
    // Writing the read SV again compares flags, group numbers, value and override in one step.
    VexMemoryStream again;
    back.writeToStream(again);
    EXPECT_EQ(hexBytes(again), hexBytes(memory));

    // Cut inside the group numbers: the texts read before stay.
    ByteStream cut;
    // Keeps both texts with their presence and length bytes, the two flag bytes and 6 of the 16
    // group number bytes, so the second group number is cut in half.
    cut.bytes = other.bytes.substr(0, 1 + 4 + 33 + 1 + 4 + 5 + 2 + 6);
    SV<short> partial(definition, 3);
    EXPECT_THROW(partial.readFromStream(cut), VexStreamReadException);
    EXPECT_EQ(partial.getName(), "A name of more than fifteen bytes");
    EXPECT_EQ(partial.getAlias(), "Alias");
    EXPECT_FALSE(partial.hasOverride());
}

TEST_F(SVStream, OldVersionsAndShortStreams)
{
    SV<short> written(definition, 3);
    written.setName("Old");
    written.setGroupNumber1(4);
    written.initValue(9);
    written.getOrCreateOverride();

    // Version 9: the override byte is left unread.
    VersionedStream nine(9);
    written.writeToStream(nine);
    SV<short> back(definition, 3);
    back.readFromStream(nine);
    EXPECT_EQ(back.getValue(InternalAddress(), false), 9);
    EXPECT_EQ(back.getGroupNumber(1), 4u);
    EXPECT_FALSE(back.hasOverride());
    // The writer puts out the override whatever the version, but a version 9 reader stops after
    // the value. Left over are the override byte and three shorts.
    EXPECT_EQ(nine.size() - nine.readPosition(), 1u + 6u);

    // Version 1: no group numbers, no override byte.
    VersionedStream one(1);
    for (int b : { 1, 0, 0, 0, 1, int('x'), 0, 0, 5, 0, 9 })
        one.writeUByte(static_cast<unsigned char>(b));
    SV<short> old(definition, 3);
    old.setGroupNumber1(8);
    old.readFromStream(one);
    EXPECT_EQ(old.getName(), "x");
    EXPECT_EQ(old.getValue(InternalAddress(), false), 9);
    EXPECT_EQ(old.getGroupNumber(1), 8u);
    EXPECT_EQ(one.size() - one.readPosition(), 0u);

    // A stream that ends inside the value keeps the base part already read.
    VexMemoryStream full;
    written.writeToStream(full);
    VexMemoryStream cut;
    // The base part for the name "Old" without an alias. One byte more gives half of the short
    // value, so the read fails there and the value stays at the default, 7.
    const unsigned basePart = 1 + 4 + 3 + 1 + 2 + 16;
    cut.write(full.data(), basePart + 1);
    SV<short> partial(definition, 3);
    EXPECT_THROW(partial.readFromStream(cut), VexStreamReadException);
    EXPECT_EQ(partial.getName(), "Old");
    EXPECT_EQ(partial.getValue(InternalAddress(), false), 7);
}

TEST_F(SVStream, StoredValuesBypassTheChecks)
{
    SV<short> source(definition, 3);
    VexMemoryStream stream;
    source.writeBaseToStream(stream);
    // 500 lies above the maximum of 100 and is stored unchanged, without the write right. The zero
    // byte after it says that no override follows.
    stream.writeWord(500);
    stream.writeUByte(0);
    owner.mayWrite = false;
    SV<short> sv(definition, 3);
    sv.readFromStream(stream);
    EXPECT_EQ(sv.getValue(InternalAddress(), false), 500);
    EXPECT_TRUE(owner.events().empty());

    // A value of another type leaves the state variable as it was.
    VexMemoryStream other;
    VexValue(1.5f).write(other);
    // Gives the right back, so that the failure below can come only from the type.
    owner.mayWrite = true;
    EXPECT_THROW(sv.readValue(other, InternalAddress()), VexValueTypeException);
    EXPECT_EQ(sv.getValue(InternalAddress(), false), 500);
}

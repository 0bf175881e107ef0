#include "SVTestSupport.h"

#include "HexBytes.h"
#include "VersionedStream.h"
#include "values/VexMemoryStream.h"

using namespace TQ2;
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
    EXPECT_EQ(hexBytes(stream), "01 00 00 00 04 47 61 69 6E 00 00 01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 00");

    SV<short> back(definition, 3);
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
    EXPECT_EQ(hexBytes(stream), "FF FB 00 32 00 09");
    definition.labels = std::vector<VexString> { "new" };
    SVOverride<short> read(definition);
    read.readFromStream(stream);
    EXPECT_EQ(read.getMin(), -5);
    EXPECT_EQ(read.getMax(), 50);
    EXPECT_EQ(read.getDefault(), 9);
    EXPECT_EQ(read.getEnumLabels(), (std::vector<VexString> { "new" }));
    EXPECT_EQ(made.getMin(), 0);

    FakeDefinition<VexString> text;
    text.defaultValue = "abc";
    SVOverride<VexString> textOverride(text);
    VexString copy = textOverride.getDefault();
    copy += "!";
    EXPECT_EQ(textOverride.getDefault(), "abc");
    VexMemoryStream shortStream;
    shortStream.writeUWord(1);
    EXPECT_THROW(read.readFromStream(shortStream), VexStreamReadException);
    EXPECT_EQ(read.getMin(), 1);
}

/*
 * Runs Attribute<T> through range limits, stream round trips and conversions, first for sixteen
 * value types and then for a few chosen ones. Values enter through a setter, are converted and
 * limited, and leave through a getter or a stream. A bare attribute can only be read into an
 * object whose T is already known, whereas a record starts with a type number from which the
 * reader creates the object.
 */
#include "objects/Attribute.h"
#include "HexBytes.h"
#include "VersionedStream.h"
#include "values/Exceptions.h"
#include "values/VexMemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace TQ2;

namespace {

template <typename T> class TypedAttribute : public testing::Test
{
};

using AllTypes = testing::Types<VexPercent, VexBigBlock, VexBlock, VexError, VexUnits, VexString, signed char, double,
    float, unsigned char, int, unsigned int, short, unsigned short, long long, unsigned long long>;
TYPED_TEST_SUITE(TypedAttribute, AllTypes);

class Definition : public IAttributeDefinition
{
public:
    std::uint32_t getId() const override { return 1; }
    VexValue getProperty(const VexString& name, const VexValue& defaultValue) const override
    {
        return name == "a" ? VexValue(1) : defaultValue;
    }
    std::map<VexString, VexValue> getProperties() const override { return { { "a", VexValue(1) } }; }
};

} // namespace

TYPED_TEST(TypedAttribute, RangeRecordsAndTypes)
{
    using T = TypeParam;
    T low {};
    T high {};
    T middle {};
    // Text is a starting form that the sixteen types share here, so the limits 1 and 6 serve
    // numbers and strings alike.
    fromString(low, "1");
    fromString(high, "6");
    fromString(middle, "4");
    Attribute<T> attribute(7, "Attr", low, high, middle);
    T below {};
    T above {};
    fromString(below, "0");
    fromString(above, "9");
    attribute.setValue(below);
    // A ranged type pulls 0 up to 1, and later 9 down to 6; a type without a range keeps both as
    // given. This is a plain if, so both branches must compile for each T.
    if (ValueTypeTraits<T>::hasRange)
        EXPECT_TRUE(attribute.getTypedValue() == low);
    else
        EXPECT_TRUE(attribute.getTypedValue() == below);
    attribute.setValue(above);
    if (ValueTypeTraits<T>::hasRange)
        EXPECT_TRUE(attribute.getTypedValue() == high);
    else
        EXPECT_TRUE(attribute.getTypedValue() == above);

    attribute.setEnumLabels({ "x", "y" });
    attribute.setProperty("p", VexValue(2.5));
    for (int version : { 11, 8 }) {
        SCOPED_TRACE(version);
        FrameworkTest::VersionedStream stream(version);
        attribute.writeToStream(stream);
        Attribute<T> back;
        // Set before reading, because a version 8 read must leave it in place, while at version 11
        // the stream supplies "p".
        back.setProperty("kept", VexValue(1));
        back.readFromStream(stream);
        EXPECT_EQ(back.getId(), 7);
        EXPECT_EQ(back.getName(), "Attr");
        EXPECT_TRUE(back.getMin() == attribute.getMin());
        EXPECT_TRUE(back.getMax() == attribute.getMax());
        EXPECT_TRUE(back.getValue() == attribute.getValue());
        EXPECT_EQ(back.getEnumCount(), 2);
        std::map<VexString, VexValue> properties;
        back.getProperties(properties);
        EXPECT_EQ(properties.count(version > 8 ? "p" : "kept"), 1u);
        // Version 8 leaves the properties unread behind the labels.
        EXPECT_EQ(stream.size() - stream.readPosition(), version > 8 ? 0u : 18u);
    }

    VexMemoryStream record;
    writeAttributeRecord(record, attribute);
    // The caller owns the object that the record reader creates.
    std::unique_ptr<AttributeBase> read(readAttributeRecord(record));
    EXPECT_EQ(read->getTypeId(), attribute.getTypeId());
    EXPECT_EQ(read->getDefinition(), nullptr);
    EXPECT_TRUE(read->getValue() == attribute.getValue());
}

TEST(Attributes, Conversions)
{
    Attribute<unsigned char> chans(1, "NumChans", 1, 6, 1);
    // Halves round away from zero and the result stays within 1 to 6: 2.5 becomes 3, 300 ends at 6
    // and 0 at 1.
    const struct
    {
        double in;
        int out;
    } doubles[] = { { 300.0, 6 }, { 2.5, 3 }, { 0, 1 } };
    for (const auto& row : doubles) {
        chans.setValueFromDouble(row.in);
        EXPECT_EQ(chans.getTypedValue(), row.out) << row.in;
    }
    chans.setValueFromString("5");
    EXPECT_EQ(chans.getTypedValue(), 5);

    Attribute<int> number(2, "N", -10, 10, 0);
    number.setValueFromDouble(-2.5);
    EXPECT_EQ(number.getTypedValue(), -3);
    // A float inside a VexValue is truncated, unlike the rounding in setValueFromDouble: 2.7 gives
    // 2, while -2.5 gave -3.
    number.setValue(VexValue(2.7f));
    EXPECT_EQ(number.getTypedValue(), 2);
    number.setValue(VexValue(20));
    EXPECT_EQ(number.getTypedValue(), 10);

    Attribute<float> level(3, "L", -100, 100, std::nanf(""));
    // NaN compares false with both limits, so it has to come through the clamp unchanged.
    level.setValue(std::nanf(""));
    EXPECT_TRUE(std::isnan(level.getTypedValue()));
    level.setValue(7.5f);
    EXPECT_EQ(level.getValueAsString(), "7.5");
    level.setValue(19.0f);
    EXPECT_EQ(level.getValueAsString(), "19");

    Attribute<VexString> text(4, "T", "", "", "x");
    // A double does not turn into text: 3 replaces "x" with an empty string, whereas a VexValue
    // holding 0.5 becomes "0.5". That text then reads back as the double 0.0.
    text.setValueFromDouble(3);
    EXPECT_EQ(text.getTypedValue(), "");
    text.setValue(VexValue(0.5f));
    EXPECT_EQ(text.getTypedValue(), "0.5");
    EXPECT_EQ(text.getValueAsDouble(), 0.0);
    EXPECT_EQ(text.getEnumLabel(3), "");

    const Definition definition;
    Attribute<int> withDefinition(5, "D", 0, 1, 0, &definition);
    withDefinition.setProperty("a", VexValue(2));
    withDefinition.setProperty("b", VexValue(3));
    // The two lookups rank their sources differently: getProperty prefers the attribute's own "a"
    // (2), while getProperties lets the definition's "a" (1) win and adds the attribute's "b".
    EXPECT_TRUE(withDefinition.getProperty("a", VexValue(0)) == VexValue(2));
    EXPECT_TRUE(withDefinition.getProperty("z", VexValue(9)) == VexValue(9));
    std::map<VexString, VexValue> properties;
    withDefinition.getProperties(properties);
    EXPECT_TRUE(properties.at("a") == VexValue(1));
    EXPECT_TRUE(properties.at("b") == VexValue(3));

    VexMemoryStream bad;
    bad.writeUByte(13);
    try {
        readAttributeRecord(bad);
        FAIL() << "type 13 accepted";
    } catch (const VexStreamReadException& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
    VexMemoryStream other;
    // The stream holds a string value, which is converted to the attribute's unsigned char on
    // reading.
    VexValue(VexString("4")).write(other);
    chans.readValueFromStream(other);
    EXPECT_EQ(chans.getTypedValue(), 4);
}

/*
 * Checks VexValue, FastVexValue and IdOrName through the results of comparing, assigning,
 * converting and streaming them. One helper supplies a value of each type to both the order matrix
 * and the stream round trip. Stream cases compare written bytes as hex or read them back, and some
 * start from hand-made bytes so that the reader is checked apart from the writer. Allocations are
 * counted around a block of ordinary use.
 */
#include "values/VexValue.h"
#include "values/IdOrName.h"
#include "values/VexMemoryStream.h"

#include "AllocationCounter.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TQ2;
using FrameworkTest::hexBytes;

namespace {

// One value of every type, in type-code order.
std::vector<VexValue> oneOfEachType()
{
    // A value's place in this list is the rank the matrix test expects of it, so a new type has to
    // go in at the position of its type code, not at the end.
    return { VexValue(static_cast<signed char>(1)), VexValue(static_cast<unsigned char>(1)),
        VexValue(static_cast<short>(1)), VexValue(static_cast<unsigned short>(1)), VexValue(1), VexValue(1u),
        VexValue(1.0f), VexValue(1.0), VexValue(VexBlock("\x01")), VexValue(VexString("1")), VexValue(1ll),
        VexValue(1ull), VexValue(VexBigBlock(reinterpret_cast<const unsigned char*>("\x01"), 1)), VexValue(VexUnits(1)),
        VexValue(VexPercent(1)), VexValue(VexError(1)) };
}

} // namespace

// A default value is an unsigned 64-bit zero, and a value built from a type alone holds that
// type's zero or empty text.
TEST(VexValue, DefaultAndZeroValues)
{
    const VexValue v;
    EXPECT_EQ(v.getType(), VexValueType::ULong64);
    EXPECT_EQ(v.toDouble(), 0.0);
    EXPECT_EQ(v.toString(), "0");
    EXPECT_EQ(VexValue(VexValueType::String).get<VexString>(), "");
    EXPECT_EQ(VexValue(VexValueType::Percent).get<VexPercent>().value, 0.0);
    EXPECT_EQ(VexValue(VexValueType::Float32).toString(), "0");
    try {
        VexValue bad(static_cast<VexValueType>(13));
        FAIL() << "code 13 accepted";
    } catch (const VexValueTypeException& e) {
        // The text is compared character by character, so the message cannot be reworded without
        // changing this line.
        EXPECT_STREQ(e.what(), "VexValue type missmatch");
    }
}

TEST(VexValue, CrossTypeOrderAndEqualityMatrix)
{
    const auto values = oneOfEachType();
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (std::size_t j = 0; j < values.size(); ++j) {
            SCOPED_TRACE(testing::Message() << i << " against " << j);
            // Indexes stand for types here: a pair is equal only on the diagonal, and otherwise
            // the earlier type is the lesser one.
            EXPECT_EQ(values[i] == values[j], i == j);
            EXPECT_EQ(values[i] < values[j], i < j);
            EXPECT_EQ(values[i] > values[j], i > j);
        }
    }
}

TEST(VexValue, SameTypeComparisons)
{
    EXPECT_TRUE(VexValue(5) == VexValue(5));
    EXPECT_FALSE(VexValue(5) == VexValue(static_cast<short>(5)));
    // The type decides before the content, so a short 5 sorts below an int 1, and in the next line
    // a double 2.0 sorts above an int 7.
    EXPECT_TRUE(VexValue(static_cast<short>(5)) < VexValue(1));
    EXPECT_TRUE(VexValue(2.0) > VexValue(7));
    // NaN keeps its floating-point meaning inside a value: it is neither equal to itself nor less
    // than 1.0.
    EXPECT_FALSE(VexValue(NAN) == VexValue(NAN));
    EXPECT_FALSE(VexValue(std::nan("")) < VexValue(1.0));
    EXPECT_TRUE(VexValue(VexString("ab")) < VexValue(VexString("abc")));
    EXPECT_FALSE(VexValue(VexString("b")) < VexValue(VexString("a")));
    // Read as a signed 32-bit number, 4000000000 would be -294967296 and sort below 1, so this
    // line and the next prove an unsigned comparison.
    EXPECT_TRUE(VexValue(4000000000u) > VexValue(1u));
    EXPECT_TRUE(VexValue(VexError(4000000000u)) > VexValue(VexError(1)));
    EXPECT_TRUE(VexValue(-1) < VexValue(0));
}

TEST(VexValue, AssignmentReplacesTypeAndGetNeverConverts)
{
    VexValue v(3);
    v = VexValue(VexString("x"));
    EXPECT_EQ(v.getType(), VexValueType::String);
    // The value was an int before the assignment, but get checks the type held now and throws on a
    // mismatch.
    EXPECT_THROW(v.get<int>(), VexValueTypeException);
    EXPECT_EQ(v.get<VexString>(), "x");
    v = VexValue(2.5f);
    EXPECT_EQ(v.get<float>(), 2.5f);

    VexValue i(0);
    // The setters convert into the type already held: 2.5 becomes the int 3, where truncation
    // would give 2.
    i.setFromDouble(2.5);
    EXPECT_EQ(i.get<int>(), 3);
    VexValue text(VexString("keep"));
    // A string does not take a number this way and keeps its text.
    text.setFromDouble(2.5);
    EXPECT_EQ(text.get<VexString>(), "keep");
    text.setFromString("abc");
    EXPECT_EQ(text.get<VexString>(), "abc");
    i.setFromString("42");
    EXPECT_EQ(i.getType(), VexValueType::Long);
    EXPECT_EQ(i.get<int>(), 42);
}

TEST(VexValue, LocationIsKeptByCopiesAndDroppedByAssignment)
{
    VexValue located(1);
    located.setLocation("@ LINE : 12");
    const VexValue copy(located);
    EXPECT_EQ(copy.getLocation(), "@ LINE : 12");

    VexValue target(VexString("t"));
    // Assignment takes over the source's location too, so assigning a value without one, as below,
    // leaves the location empty.
    target = located;
    EXPECT_EQ(target.getLocation(), "@ LINE : 12");
    target = VexValue(2);
    EXPECT_EQ(target.getLocation(), "");

    VexMemoryStream stream;
    VexValue(7).write(stream);
    // The stream form carries no location, so a read replaces the number and leaves the target's
    // own location alone.
    located.read(stream);
    EXPECT_EQ(located.get<int>(), 7);
    EXPECT_EQ(located.getLocation(), "@ LINE : 12");
}

TEST(VexValue, StreamFormGoldenBytes)
{
    VexMemoryStream units;
    VexValue(VexUnits(1.5)).write(units);
    // The first byte is the type code, and the other eight are 1.5 as a big-endian double.
    EXPECT_EQ(hexBytes(units), "7D 3F F8 00 00 00 00 00 00");
    VexMemoryStream ubyte;
    ubyte << VexValue(static_cast<unsigned char>(200));
    EXPECT_EQ(hexBytes(ubyte), "01 C8");

    VexMemoryStream in;
    // Type code 4, then the int 5 with its high byte first.
    const unsigned char bytes[] = { 0x04, 0x00, 0x00, 0x00, 0x05 };
    in.write(bytes, sizeof bytes);
    VexValue v;
    in >> v;
    EXPECT_EQ(v.getType(), VexValueType::Long);
    EXPECT_EQ(v.get<int>(), 5);

    VexMemoryStream empty;
    empty << std::vector<VexValue>();
    EXPECT_EQ(hexBytes(empty), "00 00 00 00");
    // The list starts with two elements to show that reading a count of zero empties it instead of
    // appending nothing.
    std::vector<VexValue> list { VexValue(1), VexValue(2) };
    empty >> list;
    EXPECT_TRUE(list.empty());
}

TEST(VexValue, FailedReadChangesNothing)
{
    // Each row fails at a different point: a code no type has, three of a double's eight bytes,
    // one of nine promised characters, and no data at all. The last has a message of its own that
    // names the offset.
    const struct
    {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* message;
    } rows[] = {
        { "unknown type code", { 0x0D, 0, 0, 0, 0 }, "Stream read error" },
        { "short double", { 0x07, 1, 2, 3 }, "Stream read error" },
        { "short string", { 0x09, 0, 0, 0, 9, 'a' }, "Stream read error" },
        { "no type byte", {}, "Stream read error at offset 0" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        VexMemoryStream stream;
        stream.write(row.bytes.data(), static_cast<unsigned>(row.bytes.size()));
        // The old value has a type, text and location unlike anything in the rows, so a read that
        // stored part of its result before failing would show.
        VexValue v(VexString("before"));
        v.setLocation("here");
        try {
            v.read(stream);
            ADD_FAILURE() << "read succeeded";
        } catch (const VexStreamReadException& e) {
            EXPECT_STREQ(e.what(), row.message);
        }
        EXPECT_EQ(v.get<VexString>(), "before");
        EXPECT_EQ(v.getLocation(), "here");
    }
}

TEST(VexValue, EveryTypeRoundTripsThroughAStream)
{
    // The values are written from a vector and read into a list, so both containers must share one
    // stream form.
    VexMemoryStream stream;
    const auto values = oneOfEachType();
    stream << values;
    std::list<VexValue> back;
    stream >> back;
    // This must stop the test on a mismatch, because the loop below steps through back without
    // checking for its end.
    ASSERT_EQ(back.size(), values.size());
    auto it = back.begin();
    for (const auto& v : values)
        EXPECT_TRUE(v == *it++);
}

TEST(VexValue, FastValueUsesItsOwnEntryUntilReplaced)
{
    {
        FastVexValue<float> fast(1.5f);
        EXPECT_EQ(fast.get<float>(), 1.5f);
        // get returns a reference here, and writing through it changes the value that toString
        // then prints.
        fast.get<float>() = 2.5f;
        EXPECT_EQ(fast.toString(), "2.5");
        fast = VexValue(VexString("a"));
        EXPECT_EQ(fast.getType(), VexValueType::String);
        EXPECT_EQ(fast.get<VexString>(), "a");
    }
    FastVexValue<VexString> text(VexString("t"));
    VexMemoryStream stream;
    VexValue(9).write(stream);
    // A read can change the type as well: the value was built for a string and now holds an int.
    text.read(stream);
    EXPECT_EQ(text.get<int>(), 9);
}

TEST(VexValue, ArithmeticValuesAllocateNothing)
{
    // Built before the counter starts, so that only copying it is measured, not making it.
    const VexValue source(2.5);
    FrameworkTest::AllocationCounter counter;
    {
        VexValue a(1);
        VexValue b(source);
        a = b;
        a = VexValue(static_cast<unsigned char>(3));
        VexValue c(VexValueType::Long64);
        bool less = a < b;
        (void)less;
        double d = b.get<double>();
        (void)d;
        FastVexValue<float> fast(1.0f);
        FastVexValue<VexString> fastText(VexString("short"));
        fast = a;
    }
    // Checked after the inner block has closed, so the destructors are covered too.
    EXPECT_EQ(counter.allocations(), 0u);
}

TEST(VexValue, IdOrNameOrderAndStreamForm)
{
    // Any name sorts before any id in these cases, whatever the number; ids then compare as
    // numbers, since as text "10" would come before "2".
    EXPECT_TRUE(IdOrName(VexString("Gain")) < IdOrName(1));
    EXPECT_FALSE(IdOrName(1) < IdOrName(VexString("Gain")));
    EXPECT_TRUE(IdOrName(2) < IdOrName(10));
    EXPECT_TRUE(IdOrName(VexString("A")) < IdOrName(VexString("B")));
    EXPECT_FALSE(IdOrName(VexString("A")) < IdOrName(VexString("A")));
    EXPECT_EQ(IdOrName().getId(), 0u);

    VexMemoryStream stream;
    stream << IdOrName(7);
    EXPECT_EQ(hexBytes(stream), "00 00 00 07 00 00 00 00 00");
    // Taking the hex form consumed nothing, so the id 7 is still first in the stream and a reads
    // it before b reads the name.
    stream << IdOrName(VexString("x"));
    IdOrName a, b;
    stream >> a >> b;
    EXPECT_TRUE(a.isById());
    EXPECT_EQ(a.getId(), 7u);
    EXPECT_TRUE(b.isByName());
    EXPECT_EQ(b.getName(), "x");
}

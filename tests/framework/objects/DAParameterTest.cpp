/*
 * Checks typed grid parameters through a fixture that is instantiated for sixteen value types,
 * then through plain tests where the exact numbers of one type matter. Text literals are parsed
 * into each type, so the same range, default and test values serve numbers, strings and blocks
 * alike. A recording listener lets the tests tell apart the stored value, the element's changed
 * flag and the notification. Elements are addressed by x and y but stored flat, and the behaviour
 * on bounds, reshaping and records follows from that flat position.
 */
#include "objects/DAParameter.h"
#include "objects/DAParameterListener.h"
#include "values/Exceptions.h"
#include "values/ValueText.h"
#include "values/VexMemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace TQ2;

namespace {

struct Heard
{
    std::uint32_t parameterId;
    DAParameterIndex element;
    bool changed;
};

class RecordingListener : public DAParameterListener
{
public:
    void onParameterChange(DAParameterBase& parameter, const DAParameterIndex& element, bool changed) override
    {
        heard.push_back({ parameter.getId(), element, changed });
    }
    std::vector<Heard> heard;
};

template <typename T> T valueOf(const char* text)
{
    T value {};
    fromString(value, text);
    return value;
}

template <typename T> class TypedParameter : public testing::Test
{
protected:
    // Range 2..6, default 9 (outside the range, kept as given), 4 × 2 elements.
    DAParameter<T> parameter { 7, "p_Gain", 0, 0, valueOf<T>("2"), valueOf<T>("6"), valueOf<T>("9"), 4, 2, "", "" };
    RecordingListener listener;
};

using AllTypes = testing::Types<VexPercent, VexBigBlock, VexBlock, VexError, VexUnits, VexString, signed char, double,
    float, unsigned char, int, unsigned int, short, unsigned short, long long, unsigned long long>;
TYPED_TEST_SUITE(TypedParameter, AllTypes);

} // namespace

TYPED_TEST(TypedParameter, ConstructionFillsEveryElementWithTheUnclampedDefault)
{
    using T = TypeParam;
    auto& parameter = this->parameter;
    EXPECT_EQ(parameter.getTypeId(), ValueTypeTraits<T>::code);
    EXPECT_EQ(parameter.getElementCount(), 8u);
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) {
            EXPECT_TRUE(parameter.getTypedValue(DAParameterIndex(x, y)) == valueOf<T>("9"));
            EXPECT_FALSE(parameter.isElementChanged(DAParameterIndex(x, y), false));
        }
}

// Starting from 9, the set of 0 stores 2 where the type has a range and 0 where it has none; the
// later set of 8 stores 6 or 8. The return value and the listener's flag tell whether the stored
// value changed, while the element's own flag is raised by the mere act of setting.
TYPED_TEST(TypedParameter, SetsClampFromTheLowerBoundMarkTheElementAndTellListeners)
{
    using T = TypeParam;
    auto& parameter = this->parameter;
    parameter.addListener(&this->listener);
    const DAParameterIndex element(1, 1);

    EXPECT_TRUE(parameter.setValue(valueOf<T>("0"), element));
    EXPECT_TRUE(parameter.getTypedValue(element) == (ValueTypeTraits<T>::hasRange ? valueOf<T>("2") : valueOf<T>("0")));
    // Passing true reads the flag and clears it, so the second query, which leaves the flag alone,
    // must find it down. Swapping the two lines would make the test fail.
    EXPECT_TRUE(parameter.isElementChanged(element, true));
    EXPECT_FALSE(parameter.isElementChanged(element, false));

    parameter.setValue(valueOf<T>("8"), element);
    EXPECT_TRUE(parameter.getTypedValue(element) == (ValueTypeTraits<T>::hasRange ? valueOf<T>("6") : valueOf<T>("8")));

    // The same value again: no change, but the flag and the listeners still hear of it.
    EXPECT_FALSE(parameter.setValue(parameter.getTypedValue(element), element));
    EXPECT_TRUE(parameter.isElementChanged(element, false));
    ASSERT_EQ(this->listener.heard.size(), 3u);
    EXPECT_TRUE(this->listener.heard[0].changed);
    EXPECT_FALSE(this->listener.heard[2].changed);
    EXPECT_EQ(this->listener.heard[2].element, element);
    EXPECT_EQ(this->listener.heard[2].parameterId, 7u);
}

// The flat position is y × width + x, and that number alone is compared with the element count.
// Value access outside the grid throws, whereas flag access outside it reports false or does
// nothing.
TYPED_TEST(TypedParameter, OnlyTheFlatPositionIsBoundsCheckedAndNeverWraps)
{
    using T = TypeParam;
    auto& parameter = this->parameter;
    parameter.addListener(&this->listener);

    // x beyond the width reaches into the next row: (5, 0) is (1, 1).
    parameter.setValue(valueOf<T>("4"), DAParameterIndex(5, 0));
    EXPECT_TRUE(parameter.getTypedValue(DAParameterIndex(1, 1)) == valueOf<T>("4"));

    // With width 4, (0, 2) and (8, 0) both give position 8, one past the last element. For (0,
    // 0x40000000) the product is 2^32, which would wrap to 0 if it were computed in 32 bits. The
    // last entry has both coordinates at their largest value.
    const DAParameterIndex refused[] = { { 0, 2 }, { 8, 0 }, { 0, 0x40000000 }, { 0xFFFFFFFF, 0xFFFFFFFF } };
    for (const DAParameterIndex& index : refused) {
        EXPECT_THROW(parameter.setValue(valueOf<T>("4"), index), BadDAParameterIndexException) << index.y;
        EXPECT_THROW(parameter.getTypedValue(index), BadDAParameterIndexException);
        EXPECT_THROW(parameter.getValue(index), BadDAParameterIndexException);
        EXPECT_FALSE(parameter.isElementChanged(index, false));
    }
    EXPECT_EQ(this->listener.heard.size(), 1u);
    EXPECT_TRUE(parameter.getTypedValue(DAParameterIndex(0, 0)) == valueOf<T>("9"));

    // In 32 bits (0, 0x40000000) would be element 0: its flag is not touched.
    parameter.setElementChanged(DAParameterIndex(0, 0x40000000));
    EXPECT_FALSE(parameter.isElementChanged(DAParameterIndex(0, 0), false));
    // Now the flag of element 0 is really raised, and neither the clear nor the clearing query
    // with the far index may take it down.
    parameter.setElementChanged(DAParameterIndex(0, 0));
    parameter.clearElementChanged(DAParameterIndex(0, 0x40000000));
    EXPECT_FALSE(parameter.isElementChanged(DAParameterIndex(0, 0x40000000), true));
    EXPECT_TRUE(parameter.isElementChanged(DAParameterIndex(0, 0), false));

    try {
        parameter.setValue(valueOf<T>("4"), DAParameterIndex(0, 2));
        FAIL();
    } catch (const BadDAParameterIndexException& e) {
        EXPECT_EQ(std::string(e.what()), "Control index out of bounds. Control ID = 7Index = 0, 2");
    }
}

TYPED_TEST(TypedParameter, AValueOfAnotherTypeIsRefused)
{
    using T = TypeParam;
    auto& parameter = this->parameter;
    const VexValue other = ValueTypeTraits<T>::code == VexValueType::Long ? VexValue(1.5f) : VexValue(3);
    EXPECT_THROW(parameter.setValue(other, DAParameterIndex(0, 0)), BadDAParameterTypeException);
    EXPECT_TRUE(parameter.getTypedValue(DAParameterIndex(0, 0)) == valueOf<T>("9"));
    EXPECT_FALSE(parameter.isElementChanged(DAParameterIndex(0, 0), false));

    EXPECT_TRUE(parameter.setValue(VexValue(valueOf<T>("5")), DAParameterIndex(0, 0)));
    EXPECT_EQ(parameter.getValue(DAParameterIndex(0, 0)), VexValue(valueOf<T>("5")));
}

TYPED_TEST(TypedParameter, ReshapingKeepsFlatOrderAndTellsNoListener)
{
    using T = TypeParam;
    auto& parameter = this->parameter;
    // Running x from 0 to 7 with y at 0 walks both rows by flat position: even positions get 5 and
    // odd ones 3. Each set raises its flag, and clearing position 1 leaves one lowered flag to
    // follow through the reshape.
    for (std::uint32_t i = 0; i < 8; ++i)
        parameter.setValue(valueOf<T>(i % 2 ? "3" : "5"), DAParameterIndex(i, 0));
    parameter.clearElementChanged(DAParameterIndex(1, 0));
    parameter.addListener(&this->listener);

    parameter.setDimensions(2, 4);
    EXPECT_EQ(parameter.getWidth(), 2u);
    EXPECT_TRUE(parameter.getTypedValue(DAParameterIndex(1, 1)) == valueOf<T>("3")); // flat 3
    EXPECT_FALSE(parameter.isElementChanged(DAParameterIndex(1, 0), false));

    // Growing from 8 to 10 elements: (2, 1) is 1 × 5 + 2 = 7 and keeps its 3, while (3, 1) is
    // position 8, newly made with the default and a lowered flag.
    parameter.setDimensions(5, 2);
    EXPECT_EQ(parameter.getElementCount(), 10u);
    EXPECT_TRUE(parameter.getTypedValue(DAParameterIndex(2, 1)) == valueOf<T>("3")); // flat 7, kept
    EXPECT_TRUE(parameter.getTypedValue(DAParameterIndex(3, 1)) == valueOf<T>("9")); // new: the default
    EXPECT_FALSE(parameter.isElementChanged(DAParameterIndex(3, 1), false));

    // A zero width becomes 1 instead of giving an empty grid. Three elements remain, so (0, 2) is
    // old position 2 with its 5, and position 3 is out of bounds.
    parameter.setDimensions(0, 3);
    EXPECT_EQ(parameter.getWidth(), 1u);
    EXPECT_EQ(parameter.getHeight(), 3u);
    EXPECT_TRUE(parameter.getTypedValue(DAParameterIndex(0, 2)) == valueOf<T>("5"));
    EXPECT_THROW(parameter.getTypedValue(DAParameterIndex(0, 3)), BadDAParameterIndexException);
    EXPECT_TRUE(this->listener.heard.empty());
}

TYPED_TEST(TypedParameter, RecordRoundTripsIntoAnEmptyParameter)
{
    using T = TypeParam;
    DAParameter<T> original(
        0x10001, "p_Level", 0x22, 1, valueOf<T>("1"), valueOf<T>("7"), valueOf<T>("3"), 3, 2, "channels", "bands");
    original.setValue(valueOf<T>("6"), DAParameterIndex(2, 1));
    VexMemoryStream stream;
    original.writeToStream(stream);

    // The empty parameter already has an element at (0, 0), holding T's value-initialised value.
    // Reading then replaces identity, range, shape, values and flags alike.
    DAParameter<T> copy;
    EXPECT_TRUE(copy.getTypedValue(DAParameterIndex(0, 0)) == T {});
    copy.readFromStream(stream);
    EXPECT_EQ(stream.readPosition(), stream.size());
    EXPECT_EQ(copy.getName(), "p_Level");
    EXPECT_EQ(copy.getId(), 0x10001u);
    EXPECT_EQ(copy.getFlags(), 0x22u);
    EXPECT_EQ(copy.getPortType(), 1u);
    EXPECT_EQ(copy.getWidthProperty(), "channels");
    EXPECT_EQ(copy.getHeightProperty(), "bands");
    EXPECT_EQ(copy.getWidth(), 3u);
    EXPECT_EQ(copy.getHeight(), 2u);
    EXPECT_TRUE(copy.getMin() == valueOf<T>("1"));
    EXPECT_TRUE(copy.getMax() == valueOf<T>("7"));
    EXPECT_TRUE(copy.getDefault() == valueOf<T>("3"));
    for (std::uint32_t i = 0; i < 6; ++i) {
        const DAParameterIndex element(i, 0);
        EXPECT_TRUE(copy.getTypedValue(element) == original.getTypedValue(element));
        // Position 5 is (2, 1) in the 3 × 2 grid, the one element that was set, so its flag alone
        // must arrive raised.
        EXPECT_EQ(copy.isElementChanged(element, false), i == 5);
    }
}

TYPED_TEST(TypedParameter, SingleValuesTravelAsTypedValues)
{
    using T = TypeParam;
    auto& parameter = this->parameter;
    parameter.setValue(valueOf<T>("5"), DAParameterIndex(3, 0));
    VexMemoryStream stream;
    parameter.writeValueToStream(stream, DAParameterIndex(3, 0));
    EXPECT_THROW(parameter.writeValueToStream(stream, DAParameterIndex(0, 9)), BadDAParameterIndexException);
    parameter.readValueFromStream(stream, DAParameterIndex(2, 1));
    EXPECT_TRUE(parameter.getTypedValue(DAParameterIndex(2, 1)) == valueOf<T>("5"));

    VexMemoryStream other;
    // A single value carries its type in the stream. A mismatch therefore surfaces as the value
    // layer's VexValueTypeException, not as the BadDAParameterTypeException that setValue throws.
    VexValue(ValueTypeTraits<T>::code == VexValueType::Long ? VexValue(1.5f) : VexValue(3)).write(other);
    EXPECT_THROW(parameter.readValueFromStream(other, DAParameterIndex(0, 0)), VexValueTypeException);
}

// The integer conversion keeps the low bits first and the clamp sees just that result, so -1 ends
// at the upper bound 10, not at the lower bound 0.
TEST(DAParameterConversions, NumbersAndTextAreConvertedBeforeTheClamp)
{
    DAParameter<unsigned char> small(1, "s", 0, 0, 0, 10, 0, 1, 1, "", "");
    const DAParameterIndex first(0, 0);
    small.setValueFromDouble(-1.0, first); // low 8 bits: 255
    EXPECT_EQ(small.getTypedValue(first), 10);
    // Setting 4 in between matters: without it the second 10 could be left over from the first
    // set.
    small.setValueFromDouble(4.0, first);
    small.setValueFromString("300", first); // low 8 bits: 44
    EXPECT_EQ(small.getTypedValue(first), 10);

    DAParameter<int> whole(2, "i", 0, 0, -100, 100, 0, 1, 1, "", "");
    // Halves round away from zero, as 2.5 and -2.5 show; the clamp to -100..100 comes afterwards.
    const std::pair<double, int> rounding[] = { { 2.5, 3 }, { -2.5, -3 }, { 2.49, 2 }, { 150.0, 100 }, { -101.0, -100 },
        { -3e9, 100 } }; // -3e9 keeps its low 32 bits: 1294967296
    for (const auto& [in, out] : rounding) {
        whole.setValueFromDouble(in, first);
        EXPECT_EQ(whole.getTypedValue(first), out) << in;
    }

    DAParameter<long long> unranged(3, "l", 0, 0, 0, 10, 0, 1, 1, "", "");
    unranged.setValueFromDouble(1000.0, first);
    EXPECT_EQ(unranged.getTypedValue(first), 1000);

    DAParameter<VexString> text(4, "t", 0, 0, "", "", "x", 1, 1, "", "");
    EXPECT_TRUE(text.setValueFromDouble(5.0, first));
    EXPECT_EQ(text.getTypedValue(first), "");
    EXPECT_EQ(text.getValueAsDouble(first), 0.0);
    DAParameter<VexBlock> block(5, "b", 0, 0, {}, {}, VexBlock("ab"), 1, 1, "", "");
    block.setValueFromDouble(5.0, first);
    EXPECT_TRUE(block.getTypedValue(first) == VexBlock());
}

TEST(DAParameterConversions, FloatTextAndNaN)
{
    DAParameter<float> level(1, "f", 0, 0, -10.0f, 10.0f, 0.0f, 1, 1, "", "");
    const DAParameterIndex first(0, 0);
    const std::pair<double, const char*> texts[] = { { 1.5, "1.5" }, { 2.0, "2" }, { 0.1, "0.1" }, { -20.0, "-10" } };
    for (const auto& [in, out] : texts) {
        level.setValueFromDouble(in, first);
        EXPECT_EQ(level.getValueAsString(first), out) << in;
    }
    // NaN compares false with both bounds, so the clamp lets it through. It also differs from
    // itself, so storing it a second time still counts as a change.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(level.setValue(nan, first));
    EXPECT_TRUE(std::isnan(level.getTypedValue(first)));
    EXPECT_TRUE(level.setValue(nan, first));
}

// On a sensor the element flag stands for a requested read, which a set must neither raise nor
// take down. Element 0 starts without a request and stays so; element 1 has one and keeps it.
TEST(DAParameterConversions, SensorSetsLeaveTheReadRequestAlone)
{
    DAParameter<float> meter(1, "m", DAParameterSensor, 0, -10.0f, 10.0f, 0.0f, 2, 1, "", "");
    meter.setValue(3.0f, DAParameterIndex(0, 0));
    EXPECT_FALSE(meter.isElementChanged(DAParameterIndex(0, 0), false));
    meter.setElementChanged(DAParameterIndex(1, 0));
    meter.setValue(3.0f, DAParameterIndex(1, 0));
    EXPECT_TRUE(meter.isElementChanged(DAParameterIndex(1, 0), false));
}

TEST(DAParameterListeners, ARegistrationMovesToTheEndAndRemovalTakesTheFirst)
{
    DAParameter<int> parameter(1, "i", 0, 0, 0, 9, 0, 1, 1, "", "");
    std::vector<int> order;
    struct Tagged : DAParameterListener
    {
        Tagged(std::vector<int>& order, int tag)
            : order(order)
            , tag(tag)
        { }
        void onParameterChange(DAParameterBase&, const DAParameterIndex&, bool) override { order.push_back(tag); }
        std::vector<int>& order;
        int tag;
    } a(order, 1), b(order, 2);
    parameter.addListener(&a);
    parameter.addListener(&b);
    // Adding a again does not give it two entries: it loses its place before b and goes to the
    // end, so the order becomes b, a.
    parameter.addListener(&a);
    parameter.setValue(1, DAParameterIndex(0, 0));
    EXPECT_EQ(order, (std::vector<int> { 2, 1 }));
    parameter.removeListener(&b);
    parameter.removeListener(&b);
    order.clear();
    parameter.setValue(2, DAParameterIndex(0, 0));
    EXPECT_EQ(order, (std::vector<int> { 1 }));
}

// The limit is 4096 × 4096 elements. 0x10000 × 0x10000 is 2^32, which would wrap to 0 in 32 bits
// and look small, and 4097 × 4096 exceeds the limit by 4096 elements. A refusal leaves both shape
// and elements as they were.
TEST(DAParameterShape, GridsAboveTheLimitAreRefusedBeforeAnythingChanges)
{
    DAParameter<int> parameter(1, "i", 0, 0, 0, 9, 0, 2, 2, "", "");
    EXPECT_THROW(parameter.setDimensions(0x10000, 0x10000), TQ2Exception);
    EXPECT_THROW(parameter.setDimensions(4097, 4096), TQ2Exception);
    EXPECT_EQ(parameter.getElementCount(), 4u);
    EXPECT_EQ(parameter.getWidth(), 2u);
    parameter.setDimensions(4096, 4096);
    EXPECT_EQ(parameter.getElementCount(), 4096u * 4096u);
}

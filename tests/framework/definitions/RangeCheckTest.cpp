/*
 * Checks the range rules of state variable and attribute containers by comparing exact exception
 * texts. A table pairs a deferred check with the message it must throw, or with "passes", and one
 * loop runs every row. The fixture registers the control laws before a test body starts, because
 * the state variable rows find their law by class id when the check runs; its destructor removes
 * them again. The table runs a second time under a comma-decimal locale and expects the same
 * texts.
 */
#include "CommaDecimalLocale.h"
#include "definitions/CAttributeContainer.h"
#include "definitions/CSVContainer.h"
#include "definitions/ISVDefinition.h"
#include "laws/ControlLaw.h"
#include "laws/ControlLawRegistry.h"
#include "values/TQ2Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace TQ2;

namespace {

// The fixture registers a law for each id but the last, so 5999 makes the law lookup fail. The
// message for that case prints this class id where it says "SV id", not the container's id 12.
enum : std::uint16_t
{
    floatLaw = 5001, // 0..10, min-out -1 "off", max-out 11 "max"
    intLaw = 5002,
    signedByteLaw = 5003,
    doubleLaw = 5004,
    longLongLaw = 5005,
    stringLaw = 5006,
    blockLaw = 5007,
    unregistered = 5999
};

// Decimal 327680, the number the expected messages show after "flags:".
constexpr std::uint32_t readerFlags = 0x50000;
// Ordered comparisons with a NaN are false, so tests such as "less than minimum" cannot fire on
// it. The NaN rows pin down that such an attribute passes.
const double nan = std::numeric_limits<double>::quiet_NaN();

// The message a check throws, or "passes".
std::string outcome(const std::function<void()>& check)
{
    // An exception of another type than TQ2Exception leaves this function and fails the running
    // test instead of being compared as text.
    try {
        check();
    } catch (const TQ2Exception& e) {
        return e.what();
    }
    return "passes";
}

// Returns a check that builds its container when called, so making the table runs no check yet.
// The captures are copies, but for name that copies just the pointer: pass a literal or other text
// that outlives the check. The id 12 and the flags are fixed because the expected messages contain
// them.
template <typename T>
std::function<void()> sv(std::uint16_t classId, const char* name, T min, T max, T defaultValue,
    std::uint16_t instanceFlags = SVInstanceEnabled)
{
    return [=] {
        CSVContainer<T> container(12, classId);
        container.name = name;
        container.alias = "G";
        container.flags = readerFlags;
        container.instanceFlags = instanceFlags;
        container.min = min;
        container.max = max;
        container.defaultValue = defaultValue;
        container.validateRange(false);
    };
}

// The attribute counterpart of sv. The value is stored even when valueGiven is false, which lets a
// row hold value 9 with range 1..8 and show that validate ignores it unless told that it was
// given.
template <typename T>
std::function<void()> attribute(
    T min, T max, T defaultValue, bool valueGiven = false, T value = T {}, const char* elementName = "IntAttribute")
{
    return [=] {
        CAttributeContainer<T> container;
        container.attributeId = 32768;
        container.name = "NumChans";
        container.elementName = elementName;
        container.min = min;
        container.max = max;
        container.defaultValue = defaultValue;
        container.value = value;
        container.validate(valueGiven);
    };
}

struct Case
{
    const char* what;
    std::function<void()> check;
    std::string expected;
};

const std::string attributePrefix = "Attribute ID 32768, name NumChans";

class RangeCheck : public testing::Test
{
protected:
    RangeCheck()
    {
        // The out values -1 and 11 lie outside 0..10. With UseMinOut a default of -1 therefore
        // passes although it is below min, while -2 still fails.
        registerControlLaw(floatLaw,
            new ControlLaw<float>(unitsNone, 0, 10, OutValue<float>(-1, "off"), OutValue<float>(11, "max")),
            "RangeFloat");
        registerControlLaw(intLaw, new ControlLaw<int>(unitsNone, 0, 100), "RangeInt");
        registerControlLaw(signedByteLaw, new ControlLaw<signed char>(unitsNone, -100, 100), "RangeByte");
        registerControlLaw(doubleLaw, new ControlLaw<double>(unitsNone, 0, 1e7), "RangeDouble");
        registerControlLaw(longLongLaw, new ControlLaw<long long>(unitsNone, 0, 0), "RangeLongLong");
        registerControlLaw(stringLaw, new ControlLaw<VexString>(unitsNone, "", ""), "RangeString");
        registerControlLaw(blockLaw, new ControlLaw<VexBlock>(unitsNone, VexBlock(), VexBlock()), "RangeBlock");
    }
    ~RangeCheck() override { deleteControlLaws(); }

    static std::vector<Case> cases()
    {
        // The messages print the combined flags as a number: 3 for this one, 5 for useMax and 1
        // for SVInstanceEnabled alone.
        const auto useMin = static_cast<std::uint16_t>(SVInstanceEnabled | SVInstanceUseMinOut);
        const auto useMax = static_cast<std::uint16_t>(SVInstanceEnabled | SVInstanceUseMaxOut);
        // A row isolates one rule or the order of two. With 0..10, default 10 passes plainly but
        // fails with UseMaxOut on a law that has a max-out. For attributes, min 1 over max 0 is
        // reported rather than the bad default 9, and a bad given value is reported with the words
        // "default value" too. Attribute range messages end in a newline, state variable messages
        // do not.
        return {
            // State variables.
            { "a missing name fails before the law is looked up", sv<float>(unregistered, "", 0, 10, 5),
                "SV ID: 12, not all resources provided" },
            { "a law of another type", sv<float>(intLaw, "Gain", 0, 10, 5),
                "Control law type mismatch while parsing SV: 12" },
            { "an unregistered class id", sv<float>(unregistered, "Gain", 0, 10, 5),
                "SV type missmatch. SV id = 5999" },
            { "default at max with UseMaxOut and an enabled max-out", sv<float>(floatLaw, "Gain", 0, 10, 10, useMax),
                "State variable ID 12, name Gain failed range check, min: 0, max: 10, default: 10, flags: 327680, "
                "instance flags: 5" },
            { "default at max without UseMaxOut", sv<float>(floatLaw, "Gain", 0, 10, 10), "passes" },
            { "default inside with UseMaxOut", sv<float>(floatLaw, "Gain", 0, 10, 5, useMax), "passes" },
            { "default below min shows the unclamped default", sv<float>(floatLaw, "Gain", 0, 10, -0.5f),
                "State variable ID 12, name Gain failed range check, min: 0, max: 10, default: -0.5, flags: 327680, "
                "instance flags: 1" },
            { "default equal to the enabled min-out with UseMinOut", sv<float>(floatLaw, "Gain", 0, 10, -1, useMin),
                "passes" },
            { "default below min-out with UseMinOut", sv<float>(floatLaw, "Gain", 0, 10, -2, useMin),
                "State variable ID 12, name Gain failed range check, min: 0, max: 10, default: -2, flags: 327680, "
                "instance flags: 3" },
            { "signed bytes are numbers", sv<signed char>(signedByteLaw, "Mode", 5, 10, -3),
                "State variable ID 12, name Mode failed range check, min: 5, max: 10, default: -3, flags: 327680, "
                "instance flags: 1" },
            { "large and small doubles in general notation", sv<double>(doubleLaw, "Freq", 0.5, 1e6, 2e6),
                "State variable ID 12, name Freq failed range check, min: 0.5, max: 1e+06, default: 2e+06, flags: "
                "327680, instance flags: 1" },
            { "an int in range", sv<int>(intLaw, "Count", 0, 8, 8), "passes" },
            { "long long passes whatever its range", sv<long long>(longLongLaw, "Big", 10, -10, 99), "passes" },
            { "a text passes", sv<VexString>(stringLaw, "Label", "z", "a", "m"), "passes" },
            { "a block passes", sv<VexBlock>(blockLaw, "Data", VexBlock("z"), VexBlock("a"), VexBlock("m")), "passes" },
            // Attributes.
            { "attribute 1..8 default 1", attribute<int>(1, 8, 1), "passes" },
            { "attribute min above max, the default out of range too", attribute<int>(1, 0, 9),
                attributePrefix + " minimum value 1 more than maximum 0\n" },
            { "attribute default below min", attribute<int>(1, 8, 0),
                attributePrefix + " default value 0 less than minimum 1\n" },
            { "attribute default above max", attribute<int>(1, 8, 9),
                attributePrefix + " default value 9 more than maximum 8\n" },
            { "a given value below min", attribute<int>(1, 8, 1, true, 0),
                attributePrefix + " default value 0 less than minimum 1\n" },
            { "a given value above max", attribute<int>(1, 8, 1, true, 9),
                attributePrefix + " default value 9 more than maximum 8\n" },
            { "a value not given is not checked", attribute<int>(1, 8, 1, false, 9), "passes" },
            { "unsigned compares unsigned", attribute<unsigned int>(0, 4294967295u, 4294967295u), "passes" },
            { "signed byte default shows as a number", attribute<signed char>(5, 10, -3),
                attributePrefix + " default value -3 less than minimum 5\n" },
            { "unsigned byte shows as a number", attribute<unsigned char>(0, 100, 200),
                attributePrefix + " default value 200 more than maximum 100\n" },
            { "short", attribute<short>(-5, 5, -6), attributePrefix + " default value -6 less than minimum -5\n" },
            { "long long with min above max", attribute<long long>(10, 1, 5), "passes" },
            { "text", attribute<VexString>("z", "a", "m"), "passes" },
            { "a NaN default passes", attribute<double>(0, 1, nan), "passes" },
            { "a NaN minimum passes", attribute<float>(static_cast<float>(nan), 1, 0.5f), "passes" },
            { "float formatting", attribute<float>(0, 1e6f, 2e6f),
                attributePrefix + " default value 2e+06 more than maximum 1e+06\n" },
            { "fractions", attribute<double>(0.25, 0.5, 0.75),
                attributePrefix + " default value 0.75 more than maximum 0.5\n" },
            { "an empty element name", attribute<int>(1, 8, 1, false, 0, ""),
                "Attribute ID: 32768, not all resources provided" },
            { "an empty name",
                [] {
                    // Written out because attribute() fixes the id and the name. The name stays
                    // unset while min is 9, and the expected text speaks of the missing resource,
                    // not of the range.
                    CAttributeContainer<int> container;
                    container.attributeId = 7;
                    container.elementName = "IntAttribute";
                    container.min = 9;
                    container.validate(false);
                },
                "Attribute ID: 7, not all resources provided" },
        };
    }

    static void runTable()
    {
        // EXPECT_EQ does not stop the loop, so one run reports each failing row.
        for (const Case& c : cases())
            EXPECT_EQ(outcome(c.check), c.expected) << c.what;
    }
};

TEST_F(RangeCheck, MessagesAndPasses)
{
    runTable();
}

TEST_F(RangeCheck, MessagesUnderACommaDecimalLocale)
{
    // Comes before runTable, as the numbers are formatted while the checks run. A default of -0.5
    // must still read "-0.5" and not "-0,5".
    QUILLON_USE_COMMA_DECIMAL_LOCALE();
    runTable();
}

TEST_F(RangeCheck, AFailedCheckLeavesTheContainerAsItWas)
{
    CSVContainer<float> container(3, floatLaw);
    // Without a name the check would also throw TQ2Exception, but before the range is looked at,
    // and the test would prove nothing.
    container.name = "Gain";
    container.min = 0;
    container.max = 10;
    container.defaultValue = 12;
    container.instanceFlags = SVInstanceEnabled;
    EXPECT_THROW(container.validateRange(false), TQ2Exception);
    // Still 12, not the 10 that clamping to max would give.
    EXPECT_EQ(container.defaultValue, 12.0f);
    EXPECT_EQ(container.min, 0.0f);
    EXPECT_EQ(container.max, 10.0f);
}

} // namespace

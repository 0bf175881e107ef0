/*
 * Checks what a PropertyInstanceDefinition passes to its builder once its script has run. Each
 * test puts a member into a builder and calls walk, which ends in setProperty with the value made
 * from the script's result. PropertyBuilder keeps those values beside the base class's text log,
 * since the text "0" does not tell which type it had.
 */
#include "LuaHost.h"
#include "RecordingBuilder.h"
#include "definitions/PropertyInstanceDefinition.h"
#include "values/VexBlock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace TQ2;

namespace {

// Keeps the values the members set, with their types.
class PropertyBuilder : public FrameworkTest::RecordingBuilder
{
public:
    // Forwards to the base after storing, so calls and callers are still recorded for the tests to
    // read.
    void setProperty(const VexString& name, const VexValue& value, StructureMember* member) override
    {
        values.push_back(value);
        RecordingBuilder::setProperty(name, value, member);
    }

    std::vector<VexValue> values;
};

// T appears only as the template argument, so factories for different types share one signature
// and fit one table.
template <typename T> std::function<StructureMember*(const char*)> property()
{
    return [](const char* script) { return new PropertyInstanceDefinition<T>("p", T {}, script); };
}

} // namespace

TEST(PropertyInstance, ScriptResultsBecomeValuesOfTheMembersType)
{
    FrameworkTest::LuaHost lua;
    const unsigned char blockBytes[] = { 1, 2, 3 };
    struct Case
    {
        const char* label;
        std::function<StructureMember*(const char*)> make;
        const char* script;
        VexValue expected;
    };
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. A whole number too large for a
    // byte keeps its low bits, as 300 = 256 + 44 gives 44, while NaN, 1e300 and a failing script
    // give 0. An error code is cut instead, 3.9 to 3.
    const Case cases[] = {
        { "rounded", property<unsigned char>(), "2.5", VexValue(static_cast<unsigned char>(3)) },
        { "low bits kept", property<unsigned char>(), "300", VexValue(static_cast<unsigned char>(44)) },
        { "NaN", property<unsigned char>(), "0/0", VexValue(static_cast<unsigned char>(0)) },
        { "negative", property<short>(), "-2.5", VexValue(static_cast<short>(-3)) },
        { "huge", property<int>(), "1e300", VexValue(0) },
        { "failing", property<unsigned int>(), "nil + 1", VexValue(0u) },
        { "boolean", property<unsigned int>(), "2 > 1", VexValue(1u) },
        { "float", property<float>(), "0.1", VexValue(0.1f) },
        { "double", property<double>(), "1/4", VexValue(0.25) },
        { "error code truncated", property<VexError>(), "3.9", VexValue(VexError(3)) },
        { "percent", property<VexPercent>(), "12.5", VexValue(VexPercent(12.5)) },
        { "number to text", property<VexString>(), "7", VexValue(VexString("7")) },
        { "fraction to text", property<VexString>(), "2.5", VexValue(VexString("2.5")) },
        { "boolean to text", property<VexString>(), "1 < 2", VexValue(VexString("true")) },
        { "failing text", property<VexString>(), "nil .. 1", VexValue(VexString("")) },
        // Through evaluateNumber the digits would be rounded to 9007199254740992.
        { "Long64 by text", property<long long>(), "'9007199254740993'", VexValue(9007199254740993LL) },
        { "ULong64 by text", property<unsigned long long>(), "'18446744073709551615'",
            VexValue(18446744073709551615ULL) },
        { "Long64 number", property<long long>(), "-5", VexValue(-5LL) },
        { "block", property<VexBlock>(), "'1 2 3'", VexValue(VexBlock(blockBytes, 3)) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PropertyBuilder builder;
        StructureMember* member = c.make(c.script);
        builder.addMember(member);
        builder.walk();
        // Guards the index below and shows that one walk sets the property once.
        ASSERT_EQ(builder.values.size(), 1u);
        EXPECT_EQ(builder.values[0].getType(), c.expected.getType());
        EXPECT_EQ(builder.values[0], c.expected) << builder.values[0].toString();
        EXPECT_EQ(builder.callers[0], member);
    }
}

// The member holds 8, so a logged 0 can only come from the script side.
TEST(PropertyInstance, TheMembersOwnValueIsNeverBuilt)
{
    FrameworkTest::LuaHost lua;
    PropertyBuilder builder;
    builder.addMember(new PropertyInstanceDefinition<int>("channels", 8, "NumChans"));
    builder.walk();
    // The name has no value here, so the script's default gives 0.
    EXPECT_EQ(builder.calls, std::vector<std::string> { "setProperty(channels, 0)" });
}

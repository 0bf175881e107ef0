/*
 * Tests the structure members that declare, reference, lay out and set device abstractions.
 * Members are first written to a stream and read back, then asked for their descriptions, then
 * walked under a RecordingBuilder whose list of call texts is compared with the expected one.
 * Names and indexes in those texts combine what a member holds with the decoration and offsets of
 * the MemberGroup around it, or come from its script, run on the real Lua host. The last tests
 * skip the walk and apply parameter values straight to a DeviceAbstraction, reading them back
 * through its parameter getters.
 */
#include "LuaHost.h"
#include "RecordingBuilder.h"
#include "TestRoot.h"
#include "ValueSamples.h"
#include "VersionedStream.h"
#include "definitions/DAParameterDefinition.h"
#include "definitions/DAParameterValueDefinition.h"
#include "definitions/DAReferenceDefinition.h"
#include "definitions/DeviceAbstractionDefinition.h"
#include "definitions/DeviceAbstractionInterface.h"
#include "definitions/FromDADefinition.h"
#include "definitions/LayoutDADefinition.h"
#include "definitions/MemberGroup.h"
#include "definitions/PropertyInstanceDefinition.h"
#include "definitions/ToDADefinition.h"
#include "objects/DeviceAbstraction.h"
#include "objects/VexObjectSettings.h"
#include "values/Exceptions.h"
#include "values/StreamOperators.h"
#include "values/VexMemoryStream.h"

#include "ExpectFailure.h"
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>

using namespace TQ2;
using Calls = std::vector<std::string>;
using FrameworkTest::RecordingBuilder;

namespace {

// The member written with its framing and read back as its own type; the
// whole record is read.
template <typename Member> std::unique_ptr<Member> copyOf(Member& member)
{
    // Only the stream is handed to readMember, so the written framing itself has to tell which
    // member type to create. Ending exactly at the stream's size shows that reader and writer
    // agree on every field's length.
    VexMemoryStream stream;
    StructureMember::writeMember(stream, &member);
    std::unique_ptr<StructureMember> copy(StructureMember::readMember(stream));
    EXPECT_EQ(stream.readPosition(), stream.size());
    // The cast is made on a reference, so a member read back as a different type throws
    // std::bad_cast here instead of handing the caller a null pointer.
    return std::unique_ptr<Member>(&dynamic_cast<Member&>(*copy.release()));
}

// Instantiated once for each type in AllTypes. The tests index samples up to s[3], so
// Samples<T>::values() has to supply at least four entries for each of those types.
template <typename T> class TypedDAMembers : public testing::Test
{
protected:
    std::vector<T> samples = Samples<T>::values();
};

TYPED_TEST_SUITE(TypedDAMembers, AllTypes);

} // namespace

// The parameter value is tried without and with a script, because the script flag travels in the
// stream beside the script text and the plain value.
TYPED_TEST(TypedDAMembers, ParameterValuesAndPropertyInstancesRoundTrip)
{
    // The base class depends on the template parameter, so samples is found only when it is named
    // through this->.
    const auto& s = this->samples;
    DAParameterValueDefinition<TypeParam> plain("da_Gain", "p_Gain", DAParameterIndex(3, 4), s[2]);
    DAParameterValueDefinition<TypeParam> scripted("da_Gain", "p_Gain", DAParameterIndex(1, 0), s[1], "x * 2");
    for (auto* original : { &plain, &scripted }) {
        const auto copy = copyOf(*original);
        EXPECT_EQ(copy->getValueType(), ValueTypeTraits<TypeParam>::code);
        EXPECT_EQ(copy->getDaName(), "da_Gain");
        EXPECT_EQ(copy->getParameterName(), "p_Gain");
        EXPECT_EQ(copy->getIndex(), original->getIndex());
        EXPECT_TRUE(copy->getValue() == original->getValue());
        EXPECT_EQ(copy->hasScript(), original->hasScript());
        EXPECT_EQ(copy->getScript(), original->getScript());
    }

    // Giving a script as the third argument is enough to set the flag; the value s[3] is still
    // stored and must survive next to it.
    PropertyInstanceDefinition<TypeParam> property("channels", s[3], "NumChans");
    const auto copy = copyOf(property);
    EXPECT_EQ(copy->getValueType(), ValueTypeTraits<TypeParam>::code);
    EXPECT_EQ(copy->getName(), "channels");
    EXPECT_TRUE(copy->hasScript());
    EXPECT_EQ(copy->getScript(), "NumChans");
    EXPECT_TRUE(copy->getValue() == s[3]);
    // A member read from a stream takes the flag as written.
    PropertyInstanceDefinition<TypeParam> empty;
    EXPECT_FALSE(copyOf(empty)->hasScript());
}

// The writer puts both script texts into the stream at either version, and only the reader looks
// at the version. At 10 the scripts therefore come back empty and their 2 * (4 + 1) = 10 bytes
// stay behind; at 11 nothing is left.
TEST(DAMemberStream, LayoutScriptsAreReadOnlyAboveVersion10)
{
    // Factories instead of finished members, so that one loop can create and own a fresh member of
    // each of the three kinds.
    const std::function<StructureMember*()> kinds[] = {
        [] { return new LayoutDADefinition("da", "in", "out", 0, 0, "1", "2"); },
        [] { return new ToDADefinition("da", "in", 0, "1", "2"); },
        [] { return new FromDADefinition("da", "out", 0, "1", "2"); },
    };
    for (const auto& make : kinds) {
        std::unique_ptr<StructureMember> original(make());
        SCOPED_TRACE(original->getKind());
        for (int version : { 10, 11 }) {
            FrameworkTest::VersionedStream stream(version);
            StructureMember::writeMember(stream, original.get());
            std::unique_ptr<StructureMember> copy(StructureMember::readMember(stream));
            // All three kinds share this base, which is where the DA name and the two scripts are
            // read from.
            const auto& member = dynamic_cast<DALayoutMember&>(*copy);
            EXPECT_EQ(member.getDaName(), "da");
            EXPECT_EQ(member.getXScript(), version > 10 ? "1" : "");
            EXPECT_EQ(member.getYScript(), version > 10 ? "2" : "");
            // Version 10 leaves both texts (u32 length and one byte each) unread.
            EXPECT_EQ(stream.size() - stream.readPosition(), version > 10 ? 0u : 10u);
        }
    }
}

// The name and index in the text are the ones passed to describe, not the member's own: each
// member is called "ignored" and that word must not appear. The spacing is compared exactly, and
// FromDA puts no blank after the comma where the other two do.
TEST(DAMemberDescribe, LayoutElementsDescribeTheirPortsAndIndex)
{
    const DAParameterIndex index(1, 2);
    ToDADefinition to("ignored", "in", 0, "", "");
    FromDADefinition from("ignored", "out", 0, "", "");
    LayoutDADefinition via("ignored", "in", "out", 0, 0, "", "");
    EXPECT_EQ(to.describe("da_X", index), "To DA : da_X(in[1, 2])");
    EXPECT_EQ(from.describe("da_X", index), "From DA : da_X(out[1,2])");
    EXPECT_EQ(via.describe("da_X", index), "Via DA : da_X(in[1, 2]out[1, 2])");
    // Indexes print as unsigned 32-bit numbers, so the largest one must not turn into -1.
    EXPECT_EQ(to.describe("da_X", DAParameterIndex(4294967295u, 0)), "To DA : da_X(in[4294967295, 0])");

    // These two kinds have nothing to add and return the given text unchanged.
    DeviceAbstractionDefinition da(1, 2, "da");
    DAParameterValueDefinition<int> value("da", "p", index, 1);
    EXPECT_EQ(da.describe("text", index), "text");
    EXPECT_EQ(value.describe("text", index), "text");
}

namespace {

// A recording structure bound to an object that holds the device abstraction
// Channel_1_da (3), with a per-channel group of two (x offset 3, DA ids
// stepping by 10) at the top; scripts run on the real Lua host.
class DAMemberBuild : public testing::Test
{
protected:
    // Only Channel_1_da exists on the object. The group repeats twice, so a member that looks up
    // its DA by decorated name finds one in the first repetition and none in the second.
    DAMemberBuild()
    {
        root.addChild(object);
        object->addDeviceAbstraction(3, "Channel_1_da", new DeviceAbstraction(3, "Channel_1_da", type, nullptr), true);
        builder.bind(object);
        builder.addMember(group);
    }

    // The builder's list grows with every walk and is returned as a copy, so a test that expects
    // calls from more than one build has to clear builder.calls in between.
    Calls build()
    {
        builder.walk();
        return builder.calls;
    }

    // Fields are constructed in this order and destroyed in reverse: the Lua host and the
    // interface exist before root and builder and outlive both.
    FrameworkTest::LuaHost lua;
    DeviceAbstractionInterface type { 42, "Test" };
    FrameworkTest::TestRoot root;
    VexObject* object = new VexObject(10, 100, "Mixer");
    RecordingBuilder builder;
    // The four StartDelta values are the start and step for SV ids, DA ids, x and y. A default one
    // starts at 0 and steps by 1, so the repetitions get DA id offsets 0 and 10, x offset 3 both
    // times, and y offsets 0 and 1.
    MemberGroup* group = new MemberGroup(
        MemberGroup::PerChannel, 0, "Channel", 2u, StartDelta(), StartDelta(0, 10), StartDelta(3, 0), StartDelta());
};

} // namespace

TEST_F(DAMemberBuild, LayoutElementIndexesComeFromTheOffsetsOrTheirScripts)
{
    // Without a script x is the group's offset 3 and y the offset 0; a
    // script's result replaces the offset.
    struct Case
    {
        const char* script;
        const char* index;
    };
    // Results are cut towards zero and reduced to 32 bits: -2.9 becomes -2 and then 4294967294,
    // and 2^40 + 5 keeps its low part, 5. NaN, the infinities, 1e300 and text that is no number
    // give 0, while true gives 1. In the last case Channel is the group's counter, 1 in the first
    // repetition, so the result is 2.
    const Case cases[] = {
        { "2", "2" },
        { "-1", "4294967295" },
        { "2.9", "2" },
        { "-2.9", "4294967294" },
        { "0/0", "0" },
        { "math.huge", "0" },
        { "-math.huge", "0" },
        { "1e300", "0" },
        { "2^40 + 5", "5" },
        { "'x'", "0" },
        { "1 < 2", "1" },
        { "Channel + 1", "2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        RecordingBuilder structure;
        structure.bind(object);
        // One repetition with x starting at 3 keeps each case to three calls. A structure of its
        // own per case keeps earlier calls out of the comparison.
        auto* repeated = new MemberGroup(
            MemberGroup::PerChannel, 0, "Channel", 1u, StartDelta(), StartDelta(), StartDelta(3, 0), StartDelta());
        structure.addMember(repeated);
        // The script goes in as x for ToDA, as y for FromDA and as both for LayoutDA, so each
        // coordinate is tried alone and together. An empty script leaves the offset in place,
        // hence the 3 in the addFromDA text. The leading "::" keeps the group's decoration off the
        // name, hence plain "da".
        repeated->addMember(new ToDADefinition("da", "in", 0, c.script, ""));
        repeated->addMember(new FromDADefinition("da", "out", 0, "", c.script));
        repeated->addMember(new LayoutDADefinition("::da", "in", "out", 0, 0, c.script, c.script));
        structure.walk();
        const std::string n = c.index;
        EXPECT_EQ(structure.calls,
            (Calls { "addToDA(Channel_1_da, (" + n + ", 0))", "addFromDA(Channel_1_da, (3, " + n + "))",
                "addLayoutDA(da, (" + n + ", " + n + "))" }));
    }
}

// The id passed to the builder is the DA's own id plus the group's DA offset: 1 + 0 = 1 and 1 + 10
// = 11. The properties are set between the begin and end calls of their DA.
TEST_F(DAMemberBuild, DefinitionsBuildTheirDAUnderTheOffsetIdAndDecoratedName)
{
    auto* inGroup = new DeviceAbstractionDefinition(1, 121, "da");
    inGroup->addMember(new PropertyInstanceDefinition<unsigned char>("channels", 0, "id + Channel"));
    group->addMember(inGroup);
    // Added beside the group and not inside it, so it keeps its id 2 and its bare name even though
    // the group was walked just before.
    builder.addMember(new DeviceAbstractionDefinition(2, "Peq", "plain"));
    // The property's script sees the DA's own id (without offset) and the group's counter.
    EXPECT_EQ(build(),
        (Calls { "buildDeviceAbstraction(begin, 1, Channel_1_da)", "setProperty(channels, 2)",
            "buildDeviceAbstraction(end, 1, Channel_1_da)", "buildDeviceAbstraction(begin, 11, Channel_2_da)",
            "setProperty(channels, 3)", "buildDeviceAbstraction(end, 11, Channel_2_da)",
            "buildDeviceAbstraction(begin, 2, plain)", "buildDeviceAbstraction(end, 2, plain)" }));
    // The recorder also keeps which member made each call; the first must be the definition
    // itself.
    EXPECT_EQ(builder.callers.front(), inGroup);
}

// While the exception leaves the nested members, each one appends its own source location, so the
// message lists property, DA and group from the inside out. The missing end call shows that a DA
// whose child failed is not completed.
TEST_F(DAMemberBuild, AFailingChildLeavesTheDAUnendedAndGainsItsLocation)
{
    auto* da = new DeviceAbstractionDefinition(1, 121, "da");
    da->setSourceLocation("@ LINE : 6");
    auto* property = new PropertyInstanceDefinition<unsigned char>("channels", 0, "4");
    property->setSourceLocation("@ LINE : 7");
    da->addMember(property);
    group->addMember(da);
    group->setSourceLocation("@ LINE : 5");
    // The hook runs after the call text has been recorded, which is why the refused setProperty
    // still shows up in the expected calls.
    builder.onCall = [](const std::string& line) {
        if (line.rfind("setProperty", 0) == 0)
            throw TQ2Exception("refused");
    };
    FrameworkTest::expectFailure([&] { builder.walk(); }, "refused\n@ LINE : 7\n@ LINE : 6\n@ LINE : 5");
    EXPECT_EQ(builder.calls, (Calls { "buildDeviceAbstraction(begin, 1, Channel_1_da)", "setProperty(channels, 4)" }));
}

// The reference's own id moves by the group's DA offset, 5 + 10 = 15, and its own name is
// decorated. Only the name it refers to depends on the script flag.
TEST_F(DAMemberBuild, ReferencesNameTheirDAByDecorationOrByScript)
{
    struct Case
    {
        const char* reference;
        bool script;
        const char* referenced;
    };
    // A plain name is decorated like any member name, while a script's result is taken as it
    // stands. The script sees id as 5, without the offset, giving "da_5". A script that fails,
    // such as concatenating nil, yields an empty name, and a boolean becomes its text.
    const Case cases[] = {
        { "src", false, "Channel_1_src" },
        { "'da_' .. id", true, "da_5" },
        { "'Channel_1_da'", true, "Channel_1_da" },
        { "nil .. 1", true, "" },
        { "1 < 2", true, "true" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        RecordingBuilder structure;
        structure.bind(object);
        auto* repeated = new MemberGroup(MemberGroup::PerChannel, 0, "Channel", 1u, {}, StartDelta(10, 0), {}, {});
        structure.addMember(repeated);
        repeated->addMember(new DAReferenceDefinition(5, 0u, "ref", c.reference, c.script));
        structure.walk();
        EXPECT_EQ(structure.calls,
            (Calls { "bindDeviceAbstractionReference(15, Channel_1_ref, " + std::string(c.referenced) + ")" }));
    }
}

// The group's x offset 3 is added to the member's index (1, 0), giving (4, 0), and the DA is
// passed by the id 3 under which the object holds it. The member for "other" finds no DA in either
// repetition and is skipped without an error.
TEST_F(DAMemberBuild, ParameterValuesAddTheOffsetsAndDropWhatTheyCannotSet)
{
    // Channel_2_da is not there: the second repetition adds nothing.
    auto* value = new DAParameterValueDefinition<float>("da", "p_Gain", DAParameterIndex(1, 0), 2.5f);
    group->addMember(value);
    group->addMember(new DAParameterValueDefinition<float>("other", "p_Gain", DAParameterIndex(), 1.0f));
    EXPECT_EQ(build(), (Calls { "addParameterValue(3, (4, 0))" }));
    EXPECT_EQ(builder.callers.front(), value);

    // What the builder reports of the DA, its parameter or element is dropped;
    // other failures are not.
    builder.calls.clear();
    // The call is recorded before the hook throws, so the list looks the same as before; what is
    // tested is that build() returns normally.
    builder.onCall = [](const std::string&) { throw BadDAParameterException(0); };
    EXPECT_EQ(build(), (Calls { "addParameterValue(3, (4, 0))" }));
    builder.onCall = [](const std::string&) { throw std::runtime_error("out of memory"); };
    EXPECT_EQ(FrameworkTest::messageOf([&] { build(); }), "out of memory");
}

// One member of every kind is built twice, first stopped by the filter alone and then by the
// conditions alone.
TEST_F(DAMemberBuild, ExcludedCategoriesBuildNothing)
{
    group->addMember(new DeviceAbstractionDefinition(1, 121, "da"));
    group->addMember(new DAReferenceDefinition(5, 0u, "ref", "src", false));
    group->addMember(new DAParameterValueDefinition<float>("da", "p_Gain", DAParameterIndex(), 1.0f));
    group->addMember(new LayoutDADefinition("da", "", "", 0, 0, "", ""));
    group->addMember(new ToDADefinition("da", "", 0, "", ""));
    group->addMember(new FromDADefinition("da", "", 0, "", ""));
    builder.addMember(new PropertyInstanceDefinition<int>("p", 0, "1"));
    InstantiationFilter filter;
    for (auto category : { InstantiationCategory::DeviceAbstractions, InstantiationCategory::DAReferences,
             InstantiationCategory::DAParameterValues, InstantiationCategory::LayoutDAs,
             InstantiationCategory::LayoutToDAs, InstantiationCategory::LayoutFromDAs,
             InstantiationCategory::PropertyValues })
        filter.setFiltered(category, true);
    VexObjectSettings settings;
    settings.setInstantiationFilter(filter);
    builder.useSettings(&settings);
    EXPECT_EQ(build(), Calls {});

    // A false Condition likewise.
    builder.useSettings(nullptr);
    for (const auto& member : group->getMembers())
        member->setCondition("1 > 2");
    // The property was added to the builder and not to the group, so the loop above does not reach
    // it; it is the builder's last member.
    builder.getMembers().back()->setCondition("false");
    EXPECT_EQ(build(), Calls {});
}

namespace {

// A float parameter p_Gain (four columns, -10..10) and a text parameter p_Label.
struct GainAndLabel : DeviceAbstractionInterface
{
    // The ids 1 and 2 given here are the ones gain(), label() and the tests below use to address
    // the parameters.
    GainAndLabel()
        : DeviceAbstractionInterface(42, "Test")
    {
        addParameterDefinition(
            new DAParameterDefinition<float>(1, "p_Gain", 0, -10.0f, 10.0f, 0.0f, 4, 1, VexString(), VexString()));
        addParameterDefinition(new DAParameterDefinition<VexString>(
            2, "p_Label", 0, VexString(), VexString(), VexString("none"), 1, 1, VexString(), VexString()));
    }
};

// A device abstraction of that type; scripts run on the real Lua host.
class ParameterValueApply : public testing::Test
{
protected:
    // With root as parent, successful sets show up in root.parameterChanges, which the first test
    // counts.
    ParameterValueApply() { da.setParentPO(&root); }

    double gain(std::uint32_t x) { return da.getParameterDouble(1, DAParameterIndex(x, 0)); }
    VexString label() { return da.getParameterString(2, DAParameterIndex()); }

    // The device abstraction is constructed from type, so type has to be declared before it. The
    // same order makes root outlive da, which points to it as its parent.
    FrameworkTest::LuaHost lua;
    GainAndLabel type;
    FrameworkTest::TestRoot root;
    DeviceAbstraction da { 1, "da", type, nullptr };
};

} // namespace

// The index passed in decides which element is set, not the one stored in the member: the stored
// index is (0, 0), yet column 2 changes. The value 20 is limited to the parameter's maximum of 10.
TEST_F(ParameterValueApply, TheOwnValueNeedsAParameterOfItsType)
{
    DAParameterValueDefinition<float>("da", "p_Gain", DAParameterIndex(), 20.0f)
        .applyToParameter(da, 1, DAParameterIndex(2, 0));
    EXPECT_EQ(gain(2), 10.0);
    DAParameterValueDefinition<VexString> text("da", "p_Label", DAParameterIndex(), "Main");
    text.applyToParameter(da, 2, DAParameterIndex());
    EXPECT_EQ(label(), "Main");
    // Both sets reached the object.
    EXPECT_EQ(root.parameterChanges.size(), 2u);
    // A text value is refused by the float parameter instead of being converted. In the next check
    // the type fits, but column 4 lies past the four columns 0 to 3.
    EXPECT_THROW(text.applyToParameter(da, 1, DAParameterIndex()), BadDAParameterTypeException);
    EXPECT_THROW(DAParameterValueDefinition<float>("da", "p_Gain", DAParameterIndex(), 1.0f)
                     .applyToParameter(da, 1, DAParameterIndex(4, 0)),
        BadDAParameterIndexException);
}

// With a script, the parameter's type no longer has to match the member's: an int member sets the
// float parameter here and the text parameter further down.
TEST_F(ParameterValueApply, ScriptsSetNumbersAsNumbersAndEverythingElseAsText)
{
    // The member's own value and type play no part.
    const auto apply = [&](const char* script, std::uint32_t parameter, const DAParameterIndex& index) {
        DAParameterValueDefinition<int>("da", "p", DAParameterIndex(), 99, script)
            .applyToParameter(da, parameter, index);
    };
    struct NumberCase
    {
        const char* script;
        double gain;
    };
    // Text that reads as a number counts as one, true counts as 1, and 40 is limited to 10. Every
    // expected value differs from the one before it, so a set that did nothing would be noticed.
    for (const auto& c : { NumberCase { "2^3", 8 }, NumberCase { "'-6.5'", -6.5 }, NumberCase { "3 > 2", 1 },
             NumberCase { "40", 10 } }) {
        SCOPED_TRACE(c.script);
        apply(c.script, 1, DAParameterIndex(1, 0));
        EXPECT_EQ(gain(1), c.gain);
    }
    struct TextCase
    {
        const char* script;
        const char* label;
    };
    // nil and a table both give empty text. Each follows a case that left a label behind, so the
    // empty result must really have been written.
    for (const auto& c : { TextCase { "'Main' .. 2", "Main2" }, TextCase { "nil", "" }, TextCase { "'Aux'", "Aux" },
             TextCase { "{}", "" } }) {
        SCOPED_TRACE(c.script);
        apply(c.script, 2, DAParameterIndex());
        EXPECT_EQ(label(), c.label);
    }
}

/*
 * Tests how a state variable definition travels through streams, picks its control law, creates
 * state variables and builds its members. The typed tests repeat for each value type, with sample
 * values as limits and a law registered under 6001 for the length of a test. The plain tests use
 * ids without a law or register their own. Where the owner matters, a definition is first bound
 * through bindToOwner; where building matters, a recording builder turns the walk into call lines
 * to compare.
 */
#include "definitions/SVDefinition.h"
#include "RecordingBuilder.h"
#include "TableEvaluator.h"
#include "ValueSamples.h"
#include "VersionedStream.h"
#include "definitions/EnumDefinition.h"
#include "definitions/MemberGroup.h"
#include "definitions/StartDelta.h"
#include "laws/ControlLawRegistry.h"
#include "objects/VexObject.h"
#include "objects/VexObjectSettings.h"
#include "statevariables/DefaultControlLaws.h"
#include "statevariables/SV.h"
#include "values/Exceptions.h"
#include "values/VexMemoryStream.h"

#include <memory>

using namespace TQ2;
using FrameworkTest::RecordingBuilder;

namespace {

// An owner that logs validation and change calls.
class LoggingOwner : public VexObject
{
public:
    LoggingOwner()
        : VexObject(3, 100, "Owner")
    { }
    // Neither override touches the value, so this owner observes without influencing. The log
    // shows whether a state variable consulted its owner on the way to a value.
    void validateSVChange(SVBase*, VexValue&, const GlobalAddress&) override { log.push_back("validate"); }
    void onSVChange(SVBase*, bool, const GlobalAddress&) override { log.push_back("change"); }
    std::vector<std::string> log;
};

// Binds a definition (and what it holds) to an owner, as an instantiation does.
void bindToOwner(StructureMember& member, VexObject* owner)
{
    // Numbering starts at 1, so a definition bound alone gets id 1, the value the round trip test
    // expects back.
    std::uint32_t counter = 1;
    member.assignIds(owner, counter);
}

template <typename T> class SVDefinitions : public testing::Test
{
protected:
    // The samples are filled before the law is made from them. At least four are needed: the tests
    // take 0 and 3 as outer limits, 1 as a default inside them and 2 as a lower maximum.
    SVDefinitions()
        : samples(Samples<T>::values())
    {
        registerControlLaw(6001, new ControlLaw<T>(unitsNone, samples[0], samples[3]), "DefinitionLaw");
    }
    ~SVDefinitions() override { deleteControlLaws(); }

    std::vector<T> samples;
};

TYPED_TEST_SUITE(SVDefinitions, AllTypes);

} // namespace

TYPED_TEST(SVDefinitions, StreamRoundTripLooksTheLawUpAgain)
{
    const auto& s = this->samples;
    SVDefinition<TypeParam> written(7, 6001, "Gain", "G", 0x50002, 5, s[0], s[3], s[1]);
    written.setEnumLabels({ "a", "b" });
    written.setProperty("Unit", VexValue(VexString("dB")));
    bindToOwner(written, nullptr);
    VexMemoryStream stream;
    written.writeToStream(stream);

    SVDefinition<TypeParam> back;
    back.readFromStream(stream);
    // Nothing may be left over: reader and writer have to agree on the length of the data.
    EXPECT_EQ(stream.size() - stream.readPosition(), 0u);
    EXPECT_EQ(back.getId(), 1u);
    EXPECT_EQ(back.getSVId(), 7);
    EXPECT_EQ(back.getClassId(), 6001);
    EXPECT_EQ(back.getName(), "Gain");
    EXPECT_EQ(back.getAlias(), "G");
    EXPECT_EQ(back.getFlags(), 0x50002u);
    EXPECT_EQ(back.getInstanceFlags(), 5);
    EXPECT_TRUE(back.hasOwnEnumLabels());
    EXPECT_EQ(back.getEnumLabels(), (std::vector<VexString> { "a", "b" }));
    EXPECT_TRUE(back.getMin() == s[0]);
    EXPECT_TRUE(back.getMax() == s[3]);
    EXPECT_TRUE(back.getDefault() == s[1]);
    // Compared by address: reading finds the registered law through the class id 6001 and does not
    // make a copy of it.
    EXPECT_EQ(&back.getControlLaw(), getControlLaw(6001));
    EXPECT_EQ(back.getProperty("Unit", VexValue()).toString(), "dB");
    EXPECT_EQ(back.getValueType(), ValueTypeTraits<TypeParam>::code);
}

TYPED_TEST(SVDefinitions, CreatesStateVariablesAtTheClampedDefault)
{
    const auto& s = this->samples;
    // The default lies above the maximum: the state variable starts clamped,
    // and the owner hears nothing of it.
    SVDefinition<TypeParam> definition(7, 6001, "Gain", "", 0x50000, 1, s[0], s[2], s[3]);
    LoggingOwner owner;
    bindToOwner(definition, &owner);
    // The created state variables belong to the caller. They are declared after the definition and
    // the owner and so are destroyed before both, which matters because they refer back to the
    // definition.
    std::unique_ptr<SVBase> plain(definition.createSV(9));
    std::unique_ptr<SVBase> named(definition.createSV(10, "Gain_10", "G10"));
    auto& typed = static_cast<SV<TypeParam>&>(*plain);
    // Types without a range are not clamped and keep s[3] although the maximum is s[2].
    const TypeParam expected = ValueTypeTraits<TypeParam>::hasRange ? s[2] : s[3];
    EXPECT_TRUE(typed.getValue(InternalAddress(), false) == expected);
    EXPECT_EQ(plain->getId(), 9);
    EXPECT_EQ(named->getName(), "Gain_10");
    EXPECT_EQ(named->getAlias(), "G10");
    EXPECT_EQ(&named->getDefinition(), static_cast<const ISVDefinitionBase*>(&definition));
    EXPECT_TRUE(owner.log.empty());
}

TEST(SVDefinition, UnregisteredOrMistypedLawsFallBackToTheDefaultLaw)
{
    // An int law under an id that a float definition uses. Like the missing law for 6999, it makes
    // the definition answer the shared default law for float, so callers get a usable reference in
    // both cases.
    registerControlLaw(6002, new ControlLaw<int>(unitsNone, 0, 5), "IntLaw");
    SVDefinition<float> unregistered(1, 6999, "A", "", 0, 7, 0, 1, 0);
    SVDefinition<float> mistyped(1, 6002, "B", "", 0, 7, 0, 1, 0);
    for (SVDefinition<float>* definition : { &unregistered, &mistyped }) {
        EXPECT_EQ(&definition->getControlLaw(), &defaultControlLaw<float>());
        EXPECT_EQ(&definition->getControlLawBase(), static_cast<ControlLawBase*>(&defaultControlLaw<float>()));
        EXPECT_TRUE(definition->getEnumLabels().empty());
    }
    // Labels of its own, even none, are answered as set.
    auto* labelled = new ControlLaw<int>(unitsNone, 0, 1);
    labelled->setEnumLabels({ "Off", "On" });
    registerControlLaw(6003, labelled, "Labelled");
    SVDefinition<int> own(1, 6003, "C", "", 0, 7, 0, 1, 0);
    // With no labels of its own set yet, the definition answers those of its law.
    EXPECT_EQ(own.getEnumLabels(), (std::vector<VexString> { "Off", "On" }));
    own.setEnumLabels({});
    EXPECT_TRUE(own.getEnumLabels().empty());
    // There is no fixture to clean up here, so the test removes the laws itself; otherwise 6002
    // and 6003 would stay registered for later tests.
    deleteControlLaws();
}

TEST(SVDefinition, OwnerAndLimits)
{
    SVDefinition<float> definition(4, 6999, "Gain", "", 0, 7, 0, 10, 5);
    try {
        definition.getOwner();
        FAIL() << "an unbound definition answered an owner";
    } catch (const OwnerNotSetException& e) {
        EXPECT_STREQ(e.what(), "SV Owner not set");
    }
    EXPECT_THROW(definition.getInstanceName(4), OwnerNotSetException);

    // A new limit reaches the state variables without an override of their own.
    LoggingOwner owner;
    bindToOwner(definition, &owner);
    std::unique_ptr<SVBase> follows(definition.createSV(4));
    std::unique_ptr<SVBase> overridden(definition.createSV(5));
    // An override on the state variable itself. The definition's later maximum of 8 must pass it
    // by, while the other one follows to 1..8 and keeps its value 5, which lies inside.
    static_cast<SV<float>&>(*overridden).setMax(20);
    definition.setMax(8);
    definition.setMin(1);
    EXPECT_EQ(static_cast<SV<float>&>(*follows).getMax(), 8.0f);
    EXPECT_EQ(static_cast<SV<float>&>(*follows).getMin(), 1.0f);
    EXPECT_EQ(static_cast<SV<float>&>(*follows).getValue(InternalAddress(), false), 5.0f);
    EXPECT_EQ(static_cast<SV<float>&>(*overridden).getMax(), 20.0f);
}

TEST(SVDefinition, VersionFourStreamsCarryNoInstanceFlags)
{
    // Written by hand, so the order of the writes is the version 4 format and must match what
    // readFromStream expects. Instance flags are absent, and the definition read has 7, which is 1
    // + 2 + 4: enabled, with both out values in use.
    FrameworkTest::VersionedStream stream(4);
    stream.writeULong(0); // properties
    stream.writeString(""); // Condition
    stream.writeString(""); // source location
    stream.writeULong(0); // children
    stream.writeULong(2); // definition id
    stream.writeUWord(4);
    stream.writeUWord(6999);
    stream.writeString("Gain");
    stream.writeString("");
    stream.writeULong(0x10000);
    stream.writeUByte(0); // no labels of its own
    stream.writeULong(0);
    // The first pass is for the minimum, the second for the maximum. Each writes its limit three
    // times, and the default 5 follows after both.
    for (short limit : { 0, 10 }) {
        stream.writeUWord(0);
        stream.writeString("");
        for (int i = 0; i < 3; ++i)
            stream.writeWord(limit);
        stream.writeULong(0); // attribute labels
    }
    stream.writeWord(5);
    SVDefinition<short> read;
    read.readFromStream(stream);
    EXPECT_EQ(read.getInstanceFlags(), 7);
    EXPECT_EQ(read.getMax(), 10);
    EXPECT_EQ(read.getDefault(), 5);
    EXPECT_EQ(stream.size() - stream.readPosition(), 0u);
}

TEST(SVDefinition, FindsByIdAndByName)
{
    SVDefinition<float> gain(3, 6999, "Gain", "", 0, 7, 0, 1, 0);
    std::uint32_t id = 0;
    // The searched name may be longer than the definition's: "InputGain" ends in "Gain" and
    // matches, while "Gai" is too short. An empty definition name, as below, matches even
    // "anything".
    EXPECT_TRUE(gain.findSVByName("InputGain", id));
    EXPECT_EQ(id, 3u);
    EXPECT_FALSE(gain.findSVByName("Gai", id));
    SVDefinition<float> unnamed(8, 6999, "", "", 0, 7, 0, 1, 0);
    EXPECT_TRUE(unnamed.findSVByName("anything", id));
    EXPECT_EQ(id, 8u);

    MemberInfo info;
    EXPECT_FALSE(gain.findSVById(4, info));
    EXPECT_TRUE(gain.findSVById(3, info));
    VexString name;
    info.composeName(name);
    EXPECT_EQ(name, "Gain");
}

TEST(SVDefinition, BuildsThroughTheBuilder)
{
    FrameworkTest::TableEvaluator evaluator;
    RecordingBuilder builder;
    // The first StartDelta moves the SV id by 10 per repetition, giving 3 for Ch_1 and 13 for
    // Ch_2.
    auto* group
        = new MemberGroup(0, 1, "Ch", 2, StartDelta(0, 10), StartDelta(0, 0), StartDelta(0, 0), StartDelta(0, 0));
    builder.addMember(group);
    auto* definition = new SVDefinition<float>(3, 6999, "Gain", "", 0, 7, 0, 1, 0);
    group->addMember(definition);
    definition->addMember(new EnumDefinition("Off", false));
    auto* conditional = new EnumDefinition("On", false);
    // "id" reads the definition's own SV id, whatever the group adds.
    conditional->setCondition("id == 3");
    // Conditions are looked up by their text, and 1.0 counts as true, so the entry is built in
    // both repetitions.
    evaluator.table["id == 3"] = VexValue(1.0);
    definition->addMember(conditional);
    builder.walk();
    // Both repetitions build the enumeration entry whose Condition reads "id".
    EXPECT_EQ(builder.calls,
        (std::vector<std::string> { "buildSv(begin, 3, Ch_1_Gain, )", "addEnumValue(Off)", "addEnumValue(On)",
            "buildSv(end, 3, Ch_1_Gain, )", "buildSv(begin, 13, Ch_2_Gain, )", "addEnumValue(Off)", "addEnumValue(On)",
            "buildSv(end, 13, Ch_2_Gain, )" }));
    EXPECT_TRUE(definition->hasVariable("id"));
    EXPECT_FALSE(definition->hasVariable("Id"));
    // Even the name "x" is answered with the SV id 3, so hasVariable is what tells a known name
    // from an unknown one.
    EXPECT_EQ(definition->getVariable("x").getType(), VexValueType::UWord);
    EXPECT_EQ(definition->getVariable("x").toString(), "3");
}

TEST(SVDefinition, IdsWrapAndExcludedDefinitionsBuildNothing)
{
    RecordingBuilder builder;
    SVDefinition<float> definition(10, 6999, "Gain", "", 0, 7, 0, 1, 0);
    MemberInfo info;
    // 65530 + 10 is 65540, which wraps to 4 in 16 bits.
    definition.instantiate(builder, 65530, 0, 0, 0, info, true);
    EXPECT_EQ(builder.calls.front(), "buildSv(begin, 4, Gain, )");

    VexObjectSettings settings;
    InstantiationFilter filter;
    filter.setFiltered(InstantiationCategory::SVs, true);
    settings.setInstantiationFilter(filter);
    RecordingBuilder excluded;
    excluded.useSettings(&settings);
    // With a member inside, the empty call list also shows that the subtree of an excluded
    // definition is skipped.
    definition.addMember(new EnumDefinition("Off", false));
    definition.instantiate(excluded, 0, 0, 0, 0, info, true);
    EXPECT_TRUE(excluded.calls.empty());
}

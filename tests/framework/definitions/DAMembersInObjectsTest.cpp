/*
 * Builds objects from definition trees and checks what becomes of device abstractions (DAs),
 * references to them, properties, parameter values and layouts. The fixture registers one DA
 * interface with the device's factory, and the tests put together a tree, build an object from it
 * and look at the result through describe and the object's getters. The tree has to be complete
 * before the build, and the order of its members can matter: a parameter value reaches only a DA
 * that was built before it. Scripts in the definitions are run during the build and supply names,
 * indexes and values.
 */
#include "StructureFixture.h"

#include "definitions/AttributeDefinition.h"
#include "definitions/DAParameterDefinition.h"
#include "definitions/DAParameterValueDefinition.h"
#include "definitions/DAReferenceDefinition.h"
#include "definitions/DeviceAbstractionDefinition.h"
#include "definitions/DeviceAbstractionInterface.h"
#include "definitions/FromInputDefinition.h"
#include "definitions/InputDefinition.h"
#include "definitions/LayoutDADefinition.h"
#include "definitions/LayoutDefinition.h"
#include "definitions/MemberGroup.h"
#include "definitions/OutputDefinition.h"
#include "definitions/PropertyInstanceDefinition.h"
#include "definitions/ToDADefinition.h"
#include "definitions/ToOutputDefinition.h"
#include "objects/DAParameter.h"
#include "objects/WireEnd.h"

using namespace TQ2;
using namespace StructureTest;

namespace {

// Links the registered interface to the definitions made by mix(). A definition may also name the
// type by the text "Mix".
const std::uint32_t mixType = 77;

// A float grid p_Gain (-10..10) as wide as the DA's "channels" property, a
// text p_Label, and one audio input and output port parameter.
struct MixInterface : DeviceAbstractionInterface
{
    // The tests use these parameter ids as plain numbers: 1 in gain() and width(), 2 for the label
    // and 3 for the input port in the wiring. Renumbering them here means changing those places
    // too.
    MixInterface()
        : DeviceAbstractionInterface(mixType, "Mix")
    {
        // Elements that nothing sets read as the default 0.0, which the tests use to show that a
        // value was dropped.
        addParameterDefinition(
            new DAParameterDefinition<float>(1, "p_Gain", 0, -10.0f, 10.0f, 0.0f, 1, 1, "channels", VexString()));
        addParameterDefinition(new DAParameterDefinition<VexString>(
            2, "p_Label", 0, VexString(), VexString(), VexString(), 1, 1, VexString(), VexString()));
        addParameterDefinition(
            new DAInPortDefinition<VexString>(3, "in", 0, 1, "", "", "", 1, 1, VexString(), VexString()));
        addParameterDefinition(
            new DAOutPortDefinition<VexString>(4, "out", 0, 1, "", "", "", 1, 1, VexString(), VexString()));
    }
};

// Objects built by real class structures on a real device, with real Lua.
class DAMembersInObjects : public StructureTestBase
{
protected:
    // Has to happen before a build, as the definitions find the interface by its type. The pointer
    // is handed over; the fixture neither keeps nor deletes it.
    DAMembersInObjects() { device->getDAFactory().registerInterface(new MixInterface()); }

    // Only the DA ids and the column offset vary between the tests. The start applies to channel 1
    // and the delta is added for each further channel.
    static MemberGroup* channels(std::uint32_t count, StartDelta daIds, StartDelta x = StartDelta(0, 0))
    {
        return new MemberGroup(MemberGroup::PerChannel, 0, "Channel", count, StartDelta(), daIds, x, StartDelta(0, 0));
    }
    static DeviceAbstractionDefinition* mix(std::uint32_t daId, const char* name)
    {
        return new DeviceAbstractionDefinition(daId, mixType, name);
    }

    // Reads one element in row 0 of p_Gain. The cast back to float lets the tests compare with
    // float literals exactly.
    static float gain(VexObject& object, std::uint32_t daId, std::uint32_t x)
    {
        return static_cast<float>(object.getDeviceAbstraction(daId)->getParameterDouble(1, DAParameterIndex(x, 0)));
    }
    static std::uint32_t width(VexObject& object, std::uint32_t daId)
    {
        return object.getDeviceAbstraction(daId)->getParameter(1)->getWidth();
    }
};

} // namespace

TEST_F(DAMembersInObjects, DAsTakeTheGroupsIdsAndNamesAndAreSizedByTheirProperties)
{
    VexObjectStructure structure;
    structure.addMember(new AttributeDefinition<unsigned char>(10, "NumChans", 1, 8, 4));
    // Start 0 and delta 10 turn DA id 1 into 1 for the first channel and 11 for the second.
    MemberGroup* group = channels(2, StartDelta(0, 10));
    structure.addMember(group);
    DeviceAbstractionDefinition* perChannel = mix(1, "da");
    group->addMember(perChannel);
    // The script yields the attribute's value 4, and p_Gain takes its width from this property, so
    // both channels get four columns.
    perChannel->addMember(new PropertyInstanceDefinition<unsigned char>("channels", 0, "NumChans"));
    // Run once for each channel, with Channel holding its number. In DA 11 this gives "ch2/1": the
    // id seen by the script is 1, not the shifted DA id.
    perChannel->addMember(new PropertyInstanceDefinition<VexString>("label", "", "'ch' .. Channel .. '/' .. id"));
    // By type name, with the class's literal value.
    auto* plain = new DeviceAbstractionDefinition(2, "Mix", "plain");
    plain->setProperty("channels", VexValue(2u));
    structure.addMember(plain);

    VexObject* object = build(structure);
    // DAs are listed by id, so 2 stands before 11 although the group was added first. Names inside
    // the group gain the channel prefix, which the plain DA lacks.
    EXPECT_EQ(describe(*object),
        (Lines { "attribute 10 NumChans = 4", "da 1 Channel_1_da of Mixer", "da 2 plain of Mixer",
            "da 11 Channel_2_da of Mixer" }));
    EXPECT_EQ(width(*object, 1), 4u);
    EXPECT_EQ(width(*object, 11), 4u);
    EXPECT_EQ(width(*object, 2), 2u);
    EXPECT_EQ(object->getDeviceAbstraction(11)->getProperty("label", VexValue()), VexValue(VexString("ch2/1")));
    EXPECT_EQ(
        object->getDeviceAbstraction(1)->getProperty("channels", VexValue()), VexValue(static_cast<unsigned char>(4)));
}

TEST_F(DAMembersInObjects, ParameterValuesSetTheirElementOrNothing)
{
    VexObjectStructure structure;
    DeviceAbstractionDefinition* da = mix(1, "da");
    // Gives p_Gain the columns 0 to 3, the range against which the indexes below are measured.
    da->setProperty("channels", VexValue(4u));
    // One channel with start 2, so 2 is added to the column of the parameter values in the group.
    MemberGroup* group = channels(1, StartDelta(0, 0), StartDelta(2, 0));
    structure.addMember(group);
    group->addMember(da);
    // Before its DA: dropped.
    group->addMember(new DAParameterValueDefinition<float>("later", "p_Gain", DAParameterIndex(), 9.0f));
    // Column 1 + 2 = 3 receives 5.5.
    group->addMember(new DAParameterValueDefinition<float>("da", "p_Gain", DAParameterIndex(1, 0), 5.5f));
    // The DA has no parameter of this name; the build goes on without it.
    group->addMember(new DAParameterValueDefinition<float>("da", "p_None", DAParameterIndex(0, 0), 1.0f));
    // An int value does not fit a float parameter. It aims at column 0 + 2 = 2, which is why that
    // column is expected to stay 0.
    group->addMember(new DAParameterValueDefinition<int>("da", "p_Gain", DAParameterIndex(0, 0), 1));
    // Column 7 + 2 = 9 lies past the last column 3, so nothing is set.
    group->addMember(new DAParameterValueDefinition<float>("da", "p_Gain", DAParameterIndex(7, 0), 1.0f));
    // The offset 2 wraps these indexes round to column 0.
    group->addMember(new DAParameterValueDefinition<float>("da", "p_Gain", DAParameterIndex(-2u, 0), 0.0f, "2 * 3"));
    // As an unsigned number -2u is 4294967294, and adding 2 overflows to 0. Unsigned arithmetic
    // makes this well defined, and p_Label has no column but 0.
    group->addMember(
        new DAParameterValueDefinition<VexString>("da", "p_Label", DAParameterIndex(-2u, 0), "", "'L' .. Channel"));
    group->addMember(mix(2, "later"));

    VexObject* object = build(structure);
    // The script's 2 * 3 wins over the literal 0.0 given beside it.
    EXPECT_EQ(gain(*object, 1, 0), 6.0f);
    EXPECT_EQ(gain(*object, 1, 1), 0.0f);
    EXPECT_EQ(gain(*object, 1, 2), 0.0f);
    EXPECT_EQ(gain(*object, 1, 3), 5.5f);
    EXPECT_EQ(object->getDeviceAbstraction(1)->getParameterString(2, DAParameterIndex()), "L1");
    EXPECT_EQ(gain(*object, 2, 0), 0.0f);
}

TEST_F(DAMembersInObjects, ReferencesShareAnEnclosingObjectsDA)
{
    VexObjectStructure outer;
    outer.addMember(mix(3, "shared"));
    VexObject* parent = build(outer, VexObjectSettings(), 10);

    // An empty expected list means that the reference yields no DA and the child is still built.
    struct Case
    {
        const char* label;
        DAReferenceDefinition* reference;
        Lines expected;
    };
    // The last argument tells whether the text is a script or the name itself. In the third case
    // joining nil to a number is a Lua error, which must not escape from the build. A type of 0
    // still finds the DA of type 77.
    const Case cases[] = {
        { "by name", new DAReferenceDefinition(5, 0u, "ref", "shared", false), { "da 5 shared of Mixer" } },
        { "by script", new DAReferenceDefinition(5, "Mix", "ref", "'sha' .. 'red'", true), { "da 5 shared of Mixer" } },
        { "a failing script", new DAReferenceDefinition(5, 0u, "ref", "nil .. 1", true), {} },
        { "a name no object has", new DAReferenceDefinition(5, 0u, "ref", "other", false), {} },
    };
    std::uint32_t id = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        VexObjectStructure inner;
        inner.addMember(c.reference);
        auto* child = new VexObject(id, 500, "Child" + std::to_string(id), &inner);
        ++id;
        // The child must hang below its parent before it is initialised, because the reference is
        // resolved through the enclosing objects.
        parent->addChild(child);
        child->initialise(VexObjectSettings());
        EXPECT_EQ(describe(*child), c.expected);
        if (!c.expected.empty()) {
            // Compares pointers: the child knows the parent's own DA under the name "ref". Its id
            // in the child is the reference's 5, while the parent files it under 3.
            EXPECT_EQ(child->getDeviceAbstraction("ref"), parent->getDeviceAbstraction("shared"));
            EXPECT_EQ(child->getDeviceAbstractionId("ref"), 5u);
        }
    }
    // The children do not own the shared DA: deleting them leaves it to its owner.
    vd->deleteChildren();
}

// The same property name is used at five places with the values 1 to 5, so a value that landed on
// the wrong target shows up as a wrong number. The literal 0 would appear if a script were not
// run.
TEST_F(DAMembersInObjects, PropertiesGoToWhatIsBeingBuilt)
{
    VexObjectStructure structure;
    DeviceAbstractionDefinition* da = mix(1, "da");
    da->addMember(new PropertyInstanceDefinition<int>("p", 0, "1"));
    auto* in = new InputDefinition("In", 1);
    in->addMember(new PropertyInstanceDefinition<int>("p", 0, "2"));
    auto* out = new OutputDefinition("Out", 1);
    out->addMember(new PropertyInstanceDefinition<int>("p", 0, "3"));
    auto* attribute = new AttributeDefinition<int>(10, "Mode", 0, 5, 1);
    attribute->addMember(new PropertyInstanceDefinition<int>("p", 0, "4"));
    // The casts give the list a single element type; the four pointers have different types, from
    // which none could be deduced.
    for (StructureMember* member : { static_cast<StructureMember*>(da), static_cast<StructureMember*>(in),
             static_cast<StructureMember*>(out), static_cast<StructureMember*>(attribute) })
        structure.addMember(member);
    // Added last and directly to the structure, so it must reach the object itself and not the
    // attribute built just before.
    structure.addMember(new PropertyInstanceDefinition<int>("p", 0, "5"));

    VexObject* object = build(structure);
    EXPECT_EQ(describe(*object),
        (Lines { "attribute 10 Mode = 1 p=4", "da 1 da of Mixer", "in In type 1 p=2", "out Out type 1 p=3" }));
    // The listing shows no properties for the DA or the object, so these two are asked directly.
    EXPECT_EQ(object->getDeviceAbstraction(1)->getProperty("p", VexValue()), VexValue(1));
    EXPECT_EQ(object->getProperty("p", VexValue()), VexValue(5));
}

TEST_F(DAMembersInObjects, LayoutsThroughDAsWireTheirPorts)
{
    VexObjectStructure structure;
    structure.addMember(new AttributeDefinition<unsigned char>(10, "NumChans", 1, 8, 4));
    structure.addMember(mix(1, "da"));
    structure.addMember(new InputDefinition("In", 1));
    structure.addMember(new OutputDefinition("Out", 1));
    auto* path = new LayoutDefinition(LayoutDefinition::SinglePath);
    structure.addMember(path);
    path->addMember(new FromInputDefinition("In", 1));
    // The column script gives 4 - 1 = 3 and the row stays 0, hence da(3, 0) in the listing.
    path->addMember(new LayoutDADefinition("da", "", "", 0, 0, "NumChans - 1", ""));
    path->addMember(new ToOutputDefinition("Out", 1));
    auto* sink = new LayoutDefinition(LayoutDefinition::Auto);
    structure.addMember(sink);
    sink->addMember(new FromInputDefinition("In", 1));
    // Here the column is the literal 0 and the row script gives 1, hence da(0, 1).
    sink->addMember(new ToDADefinition("::da", "in", 0, "", "1"));

    VexObject* object = build(structure);
    const Lines lines = describe(*object);
    // Stops the test here if lines are missing, since the checks below index the list directly.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], "layout 0: 11 In(0, 0) 13 da(3, 0) 12 Out(0, 0)");
    EXPECT_EQ(lines[5], "layout 1: 11 In(0, 0) 14 da(0, 1)");

    // The map is keyed by the receiving end, so the one input can feed two DA ports. The texts
    // read as kind, DA id/parameter id and index of the receiver, then the kind of the source.
    WireMap wires;
    object->collectConnections(wires);
    std::vector<std::string> sinks;
    for (const auto& wire : wires)
        sinks.push_back(std::to_string(wire.first.getKind()) + " " + std::to_string(wire.first.getElement().daId) + "/"
            + std::to_string(wire.first.getElement().parameterId) + text(wire.first.getElement().index) + " <- "
            + std::to_string(wire.second.getKind()));
    // The output is fed by the DA, and parameter 3 of DA 1 is fed by the input at (0, 1) and at
    // (3, 0). The order is that of the map, not of the layouts.
    EXPECT_EQ(sinks, (std::vector<std::string> { "1 0/0(0, 0) <- 2", "2 1/3(0, 1) <- 0", "2 1/3(3, 0) <- 0" }));
}

/*
 * Builds device records in memory, runs them against a device node and checks what was created,
 * reused, replaced or refused. Control goes from a DeviceConfig through its VD records to their
 * nested object records, and the results are read back by looking objects up on the live VD. Some
 * tests start from the fixture's own device and fill it through instantiate; others take a
 * ready-made one from makeFixtureDevice, so that the record meets objects that already exist.
 * Failures are compared as whole messages, which makes the order of the location and child lines
 * part of the tested behaviour.
 */
#include "ExpectFailure.h"
#include "FixtureDevice.h"

#include "objects/Attribute.h"
#include "readers/DeviceConfig.h"
#include "statevariables/SVBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using FrameworkTest::expectFailure;
using FrameworkTest::FixtureClasses;
using TQ2::DeviceConfig;
using TQ2::ObjectInstanceConfig;
using TQ2::VexObjectSettings;
using TQ2::VexString;
using TQ2::VexValue;

namespace {

// A value's location is the text an error quotes directly below its first line. Without one, that
// line of the message is empty, as the tests with plain values show.
VexValue located(const VexValue& value, const char* location)
{
    VexValue copy(value);
    copy.setLocation(location);
    return copy;
}

// The device starts without VD 0, so a test either lets instantiate create it or adds one by hand
// first. The record from fixtureRecord is built anew on each call, so a test can change its copy
// freely.
class DesignInstantiationTest : public ::testing::Test
{
protected:
    DesignInstantiationTest()
        : device(7, 1000, FixtureClasses::NodeClass, "Speaker")
    {
        // Registered before a test creates objects, because the test on device abstraction maps
        // looks up "PeqDA" on the PEQ object. The second device in that test gets an interface of
        // its own for the same reason.
        device.getDAFactory().registerInterface(new TQ2::DA_TarvikParamInterface());
    }

    TQ2::Node& node() { return device.getNode(); }
    // Dereferences the lookup result at once, so call it only when that VD is on the node, after
    // instantiate or addVD.
    TQ2::VD& vd(std::uint8_t id = 0) { return *node().getVD(id, TQ2::internalRequester); }
    // Asks hasChild first, so an absent id gives null. Ids are searched on the VD as a whole: the
    // band and the shelf are found here by id although they sit below the PEQ.
    TQ2::VexObject* object(std::uint32_t id, std::uint8_t vdId = 0)
    {
        return vd(vdId).hasChild(id, TQ2::internalRequester) ? vd(vdId).getChild(id, TQ2::internalRequester) : nullptr;
    }
    // The object and the state variable must both exist, since no step of the chain is checked.
    // The result is taken as a short, so expected values have to fit that type.
    std::int16_t svValue(std::uint32_t objectId, std::uint16_t svId)
    {
        return object(objectId)
            ->getSV(svId, TQ2::internalRequester)
            ->getVexValue(TQ2::internalRequester, false)
            .get<short>();
    }

    // VD 0 of the node class, with the fixture's gain and PEQ objects, the
    // PEQ holding a band with a shelf below it.
    static DeviceConfig fixtureRecord()
    {
        DeviceConfig config(0, "My Speaker");
        VexObjectSettings vdSettings;
        // Appears on a created VD as attribute 4 with the text "2.1".
        vdSettings.setAttributeValue(VexString("Software_Version"), VexValue(VexString("2.1")));
        vdSettings.setPropertyValue("LoomworkPath", VexValue(VexString("LW")));
        // The name given here does not reach the VD: after creation it is called "Node", which is
        // why the record uses a word that would stand out.
        TQ2::VDInstanceConfig& vd = config.addVDInstance(0, FixtureClasses::NodeClass, "Ignored", vdSettings);
        vd.addWire(TQ2::Wire("", "in", false, "", "out", true));
        VexObjectSettings gain;
        // Name and id address the same state variable on purpose. Reading back 7 and not 5 shows
        // in which order instantiate applies the two kinds of value.
        gain.setSvValue(VexString("Channel_1_Gain"), located(VexValue(VexString("5")), "@ LINE : 5"));
        gain.setSvValue(1, located(VexValue(static_cast<short>(7)), "@ LINE : 6"));
        vd.addChild(FixtureClasses::GainId, FixtureClasses::GainClass, "Output Gain", gain).setLocation("@ LINE : 4");
        // The reference is used for the PEQ's children before anything else is added to the VD.
        // Keep that order: another addChild on the VD could move the record if the children are
        // held in a vector.
        ObjectInstanceConfig& peq
            = vd.addChild(FixtureClasses::PeqId, FixtureClasses::PeqClass, "Peq", VexObjectSettings());
        peq.setLocation("@ LINE : 8");
        VexObjectSettings band;
        band.setSvValue(1, VexValue(static_cast<short>(100)));
        ObjectInstanceConfig& bandConfig
            = peq.addChild(FixtureClasses::BandId, FixtureClasses::BandClass, "Band 1", band);
        bandConfig.setLocation("@ LINE : 9");
        bandConfig.addChild(FixtureClasses::ShelfId, FixtureClasses::ShelfClass, "Shelf", VexObjectSettings())
            .setLocation("@ LINE : 10");
        return config;
    }

    // Declared before the device, so the classes are constructed first and destroyed last, and
    // they are there for the device's whole life.
    FixtureClasses classes;
    TQ2::Device device;
};

// Follows the record from top to bottom. The parents are checked as well as the values, because a
// lookup by id alone would also succeed if the shelf or the band had been created at the wrong
// level.
TEST_F(DesignInstantiationTest, FreshNodeGetsNodeVDWithNodeAttributesAndObjects)
{
    DeviceConfig config = fixtureRecord();
    config.instantiate(node());

    EXPECT_EQ(vd().getName(), "Node");
    EXPECT_EQ(vd().getClassId(), FixtureClasses::NodeClass);
    // The node attributes come after initialise and take the settings' value.
    ASSERT_TRUE(vd().hasAttribute(4));
    EXPECT_EQ(vd().getAttribute(4)->getValueAsString(), "2.1");
    EXPECT_EQ(vd().getProperty("LoomworkPath", VexValue()).toString(), "LW");
    EXPECT_EQ(vd().getWires().size(), 1u);
    // The value by id is set last and stays.
    EXPECT_EQ(svValue(FixtureClasses::GainId, 1), 7);
    EXPECT_EQ(svValue(FixtureClasses::BandId, 1), 100);
    EXPECT_EQ(object(FixtureClasses::ShelfId)->getParentPO(), object(FixtureClasses::BandId));
    EXPECT_EQ(object(FixtureClasses::BandId)->getParentPO(), object(FixtureClasses::PeqId));
}

// The record asks for the node class and the VD on the node has class 4242, yet this is no error
// for a VD, unlike for an object, where a differing class leads to replacement. Name, class,
// attributes and properties stay, while wires and child objects are still added.
TEST_F(DesignInstantiationTest, ExistingVDOfAnotherClassIsReusedUnchanged)
{
    TQ2::VD* existing = TQ2::createVD(0, 4242, "Other");
    node().addVD(existing);
    existing->initialise(VexObjectSettings());
    DeviceConfig config = fixtureRecord();
    TQ2::InstantiationFilter filter;
    // One set category makes the bits non-empty, so the checks below can tell settings that
    // received the filter from settings that were left alone.
    filter.setFiltered(TQ2::InstantiationCategory::Layouts, true);
    config.instantiate(node(), &filter);

    EXPECT_EQ(&vd(), existing);
    EXPECT_EQ(vd().getName(), "Other");
    EXPECT_EQ(vd().getClassId(), 4242);
    EXPECT_FALSE(vd().hasAttribute(3)) << "no node attributes for an existing VD";
    EXPECT_EQ(vd().getProperty("LoomworkPath", VexValue(VexString("none"))).toString(), "none");
    EXPECT_EQ(vd().getWires().size(), 1u);
    // An existing VD is not initialised again, so its settings keep no filter;
    // the top-level objects get it, nested ones keep theirs.
    const TQ2::VDInstanceConfig& vdConfig = config.getVDInstances().front();
    EXPECT_TRUE(vdConfig.getSettings().getInstantiationFilter().isEmpty());
    for (const ObjectInstanceConfig& child : vdConfig.getChildren())
        EXPECT_EQ(child.getSettings().getInstantiationFilter().getBits(), filter.getBits());
    // The last child of the VD is the PEQ and its first child is the band, so this looks one level
    // below the objects that get the filter.
    EXPECT_TRUE(vdConfig.getChildren().back().getChildren().front().getSettings().getInstantiationFilter().isEmpty());
}

// The counterpart of the previous test: here the VD does not exist yet, so its settings are used
// to initialise it and must carry the filter by then.
TEST_F(DesignInstantiationTest, FilterGoesIntoTheSettingsOfACreatedVD)
{
    DeviceConfig config(0, "D");
    config.addVDInstance(0, FixtureClasses::NodeClass, "Node", VexObjectSettings());
    TQ2::InstantiationFilter filter;
    filter.setFiltered(TQ2::InstantiationCategory::Children, true);
    config.instantiate(node(), &filter);
    EXPECT_EQ(config.getVDInstances().front().getSettings().getInstantiationFilter().getBits(), filter.getBits());
}

// Objects are compared by address, which would reveal a replacement by an equal object. The gain
// is set to -1 between the runs; without that, a 7 left over from the first run would look the
// same as a 7 set again.
TEST_F(DesignInstantiationTest, SecondRunCreatesNothingAndSetsValuesAgain)
{
    DeviceConfig config = fixtureRecord();
    config.instantiate(node());
    TQ2::VexObject* gain = object(FixtureClasses::GainId);
    TQ2::VexObject* shelf = object(FixtureClasses::ShelfId);
    gain->getSV(1, TQ2::internalRequester)
        ->setVexValue(VexValue(static_cast<short>(-1)), TQ2::internalRequester, false);

    config.instantiate(node());
    EXPECT_EQ(object(FixtureClasses::GainId), gain);
    EXPECT_EQ(object(FixtureClasses::ShelfId), shelf);
    EXPECT_EQ(svValue(FixtureClasses::GainId, 1), 7);
    EXPECT_EQ(vd().getWires().size(), 2u) << "wires are appended on each run";
}

// The ready-made device has the band below the PEQ, but the record lists it directly below the VD.
// The lookup goes by id within the VD and the class matches, so the band keeps its parent and
// takes the value 12. Object 9 is new and is created below the band where it really sits.
TEST_F(DesignInstantiationTest, ObjectFoundUnderAnotherParentStaysThere)
{
    std::unique_ptr<TQ2::Device> fixture = FrameworkTest::makeFixtureDevice();
    TQ2::VD& fixtureVD = *fixture->getNode().getVD(0, TQ2::internalRequester);
    TQ2::VexObject* band = fixtureVD.getChild(FixtureClasses::BandId, TQ2::internalRequester);

    DeviceConfig config(0, "D");
    TQ2::VDInstanceConfig& vdConfig = config.addVDInstance(0, FixtureClasses::NodeClass, "Node", VexObjectSettings());
    VexObjectSettings bandSettings;
    bandSettings.setSvValue(1, VexValue(static_cast<short>(12)));
    ObjectInstanceConfig& bandConfig
        = vdConfig.addChild(FixtureClasses::BandId, FixtureClasses::BandClass, "Band 1", bandSettings);
    bandConfig.addChild(FixtureClasses::ShelfId, FixtureClasses::ShelfClass, "Shelf", VexObjectSettings());
    bandConfig.addChild(9, FixtureClasses::ShelfClass, "Shelf 2", VexObjectSettings());
    config.instantiate(fixture->getNode());

    EXPECT_EQ(fixtureVD.getChild(FixtureClasses::BandId, TQ2::internalRequester), band);
    EXPECT_EQ(band->getParentPO()->getId(), FixtureClasses::PeqId);
    EXPECT_EQ(band->getSV(1, TQ2::internalRequester)->getVexValue(TQ2::internalRequester, false).get<short>(), 12);
    EXPECT_EQ(fixtureVD.getChild(9, TQ2::internalRequester)->getParentPO(), band);
}

// The record uses the PEQ's id with the gain class. The old object has to go before its id can be
// used again, and the band and shelf go with it because they hang below it; the record does not
// list them, so nothing brings them back.
TEST_F(DesignInstantiationTest, ClassMismatchReplacesTheObjectAndWhatIsBelowIt)
{
    std::unique_ptr<TQ2::Device> fixture = FrameworkTest::makeFixtureDevice();
    TQ2::VD& fixtureVD = *fixture->getNode().getVD(0, TQ2::internalRequester);
    DeviceConfig config(0, "D");
    config.addVDInstance(0, FixtureClasses::NodeClass, "Node", VexObjectSettings())
        .addChild(FixtureClasses::PeqId, FixtureClasses::GainClass, "Peq", VexObjectSettings());
    config.instantiate(fixture->getNode());

    EXPECT_EQ(
        fixtureVD.getChild(FixtureClasses::PeqId, TQ2::internalRequester)->getClassId(), FixtureClasses::GainClass);
    EXPECT_FALSE(fixtureVD.hasChild(FixtureClasses::BandId, TQ2::internalRequester));
    EXPECT_FALSE(fixtureVD.hasChild(FixtureClasses::ShelfId, TQ2::internalRequester));
}

// A run of apply switches creation off and must switch it on again even when it throws, otherwise
// a later instantiate with the same record would refuse to create. An object of another class
// counts as one that would have to be created, so the PEQ is refused and not replaced.
TEST_F(DesignInstantiationTest, ApplyCreatesNothingAndRestoresCreateMissing)
{
    std::unique_ptr<TQ2::Device> fixture = FrameworkTest::makeFixtureDevice();
    DeviceConfig config(0, "D");
    config.setSourceFile("speaker.xml");
    VexObjectSettings gain;
    gain.setSvValue(1, VexValue(static_cast<short>(33)));
    TQ2::VDInstanceConfig& vdConfig = config.addVDInstance(0, FixtureClasses::NodeClass, "Node", VexObjectSettings());
    vdConfig.addChild(FixtureClasses::GainId, FixtureClasses::GainClass, "Output Gain", gain);
    vdConfig.addChild(FixtureClasses::PeqId, FixtureClasses::GainClass, "Peq", VexObjectSettings())
        .setLocation("@ LINE : 7");
    expectFailure([&] { config.apply(fixture->getNode()); },
        "Cannot create object in config\n@ LINE : 7\n Failed on child: Peq\n\nIN FILE : speaker.xml");
    EXPECT_TRUE(config.getCreateMissing());
    TQ2::VD& fixtureVD = *fixture->getNode().getVD(0, TQ2::internalRequester);
    EXPECT_EQ(
        fixtureVD.getChild(FixtureClasses::PeqId, TQ2::internalRequester)->getClassId(), FixtureClasses::PeqClass);
    // The gain comes before the PEQ in the record, so its 33 was already set when the PEQ failed.
    // Values applied before a failure are not taken back.
    EXPECT_EQ(fixtureVD.getChild(FixtureClasses::GainId, TQ2::internalRequester)
                  ->getSV(1, TQ2::internalRequester)
                  ->getVexValue(TQ2::internalRequester, false)
                  .get<short>(),
        33);

    // A missing object and a missing VD.
    DeviceConfig missing(0, "D");
    TQ2::VDInstanceConfig& zero = missing.addVDInstance(0, FixtureClasses::NodeClass, "Node", VexObjectSettings());
    zero.addChild(77, FixtureClasses::GainClass, "New", VexObjectSettings()).setLocation("@ LINE : 3");
    expectFailure([&] { missing.apply(fixture->getNode()); },
        "Cannot create object in config\n@ LINE : 3\n Failed on child: New\n\nIN FILE : ");
    // With the failing object gone, the run gets past VD 0 and reaches VD 1, which the device
    // lacks. That message names neither a location nor a child, as the failure belongs to no
    // object.
    zero.getChildren().clear();
    VexObjectSettings vdValues;
    vdValues.setSvValue(VexString("Nothing"), VexValue(1));
    missing.addVDInstance(1, FixtureClasses::NodeClass, "Second", VexObjectSettings());
    expectFailure([&] { missing.apply(fixture->getNode()); }, "Cannot create vd in config\n\nIN FILE : ");
    EXPECT_FALSE(fixture->getNode().hasVD(1, TQ2::internalRequester));
    EXPECT_TRUE(missing.getCreateMissing());
}

// The lines are the cause, the value's location, the object's location, the child's name, an empty
// line and the file. The file part is blank because no source file was set on the record.
TEST_F(DesignInstantiationTest, ValueForAMissingStateVariableGivesSixLines)
{
    DeviceConfig config = fixtureRecord();
    config.getVDInstances().front().getChildren().front().getSettings().setSvValue(
        VexString("Nope"), located(VexValue(VexString("1")), "@ LINE : 14"));
    // Replaces the "@ LINE : 4" from fixtureRecord, so that 12 in the message can only have come
    // from the object and 14 only from the value.
    config.getVDInstances().front().getChildren().front().setLocation("@ LINE : 12");
    const std::string message
        = "SV not found. SV name = Nope\n@ LINE : 14\n@ LINE : 12\n Failed on child: Output Gain\n\nIN FILE : ";
    // On the object just created, then on the existing one.
    expectFailure<TQ2::BadSVException>([&] { config.instantiate(node()); }, message);
    expectFailure<TQ2::BadSVException>([&] { config.instantiate(node()); }, message);

    DeviceConfig byId = fixtureRecord();
    // This value has no location, so the message has an empty line where the first case has "@
    // LINE : 14".
    byId.getVDInstances().front().getChildren().front().getSettings().setSvValue(9, VexValue(1));
    expectFailure([&] { byId.instantiate(node()); },
        "SV not found. SV id = 9\n\n@ LINE : 4\n Failed on child: Output Gain\n\nIN FILE : ");
}

// Each level adds its own location and name while the exception travels outwards, so the message
// reads from the inside out: value 11, shelf 10, band 9, PEQ 8. The VD adds nothing.
TEST_F(DesignInstantiationTest, NestedFailureCarriesEachLevel)
{
    DeviceConfig config = fixtureRecord();
    ObjectInstanceConfig& shelf
        = config.getVDInstances().front().getChildren().back().getChildren().front().getChildren().front();
    shelf.getSettings().setSvValue(5, located(VexValue(1), "@ LINE : 11"));
    expectFailure([&] { config.instantiate(node()); },
        "SV not found. SV id = 5\n@ LINE : 11\n@ LINE : 10\n Failed on child: Shelf\n@ LINE : 9\n Failed on child: "
        "Band "
        "1\n@ LINE : 8\n Failed on child: Peq\n\nIN FILE : ");
}

// The first run creates the PEQ with the properties of its class; the map is added to the record
// only afterwards, so the second run applies it to an object that already exists.
TEST_F(DesignInstantiationTest, DeviceAbstractionMapsOfExistingObjects)
{
    DeviceConfig config = fixtureRecord();
    config.instantiate(node());
    ObjectInstanceConfig& peq = config.getVDInstances().front().getChildren().back();
    peq.getSettings().setDAProperties("PeqDA", { { "KtPath", VexValue(VexString("Root/User EQ")) } });
    config.instantiate(node());
    TQ2::DeviceAbstraction* da = object(FixtureClasses::PeqId)->getDeviceAbstraction(VexString("PeqDA"));
    EXPECT_EQ(da->getProperty("KtPath", VexValue()).toString(), "Root/User EQ");
    EXPECT_EQ(da->getProperty("width", VexValue(VexString("gone"))).toString(), "gone") << "the map is replaced";

    // The PEQ exists at this point, so a map for an unknown device abstraction is an error. The
    // message shows id 0 and not the name that was looked for.
    peq.getSettings().setDAProperties("NoSuchDA", { { "KtPath", VexValue(VexString("x")) } });
    expectFailure([&] { config.instantiate(node()); },
        "Missing device abstraction. Id = 0\n@ LINE : 8\n Failed on child: Peq\n\nIN FILE : ");

    // A map for a DA the new object lacks is not used.
    TQ2::Device other(8, 1001, FixtureClasses::NodeClass, "Other");
    other.getDAFactory().registerInterface(new TQ2::DA_TarvikParamInterface());
    // Still has the "NoSuchDA" map, but here the PEQ is created and not found. There is nothing to
    // compare: an exception would fail the test.
    config.instantiate(other.getNode());
}

// The failure arises while the object is being created, yet it gets the same location and child
// lines as a failing value and is still expected as its own exception type.
TEST_F(DesignInstantiationTest, UnknownClassFailsWithTheObjectsContext)
{
    DeviceConfig config(0, "D");
    config.addVDInstance(0, FixtureClasses::NodeClass, "Node", VexObjectSettings())
        .addChild(3, 4242, "Unknown", VexObjectSettings())
        .setLocation("@ LINE : 2");
    expectFailure<TQ2::BadProcessingObjectTypeException>([&] { config.instantiate(node()); },
        "Unknown processing object type = 4242\n@ LINE : 2\n Failed on child: Unknown\n\nIN FILE : ");
}

// Replacing an object removes everything below it, which would include the very place where the
// new object is to go. In each row the record's class differs from that of the object with the
// same id, so without this rule a replacement would follow.
TEST_F(DesignInstantiationTest, EnclosingObjectsAreNotReplaced)
{
    struct Row
    {
        const char* what;
        std::function<void(TQ2::VDInstanceConfig&)> build;
        const char* message;
    };
    const std::vector<Row> rows {
        { "the VD itself",
            [](TQ2::VDInstanceConfig& vd) {
                // Object id 0 stands for the VD itself, so a child with that id collides with its
                // own container.
                vd.addChild(0, FixtureClasses::GainClass, "Zero", VexObjectSettings()).setLocation("@ LINE : 2");
            },
            "Cannot replace enclosing object in config. Object id = 0\n@ LINE : 2\n Failed on child: Zero\n\nIN FILE "
            ": " },
        { "the parent",
            [](TQ2::VDInstanceConfig& vd) {
                // The outer PEQ record matches the existing object and is accepted; the inner one
                // repeats its id, 3, with another class. Neither has a location, hence the empty
                // line before each child name.
                vd.addChild(FixtureClasses::PeqId, FixtureClasses::PeqClass, "Peq", VexObjectSettings())
                    .addChild(FixtureClasses::PeqId, FixtureClasses::GainClass, "Again", VexObjectSettings());
            },
            "Cannot replace enclosing object in config. Object id = 3\n\n Failed on child: Again\n\n Failed on "
            "child: Peq\n\nIN FILE : " },
        { "an ancestor",
            [](TQ2::VDInstanceConfig& vd) {
                // The clash is two levels up, with the band in between, so comparing with the
                // direct parent alone would miss it.
                vd.addChild(FixtureClasses::PeqId, FixtureClasses::PeqClass, "Peq", VexObjectSettings())
                    .addChild(FixtureClasses::BandId, FixtureClasses::BandClass, "Band 1", VexObjectSettings())
                    .addChild(FixtureClasses::PeqId, FixtureClasses::ShelfClass, "Up", VexObjectSettings());
            },
            "Cannot replace enclosing object in config. Object id = 3\n\n Failed on child: Up\n\n Failed on child: "
            "Band 1\n\n Failed on child: Peq\n\nIN FILE : " },
    };
    for (const Row& row : rows) {
        // A new device for each row, so that one row cannot change what the next one finds.
        std::unique_ptr<TQ2::Device> fixture = FrameworkTest::makeFixtureDevice();
        DeviceConfig config(0, "D");
        row.build(config.addVDInstance(0, FixtureClasses::NodeClass, "Node", VexObjectSettings()));
        SCOPED_TRACE(row.what);
        expectFailure([&] { config.instantiate(fixture->getNode()); }, row.message);
        // The band lies below both the VD and the PEQ, so finding it shows that the refusal came
        // before anything was removed.
        EXPECT_TRUE(fixture->getNode()
                        .getVD(0, TQ2::internalRequester)
                        ->hasChild(FixtureClasses::BandId, TQ2::internalRequester));
    }
}

} // namespace

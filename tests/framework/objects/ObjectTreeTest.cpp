/*
 * Exercises the object tree and what hangs on it: lookups by id and name, access rights,
 * attributes, properties, state variables, users and scenes. The fixture builds three levels of
 * objects by hand, with two state variables on the middle one that share a definition. Requests
 * carry an address whose session decides what is found, and failures arrive as exceptions whose
 * text is compared. Calls pass down the tree for broadcasts and scene capture, and up to the root
 * for parameter changes. Tables reached through free functions are shared between tests, so the
 * class names entered by one are cleared again there.
 */
#include "FakeSVDefinition.h"
#include "FakeStructure.h"
#include "HexBytes.h"
#include "TestRoot.h"
#include "objects/Attribute.h"
#include "objects/ClassRegistries.h"
#include "objects/DAParameter.h"
#include "objects/User.h"
#include "objects/VexObject.h"
#include "statevariables/SV.h"
#include "statevariables/Scene.h"
#include "values/VexMemoryStream.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TQ2;
using FrameworkTest::hexBytes;

namespace {

// root (1) → "Gain" (10) → "Inner" (20); "Gain" holds SVs 12 "Level" and 13.
class ObjectTree : public testing::Test
{
protected:
    ObjectTree()
    {
        gain = new VexObject(10, 100, "Gain");
        inner = new VexObject(20, 100, "Inner");
        root.addChild(gain);
        gain->addChild(inner);
        // This address is used by one of the rows below as a requester, where it opens the
        // object's own state variables.
        gain->setAddress(NetObjectAddress(3, 0, 10));
        // Both state variables are made with this one definition, so a change to it, such as
        // setting a flag, counts for both.
        definition.owner = gain;
        definition.max = 100;
        gain->addSv(new SV<short>(definition, 12), "Level");
        gain->addSv(new SV<short>(definition, 13));
        // A second name for SV 12; looking up "Volume" yields 12 as "Level" does.
        gain->addSvAlias(gain->getSV(12, internal), "Volume");
    }

    FrameworkTest::TestRoot root { 1 };
    VexObject* gain;
    VexObject* inner;
    FakeDefinition<short> definition;
    // Default-made, which is session 1, the one that holds every right.
    InternalAddress internal;
};

// Gives back the result or the text of a framework error, so both kinds of outcome fit in one
// string column. Other exceptions pass through and fail the test.
std::string outcome(const std::function<std::string()>& f)
{
    try {
        return f();
    } catch (const TQ2Exception& e) {
        return e.what();
    }
}

} // namespace

TEST_F(ObjectTree, LookupsCheckRights)
{
    const NetObjectAddress own(3, 0, 10);
    struct Requester
    {
        const char* what;
        std::function<void()> grant;
        const GlobalAddress* address;
    };
    const InternalAddress session5(5);
    const InternalAddress session0(0);
    const struct
    {
        const char* what;
        // These three columns are granted to session 5 whoever the requester is. In the last row
        // session 5 holds everything, and session 0 still finds nothing.
        std::uint32_t rootRights;
        std::uint32_t gainRights;
        std::uint32_t svRights; // on SV 12 only
        const GlobalAddress* requester;
        const char* child;
        // By id the child's own rights decide, by name those of the parent. With reach on the
        // parent only, id 10 isn't found while "gain" gives "Gain".
        const char* childByName;
        const char* sv12;
        const char* sv13;
    } rows[] = {
        { "session 1", 0, 0, 0, &internal, "Gain", "Gain", "12", "13" },
        { "the object's own address", 0, 0, 0, &own, "Object not found. Object id = 10",
            "Object not found. Object id = gain", "12", "13" },
        { "session 5 with reach on both", RightReach, RightReach, 0, &session5, "Gain", "Gain",
            "SV not found. SV id = 12", "SV not found. SV id = 13" },
        { "session 5 with reach on the parent only", RightReach, 0, 0, &session5, "Object not found. Object id = 10",
            "Gain", "SV not found. SV id = 12", "SV not found. SV id = 13" },
        { "session 5 reading", 0, RightReadSV, 0, &session5, "Object not found. Object id = 10",
            "Object not found. Object id = gain", "12", "13" },
        { "session 5 reading one SV", 0, 0, RightReadSV, &session5, "Object not found. Object id = 10",
            "Object not found. Object id = gain", "12", "SV not found. SV id = 13" },
        { "session 5 setting only", 0, RightSetSV, 0, &session5, "Object not found. Object id = 10",
            "Object not found. Object id = gain", "SV not found. SV id = 12", "SV not found. SV id = 13" },
        { "session 0", RightAll, RightAll, RightAll, &session0, "Object not found. Object id = 10",
            "Object not found. Object id = gain", "SV not found. SV id = 12", "SV not found. SV id = 13" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // All three grants are written for each row, zeros included, so nothing carries over from
        // the row before.
        root.getObjectRights().setSessionRights(Session(5), row.rootRights);
        gain->getObjectRights().setSessionRights(Session(5), row.gainRights);
        gain->getObjectRights().setSvRights(Session(5), 12, row.svRights);
        EXPECT_EQ(outcome([&] { return std::string(root.getChild(10, *row.requester)->getName()); }), row.child);
        // With false the case of the name is ignored; a failure repeats the name as it was asked
        // for, hence "gain" in the expected texts.
        EXPECT_EQ(outcome([&] { return std::string(root.getChild("gain", *row.requester, false)->getName()); }),
            row.childByName);
        EXPECT_EQ(outcome([&] { return std::to_string(gain->getSV(12, *row.requester)->getId()); }), row.sv12);
        EXPECT_EQ(outcome([&] { return std::to_string(gain->getSV(13, *row.requester)->getId()); }), row.sv13);
    }
}

TEST_F(ObjectTree, NamesAndTables)
{
    EXPECT_EQ(root.getChild("Gain", internal, true), gain);
    EXPECT_THROW(root.getChild("gain", internal, true), BadObjectException);
    EXPECT_EQ(gain->getParentPO(), &root);
    // The temporary was never added to a parent, so asking for one throws instead of giving null.
    EXPECT_THROW(VexObject(9, 100, "Orphan").getParentPO(), ParentPoNotSetException);
    // An object that has a parent can't be given another by this call; inner is already below
    // gain.
    EXPECT_THROW(inner->setParentPO(&root), ParentPoAlreadySetException);
    // A refused child stays its caller's.
    VexObject sameId(10, 100, "Other");
    // An id clash and a name clash raise the same kind of text, the first with the id and the
    // second with the name. "added" would come back only if the call succeeded.
    EXPECT_EQ(outcome([&] {
        root.addChild(&sameId);
        return std::string("added");
    }),
        "Object not found. Object id = 10");
    VexObject sameName(11, 100, "Gain");
    EXPECT_EQ(outcome([&] {
        root.addChild(&sameName);
        return std::string("added");
    }),
        "Object not found. Object id = Gain");

    EXPECT_EQ(gain->getSVId("level", internal, false), 12);
    EXPECT_EQ(gain->getSVId("Volume", internal, true), 12);
    EXPECT_THROW(gain->getSVId("level", internal, true), BadSVException);
    EXPECT_FALSE(gain->hasSV("Nothing", internal, false));
    // On the stack, so it relies on being refused: the object must not keep a pointer to it.
    SV<short> duplicate(definition, 12);
    EXPECT_EQ(outcome([&] {
        gain->addSv(&duplicate);
        return std::string("added");
    }),
        "SV already exists. SV id = 12");
    // The name belongs to SV 12 already and can't be moved to SV 13 by adding an alias.
    EXPECT_EQ(outcome([&] {
        gain->addSvAlias(gain->getSV(13, internal), "Level");
        return std::string("added");
    }),
        "SV already exists. SV name = Level");
    std::vector<std::uint32_t> children;
    root.getChildren(children, internal);
    // Direct children only: 20 lies below 10 and isn't listed.
    EXPECT_EQ(children, (std::vector<std::uint32_t> { 10 }));
    root.removeChild(10);
    EXPECT_FALSE(root.hasChild(10, internal));
    EXPECT_THROW(root.removeChild(10), BadObjectException);
}

TEST_F(ObjectTree, AttributesAndVariables)
{
    // The range is 1 to 6, so the "9" set below is stored as 6 without an error.
    gain->addAttribute(new Attribute<unsigned char>(32768, "NumChans", 1, 6, 1));
    // Its id is new but its name is not, and that is enough to be refused. The error gives the id
    // of the newcomer.
    Attribute<int> duplicate(32769, "NumChans", 0, 1, 0);
    EXPECT_EQ(outcome([&] {
        gain->addAttribute(&duplicate);
        return std::string("added");
    }),
        "Duplicate attribute found. Attrib id = 32769");
    EXPECT_EQ(gain->getAttributeId("NumChans"), 32768);
    EXPECT_EQ(
        outcome([&] { return std::to_string(gain->getAttributeId("Nope")); }), "Attribute not found. Attrib id = 0");
    gain->setAttribute(32768, VexString("9"), internal);
    EXPECT_EQ(gain->getAttribute(32768)->getValueAsString(), "6");
    const InternalAddress session5(5);
    EXPECT_EQ(outcome([&] {
        gain->setAttribute(32768, 2.0, session5);
        return std::string("set");
    }),
        "Security exception : User cannot change attribute");
    // Without rights the call leaves the list as it was, 99 included; with rights it replaces the
    // contents instead of appending.
    std::vector<std::uint16_t> ids { 99 };
    gain->getAttributes(ids, session5);
    EXPECT_EQ(ids, (std::vector<std::uint16_t> { 99 }));
    gain->getAttributes(ids, internal);
    EXPECT_EQ(ids, (std::vector<std::uint16_t> { 32768 }));

    // One call finds attributes and state variables by name and keeps their types. For an unknown
    // name it returns a text rather than throwing, so callers can't rely on an exception.
    EXPECT_TRUE(gain->getVariable("NumChans") == VexValue(static_cast<unsigned char>(6)));
    EXPECT_TRUE(gain->getVariable("Level") == VexValue(static_cast<short>(0)));
    EXPECT_EQ(gain->getVariable("Nothing").get<VexString>(), "Variable Not Found!");
    gain->setProperty("Rate", VexValue(2));
    EXPECT_TRUE(gain->getProperty("Rate", VexValue(0)) == VexValue(2));
    EXPECT_TRUE(gain->getProperty("Other", VexValue(7)) == VexValue(7));
    // The stale entry must be gone afterwards: the map is replaced, not added to.
    std::map<VexString, VexValue> properties { { "Stale", VexValue(1) } };
    gain->getProperties(properties);
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_TRUE(properties.at("Rate") == VexValue(2));
}

namespace {

class Listening : public VexObject
{
public:
    // Keeps a reference to the caller's list, which several listeners share, so the list shows the
    // order among them.
    Listening(std::uint32_t id, std::vector<std::uint32_t>& heard)
        : VexObject(id, 100, "L" + std::to_string(id))
        , m_heard(heard)
    { }
    void broadcast(std::uint32_t code) override
    {
        // Notes the id and the code in one number, 30 and 7 giving 30007. It does so before
        // passing the call on, which puts a parent ahead of its children; without the base call
        // the objects below would hear nothing.
        m_heard.push_back(getId() * 1000 + code);
        VexObject::broadcast(code);
    }

private:
    std::vector<std::uint32_t>& m_heard;
};

} // namespace

TEST_F(ObjectTree, BroadcastReachesEveryDescendantOnce)
{
    std::vector<std::uint32_t> heard;
    auto* first = new Listening(30, heard);
    inner->addChild(first);
    first->addChild(new Listening(40, heard));
    gain->addChild(new Listening(50, heard));
    root.broadcast(7);
    // Depth first: 30 and its child 40, both below inner, come before 50, which was added to gain
    // after inner.
    EXPECT_EQ(heard, (std::vector<std::uint32_t> { 30007, 40007, 50007 }));
    EXPECT_EQ(inner->getParentContext(), gain);
}

TEST_F(ObjectTree, ClassNamesOfSVsComeFromTheStructure)
{
    FrameworkTest::FakeStructure structure;
    // Filled before the object is made, because the object takes its copy of the structure while
    // being constructed.
    structure.names = { { "In1_Gain", 14 } };
    auto* made = new VexObject(30, 100, "Made", &structure);
    gain->addChild(made);
    EXPECT_EQ(*structure.copies(), 1);
    structure.names.clear(); // the object holds its own copy

    const InternalAddress session5(5);
    // Names filed in the object come first; the class's names need no rights.
    EXPECT_EQ(made->getSVId("In1_Gain", session5, true), 14);
    EXPECT_TRUE(made->hasSV("In1_Gain", session5, false));
    EXPECT_FALSE(made->hasSV("in1_gain", internal, true));
    EXPECT_THROW(made->getSVId("Other", internal, true), BadSVException);
    // Holds a text beforehand so that a call which writes nothing can be noticed. The second call,
    // for an object without a structure, leaves the first result in place.
    VexString described = "unchanged";
    made->describeSv(14, described);
    EXPECT_EQ(described, "In1_Gain");
    gain->describeSv(12, described);
    EXPECT_EQ(described, "In1_Gain");
}

TEST(ObjectRights, RecordAndQueries)
{
    VexObject object(5, 100, "Object");
    // The default address is session 1, which gets all 32 bits. Session 0 gets none, and neither
    // does a session that was never granted any.
    const InternalAddress session1;
    const InternalAddress session0(0);
    const InternalAddress session7(7);
    EXPECT_EQ(object.getRights(session1), 0xFFFFFFFFu);
    EXPECT_EQ(object.getRights(session0), 0u);
    EXPECT_EQ(object.getRights(session7), 0u);

    ObjectRights& rights = object.getObjectRights();
    rights.setSessionRights(Session(5), RightReadSV);
    const InternalAddress session5(5);
    EXPECT_TRUE(object.hasSvRights(session5, 12, RightReadSV));
    EXPECT_FALSE(object.hasSvRights(session5, 12, RightSetSV));
    // Rights on one state variable add to those of the session: 0x10000 for reading and 0x20000
    // for setting give 0x30000. The last argument of getSvRights is the mask of rights asked for.
    rights.setSvRights(Session(5), 12, RightSetSV);
    EXPECT_TRUE(object.hasSvRights(session5, 12, RightSetSV));
    EXPECT_EQ(rights.getSvRights(Session(5), 12, 0x30000), 0x30000u);
    // Session 9 has no rights on the object as a whole; the grant on SV 12 is enough by itself and
    // yields 0x10000.
    rights.setSvRights(Session(9), 12, RightReadSV);
    EXPECT_EQ(rights.getSvRights(Session(9), 12, 0x30000), 0x10000u);

    ObjectRights record;
    record.setSessionRights(Session(2), 0x10000);
    record.setSvRights(Session(2), 12, 0x20000);
    VexMemoryStream stream;
    record.writeToStream(stream);
    // Compares the exact bytes, so a change to the order or width of the fields fails here even if
    // writing and reading still agree with each other.
    EXPECT_EQ(hexBytes(stream), "00 00 00 03 00 00 00 00 FF FF FF FF 00 01 00 00 00 00 00 01 00 0C 00 02 00 02 00 00");
    ObjectRights back;
    back.readFromStream(stream);
    EXPECT_EQ(back.getSvRights(Session(2), 12, 0x30000), 0x30000u);
    // The second argument is added and the third taken away: 0x10000 becomes 0x1.
    back.modifySessionRights(Session(2), 0x1, 0x10000);
    EXPECT_EQ(back.getSessionRights(Session(2), RightAll), 0x1u);
    // Removes the session's grants on single state variables as well, so the 0x20000 on SV 12 is
    // gone too.
    back.clearSession(Session(2));
    EXPECT_EQ(back.getSvRights(Session(2), 12, 0x30000), 0u);
}

TEST(Users, LoginsAndLimits)
{
    UserTable table = UserTable::withBuiltInUser();
    EXPECT_EQ(table.login("blueberryjams", "blueberryjams").id, 1);
    // A wrong password yields session 0 rather than an exception; an unknown name throws.
    EXPECT_EQ(table.login("blueberryjams", "wrong").id, 0);
    table.releaseSession(Session(1));
    EXPECT_EQ(table.getUser(1).getOpenSessions(), 1u);

    // Two sessions at once: the third login fails with the right password until one is released.
    User& limited = table.addUser(User("guest", "pw", 2));
    EXPECT_EQ(table.getUserId("guest"), 2);
    EXPECT_EQ(table.login("guest", "pw").id, 2);
    EXPECT_EQ(table.login("guest", "pw").id, 2);
    EXPECT_EQ(table.login("guest", "pw").id, 0);
    table.releaseSession(Session(2));
    EXPECT_EQ(limited.getOpenSessions(), 1u);
    EXPECT_EQ(table.login("guest", "pw").id, 2);
    try {
        table.login("nobody", "x");
        FAIL() << "unknown user";
    } catch (const UserNotFoundException& e) {
        EXPECT_STREQ(e.what(), "User not found : nobody");
    }
    EXPECT_THROW(table.releaseSession(Session(9)), UserNotFoundException);
    EXPECT_TRUE(table.hasSession(1));
    EXPECT_FALSE(table.hasSession(9));

    // New users never take 0 (no rights) or 1 (every right).
    UserTable empty;
    const User* added = &empty.addUser(User("a", "b"));
    // Compares addresses: addUser returns the stored user and not a copy, and the first id given
    // is 2.
    EXPECT_EQ(added, &empty.getUser(2));
    UserTable full;
    full.addUser(User("a", "b"));
    // One user was added above and 0xFFFD follow, which fills the ids 2 to 0xFFFF, 65534 in all.
    // The next one has no id left. Repeated names are accepted.
    for (int i = 0; i < 0xFFFD; ++i)
        full.addUser(User("x", "y"));
    EXPECT_EQ(full.getUser(0xFFFF).getName(), "x");
    EXPECT_THROW(full.addUser(User("z", "z")), TQ2Exception);
}

TEST(Users, BuiltInCredentialsAreASetting)
{
    // Has to come before the table is made, which takes its first user from this setting.
    setBuiltInUserCredentials("admin", "secret");
    UserTable table = UserTable::withBuiltInUser();
    EXPECT_EQ(table.login("admin", "secret").id, 1);
    EXPECT_THROW(table.login("blueberryjams", "blueberryjams"), UserNotFoundException);
}

TEST_F(ObjectTree, PathsNamesAndIds)
{
    EXPECT_EQ(VexObject::getObjectPath(inner), "\\\\Root\\Gain\\Inner");
    // The last part is made of the object's name and the number, although SV 12 is also called
    // "Level".
    EXPECT_EQ(VexObject::getSvPath(gain, 12), "\\\\Root\\Gain\\SV\\Gain_12");
    const int before = root.treeChanges;
    // The parent's lookup has to follow a new name and a new id, with the old name no longer
    // found. Each change is reported to the root once, hence the count of 2.
    inner->setName("Deep");
    EXPECT_EQ(gain->getChild("Deep", internal, true), inner);
    EXPECT_FALSE(gain->hasChild("Inner", internal, true));
    inner->setId(21);
    EXPECT_EQ(gain->getChild(21, internal), inner);
    EXPECT_EQ(inner->getId(), 21u);
    EXPECT_EQ(root.treeChanges, before + 2);
    EXPECT_EQ(gain->getClassName(), "Unknown");
    // Two names for class id 100; "Another" is the one expected although it was entered second.
    processingObjectClassIds()["Gain Block"] = 100;
    processingObjectClassIds()["Another"] = 100;
    EXPECT_EQ(gain->getClassName(), "Another");
    // The table isn't part of the fixture, so entries left in it would change the class names seen
    // by other tests.
    processingObjectClassIds().clear();
    gain->deleteChildren();
    EXPECT_FALSE(gain->hasChild(21, internal));
}

TEST_F(ObjectTree, ScenesCaptureTheStateVariablesOfTheWholeSubtree)
{
    // Set on the shared definition, so SV 13 is captured along with 12 although its value was
    // never touched.
    definition.flags = SVFlagInPreset;
    gain->getSV(12, internal)->setVexValue(VexValue(short(40)), internal, false);
    Scene scene("All", 1);
    root.visitSVs(scene);

    const LocalObjectAddress gainAddress = gain->getLocalAddress();
    ASSERT_EQ(scene.size(), 2u);
    EXPECT_EQ(scene.at(LocalSVAddress(gainAddress, 12)), VexValue(short(40)));
    EXPECT_EQ(scene.count(LocalSVAddress(gainAddress, 13)), 1u);

    Scene none("None", 2);
    // Starting at inner covers inner and what is below it. It has no state variables, and those of
    // its parent are not collected.
    inner->visitSVs(none);
    EXPECT_TRUE(none.empty());
}

namespace {

// A parameter whose flags a test chooses.
class FlaggedParameter : public DAParameter<float>
{
public:
    // Assigned in the body because an inherited member can't appear in the initialiser list.
    explicit FlaggedParameter(std::uint32_t flags) { m_flags = flags; }
};

} // namespace

TEST_F(ObjectTree, ParameterChangesClimbToTheRootUnlessTheParameterIsASensor)
{
    FlaggedParameter control(0);
    FlaggedParameter sensor(0x01);
    // Raised two levels below the root, which must still see inner as the origin. The second call
    // differs in the flag that marks a sensor and must not arrive.
    inner->onParameterChange(4, 0x10001, DAParameterIndex(1, 0), &control);
    inner->onParameterChange(4, 0x10002, DAParameterIndex(0, 0), &sensor);

    // An assertion that ends the test, since the lines below index the first entry.
    ASSERT_EQ(root.parameterChanges.size(), 1u);
    EXPECT_EQ(root.parameterChanges[0].origin, inner);
    EXPECT_EQ(root.parameterChanges[0].daId, 4u);
    EXPECT_EQ(root.parameterChanges[0].parameterId, 0x10001u);
}

TEST_F(ObjectTree, CodeBuiltStructureMakesStateVariablesAttributesAndChildren)
{
    FrameworkTest::FakeStructure structure;
    // The lambda captures the fixture to reach its definition; it runs at instantiate and not
    // here.
    structure.steps.push_back([this](VexObject& object) { object.addSv(new SV<short>(definition, 30), "Mute"); });
    structure.steps.push_back(
        [](VexObject& object) { object.addAttribute(new Attribute<int>(2, "Channels", 1, 8, 2, nullptr)); });
    structure.steps.push_back([](VexObject& object) { object.addChild(new VexObject(40, 100, "Band")); });

    // Made without the structure, so what it holds later comes from the instantiate call alone.
    auto* built = new VexObject(50, 100, "Built");
    root.addChild(built);
    // Set before instantiate, as the first step creates a state variable from this definition.
    definition.owner = built;
    structure.instantiate(built, nullptr, built->getLocalAddress(), nullptr, nullptr);

    EXPECT_EQ(structure.getParentPO(), built);
    EXPECT_EQ(built->getSVId("Mute", internal, true), 30);
    EXPECT_TRUE(built->hasAttribute(2));
    EXPECT_EQ(built->getChild(40, internal)->getName(), VexString("Band"));
}

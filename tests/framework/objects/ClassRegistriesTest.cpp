/*
 * Tests the process-wide registries that map class ids to structures, names and factories, for
 * processing objects and for VDs. Creating an object looks up its class id and goes through a
 * factory if one is entered, otherwise through the registered structure or an empty one. Because
 * the maps are shared with other tests in the process, the fixture removes its ids afterwards, and
 * the tests that clear a whole registry save and restore the structures. Tags, name suffixes and
 * shifted ids reveal which route made an object.
 */
#include "TestClassStructure.h"

#include "objects/ClassRegistries.h"
#include "objects/VD.h"
#include "objects/VDFactory.h"
#include "objects/VexObjectFactory.h"
#include "values/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TQ2;
using FrameworkTest::TestClassStructure;

namespace {

// A factory that marks what it makes and counts its own deletion.
class CountingFactory : public VexObjectFactory
{
public:
    // The owned flag goes to the base class and decides whether clearing the registry deletes the
    // factory. The counter is a reference and must outlive the factory, whose destructor
    // increments it.
    CountingFactory(bool owned, int& deletions)
        : VexObjectFactory(owned)
        , m_deletions(deletions)
    { }
    ~CountingFactory() override { ++m_deletions; }
    VexObject* createObject(std::uint32_t objectId, std::uint16_t classId, const VexString& name,
        const VexObjectStructure& structure) override
    {
        // Each creation route leaves its own mark: this one a name suffix, the next a class id
        // raised by 1000, the last a structure tagged 77.
        return new VexObject(objectId, classId, name + " (made)", &structure);
    }
    VexObject* createObject(std::uint16_t classId) override { return new VexObject(classId + 1000); }
    VexObjectStructure* createStructure() override { return new TestClassStructure(77); }

private:
    int& m_deletions;
};

std::uint32_t tagOf(const VexObject& object)
{
    // Works only for objects whose structure is a TestClassStructure, because the cast result is
    // used unchecked.
    return dynamic_cast<const TestClassStructure*>(object.getStructure())->tag;
}

class ClassRegistriesTest : public ::testing::Test
{
protected:
    ~ClassRegistriesTest() override
    {
        // A test that registers or enters another id has to add it here, or the entry leaks into
        // later tests. A factory on a test's stack is already gone at this point; erasing drops
        // the map's pointer without using it.
        for (std::uint16_t id : { 12, 300, 301, 302, 303 }) {
            unregisterProcessingObjectClass(id);
            unregisterVDClass(id);
            processingObjectFactories().erase(id);
            vdFactories().erase(id);
        }
    }
};

TEST_F(ClassRegistriesTest, RegisteringAgainReplacesStructureAndName)
{
    registerProcessingObjectClass(12, "Gain", TestClassStructure(1));
    registerProcessingObjectClass(12, "Level", TestClassStructure(2));
    EXPECT_EQ(getProcessingObjectClassId("Level"), 12);
    // The new name for id 12 must also remove the old one, otherwise "Gain" would still resolve to
    // a class now called "Level".
    EXPECT_THROW(getProcessingObjectClassId("Gain"), BadProcessingObjectTypeException);

    std::unique_ptr<VexObject> object(createProcessingObject(7, 12, "Main", true));
    EXPECT_EQ(tagOf(*object), 2u);
    EXPECT_EQ(object->getClassName(), "Level");
}

TEST_F(ClassRegistriesTest, RegisteredStructureIsACopy)
{
    TestClassStructure structure(5);
    registerProcessingObjectClass(12, "Gain", structure);
    // Changes only the local structure. The registry copied it with tag 5, which is what the
    // created object must show.
    structure.tag = 6;
    std::unique_ptr<VexObject> object(createProcessingObject(7, 12, "Main", true));
    EXPECT_EQ(tagOf(*object), 5u);
}

TEST_F(ClassRegistriesTest, UnregisteredClassMustBeRegisteredOrGetsAnEmptyStructure)
{
    try {
        // The last argument says whether the class must be registered: true makes an unknown id
        // throw, false gives the object an empty structure instead.
        createProcessingObject(7, 300, "Main", true);
        FAIL();
    } catch (const BadProcessingObjectTypeException& e) {
        EXPECT_STREQ(e.what(), "Unknown processing object type = 300");
    }
    std::unique_ptr<VexObject> object(createProcessingObject(7, 300, "Main", false));
    EXPECT_EQ(object->getClassId(), 300);
    EXPECT_NE(object->getStructure(), nullptr);
    // VD creation takes no such flag and accepts the unregistered id 227 directly.
    std::unique_ptr<VD> vd(createVD(0, 227, "Node"));
    EXPECT_EQ(vd->getClassId(), 227);
    EXPECT_EQ(vd->getName(), "Node");
    EXPECT_NE(vd->getStructure(), nullptr);
}

TEST_F(ClassRegistriesTest, NamesAreExact)
{
    registerVDClass(12, "SpeakerNode", TestClassStructure(1));
    EXPECT_EQ(getVDClassIdByName("SpeakerNode"), 12);
    try {
        getVDClassIdByName("speakernode");
        FAIL();
    } catch (const BadProcessingObjectTypeException& e) {
        // A failed name lookup uses the same message as a failed id lookup, with the name in place
        // of the number.
        EXPECT_STREQ(e.what(), "Unknown processing object type = speakernode");
    }
    EXPECT_EQ(vdClassIdsByName().count("SpeakerNode"), 1u);
}

TEST_F(ClassRegistriesTest, FactoriesMakeTheirClassesAndEmptyEntriesAreRefused)
{
    int deletions = 0;
    CountingFactory factory(false, deletions);
    processingObjectFactories()[301] = &factory;
    // An entry without a factory differs from no entry at all: creation is refused rather than
    // falling back to a plain object.
    processingObjectFactories()[302] = nullptr;

    std::unique_ptr<VexObject> made(createProcessingObject(4, 301, "Script", TestClassStructure(3)));
    EXPECT_EQ(made->getName(), "Script (made)");
    std::unique_ptr<VexObject> empty(createProcessingObject(301));
    // The factory adds 1000 to the id it is given, so 301 turns into 1301.
    EXPECT_EQ(empty->getClassId(), 1301);
    std::unique_ptr<VexObjectStructure> structure(createProcessingObjectStructure(301));
    EXPECT_EQ(dynamic_cast<TestClassStructure&>(*structure).tag, 77u);

    EXPECT_THROW(createProcessingObject(302), BadProcessingObjectTypeException);
    EXPECT_THROW(createProcessingObjectStructure(302), BadProcessingObjectTypeException);
    EXPECT_THROW(createProcessingObject(4, 302, "X", TestClassStructure()), BadProcessingObjectTypeException);
    vdFactories()[303] = nullptr;
    EXPECT_THROW(createVD(303), BadProcessingObjectTypeException);
    // Checked while the factory is still in scope, so a count above zero would mean that the
    // registry had deleted it.
    EXPECT_EQ(deletions, 0);
}

TEST_F(ClassRegistriesTest, ClearingDeletesAnOwnedFactoryOnceAndKeepsTheOthers)
{
    int ownedDeletions = 0;
    int keptDeletions = 0;
    auto* owned = new CountingFactory(true, ownedDeletions);
    CountingFactory kept(false, keptDeletions);
    // Clearing forgets every class: keep what other tests registered.
    auto savedStructures = processingObjectStructures();
    auto savedFactories = processingObjectFactories();
    // The copied map still points to the registry's own structures, so each one is cloned to
    // outlast the clearing.
    for (auto& entry : savedStructures)
        entry.second = entry.second->clone();
    // Entered after the factories were saved, so the restore at the end cannot bring back a
    // pointer to the deleted factory. One factory stands under three ids, and clearing must delete
    // it once, not three times.
    processingObjectFactories()[301] = owned;
    processingObjectFactories()[302] = owned;
    processingObjectFactories()[303] = owned;
    processingObjectFactories()[12] = &kept;
    registerProcessingObjectClass(300, "Temp", TestClassStructure(1));

    clearProcessingObjectClasses();

    EXPECT_EQ(ownedDeletions, 1);
    EXPECT_EQ(keptDeletions, 0);
    EXPECT_TRUE(processingObjectFactories().empty());
    EXPECT_TRUE(processingObjectStructures().empty());
    // Clearing leaves the name map alone, so the test has to erase its name itself.
    EXPECT_EQ(processingObjectClassIds().count("Temp"), 1u);
    processingObjectClassIds().erase("Temp");
    // The registry takes over the clones; the test must not delete them.
    processingObjectStructures() = savedStructures;
    processingObjectFactories() = savedFactories;
}

TEST_F(ClassRegistriesTest, ClearingVDClassesKeepsFactoriesAlive)
{
    // Lives on the stack, so clearing the VD registry may only forget the pointer and must not
    // delete it.
    class NullVDFactory : public VDFactory
    {
    public:
        VD* createVD(std::uint8_t vdId, std::uint16_t classId, const VexString& name,
            const VexObjectStructure& structure) override
        {
            return new VD(vdId, classId, name, &structure);
        }
        VD* createVD(std::uint16_t classId) override { return new VD(classId); }
    } factory;
    auto savedStructures = vdStructures();
    // Cloned for the same reason as with processing objects: the saved map would otherwise share
    // its structures with the registry being cleared.
    for (auto& entry : savedStructures)
        entry.second = entry.second->clone();
    vdFactories()[301] = &factory;
    registerVDClass(300, "Temp", TestClassStructure(1));
    clearVDClasses();
    EXPECT_TRUE(vdFactories().empty());
    EXPECT_TRUE(vdStructures().empty());
    EXPECT_EQ(vdClassIdsByName().count("Temp"), 1u);
    vdClassIdsByName().erase("Temp");
    vdStructures() = savedStructures;
}

TEST_F(ClassRegistriesTest, VDFromRegisteredClassIsItsOwnChild)
{
    registerVDClass(12, "Amp", TestClassStructure(4));
    std::unique_ptr<VD> vd(createVD(2, 12, "Amp"));
    EXPECT_EQ(vd->getVDId(), 2);
    EXPECT_EQ(vd->getParentPO(), vd.get());
    // Child id 0 leads back to the VD itself, although its own id is 2.
    EXPECT_EQ(vd->getChild(0, internalRequester), vd.get());
    EXPECT_EQ(tagOf(*vd), 4u);
    EXPECT_EQ(vd->getClassName(), "Amp");
}

} // namespace

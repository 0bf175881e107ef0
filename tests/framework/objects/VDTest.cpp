/*
 * Exercises a VD's index of objects by id and a node's lookup of VDs by id and name. The fixture
 * builds a device whose node VD holds a small object tree, and the tests change that tree and then
 * ask the VD or node again to see that the lookups followed. Most lookups use the internal
 * requester; session 5 starts without rights and shows what a requester is denied. Calls that are
 * refused must leave the tree as it was.
 */
#include "FixtureDevice.h"

#include "objects/VexObjectSettings.h"
#include "values/Exceptions.h"

#include <gtest/gtest.h>

using namespace TQ2;
using FrameworkTest::FixtureClasses;
using FrameworkTest::makeFixtureDevice;

namespace {

class VDTest : public ::testing::Test
{
protected:
    FixtureClasses classes;
    // Members are initialised in this order, so the device must come after the classes and before
    // the node, VD and object pointers taken out of it. 1000 is the node address that the address
    // test reads back.
    std::unique_ptr<Device> device = makeFixtureDevice(1, 1000);
    Node& node = device->getNode();
    VD* vd = node.getNodeVD();
    VexObject* peq = vd->getChild(FixtureClasses::PeqId, internalRequester);
    VexObject* band = vd->getChild(FixtureClasses::BandId, internalRequester);
    // The shelf is a child of the band, yet it is found directly from the VD, since the VD's
    // lookup by id covers objects at any depth.
    VexObject* shelf = vd->getChild(FixtureClasses::ShelfId, internalRequester);
    const InternalAddress session5 { 5 };
};

TEST_F(VDTest, IndexFollowsObjectsAnyDepthThroughRekeyingAndRemoval)
{
    EXPECT_EQ(shelf->getParentPO(), band);
    EXPECT_EQ(vd->getChild(0, internalRequester), vd);

    // Rekeying must both enter the new id and drop the old one; an entry left under ShelfId would
    // still find the object.
    shelf->setId(9);
    EXPECT_EQ(vd->getChild(9, internalRequester), shelf);
    EXPECT_FALSE(vd->hasChild(FixtureClasses::ShelfId, internalRequester));
    EXPECT_THROW(vd->getChild(FixtureClasses::ShelfId, internalRequester), BadObjectException);

    // The removal is asked of the direct parent, not of the VD, and the VD's lookup must still
    // lose the id.
    band->removeChild(9);
    EXPECT_FALSE(vd->hasChild(9, internalRequester));
    peq->removeChild(FixtureClasses::BandId);
    EXPECT_FALSE(vd->hasChild(FixtureClasses::BandId, internalRequester));
}

TEST_F(VDTest, AnIdUsedElsewhereInTheVDIsRefusedBeforeAnythingChanges)
{
    // GainId already belongs to an object elsewhere in this VD, so ids must be unique across the
    // whole VD and not just among siblings. The refused object gets no parent and stays with the
    // caller, who deletes it.
    auto* intruder = new VexObject(FixtureClasses::GainId, FixtureClasses::ShelfClass, "Intruder");
    EXPECT_THROW(band->addChild(intruder), BadObjectException);
    EXPECT_FALSE(band->hasChild(VexString("Intruder"), internalRequester, true));
    EXPECT_FALSE(intruder->hasParentPO());
    EXPECT_EQ(vd->getChild(FixtureClasses::GainId, internalRequester)->getName(), "Output Gain");
    delete intruder;

    // Id 0 is how the VD finds itself, so no child may take it.
    auto* zero = new VexObject(0, FixtureClasses::ShelfClass, "Zero");
    EXPECT_THROW(band->addChild(zero), BadObjectException);
    delete zero;

    // A refused rekey must leave the object's own id, the parent's lookup and the VD's lookup in
    // agreement.
    EXPECT_THROW(shelf->setId(FixtureClasses::GainId), BadObjectException);
    EXPECT_EQ(shelf->getId(), FixtureClasses::ShelfId);
    EXPECT_EQ(band->getChild(FixtureClasses::ShelfId, internalRequester), shelf);
    EXPECT_EQ(vd->getChild(FixtureClasses::ShelfId, internalRequester), shelf);
    EXPECT_EQ(vd->getChild(FixtureClasses::GainId, internalRequester)->getName(), "Output Gain");
}

TEST_F(VDTest, ARequesterWithoutReachDoesNotSeeTheVD)
{
    // Without the reach right the VD looks absent: the errors are the not-found ones, not a
    // SecurityException.
    EXPECT_FALSE(node.hasVD(0, session5));
    EXPECT_THROW(node.getVD(0, session5), BadVDException);
    EXPECT_THROW(vd->getChild(0, session5), BadObjectException);
    // The 9 put in beforehand must be gone afterwards, which shows that the list is cleared even
    // when nothing is visible.
    std::vector<unsigned char> ids { 9 };
    node.getVDIds(ids, session5);
    EXPECT_TRUE(ids.empty());

    vd->getObjectRights().setSessionRights(Session(5), RightReach);
    EXPECT_TRUE(node.hasVD(0, session5));
    EXPECT_EQ(vd->getChild(0, session5), vd);
    // Each object asks its own rights.
    EXPECT_FALSE(node.hasObject(LocalObjectAddress(0, FixtureClasses::ShelfId), session5));
    shelf->getObjectRights().setSessionRights(Session(5), RightReach);
    EXPECT_EQ(node.getObject(LocalObjectAddress(0, FixtureClasses::ShelfId), session5), shelf);
}

TEST_F(VDTest, VDsAreFoundByExactOrFoldedName)
{
    // The last argument asks for an exact match; with false, upper and lower case are treated
    // alike, so "node" finds "Node".
    EXPECT_EQ(node.getVDByName("node", internalRequester, false), vd);
    EXPECT_THROW(node.getVDByName("node", internalRequester, true), BadVDException);
    EXPECT_TRUE(node.hasVDByName("NODE", internalRequester, false));
    EXPECT_FALSE(node.hasVDByName("NODE", internalRequester, true));
    try {
        node.getVDByName("Amp", internalRequester, true);
        FAIL();
    } catch (const BadVDException& e) {
        EXPECT_STREQ(e.what(), "VD not found. VD name = Amp");
    }
}

TEST_F(VDTest, SecondVDOfOneNameHidesTheFirstUntilEitherGoes)
{
    node.addVD(createVD(3, FixtureClasses::NodeClass, "Amp"));
    // The name now leads to VD 4. Removing 4 drops the name altogether instead of handing it back
    // to VD 3, which can then be reached only by id.
    node.addVD(createVD(4, FixtureClasses::NodeClass, "Amp"));
    EXPECT_EQ(node.getVDByName("Amp", internalRequester, true)->getVDId(), 4);
    // Id 4 is taken, so addVD throws and does not take ownership; the unique_ptr keeps the refused
    // VD from leaking.
    std::unique_ptr<VD> clash(createVD(4, FixtureClasses::NodeClass, "Other"));
    EXPECT_THROW(node.addVD(clash.get()), BadVDException);
    node.removeVD(4);
    EXPECT_FALSE(node.hasVDByName("Amp", internalRequester, true));
    EXPECT_TRUE(node.hasVD(3, internalRequester));
    EXPECT_THROW(node.removeVD(4), BadVDException);
}

TEST_F(VDTest, PathsAndAddressesStartAtTheVD)
{
    std::ostringstream path;
    vd->printPath(path);
    EXPECT_EQ(path.str(), "\\\\Node");

    node.addVD(createVD(3, FixtureClasses::NodeClass, "Amp"));
    VD* amp = node.getVD(3, internalRequester);
    NetObjectAddress address;
    amp->getNetAddress(address);
    EXPECT_EQ(address.deviceAddress, 1000);
    // Object id 0 within VD 3 stands for the VD itself.
    EXPECT_EQ(address.objectAddress, LocalObjectAddress(3, 0));
    EXPECT_EQ(amp->getDevice(), device.get());
}

TEST_F(VDTest, NodeAddressChangeReachesObjectsWhenRefreshed)
{
    node.setNodeAddress(77);
    // Objects keep an address of their own, so the new node address is passed down with this call
    // before the shelf is asked.
    vd->updateAddress();
    EXPECT_EQ(shelf->getAddress().deviceAddress, 77);
    EXPECT_EQ(shelf->getAddress().objectAddress, LocalObjectAddress(0, FixtureClasses::ShelfId));
}

TEST_F(VDTest, RemovingAVDDeletesItsTree)
{
    VD* amp = createVD(3, FixtureClasses::NodeClass, "Amp");
    node.addVD(amp);
    // The node owns the VD and the VD its child, so the test deletes neither; amp must not be used
    // after removeVD.
    amp->addChild(new VexObject(1, 0, "Child"));
    node.removeVD(3);
    EXPECT_FALSE(node.hasVD(3, internalRequester));
    std::vector<unsigned char> ids;
    node.getVDIds(ids, internalRequester);
    EXPECT_EQ(ids, std::vector<unsigned char> { 0 });
}

} // namespace

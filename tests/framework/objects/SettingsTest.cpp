/*
 * Fills settings records by hand, from a live object and from a stream, then looks the values up
 * again. SV values, attribute values and properties sit in separate maps, and a lookup returns
 * whether the key exists and fills an output argument. The instantiation filter is copied with a
 * record but is not part of its stream form.
 */
#include "FakeSVDefinition.h"
#include "definitions/VexObjectStructure.h"
#include "objects/Attribute.h"
#include "objects/VexObject.h"
#include "objects/VexObjectSettings.h"
#include "statevariables/SV.h"
#include "values/VexMemoryStream.h"

#include <gtest/gtest.h>

using namespace TQ2;

namespace {

// Turns a missed lookup into a marker value that compares unequal to the expected one. The value
// must stay a reference: callers run the lookup that fills it in the same argument list, and it is
// read only after that call is done.
VexValue found(bool present, const VexValue& value)
{
    return present ? value : VexValue(VexString("<none>"));
}

} // namespace

TEST(ObjectSettings, IdsAndNamesAreSeparateKeys)
{
    VexObjectSettings settings;
    settings.setSvValue(12, VexValue(3));
    settings.setAttributeValue("Gain", VexValue(4.5));
    VexValue out(-1);
    // Neither a name ending in 12 nor an attribute id of 12 finds the SV value stored under id 12.
    // A miss leaves out at its earlier -1.
    EXPECT_FALSE(settings.getSvValue("Gain_12", out));
    EXPECT_FALSE(settings.getAttributeValue(std::uint16_t(12), out));
    EXPECT_TRUE(out == VexValue(-1));
    EXPECT_TRUE(found(settings.getSvValue(12, out), out) == VexValue(3));
    EXPECT_TRUE(found(settings.getAttributeValue("Gain", out), out) == VexValue(4.5));
    settings.setSvValue(12, VexValue(7));
    EXPECT_EQ(settings.getSvValues().size(), 1u);
    EXPECT_TRUE(found(settings.getSvValue(12, out), out) == VexValue(7));
}

TEST(ObjectSettings, PropertiesKeepWhatIsStored)
{
    VexObjectSettings settings;
    settings.setPropertyValue("a", VexValue(1));
    // A bulk set only adds missing names: a keeps 1 instead of taking 2, and b is added with 3.
    settings.setPropertyValues({ { "a", VexValue(2) }, { "b", VexValue(3) } });
    EXPECT_TRUE(settings.getPropertyValues().at("a") == VexValue(1));
    EXPECT_TRUE(settings.getPropertyValues().at("b") == VexValue(3));

    EXPECT_TRUE(settings.getDAProperties("EQ").empty());
    settings.setDAProperties("EQ", { { "Bands", VexValue(4) } });
    // Here the whole set for EQ is replaced, unlike the merge above, so Bands is gone and Slope
    // alone remains.
    settings.setDAProperties("EQ", { { "Slope", VexValue(2) } });
    ASSERT_EQ(settings.getDAProperties("EQ").size(), 1u);
    EXPECT_TRUE(settings.getDAProperties("EQ").at("Slope") == VexValue(2));
    EXPECT_TRUE(settings.getDAProperties("Other").empty());
}

TEST(ObjectSettings, RecordRoundTripLeavesTheFilter)
{
    VexObjectSettings settings;
    settings.setSvValue(12, VexValue(3));
    settings.setSvValue("Mute", VexValue(true));
    settings.setAttributeValue(2, VexValue(VexString("x")));
    settings.setDAProperties("EQ", { { "Bands", VexValue(4) } });
    settings.setPropertyValue("p", VexValue(1.5));
    settings.setUserRights("admin", 0x30003);
    settings.setUserSvRights("guest", 12, RightReadSV);
    settings.setUserSvRights("guest", "Mute", RightSetSV);
    InstantiationFilter filter;
    filter.setFiltered(InstantiationCategory::Attributes, true);
    filter.setFiltered(InstantiationCategory::AttributeValues, true);
    settings.setInstantiationFilter(filter);
    // The two categories are one bit each: 0x8000 + 0x10000 = 0x18000.
    EXPECT_EQ(settings.getInstantiationFilter().getBits(), 0x18000u);

    const VexObjectSettings copy(settings);
    EXPECT_EQ(copy.getInstantiationFilter().getBits(), 0x18000u);

    VexMemoryStream stream;
    stream << settings;
    // Reading empties every map first and leaves the reader's filter alone.
    VexObjectSettings read;
    read.setSvValue(99, VexValue(0));
    InstantiationFilter children;
    children.setFiltered(InstantiationCategory::Children, true);
    read.setInstantiationFilter(children);
    stream >> read;

    // Still the Children bit set on the reader, although the written record had 0x18000. The value
    // under 99 is gone, leaving just 12 and Mute.
    EXPECT_EQ(read.getInstantiationFilter().getBits(), 0x8u);
    EXPECT_EQ(read.getSvValues().size(), 2u);
    VexValue out;
    EXPECT_FALSE(read.getSvValue(99, out));
    EXPECT_TRUE(found(read.getSvValue("Mute", out), out) == VexValue(true));
    EXPECT_TRUE(found(read.getAttributeValue(2, out), out) == VexValue(VexString("x")));
    EXPECT_TRUE(read.getDAProperties("EQ").at("Bands") == VexValue(4));
    EXPECT_TRUE(read.getPropertyValues().at("p") == VexValue(1.5));
    ASSERT_EQ(read.getUserRights().size(), 2u);
    EXPECT_EQ(read.getUserRights().at("admin").objectRights, 0x30003u);
    const auto& guest = read.getUserRights().at("guest");
    // Setting SV rights alone creates the user entry, with object rights of 0.
    EXPECT_EQ(guest.objectRights, 0u);
    EXPECT_EQ(guest.svRights.at(IdOrName(12u)), RightReadSV);
    EXPECT_EQ(guest.svRights.at(IdOrName(VexString("Mute"))), RightSetSV);
}

TEST(ObjectSettings, EndedStreamIsAReadError)
{
    VexObjectSettings settings;
    settings.setSvValue(1, VexValue(1));
    VexMemoryStream stream;
    stream << settings;
    VexMemoryStream cut;
    // Copies all but the last four bytes. Adding 4 to i, rather than subtracting it from the size,
    // avoids unsigned wrap-around on a short stream.
    for (unsigned i = 0; i + 4 < stream.size(); ++i)
        cut.writeUByte(stream.data()[i]);
    VexObjectSettings read;
    EXPECT_THROW(cut >> read, VexStreamReadException);
}

TEST(ObjectSettings, StoreSettingsKeepsValuesById)
{
    VexObject object(1, 100, "Obj");
    FakeDefinition<short> definition;
    definition.owner = &object;
    definition.max = 100;
    auto* first = new SV<short>(definition, 1);
    object.addSv(first);
    object.addSv(new SV<short>(definition, 2));
    first->setValue(42, InternalAddress(), false);
    object.addAttribute(new Attribute<int>(0, "Zero", 0, 10, 5));
    object.addAttribute(new Attribute<int>(1, "One", 0, 10, 6));
    object.addAttribute(new Attribute<float>(2, "Two", 0, 10, 7.5f));

    VexObjectSettings settings;
    // Values are stored under ids, not names: SVs 1 and 2 and attributes 0 to 2 give the counts
    // below, and a lookup by a name finds nothing.
    object.storeSettings(settings);
    EXPECT_EQ(settings.getSvValues().size(), 2u);
    EXPECT_EQ(settings.getAttributeValues().size(), 3u);
    VexValue out;
    EXPECT_TRUE(found(settings.getSvValue(1, out), out) == first->getVexValue(InternalAddress(), false));
    EXPECT_TRUE(found(settings.getAttributeValue(2, out), out) == VexValue(7.5f));
    EXPECT_FALSE(settings.getSvValue("Gain_1", out));
}

TEST(Settings, HoldsAStructureOnlyOnceAsked)
{
    VexObjectSettings settings;
    EXPECT_FALSE(settings.hasStructure());
    try {
        // Asking for a structure that was never created throws; only getOrCreateStructure makes
        // one, and later calls return that same object.
        settings.getStructure();
        FAIL() << "no exception";
    } catch (const TQ2Exception& e) {
        EXPECT_STREQ(e.what(), "Structure does not exist");
    }
    VexObjectStructure& made = settings.getOrCreateStructure();
    EXPECT_EQ(&settings.getOrCreateStructure(), &made);
    EXPECT_EQ(&settings.getStructure(), &made);

    // Assigning from a record without a structure keeps the one held.
    settings = VexObjectSettings();
    // The address is unchanged, so references such as made stay valid across this kind of
    // assignment.
    EXPECT_EQ(&settings.getStructure(), &made);
}

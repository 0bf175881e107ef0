/*
 * Pins down small records and objects that other code shares: their printed text, constructor
 * results, copy and match rules, ownership and stream bytes. Most of the tests are tables or short
 * scenarios that need no fixture. The one with shared state is the factory test, where a subclass
 * sets a flag in its destructor to show when the factory deletes an interface.
 */
#include "HexBytes.h"

#include "definitions/DA_TarvikSensorInterface.h"
#include "definitions/DeviceAbstractionInterface.h"
#include "definitions/InputDefinition.h"
#include "objects/DeviceAbstractionFactory.h"
#include "objects/ObjectCallback.h"
#include "objects/VenueTableEntry.h"
#include "objects/VexObjectPort.h"
#include "objects/VexObjectSettings.h"
#include "objects/WireEnd.h"
#include "values/VexMemoryStream.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

using namespace TQ2;
using FrameworkTest::hexBytes;

namespace {

// Action 7 is the first value without a text. The 3 given to print leaves no trace in the expected
// output, where each line has a single tab.
TEST(VenueTableEntryPrinting, EveryActionHasItsTextAndTheRestAreUnknown)
{
    const struct
    {
        std::uint32_t action;
        const char* text;
    } cases[] = {
        { 0, "SVs Only" },
        { 1, "Subscriptions Only" },
        { 2, "Scene" },
        { 3, "Snapshot" },
        { 4, "Preset" },
        { 5, "Venue" },
        { 6, "Do Nothing" },
        { 7, "Unknown !!" },
        { 255, "Unknown !!" },
        { 300, "Unknown !!" },
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        VenueTableEntry(std::uint16_t(4), 2, c.action).print(3, out);
        EXPECT_EQ(out.str(), std::string("\tLocal Recall Id = 4\n\tVD Id = 2\n\tLocal Action = ") + c.text + "\n")
            << c.action;
    }
}

// The constructor decides the kind: input gives 0, output 1, and both the default and the element
// form give 2, so kind 2 alone does not prove that an element was set. The element form leaves the
// port index at 0 and puts its last argument in the signal type.
TEST(WireEndConstruction, EachConstructorFillsItsKindAndZeroesTheRest)
{
    const LocalObjectAddress object(3, 77);
    const DAElementRef element(9, 0x03E90065, DAParameterIndex { 1, 2 });
    const struct
    {
        const char* what;
        WireEnd end;
        std::int32_t kind;
        LocalObjectAddress object;
        DAElementRef element;
        std::uint32_t portIndex;
        std::uint32_t value;
    } cases[] = {
        { "declared", WireEnd(), 2, LocalObjectAddress(0, 0), DAElementRef(), 0, 0 },
        { "element", WireEnd(object, element, 6), 2, object, element, 0, 6 },
        { "input", WireEnd(object, 2, 5, true), 0, object, DAElementRef(), 2, 5 },
        { "output", WireEnd(object, 2, 5, false), 1, object, DAElementRef(), 2, 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Checks go through a copy, so the copy constructor is covered for each row as well.
        const WireEnd copy(c.end);
        EXPECT_EQ(copy.getKind(), c.kind);
        EXPECT_EQ(copy.getObject(), c.object);
        EXPECT_EQ(copy.getElement(), c.element);
        EXPECT_EQ(copy.getPortIndex(), c.portIndex);
        EXPECT_EQ(copy.getSignalType(), c.value);
    }
}

TEST(VexObjectPortValues, CopiesAndMovesShareTheDefinitionAndNothingElse)
{
    // Ports keep the address of this local object, so they must neither delete it nor outlive it.
    InputDefinition definition("In", 3);
    VexObjectPort port("In", 3, &definition);
    port.setLabel("Left");
    port.setProperty("gain", VexValue(1));
    port.addSv(10, 1600);

    VexObjectPort copy(port);
    copy.setProperty("gain", VexValue(2));
    copy.addSv(11, 1601);
    copy.setLabel("Right");
    EXPECT_EQ(copy.getDefinition(), &definition);
    EXPECT_EQ(port.getProperty("gain", VexValue()).get<int>(), 1);
    EXPECT_EQ(port.getMembers().size(), 1U);
    EXPECT_EQ(port.getLabel(), "Left");

    // Moved from the changed copy, so the values set after copying are the ones expected here.
    VexObjectPort moved(std::move(copy));
    EXPECT_EQ(moved.getDefinition(), &definition);
    EXPECT_EQ(moved.getType(), 3U);
    EXPECT_EQ(moved.getLabel(), "Right");
    EXPECT_EQ(moved.getSvIdByClass(1601), 11);
    EXPECT_EQ(moved.getProperty("gain", VexValue()).get<int>(), 2);
}

// A ref built from kind and id alone is not set, yet it still matches. Zero kind and id are
// compared like other values.
TEST(ObjectCallbackRefKeys, MatchOnKindAndSvIdAlone)
{
    const struct
    {
        ObjectCallbackRef left;
        ObjectCallbackRef right;
        bool match;
    } cases[] = {
        { ObjectCallbackRef(1, 7), ObjectCallbackRef(1, 7), true },
        { ObjectCallbackRef(0, 7), ObjectCallbackRef(1, 7), false },
        { ObjectCallbackRef(1, 7), ObjectCallbackRef(1, 8), false },
        { ObjectCallbackRef(0, 0), ObjectCallbackRef(0, 0), true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.left.matches(c.right), c.match) << c.left.getKind() << '/' << c.left.getSvId();
        EXPECT_FALSE(c.left.isSet());
    }
}

// The second call does not merge: width and height are gone afterwards.
TEST(DeviceAbstractionInterfaceDefaults, SettingThemAgainReplacesTheWholeMap)
{
    DeviceAbstractionInterface interface(5000, "Meter");
    interface.setDefaultProperties({ { "width", VexValue(2) }, { "height", VexValue(3) } });
    interface.setDefaultProperties({ { "channels", VexValue(4u) } });
    std::map<VexString, VexValue> properties;
    interface.getProperties(properties);
    ASSERT_EQ(properties.size(), 1U);
    EXPECT_EQ(properties.at("channels").get<unsigned>(), 4U);
}

// Tells when the factory lets it go.
class WatchedSensorInterface : public DA_TarvikSensorInterface
{
public:
    explicit WatchedSensorInterface(bool& deleted)
        : deleted(deleted)
    { }
    ~WatchedSensorInterface() override { deleted = true; }

private:
    bool& deleted;
};

TEST(DeviceAbstractionInterfaceDefaults, RegisteringATypeIdAgainDeletesTheFirstInterface)
{
    // Declared outside the block because the destructors write to them, the second one while the
    // factory is being destroyed.
    bool firstDeleted = false;
    bool secondDeleted = false;
    {
        DeviceAbstractionFactory factory;
        factory.registerInterface(new WatchedSensorInterface(firstDeleted));
        factory.registerInterface(new WatchedSensorInterface(secondDeleted));
        EXPECT_TRUE(firstDeleted);
        EXPECT_FALSE(secondDeleted);
        EXPECT_EQ(factory.getInterfaceByName("KtSensorControl")->getTypeId(), 1001U);
    }
    EXPECT_TRUE(secondDeleted);
}

TEST(DAPropertyValuesRecord, IsACountedMapOfNamesAndTypedValues)
{
    DAPropertyValues properties;
    properties.values["w"] = VexValue(2u);
    properties.values["n"] = VexValue(VexString("ab"));
    VexMemoryStream stream;
    stream << properties;
    // A count of 2, then the entries in key order, so n precedes w although w was added first. An
    // entry is a four-byte name length, the name, one type byte and the value: 09 marks the
    // string, with its own length, and 05 the unsigned number.
    EXPECT_EQ(hexBytes(stream),
        "00 00 00 02 "
        "00 00 00 01 6E 09 00 00 00 02 61 62 "
        "00 00 00 01 77 05 00 00 00 02");
    DAPropertyValues read;
    stream >> read;
    ASSERT_EQ(read.values.size(), 2U);
    EXPECT_EQ(read.values.at("w").get<unsigned>(), 2U);
    EXPECT_EQ(read.values.at("n").toString(), "ab");
}

} // namespace

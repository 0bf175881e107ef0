/*
 * Checks how the loaded model descriptions turn into devices, and how the wrapper of a device
 * shows them. A device made by the fixture's createDevice has a wrapper in the information object,
 * and the wrapper lists a proxy for each state variable; the tests compare those proxies with a
 * table of models and with the device itself. Other cases cover design names, the drawing of node
 * addresses and device numbers, and double or null devices. Scripted draws have to be set before
 * createDevice, which takes them while it runs. The last test uses no fixture and loads broken
 * texts into readers of its own.
 */
#include "LoudspeakerFixture.h"

#include "loudspeakerlink/DeviceSV.h"
#include "loudspeakerlink/WaypostDevice.h"

#include "objects/DAParameter.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionFactory.h"
#include "readers/CPOParser.h"
#include "readers/DeviceDescriptions.h"
#include "values/TQ2Exception.h"

#include <QtTest/QSignalSpy>

#include <deque>
#include <set>
#include <tuple>

namespace {

using QuillonAppTest::LoudspeakerFixture;

// What the wrapper of a device lists: path, whether the proxy carries text,
// whether it may be written.
using Listed = std::tuple<std::string, bool, bool>;

// One expected model. The rows drive the loop over the models and feed expectedProperties, so a
// new model needs a row here and its design name in the first test.
struct Model
{
    // Handed to createDevice, and also the name the wrapper shows when the device is given no
    // other.
    const char* productClass;
    // Adds the crossover and chooses between the two lists of back-panel variables.
    bool fullRange;
    // "FR1", "FR2" or "Sub": the back-panel class of the model.
    const char* backPanel;
    // Text of the Tuning variable on a fresh device. Null where the model has no such variable,
    // which skips the check.
    const char* tuningAtDefault;
};

const Model models[] = {
    { "KWD312", true, "FR2", "FullRange" },
    { "KWD315", true, "FR2", "FullRange" },
    { "KWD325", true, "FR1", "Normal" },
    { "KWD335", true, "FR1", "Normal" },
    { "KWD315SBW", false, "Sub", nullptr },
    { "KWD318SBW", false, "Sub", nullptr },
};

// The state variables each model carries, written out from the model
// descriptions: gain, equaliser, delay, crossover (full range only), meters
// and the back panel of its class.
std::set<Listed> expectedProperties(const Model& model)
{
    // A set, so neither the order of the calls below nor the order in which a wrapper lists its
    // proxies matters.
    std::set<Listed> listed;
    // Builds the path as svPath returns it: "Delay" and "Amount" give \\Node\Delay\SV\Amount. The
    // last element is fixed at true because each variable is expected to be writeable.
    auto add = [&](const std::string& object, const std::string& name, bool text = false) {
        listed.emplace("\\\\Node\\" + object + "\\SV\\" + name, text, true);
    };
    add("Output Gain", "Channel_1_Gain");
    add("Output Gain", "Channel_1_Mute");
    add("Peq", "Bypass");
    add("Peq", "Flatten");
    // Twelve bands of five variables give 60 entries, from B_1_Freq to B_12_Type.
    for (int band = 1; band <= 12; ++band)
        for (const char* name : { "Freq", "Gain", "Q", "Slope", "Type" })
            add("Peq", "B_" + std::to_string(band) + "_" + name);
    add("Delay", "Bypass");
    add("Delay", "Amount");
    if (model.fullRange)
        add("Crossover", "Bypass");
    for (const char* name :
        { "XLR_In1", "XLR_In2", "RCA_In", "Amp_Out", "XLR_In1_Clip", "XLR_In2_Clip", "RCA_In_Clip", "Amp_Out_Clip" })
        add("Output Meters", name);
    add("Back Panel", "FrontLED");
    if (model.fullRange) {
        for (const char* name : { "Tuning", "MicLineInput1", "MicLineInput2", "Mix", "XLR1InputGain",
                 "XLR2RCAInputGain", "Line1Mode", "Line2Mode" })
            add("Back Panel", name);
        add("Back Panel", "LanBusRCA", true);
    } else {
        for (const char* name : { "XLRInputGains", "Polarity", "ThruHighpassOnOff" })
            add("Back Panel", name);
    }
    add("Back Panel", "WiFiProvisioning", true);
    add("Back Panel", "LocateSweep");
    add("Back Panel", "LanBusXLR1", true);
    add("Back Panel", "LanBusXLR2", true);
    add("Back Panel", "LanBusEnable");
    // A full-range model ends with 90 entries and a subwoofer with 83: the crossover and nine
    // back-panel variables on one side, three back-panel variables on the other, and 80 in common.
    return listed;
}

// Compares the whole path, upper and lower case included, and returns null when no proxy has it,
// so a caller must check the result before using it. The wrapper itself must not be null.
Vorp::DeviceSV* property(Vorp::WaypostDevice* wrapper, const std::string& path)
{
    for (Vorp::DeviceSV* proxy : wrapper->propertyList())
        if (proxy->svPath() == path)
            return proxy;
    return nullptr;
}

// Adds scripted random draws to the loudspeaker fixture, so that a test decides which addresses
// and device numbers come up.
class DescriptionBridgeTest : public LoudspeakerFixture
{
protected:
    // The draws createDevice takes, in order.
    void scriptDraws(std::initializer_list<std::uint32_t> values)
    {
        draws.assign(values);
        // The function reads the member on each call, so it is usable only while this fixture
        // lives. A draw too many fails the test but still returns 0, because front and pop_front
        // on an empty deque are undefined.
        information.setRandomDraw([this] {
            EXPECT_FALSE(draws.empty());
            const std::uint32_t value = draws.empty() ? 0 : draws.front();
            if (!draws.empty())
                draws.pop_front();
            return value;
        });
    }
    // The draws not yet taken. If it is empty at the end, the code drew at least as often as
    // scripted; a further draw is reported by the function above.
    std::deque<std::uint32_t> draws;
};

TEST_F(DescriptionBridgeTest, EmbeddedDescriptionsLoadOneDesignPerModel)
{
    std::set<std::string> names;
    for (TQ2::DeviceConfig& design : factory.designs())
        names.insert(design.getName());
    // Counted apart from the names, since the set would hide two designs of the same name.
    EXPECT_EQ(factory.designs().size(), 6u);
    EXPECT_EQ(names,
        (std::set<std::string> { "My VKT KWD312", "My VKT KWD315", "My VKT KWD325", "My VKT KWD335", "My VKT KWD315SBW",
            "My VKT KWD318SBW" }));
    EXPECT_EQ(factory.deviceAbstractionFactory(), information.deviceAbstractionFactory());
}

TEST_F(DescriptionBridgeTest, EveryModelListsExactlyItsStateVariables)
{
    for (const Model& model : models) {
        TQ2::Device* device = createDevice(model.productClass);
        Vorp::WaypostDevice* wrapper = information.waypostDevice(device);
        ASSERT_NE(wrapper, nullptr) << model.productClass;
        std::set<Listed> listed;
        for (const Vorp::DeviceSV* proxy : wrapper->propertyList()) {
            // The cast gives null for a proxy of another class, so the second element separates
            // text proxies from the rest.
            listed.emplace(
                proxy->svPath(), qobject_cast<const Vorp::StringDeviceSV*>(proxy) != nullptr, proxy->isWriteable());
            EXPECT_TRUE(proxy->isResolved()) << proxy->svPath();
        }
        // The set drops equal entries. Equal sizes therefore show that the wrapper lists nothing
        // twice, which the next comparison could not tell.
        EXPECT_EQ(listed.size(), wrapper->propertyList().size()) << model.productClass;
        EXPECT_EQ(listed, expectedProperties(model)) << model.productClass;

        Vorp::DeviceSV* tuning = property(wrapper, "\\\\Node\\Back Panel\\SV\\Tuning");
        if (model.tuningAtDefault != nullptr) {
            ASSERT_NE(tuning, nullptr);
            EXPECT_EQ(tuning->valueString(), model.tuningAtDefault) << model.productClass;
        }
        EXPECT_EQ(sv(device, "Delay", "Amount").getAttributeByName("Max").toString(), "5000") << model.productClass;
        EXPECT_EQ(wrapper->name(), model.productClass);
    }
}

// Follows one write from the state variable of a band to the parameter of the filter behind it.
TEST_F(DescriptionBridgeTest, BandTypeDrivesTheFilterTypeOfTheAbstraction)
{
    TQ2::Device* device = createDevice("KWD335");
    sv(device, "Peq", "B_1_Type").setText("Lowpass -6", TQ2::internalRequester, true);
    TQ2::VD* vd = device->getNode().getVD(0, TQ2::internalRequester);
    TQ2::DeviceAbstraction* peq = vd->getChild(TQ2::VexString("Peq"), TQ2::internalRequester, true)
                                      ->getDeviceAbstraction(TQ2::VexString("da_ParametricEq"));
    ASSERT_NE(peq, nullptr);
    const TQ2::DAParameterBase* type = nullptr;
    // The parameter is found by its name, not by its key. Without a match type stays null, and the
    // assertion stops the test before it is used.
    for (const auto& entry : peq->getParameters())
        if (entry.second->getName() == "p_Type")
            type = entry.second;
    ASSERT_NE(type, nullptr);
    // "Lowpass -6", written as text to B_1_Type, has to read as the number 4 at index (0, 0).
    EXPECT_EQ(type->getValueAsDouble(TQ2::DAParameterIndex(0, 0)), 4.0);
}

// A product with a design gets the design's full name, and any other text comes back unchanged.
// Case counts: "kwd312" is not taken for "KWD312".
TEST_F(DescriptionBridgeTest, DesignNamesOfTheProducts)
{
    EXPECT_EQ(Vorp::WaypostInformation::designNameFor("KWD315SBW"), "My VKT KWD315SBW");
    EXPECT_EQ(Vorp::WaypostInformation::designNameFor("KWD312"), "My VKT KWD312");
    EXPECT_EQ(Vorp::WaypostInformation::designNameFor("KWD999"), "KWD999");
    EXPECT_EQ(Vorp::WaypostInformation::designNameFor("kwd312"), "kwd312");
}

TEST_F(DescriptionBridgeTest, CreatedDevicesNeverRepeatAHeldAddressOrNumber)
{
    // A device draws its node address first and its number second, and a held value is dropped for
    // the next draw. The first device takes 5 and 7, which leaves four draws for the second.
    scriptDraws({ 5, 7, 65536 + 5, 9, 7, 11 });
    TQ2::Device* first = createDevice("KWD312", "Left");
    TQ2::Device* second = createDevice("KWD312", "Right");
    EXPECT_EQ(first->getNode().getNodeAddress(), 5);
    EXPECT_EQ(first->getDeviceId(), 7u);
    // 65541 is 5 in 16 bits, held; then 9. 7 is held; then 11.
    EXPECT_EQ(second->getNode().getNodeAddress(), 9);
    EXPECT_EQ(second->getDeviceId(), 11u);
    EXPECT_TRUE(draws.empty());
}

// A drawn 0 is not used as an address or number. The factory's counters supply the value instead,
// and both begin at 1.
TEST_F(DescriptionBridgeTest, DrawnZeroTakesTheFactoryCounters)
{
    scriptDraws({ 0, 0, 0, 0 });
    TQ2::Device* first = createDevice("KWD315");
    TQ2::Device* second = createDevice("KWD315");
    EXPECT_EQ(first->getNode().getNodeAddress(), 1);
    EXPECT_EQ(first->getDeviceId(), 1u);
    EXPECT_EQ(second->getNode().getNodeAddress(), 2);
    EXPECT_EQ(second->getDeviceId(), 2u);
    EXPECT_EQ(information.findDeviceByNodeAddress(2), second);
    EXPECT_EQ(information.findDeviceById(1), first);
    EXPECT_EQ(information.findDeviceById(3), nullptr);
}

TEST_F(DescriptionBridgeTest, AddingASecondDeviceOfAHeldNodeAddressKeepsTheFirst)
{
    // Owned by the test and made straight from the factory, so the information object knows
    // neither until addDevice. They share node address 40, which is the conflict under test.
    std::unique_ptr<TQ2::Device> first(factory.newDevice(40, "A", "My VKT KWD312", 100));
    std::unique_ptr<TQ2::Device> second(factory.newDevice(40, "B", "My VKT KWD312", 101));
    QSignalSpy changed(&information, &Vorp::WaypostInformation::devicesChanged);

    information.addDevice(first.get(), "");
    information.addDevice(second.get(), "");
    information.addDevice(nullptr, "");

    // One signal for three calls: neither the refused second device nor the null one is announced.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(information.findDeviceByNodeAddress(40), first.get());
    EXPECT_EQ(information.waypostDevice(second.get()), nullptr);
    // The list property reads the information object anew on each call, so the same list shows the
    // removal at the end. Its count and at are function pointers that take the list itself.
    QQmlListProperty<Vorp::WaypostDevice> list = information.devices();
    ASSERT_EQ(list.count(&list), 1);
    EXPECT_EQ(list.at(&list, 0)->name(), "A");

    // The result is the number of devices removed, so the second call gives 0. Removal sends no
    // devicesChanged, and the count below stays at 1.
    EXPECT_EQ(information.removeDevice(first.get()), 1);
    EXPECT_EQ(information.removeDevice(first.get()), 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(list.count(&list), 0);
}

TEST_F(DescriptionBridgeTest, UnknownDesignLeavesABareNodeAndStillAnnounces)
{
    TQ2::Device* device = createDevice("KWD999", "Mystery");
    // No design exists for KWD999, yet the device is still made and gets a wrapper, whose list is
    // empty.
    EXPECT_TRUE(information.waypostDevice(device)->propertyList().isEmpty());
    std::vector<unsigned char> vds;
    device->getNode().getVDIds(vds, TQ2::internalRequester);
    EXPECT_TRUE(vds.empty());

    // A design name nothing carries still announces what the node holds.
    TQ2::Device* known = createDevice("KWD312");
    Vorp::DeviceSV* gain = property(information.waypostDevice(known), "\\\\Node\\Output Gain\\SV\\Channel_1_Gain");
    ASSERT_NE(gain, nullptr);
    // Counts the changes announced by the one object it is attached to, here Output Gain.
    struct Counter : TQ2::ObjectCallback
    {
        void onSVChange(TQ2::VexObject*, TQ2::SVBase*, bool, const TQ2::GlobalAddress&) override { ++calls; }
        int calls = 0;
    } counter;
    TQ2::VD* vd = known->getNode().getVD(0, TQ2::internalRequester);
    vd->getChild(TQ2::VexString("Output Gain"), TQ2::internalRequester, true)->addCallback(&counter);
    information.instantiateDesign(known, "No such design");
    // Output Gain holds two variables, Channel_1_Gain and Channel_1_Mute, which makes two calls
    // although the design name matched nothing.
    EXPECT_EQ(counter.calls, 2);
}

// Without a device the wrapper answers with a fixed text and an empty list instead of reaching for
// one.
TEST_F(DescriptionBridgeTest, WrapperWithoutDeviceAndNames)
{
    Vorp::WaypostDevice empty;
    EXPECT_EQ(empty.id(), "<id>");
    EXPECT_TRUE(empty.propertyList().isEmpty());

    TQ2::Device* named = createDevice("KWD325", "Stage left");
    EXPECT_EQ(information.waypostDevice(named)->name(), "Stage left");
    EXPECT_EQ(information.waypostDevice(named)->id(), QString::number(named->getDeviceId()));
}

TEST_F(DescriptionBridgeTest, ChangingAPropertyFromTheWrapperWritesTheDevice)
{
    TQ2::Device* device = createDevice("KWD312");
    Vorp::WaypostDevice* wrapper = information.waypostDevice(device);
    Vorp::DeviceSV* wifi = property(wrapper, "\\\\Node\\Back Panel\\SV\\WiFiProvisioning");
    ASSERT_NE(wifi, nullptr);
    wrapper->changePropertyValue(wifi, "Venue");
    // Read from the state variable, not from the proxy, to show that the text arrived in the
    // device.
    EXPECT_EQ(sv(device, "Back Panel", "WiFiProvisioning").getText(TQ2::internalRequester, {}, true), "Venue");
    // A null proxy is ignored. There is nothing to compare, so the call passes by returning.
    wrapper->changePropertyValue(nullptr, "ignored");
}

// Each failing file is named, whatever layer failed.
TEST(DescriptionLoadingTest, AFailingFileIsNamed)
{
    struct Case
    {
        // Selects the list the text is put in, and with it the reader that fails.
        bool design;
        const char* text;
        // A part of the message, not all of it. For an abstraction the file name starts a line of
        // its own after the reader's report; for a design it comes before the passed-on error.
        const char* expected;
    };
    const Case cases[] = {
        // The abstraction reader reports its XML errors itself.
        { false, "<DeviceAbstraction", "\nDevice description broken.xml" },
        { false, "<?xml version=\"1.0\"?><Nothing/>", "\nDevice description broken.xml" },
        // The design reader passes those of the XML layer on.
        { true, "<Design", "Device description broken.xml: " },
    };
    for (const Case& c : cases) {
        // New for each case, so nothing half loaded by one failure reaches the next.
        TQ2::DeviceDescriptions files;
        (c.design ? files.designs : files.abstractions).push_back({ "broken.xml", c.text });
        TQ2::DeviceAbstractionFactory factory;
        TQ2::CPOParser parser;
        TQ2::DeviceDesign design;
        try {
            TQ2::loadDeviceDescriptions(files, factory, parser, design);
            // Reached only if nothing was thrown. An exception of another type passes the catch
            // below and is reported by GoogleTest.
            ADD_FAILURE() << c.text;
        } catch (const TQ2::TQ2Exception& failure) {
            EXPECT_NE(std::string(failure.what()).find(c.expected), std::string::npos) << failure.what();
        }
    }
}

} // namespace

/*
 * Checks what a proxy does with a value: store it in the local device, send it to the connected
 * loudspeaker as text, or drop it. SVLookup binds the proxies: addSV gives a proxy its path, and a
 * following setDevice ties it to the variable of the device, so tests that add proxies call
 * setDevice again. The tests choose the route through the fixture, with goOnline for a connected
 * unit and link.commands set to null for none. The outcome is read from sets(), which lists what
 * was sent, from the signals of the proxy and from the dirty flag of the state.
 */
#include "LoudspeakerFixture.h"

#include "loudspeakerlink/DeviceSV.h"
#include "loudspeakerlink/SVLookup.h"

#include "laws/ControlLawStringFormat.h"

#include <QtTest/QSignalSpy>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>

namespace {

using QuillonAppTest::LoudspeakerFixture;

// The variable behind gain. bandGain() reaches the same one past the proxy.
const char* const bandGainPath = "\\\\Node\\Peq\\SV\\B_3_Gain";

// Holds one device and one bound proxy, gain. A test starts offline and goes online only by
// calling goOnline.
class DeviceSVTest : public LoudspeakerFixture
{
protected:
    DeviceSVTest()
        : device(createDevice("KWD312"))
    {
        lookup.addSV(&gain, bandGainPath);
        lookup.setDevice(device, false);
    }

    // The variable itself, used to check what a proxy stored and to make changes that come from
    // the device's side.
    TQ2::SVBase& bandGain() { return sv(device, "Peq", "B_3_Gain"); }
    static std::string textAt(TQ2::SVBase& variable, double position)
    {
        // Takes the position through the law of the variable to a value, and from there to text.
        // Expected texts thus follow the steps of the law and need not be written out.
        return variable.getTextOf(variable.positionToVexValue(position), TQ2::ControlLawStringFormat(6, 0x30001));
    }

    TQ2::Device* device;
    Vorp::RealDeviceSV gain;
    Vorp::SVLookup lookup;
};

TEST_F(DeviceSVTest, OfflineValuesInRangeAreStoredAndAnnounced)
{
    struct Case
    {
        double position;
        bool taken;
    };
    // Both ends of the range 0 to 1 belong to it. A position outside is dropped, not moved to the
    // nearest end, and so is one that is not a number.
    const Case cases[] = { { -0.01, false }, { 0.0, true }, { 1.0, true }, { 1.01, false }, { 0.25, true },
        { std::numeric_limits<double>::quiet_NaN(), false } };
    for (const Case& c : cases) {
        // Gives each case the same start. A position whose text is already held would be dropped
        // as equal and look like a refused one.
        bandGain().setText("0", TQ2::internalRequester, true);
        // Cleared after the reset above, so that the flag tells of setValue alone.
        state.clearDirty();
        QSignalSpy offline(&gain, &Vorp::DeviceSV::offlineValueChanged);
        const std::string before = gain.valueText();
        gain.setValue(c.position);
        EXPECT_EQ(offline.count(), c.taken ? 1 : 0) << c.position;
        EXPECT_EQ(state.modelDirty(), c.taken) << c.position;
        if (c.taken) {
            EXPECT_NEAR(gain.value(), c.position, 1e-6);
            EXPECT_EQ(std::string(gain.valueText()), textAt(bandGain(), c.position));
        } else {
            EXPECT_EQ(std::string(gain.valueText()), before) << c.position;
        }
    }
    EXPECT_TRUE(sets().empty());
}

TEST_F(DeviceSVTest, OnlineValuesAreSentAndLeftToTheDevice)
{
    const Vexlink3::ConnectionHandle connection = goOnline(device);
    QSignalSpy offline(&gain, &Vorp::DeviceSV::offlineValueChanged);
    const std::string before = gain.valueText();

    gain.setValue(0.8);
    // Sent again although it is the same position: online the local value waits for the device, so
    // the proxy still holds the old text and sees a difference.
    gain.setValue(0.8);

    const std::string expected = textAt(bandGain(), 0.8);
    ASSERT_EQ(sets().size(), 2u);
    for (const Set& set : sets()) {
        EXPECT_EQ(set.connection, connection);
        // What is sent names the variable without the leading backslashes and the SV part, with
        // forward slashes between the rest.
        EXPECT_EQ(set.path, "Node/Peq/B_3_Gain");
        EXPECT_EQ(set.value, expected);
        EXPECT_FALSE(set.hasFormat);
    }
    // The state counts as changed as soon as the value is sent, while the proxy still shows the
    // old text.
    EXPECT_TRUE(state.modelDirty());
    EXPECT_EQ(offline.count(), 0);
    EXPECT_EQ(std::string(gain.valueText()), before);
}

// Positions between the steps of the variables' laws, and texts typed finer
// than those steps: the unit is sent the value the variable holds there,
// offline as online, never a finer one that a push of the saved system would
// then turn coarser.
TEST_F(DeviceSVTest, TheUnitIsSentTheValueAtTheVariablesResolution)
{
    // For each variable, the position and the typed text must both end at held. The step can lie
    // below the typed value, as 9.52 for 9.54, or above it, as 9.36 for 9.322, so cutting digits
    // off would not do.
    const struct
    {
        const char* name;
        double position;
        const char* typed;
        const char* held;
    } cases[] = { { "B_3_Freq", 0.31, "175.33Hz", "175Hz" }, { "B_3_Gain", 0.6913, "7.74dB", "7.7dB" },
        { "B_3_Q", 0.59, "9.54", "9.52" }, { "B_4_Freq", 0.32, "188.05Hz", "188Hz" },
        { "B_4_Q", 0.58, "9.322", "9.36" } };
    Vorp::RealDeviceSV proxies[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i)
        lookup.addSV(&proxies[i], (std::string("\\\\Node\\Peq\\SV\\") + cases[i].name).c_str());
    // One call after the loop binds all the proxies added above.
    lookup.setDevice(device, false);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        Vorp::RealDeviceSV& proxy = proxies[i];
        // The two ways into the proxy, by position and by typed text. Each is run offline and then
        // online.
        const std::function<void()> ways[]
            = { [&] { proxy.setValue(c.position); }, [&] { proxy.setValueString(QString::fromLatin1(c.typed)); } };
        for (const auto& set : ways) {
            SCOPED_TRACE(testing::Message() << c.name << (&set == &ways[0] ? " at a position" : " typed"));
            // Cuts the connection that the pass before this one left open.
            link.commands = nullptr;
            // Moves the variable away from the value under test, since an equal text would be
            // dropped.
            proxy.setValue(proxy.defaultValue());
            set();
            EXPECT_EQ(std::string(proxy.valueText()), c.held) << "offline";

            // Must come before goOnline. Online the default would only be sent, the variable would
            // keep the held text, and the next set would find it equal and send nothing.
            proxy.setValue(proxy.defaultValue());
            const Vexlink3::ConnectionHandle connection = goOnline(device);
            set();
            // Ends the test here if nothing was sent, since back() on an empty list is undefined.
            ASSERT_FALSE(sets().empty());
            EXPECT_EQ(sets().back().connection, connection);
            EXPECT_EQ(sets().back().value, c.held) << "online";
        }
    }
}

// The proxy compares the new text with the one it holds before it chooses a route, so an equal one
// neither goes out nor marks the state as changed.
TEST_F(DeviceSVTest, EqualTextSendsAndStoresNothing)
{
    goOnline(device);
    gain.setValue(gain.value());
    EXPECT_TRUE(sets().empty());
    link.commands = nullptr;
    QSignalSpy offline(&gain, &Vorp::DeviceSV::offlineValueChanged);
    gain.setValue(gain.value());
    EXPECT_EQ(offline.count(), 0);
    EXPECT_FALSE(state.modelDirty());
}

// The command facade alone does not make a device online. Without a connection of its own the
// value takes the local route.
TEST_F(DeviceSVTest, WithoutFacadeOrConnectionTheLocalDeviceIsWritten)
{
    link.commands = &commands; // networking runs, the loudspeaker is not connected
    QSignalSpy offline(&gain, &Vorp::DeviceSV::offlineValueChanged);
    gain.setValue(0.6);
    EXPECT_TRUE(sets().empty());
    EXPECT_EQ(offline.count(), 1);
    EXPECT_NEAR(gain.value(), 0.6, 1e-6);
}

TEST_F(DeviceSVTest, ReadOnlyAndDisabledProxiesWriteNothing)
{
    Vorp::BoolDeviceSV readOnly;
    lookup.addSV(&readOnly, "\\\\Node\\Peq\\SV\\Bypass");
    // Set before setDevice, so the binding also has to leave a proxy that was made read-only as it
    // is.
    readOnly.setWriteable(false);
    lookup.setDevice(device, false);
    const std::string bypass = readOnly.valueText();
    readOnly.setValueByBool(!readOnly.boolValue());
    EXPECT_EQ(std::string(readOnly.valueText()), bypass);

    // A disabled variable takes writeability away at binding, for good.
    bandGain().setEnabled(false, TQ2::internalRequester);
    lookup.setDevice(device, false);
    EXPECT_FALSE(gain.isWriteable());
    // The binding can take writeability away but does not give it back, even once the variable is
    // enabled again.
    bandGain().setEnabled(true, TQ2::internalRequester);
    lookup.setDevice(device, false);
    EXPECT_FALSE(gain.isWriteable());
    const std::string before = gain.valueText();
    gain.setValue(0.9);
    EXPECT_EQ(std::string(gain.valueText()), before);
}

TEST_F(DeviceSVTest, ADisabledVariableOfAWriteableProxyIsNotWritten)
{
    // Disabled after the binding, so the proxy has not lost its writeability. applyValueText has
    // to ask the variable itself.
    bandGain().setEnabled(false, TQ2::internalRequester);
    QSignalSpy offline(&gain, &Vorp::DeviceSV::offlineValueChanged);
    gain.applyValueText("5");
    EXPECT_EQ(offline.count(), 0);
}

TEST_F(DeviceSVTest, WhileEditingOnlyLanBusAndLocateValuesGoOnline)
{
    goOnline(device);
    // Editing sends ordinary values to the local device although the unit is connected. The
    // variables bound below are the exceptions.
    speakers.setEditSpeakers(true);
    Vorp::StringDeviceSV lanBus;
    Vorp::RealDeviceSV locate;
    lookup.addSV(&lanBus, "\\\\Node\\Back Panel\\SV\\LanBusXLR1");
    lookup.addSV(&locate, "\\\\Node\\Back Panel\\SV\\LocateSweep");
    lookup.setDevice(device, false);
    QSignalSpy offline(&gain, &Vorp::DeviceSV::offlineValueChanged);
    QSignalSpy changed(&gain, &Vorp::DeviceSV::valueChanged);

    gain.setValue(0.7);
    lanBus.setValueString("Mixer 3");
    locate.setValue(1.0);

    EXPECT_EQ(offline.count(), 1);
    // A value stored offline is announced by offlineValueChanged alone.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(std::string(gain.valueText()), textAt(bandGain(), 0.7));
    ASSERT_EQ(sets().size(), 2u);
    EXPECT_EQ(sets()[0].path, "Node/Back Panel/LanBusXLR1");
    EXPECT_EQ(sets()[0].value, "Mixer 3");
    EXPECT_EQ(sets()[1].path, "Node/Back Panel/LocateSweep");
}

TEST_F(DeviceSVTest, DeviceChangesAnnounceANewTextOnce)
{
    std::vector<std::string> order;
    // Connections to a function without a context object run at once, so the list shows the true
    // order of the signals.
    QObject::connect(&gain, &Vorp::DeviceSV::valueFromDeviceChanged, [&] { order.push_back("fromDevice"); });
    QObject::connect(&gain, &Vorp::DeviceSV::valueChanged, [&] { order.push_back("value"); });

    bandGain().setText("6", TQ2::internalRequester, true);
    EXPECT_EQ(order, (std::vector<std::string> { "fromDevice", "value" }));

    // Another value with the same text.
    const double position = bandGain().getPosition(TQ2::internalRequester, true);
    bandGain().setPosition(position + 1e-9, TQ2::internalRequester, true);
    EXPECT_EQ(order.size(), 2u);

    bandGain().setText("-6", TQ2::internalRequester, true);
    // Two more, as each new text sends both signals once.
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(DeviceSVTest, DefaultsThroughTheLaw)
{
    EXPECT_TRUE(gain.isDefault());
    const double atDefault = gain.value();
    EXPECT_DOUBLE_EQ(gain.defaultValue(), atDefault);
    // Takes the far side of the middle, so the position cannot fall on the default wherever that
    // lies.
    gain.setValue(atDefault < 0.5 ? 0.9 : 0.1);
    EXPECT_FALSE(gain.isDefault());
    EXPECT_DOUBLE_EQ(gain.defaultValue(), atDefault);

    Vorp::RealDeviceSV unbound;
    EXPECT_EQ(unbound.defaultValue(), 0.0);
    // An unbound proxy has no default to be at, although its value and its defaultValue are both
    // 0.
    EXPECT_FALSE(unbound.isDefault());
}

TEST_F(DeviceSVTest, UnboundAndPathlessProxies)
{
    Vorp::RealDeviceSV pathless;
    EXPECT_EQ(pathless.valueString(), "");
    EXPECT_EQ(pathless.value(), 0.0);
    // Without a path or a device the value is dropped. The call passes by returning.
    pathless.setValue(0.5);

    goOnline(device);
    // Made with its path and device at once, without the lookup. The path leads to no variable,
    // but the device still gives a connection to send on.
    Vorp::DoubleDeviceSV missing("\\\\Node\\Peq\\SV\\NoSuchValue", "NoSuchValue", true, device, nullptr);
    EXPECT_FALSE(missing.isResolved());
    // Unbound, the position goes out as a whole number.
    missing.setValue(0.7);
    ASSERT_EQ(sets().size(), 1u);
    // 0.7 is rounded to 1, not cut to 0, because no variable is there to supply a law.
    EXPECT_EQ(sets()[0].value, "1");

    Vorp::DoubleDeviceSV noDevice("\\\\Node\\Peq\\SV\\B_1_Gain", "B_1_Gain", true, nullptr, nullptr);
    // Without a device there is no connection to find, so the number of sent values stays at one.
    noDevice.setValue(0.2);
    EXPECT_EQ(sets().size(), 1u);
}

// A model's property declared over a proxy, as the loudspeaker models do.
class ProxyModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool flag MEMBER m_flag NOTIFY flagChanged)
    Q_PROPERTY(double level MEMBER m_level NOTIFY levelChanged)
    Q_PROPERTY(float trim MEMBER m_trim NOTIFY trimChanged)
    Q_PROPERTY(QString label MEMBER m_label NOTIFY labelChanged)

public:
    // For a MEMBER property moc generates code that compares, assigns and then emits the NOTIFY
    // signal. The proxies must therefore convert to the property's plain type, compare with it and
    // accept it by assignment.
    Vorp::BoolDeviceSV m_flag;
    Vorp::RealDeviceSV m_level;
    Vorp::FloatDeviceSV m_trim;
    Vorp::StringDeviceSV m_label;

signals:
    // Emitted by the generated property code when a written value differs. Nothing here ties them
    // to the signals of the proxies.
    void flagChanged();
    void levelChanged();
    void trimChanged();
    void labelChanged();
};

TEST_F(DeviceSVTest, ProxyBackedPropertiesWriteOnlyNewValues)
{
    ProxyModel model;
    // A yes-or-no proxy over a gain, so that its position can lie between 0 and 1.
    lookup.addSV(&model.m_flag, "\\\\Node\\Peq\\SV\\B_1_Gain");
    lookup.addSV(&model.m_level, "\\\\Node\\Peq\\SV\\B_2_Gain");
    lookup.addSV(&model.m_trim, "\\\\Node\\Peq\\SV\\B_4_Gain");
    lookup.addSV(&model.m_label, "\\\\Node\\Back Panel\\SV\\WiFiProvisioning");
    lookup.setDevice(device, false);
    // Done while still offline, so that 0.7 is held locally. Online it would only be sent.
    model.m_flag.setValue(0.7);
    QSignalSpy flagChanged(&model, &ProxyModel::flagChanged);
    QSignalSpy levelChanged(&model, &ProxyModel::levelChanged);
    QSignalSpy trimChanged(&model, &ProxyModel::trimChanged);
    QSignalSpy labelChanged(&model, &ProxyModel::labelChanged);
    goOnline(device);

    // Read as true at 0.7: writing true does nothing.
    EXPECT_TRUE(model.property("flag").toBool());
    model.setProperty("flag", true);
    EXPECT_EQ(flagChanged.count(), 0);
    EXPECT_TRUE(sets().empty());
    model.setProperty("flag", false);
    EXPECT_EQ(flagChanged.count(), 1);
    ASSERT_EQ(sets().size(), 1u);
    EXPECT_EQ(sets()[0].path, "Node/Peq/B_1_Gain");

    const double level = model.property("level").toDouble();
    model.setProperty("level", level);
    EXPECT_EQ(levelChanged.count(), 0);
    // Not a number is never equal: notified, but out of range for the proxy.
    model.setProperty("level", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(levelChanged.count(), 1);
    EXPECT_EQ(sets().size(), 1u);

    model.setProperty("trim", model.property("trim").toFloat());
    EXPECT_EQ(trimChanged.count(), 0);
    model.setProperty("trim", 0.25f);
    EXPECT_EQ(trimChanged.count(), 1);
    // The second value is that of trim; the one that was not a number was notified but not sent.
    EXPECT_EQ(sets().size(), 2u);

    EXPECT_EQ(model.property("label").toString(), "Empty");
    model.setProperty("label", QStringLiteral("Empty"));
    EXPECT_EQ(labelChanged.count(), 0);
    model.setProperty("label", QStringLiteral("Venue"));
    EXPECT_EQ(labelChanged.count(), 1);
    ASSERT_EQ(sets().size(), 3u);
    EXPECT_EQ(sets()[2].value, "Venue");
}

} // namespace

#include "DeviceSVTest.moc"

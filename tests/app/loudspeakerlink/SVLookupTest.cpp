/*
 * Checks how a lookup files value proxies under paths and binds them all to one device. The first
 * tests need no device and cover path splitting, the choice of setting paths and naming. The
 * others file proxies, call setDevice, and then change values on the device to see which proxies
 * signal. Filing comes before binding throughout, and the flag given to setDevice decides whether
 * the proxies' values are carried into the new device.
 */
#include "LoudspeakerFixture.h"

#include "loudspeakerlink/DeviceSV.h"
#include "loudspeakerlink/SVLookup.h"

#include <QtTest/QSignalSpy>

namespace {

using QuillonAppTest::LoudspeakerFixture;
using Vorp::SVLookup;

TEST(SVLookupPathTest, PathParts)
{
    struct Case
    {
        const char* path;
        const char* object;
        const char* parent;
        const char* last;
    };
    // The parent drops the last component; the object path also drops an "SV" before it. Either
    // slash separates, even mixed: "Node/Peq\SV/Bypass" has the parent "Node/Peq\SV" and the
    // object "Node/Peq". A single word such as "Gain" has neither, so both come back empty.
    const Case cases[] = {
        { "\\\\Node\\Output Gain\\SV\\Channel_1_Gain", "\\\\Node\\Output Gain", "\\\\Node\\Output Gain\\SV",
            "Channel_1_Gain" },
        { "\\\\Node\\Peq\\SV\\Bypass", "\\\\Node\\Peq", "\\\\Node\\Peq\\SV", "Bypass" },
        // No "SV" component to skip.
        { "//Node/Back Panel/LanBusEnable", "//Node/Back Panel", "//Node/Back Panel", "LanBusEnable" },
        { "Node/Peq\\SV/Bypass", "Node/Peq", "Node/Peq\\SV", "Bypass" },
        { "Gain", "", "", "Gain" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SVLookup::objectPath(c.path), c.object) << c.path;
        EXPECT_EQ(SVLookup::parentPath(c.path), c.parent) << c.path;
        EXPECT_EQ(SVLookup::lastPathComponent(c.path), c.last) << c.path;
    }
}

TEST(SVLookupPathTest, SettingPathsLeaveOutLiveAndNetworkValues)
{
    const char* paths[] = {
        "\\\\Node\\Output Meters\\SV\\XLR_In1",
        "\\\\Node\\Peq\\SV\\Bypass",
        "\\\\Node\\Back Panel\\SV\\XLR1InputGain",
        "\\\\Node\\Back Panel\\SV\\LanBusEnable",
        "\\\\Node\\Back Panel\\SV\\WiFiProvisioning",
        "\\\\Node\\Back Panel\\SV\\LocateSweep",
        "\\\\Node\\Back Panel\\SV\\Tuning",
        // The words count in their case only.
        "\\\\Node\\Back Panel\\SV\\lanbusSomething",
    };
    // Declared before the lookup, so the proxies are destroyed after it and its pointers hold for
    // its whole life.
    std::vector<std::unique_ptr<Vorp::DeviceSV>> proxies;
    SVLookup lookup;
    for (const char* path : paths) {
        proxies.push_back(std::make_unique<Vorp::DeviceSV>());
        lookup.addSV(proxies.back().get(), path);
    }
    // Three of the eight paths remain, in sorted order and not in filing order: "Peq" was filed
    // second but comes last. Capitals sort before small letters, which puts "Tuning" ahead of
    // "lanbusSomething".
    EXPECT_EQ(lookup.settingPaths(),
        (QStringList { "\\\\Node\\Back Panel\\SV\\Tuning", "\\\\Node\\Back Panel\\SV\\lanbusSomething",
            "\\\\Node\\Peq\\SV\\Bypass" }));
}

// Filing fills in the path and name only where the proxy has none. A proxy made with its own keeps
// them, yet is found under the path it was filed with. A path nobody filed gives a null proxy and
// an empty text.
TEST(SVLookupPathTest, FilingNamesTheProxyOnce)
{
    Vorp::DeviceSV unnamed;
    Vorp::DeviceSV named("\\\\Node\\Peq\\SV\\B_1_Gain", "Band gain", true, nullptr);
    SVLookup lookup;
    lookup.addSV(&unnamed, "\\\\Node\\Peq\\SV\\Bypass");
    lookup.addSV(&named, "\\\\Node\\Peq\\SV\\Other");
    EXPECT_EQ(unnamed.path(), "\\\\Node\\Peq\\SV\\Bypass");
    EXPECT_EQ(unnamed.name(), "Bypass");
    EXPECT_EQ(named.path(), "\\\\Node\\Peq\\SV\\B_1_Gain");
    EXPECT_EQ(named.name(), "Band gain");
    EXPECT_EQ(lookup.deviceSV("\\\\Node\\Peq\\SV\\Other"), &named);
    EXPECT_EQ(lookup.deviceSV("\\\\Node\\Peq\\SV\\Nothing"), nullptr);
    EXPECT_EQ(lookup.valueText("\\\\Node\\Peq\\SV\\Nothing"), "");
}

class SVLookupTest : public LoudspeakerFixture
{
protected:
    // Hands over a bare pointer, so the proxy must outlive its use by the lookup.
    void file(Vorp::DeviceSV& proxy, const char* path) { lookup.addSV(&proxy, path); }

    // The proxies stand before the lookup so that the lookup is destroyed first.
    Vorp::RealDeviceSV peqBypass;
    Vorp::RealDeviceSV bandGain;
    Vorp::RealDeviceSV outputGain;
    SVLookup lookup;
};

TEST_F(SVLookupTest, OneObserverPerProcessingObjectHandsChangesToTheirProxies)
{
    file(peqBypass, "\\\\Node\\Peq\\SV\\Bypass");
    file(bandGain, "\\\\Node\\Peq\\SV\\B_1_Gain");
    file(outputGain, "\\\\Node\\Output Gain\\SV\\Channel_1_Gain");
    TQ2::Device* device = createDevice("KWD312");
    lookup.setDevice(device, false);
    // Three proxies but two objects, "Peq" and "Output Gain", hence two observers.
    EXPECT_EQ(lookup.observerCount(), 2u);
    EXPECT_TRUE(bandGain.isResolved());

    QSignalSpy bandChanged(&bandGain, &Vorp::DeviceSV::valueChanged);
    QSignalSpy bypassChanged(&peqBypass, &Vorp::DeviceSV::valueChanged);
    sv(device, "Peq", "B_1_Gain").setText("6", TQ2::internalRequester, true);
    EXPECT_EQ(bandChanged.count(), 1);
    // Both proxies share the Peq observer, so this shows that it picks the proxy by name and does
    // not signal all of them.
    EXPECT_EQ(bypassChanged.count(), 0);
    EXPECT_EQ(lookup.valueText("\\\\Node\\Peq\\SV\\B_1_Gain"), std::string(bandGain.valueText()));
}

// Finding the value on the device ignores case, but matching a change to its proxy does not. A
// path in the wrong case therefore shows right values when read and never signals that they
// changed.
TEST_F(SVLookupTest, ANameInAnotherCaseResolvesButHearsNothing)
{
    file(bandGain, "\\\\Node\\Peq\\SV\\b_1_gain");
    TQ2::Device* device = createDevice("KWD312");
    lookup.setDevice(device, false);
    EXPECT_TRUE(bandGain.isResolved());
    QSignalSpy changed(&bandGain, &Vorp::DeviceSV::valueChanged);
    sv(device, "Peq", "B_1_Gain").setText("6", TQ2::internalRequester, true);
    EXPECT_EQ(changed.count(), 0);
    // Read on demand, the proxy gives the device's new value although no signal came.
    EXPECT_EQ(bandGain.valueString(),
        QString::fromStdString(sv(device, "Peq", "B_1_Gain")
                                   .getText(TQ2::internalRequester, TQ2::ControlLawStringFormat(6, 0x30001), true)));
}

TEST_F(SVLookupTest, ObjectMissingFromTheDeviceGetsNoObserver)
{
    file(peqBypass, "\\\\Node\\Crossover\\SV\\Bypass");
    lookup.setDevice(createDevice("KWD318SBW"), false);
    EXPECT_EQ(lookup.observerCount(), 0u);
    EXPECT_FALSE(peqBypass.isResolved());
}

TEST_F(SVLookupTest, UnbindingLeavesEveryProxyUnresolvedAndNoObserver)
{
    file(peqBypass, "\\\\Node\\Peq\\SV\\Bypass");
    file(outputGain, "\\\\Node\\Output Gain\\SV\\Channel_1_Gain");
    TQ2::Device* device = createDevice("KWD325");
    lookup.setDevice(device, false);
    lookup.setDevice(nullptr, false);
    EXPECT_EQ(lookup.observerCount(), 0u);
    EXPECT_EQ(lookup.device(), nullptr);
    EXPECT_FALSE(peqBypass.isResolved());
    EXPECT_FALSE(outputGain.isResolved());
    // The old device still exists, so the change below really takes place, and the silence shows
    // that the proxy was let go.
    QSignalSpy changed(&outputGain, &Vorp::DeviceSV::valueChanged);
    sv(device, "Output Gain", "Channel_1_Gain").setText("-6", TQ2::internalRequester, true);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(SVLookupTest, RebindingWithKeptValuesWritesThemIntoTheNewDevice)
{
    file(bandGain, "\\\\Node\\Peq\\SV\\B_1_Gain");
    file(outputGain, "\\\\Node\\Output Gain\\SV\\Channel_1_Gain");
    TQ2::Device* planned = createDevice("KWD315");
    lookup.setDevice(planned, false);
    bandGain.setValue(0.75);
    outputGain.setValue(0.25);
    // Texts are taken while the planned device is still bound, for comparison after the move.
    const std::string gainText = bandGain.valueText();
    const std::string outputText = outputGain.valueText();

    TQ2::Device* found = createDevice("KWD315");
    lookup.setDevice(found, true);
    EXPECT_EQ(lookup.device(), found);
    EXPECT_EQ(bandGain.device(), found);
    EXPECT_EQ(std::string(bandGain.valueText()), gainText);
    EXPECT_EQ(std::string(outputGain.valueText()), outputText);
    EXPECT_EQ(lookup.observerCount(), 2u);

    // The old device no longer reaches the proxies.
    QSignalSpy changed(&bandGain, &Vorp::DeviceSV::valueChanged);
    sv(planned, "Peq", "B_1_Gain").setText("-3", TQ2::internalRequester, true);
    EXPECT_EQ(changed.count(), 0);
    // The same change on the new device does signal, so the silence above comes from the old
    // device and not from a deaf proxy.
    sv(found, "Peq", "B_1_Gain").setText("-3", TQ2::internalRequester, true);
    EXPECT_EQ(changed.count(), 1);
}

// A matched unit keeps the LanBus source it hears, whatever the planned
// place held (never connected, or connected elsewhere). The settings are
// kept in the new device, shown at once; they reach the unit by a push of
// their own, not by the rebinding.
TEST_F(SVLookupTest, RebindingWithKeptValuesLeavesTheUnitsLanBusSource)
{
    Vorp::StringDeviceSV lanBus;
    // Each round files the same proxies again and starts from an unbound lookup, which the
    // unbinding at the end of the round provides.
    for (const char* planned : { "", "Wm16:0" }) {
        SCOPED_TRACE(planned);
        file(lanBus, "\\\\Node\\Back Panel\\SV\\LanBusXLR1");
        file(outputGain, "\\\\Node\\Output Gain\\SV\\Channel_1_Gain");
        lookup.setDevice(createDevice("KWD315"), false);
        lanBus.setValueString(QString::fromLatin1(planned));
        outputGain.setValue(0.25);
        const QString gain = outputGain.valueString();

        TQ2::Device* unit = createDevice("KWD315");
        // The unit gets its own source before the rebinding, different from both planned values,
        // so the result shows which side won.
        sv(unit, "Back Panel", "LanBusXLR1").setText("Wm16:3", TQ2::internalRequester, true);
        goOnline(unit);
        // Discards the commands recorded so far, so the check for no sets below concerns the
        // rebinding alone.
        commands.takeCalls();
        lookup.setDevice(unit, true);

        EXPECT_EQ(lanBus.valueString(), QStringLiteral("Wm16:3"));
        EXPECT_EQ(outputGain.valueString(), gain);
        EXPECT_TRUE(sets().empty());
        lookup.setDevice(nullptr, false);
    }
}

TEST_F(SVLookupTest, ADeviceDeletedFirstLeavesTheLookupSafe)
{
    file(bandGain, "\\\\Node\\Peq\\SV\\B_1_Gain");
    // The test owns this device itself, so that it can delete it while the lookup is still bound
    // to it.
    std::unique_ptr<TQ2::Device> device(information.createDevice("", "KWD312"));
    information.removeDevice(device.get());
    lookup.setDevice(device.get(), false);
    device.reset();
    // Neither unbinding nor the lookup's end reaches the deleted objects.
    lookup.setDevice(nullptr, false);
    EXPECT_EQ(lookup.observerCount(), 0u);
}

} // namespace

// The application object against a simulated loudspeaker of a real model, on
// a test LAN inside the test's private network.
#include "DescribedSpeakerOnLan.h"
#include "OwnApplication.h"
#include "RecordingDirectory.h"
#include "loudspeakerlink/DeviceFactory.h"
#include "loudspeakerlink/WaypostInformation.h"

#include "vexlink3/support/LanTest.h"

#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "statevariables/SVBase.h"
#include "wire/Conversions.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using QuillonAppTest::RecordingDirectory;

// Identity shared by the simulator, the directory lookup and the expected call texts. Those texts
// are compared character by character, so the spelling counts: lower case and no braces.
const char* const speakerGuid = "5e1f0000-0000-4000-8000-000000000312";
// Upper limit in milliseconds for each wait. A wait ends as soon as its condition holds, so a
// large value costs time only when something fails.
const int patience = 20000;

// Holds the application, the device descriptions, the recording directory and the simulated
// loudspeaker for one test. The application gets raw pointers to the directory, so the two have to
// be taken down in a fixed order.
class LiveLoudspeakerTest : public Vexlink3Test::LanTest
{
protected:
    void SetUpOnLan() override
    {
        speakerHost = &lan->addHost();
        // The application runs on the LAN's bridge, in the test's own namespace.
        application = std::make_unique<QuillonAppTest::OwnApplication>("qlan0");
        information = std::make_unique<Vorp::WaypostInformation>(&factory);
        // The descriptions are loaded before the loudspeaker starts, because the simulator is
        // built from the same descriptions for model KWD312.
        information->loadDeviceDescriptions();
        directory = std::make_unique<RecordingDirectory>(information.get());
        (*application)->setSpeakerDirectory(directory.get());
        (*application)->setMetersInterval(10);
        // Application and simulator get the same options, so both ends run with the test's runtime
        // settings.
        Vexlink3::CVexlink3DLL::Options options;
        options.runtime = TestRuntimeOptions();
        (*application)->setLibraryOptions(options);

        speaker = QuillonAppTest::startDescribedSpeaker(*information, *speakerHost, "KWD312", speakerGuid, options);
    }
    // The loudspeaker stops first, then the application lets go of the directory and is destroyed
    // before it. Another order could leave the application calling a directory that is gone. The
    // null checks cover a set-up that ended early, since TearDown still runs then.
    void TearDown() override
    {
        if (speaker)
            speaker->Stop();
        if (application)
            (*application)->setSpeakerDirectory(nullptr);
        application.reset();
        directory.reset();
    }

    // Null until the directory has recorded the device under the loudspeaker's GUID, which is why
    // the test waits on it first.
    TQ2::Device* mirrored() const
    {
        const auto found = directory->devices.find(QUuid(QString::fromLatin1(speakerGuid)));
        return found != directory->devices.end() ? found->second : nullptr;
    }
    // Dereferences the mirrored device unchecked, so call it only once mirrored() has returned
    // non-null.
    std::string text(const char* object, const char* name) const
    {
        TQ2::VD* vd = mirrored()->getNode().getVD(0, TQ2::internalRequester);
        TQ2::VexObject* found = vd->getChild(TQ2::VexString(object), TQ2::internalRequester, true);
        return found->getSV(found->getSVId(name, TQ2::internalRequester, true), TQ2::internalRequester)
            ->getText(TQ2::internalRequester, {}, true);
    }
    // Compares just the start of the text, so whatever the variable prints after the number
    // doesn't matter. Waiting this way keeps the Qt event loop running, which lets queued work
    // reach the device meanwhile.
    bool textBecomes(const char* object, const char* name, const std::string& prefix) const
    {
        return QTest::qWaitFor([&] { return text(object, name).rfind(prefix, 0) == 0; }, patience);
    }

    const QuillonTest::TestLan::Host* speakerHost = nullptr;
    std::unique_ptr<QuillonAppTest::OwnApplication> application;
    // Declared before the information object that keeps its address, so it is destroyed after it.
    Vorp::DeviceFactory factory;
    std::unique_ptr<Vorp::WaypostInformation> information;
    std::unique_ptr<RecordingDirectory> directory;
    std::unique_ptr<SimSpeaker::SimulatedLoudspeaker> speaker;
};

// One session in sequence: found, update request, set, sync, meters, lost. Each stage relies on
// the connection and device of the stages before it.
TEST_F(LiveLoudspeakerTest, FoundMirroredAndEditedBothWays)
{
    (*application)->StartNetworking(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mirrored() != nullptr; }, patience)) << "never found";
    // Exactly one call: a second announcement of the same loudspeaker would fail here.
    ASSERT_EQ(directory->calls.size(), 1u);
    EXPECT_EQ(directory->calls[0].rfind(std::string("addFound KWD312 ") + speakerGuid + " KWD312 ", 0), 0u)
        << directory->calls[0];
    const Vexlink3::ConnectionHandle connection = (*application)->GetConnectionHandle(mirrored()->getDeviceId());
    ASSERT_TRUE(connection.IsValid());

    // The firmware update's view: the claimed address is where the
    // connection goes, and the loudspeaker answers the update request.
    const std::vector<Vexlink3::FirmwareNode> nodes = (*application)->GetFirmwareNodes();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].deviceNumber, mirrored()->getDeviceId());
    EXPECT_EQ(nodes[0].classname, "VKTKWD312");
    EXPECT_EQ(nodes[0].ip, speakerHost->address());
    ASSERT_TRUE(nodes[0].connectedAddress);
    // The same address is checked twice, as the text the node claims and as the parsed number the
    // connection uses.
    EXPECT_EQ(*nodes[0].connectedAddress, Vexlink3::ParseIPv4(speakerHost->address()));
    std::vector<std::pair<Vexlink3::ConnectionHandle, bool>> updateModes;
    QObject::connect(application->application.get(), &Vexlink3::Vexlink3GuiApplication::gotFirmwareUpdateInfo,
        [&](Vexlink3::ConnectionHandle source, bool isReply) { updateModes.emplace_back(source, isReply); });
    ASSERT_TRUE((*application)->SendEnterFirmwareUpdateMode(connection));
    // The signal handler fills the list while this wait runs the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !updateModes.empty(); }, patience)) << "no answer to the update request";
    EXPECT_EQ(updateModes[0].first, connection);
    EXPECT_TRUE(updateModes[0].second);

    // Online: a set goes out and the loudspeaker's answer comes back.
    Vexlink3::IVexlinkCommandResponse* commands = (*application)->GetCommandResponse();
    ASSERT_NE(commands, nullptr);
    // The test sets -6 here and -9 in the next stage. Two different values keep an old text from
    // passing for a new arrival.
    commands->SendSet(connection, "/Node/Output Gain/Channel_1_Gain", "-6", nullptr);
    EXPECT_TRUE(textBecomes("Output Gain", "Channel_1_Gain", "-6")) << text("Output Gain", "Channel_1_Gain");

    // The loudspeaker's own change arrives by Sync.
    speaker->StoreValue("/Node/Output Gain/Channel_1_Gain", "-9");
    commands->SendSync(connection, "");
    EXPECT_TRUE(textBecomes("Output Gain", "Channel_1_Gain", "-9")) << text("Output Gain", "Channel_1_Gain");

    // Polled meters reach the meter variables.
    const std::vector<std::string> meters = SimSpeaker::MetersAt(3);
    Vexlink3::ConnectionGuid guid;
    ASSERT_TRUE(Vexlink3::ConnectionGuid::Parse(speakerGuid, guid));
    (*application)->StartPolling(guid.ToBytes(), nullptr);
    // Index 2 is XLR_In2 because values and clip flags alternate: XLR_In1, XLR_In1_Clip, XLR_In2.
    // The first three characters are enough to recognise the value.
    EXPECT_TRUE(textBecomes("Output Meters", "XLR_In2", meters[2].substr(0, 3))) << text("Output Meters", "XLR_In2");

    speaker->Stop();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return directory->calls.back() == std::string("lost ") + speakerGuid; }, patience))
        << directory->calls.back();
    // The device can still be looked up after the loss, but its number no longer leads to a valid
    // connection and the firmware list is empty.
    EXPECT_FALSE((*application)->GetConnectionHandle(mirrored()->getDeviceId()).IsValid());
    EXPECT_TRUE((*application)->GetFirmwareNodes().empty());
}

} // namespace

// "Check Connections" from the device view down to the devices and back: the
// program's own application object with its networking on a test LAN in the
// test's private network, the main window with the device view shown, a
// simulated wm16 on loopback with a LanBus microphone on input 3, and a
// simulated KWD312 on the LAN whose XLR 1 input hangs on the mixer's output
// bus 3 through the announcement files the demo uses.
#include "LanBusCables.h"
#include "LiveWindowTest.h"
#include "SceneChecks.h"
#include "SimulatedMixer.h"

#include "core/QmlEnums.h"
#include "loudspeakers/GroupModel.h"
#include "loudspeakers/SpeakerListModel.h"
#include "loudspeakers/SpeakerModel.h"
#include "mixer/AuxMasterModel.h"
#include "mixer/MasterAux.h"
#include "mixer/MixerChModel.h"
#include "shell/OnBoardingWizard.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtQml/QQmlProperty>
#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

// The application object is a QApplication on the offscreen platform, whose
// screen Qt leaks at exit, as in the GUI test main.
#include "QtLeakChecks.h"

namespace {

using QuillonAppTest::visible;
using Vorp::QmlEnums;
using Vorp::SpeakerModel;

// A bound, not a pause: a round of paced announcements takes seconds.
const int patience = 30000;

class LanBusEndToEndTest : public QuillonAppTest::LiveWindowTest
{
protected:
    void SetUpOnLan() override
    {
        startWindow();
        // A later start with a stored open network, the tips seen.
        objects().appSettings().setSsid(QStringLiteral("Stage"));
        objects().appSettings().setSecurityType(0);
        for (const char* step : { "OB_DEVICE_VIEW", "OB_LANBUS", "OB_SETUP_GOLIVE", "OB_SPEAKER_GOLIVE" })
            Vorp::OnBoardingWizard::instance()->setShown(QString::fromLatin1(step), true);

        mixer = std::make_unique<SimMixer::SimulatedMixer>();
        ASSERT_TRUE(mixer->listen(QHostAddress::LocalHost, 80));
        mixer->setLanBusDevice(3, "T9-001");
        startSpeaker();
        // The cable, as the demo lays it: the mixer's output bus 3 into the
        // loudspeaker's XLR 1, which listens as often as the demo's does.
        ASSERT_TRUE(outputs.isValid());
        mixer->setLanBusOutputs(outputs.path());
        cables = std::make_unique<SimSpeaker::LanBusCables>(*speaker);
        cables->plug(0, QDir(outputs.path()).filePath(QStringLiteral("3")).toStdString());
        QObject::connect(&listening, &QTimer::timeout, [this] { cables->listen(); });
        listening.start(150);
    }

    void TearDown() override
    {
        listening.stop();
        if (speaker)
            speaker->Stop();
        mixer.reset();
        LiveWindowTest::TearDown();
    }

    Vorp::MixerModel& mixerModel() { return objects().mixerModel(); }
    QObject* topBar(const char* name) const
    {
        return QQmlProperty::read(window->find("topMenubar"), name).value<QObject*>();
    }

    std::unique_ptr<SimMixer::SimulatedMixer> mixer;
    QTemporaryDir outputs;
    std::unique_ptr<SimSpeaker::LanBusCables> cables;
    QTimer listening;
};

} // namespace

TEST_F(LanBusEndToEndTest, CheckConnectionsFindsTheLoudspeakerAndTheMicrophone)
{
    ASSERT_NE(window->load(), nullptr);
    (*application)->StartNetworking(0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const SpeakerModel* found = speakers().foundSpeakers()->deviceAt(0);
            return found && objects().locator()->connectionHandle(found->device()).IsValid();
        },
        patience))
        << "the loudspeaker was never found";
    SpeakerModel* found = speakers().foundSpeakers()->deviceAt(0);
    EXPECT_TRUE(found->lanBusXLR1().isEmpty());

    mixerModel().connectToDevice(QStringLiteral("127.0.0.1"), QStringLiteral("wm16"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !mixerModel().isDisconnected() && mixerModel().wmModelString() == QLatin1String("wm16"); },
        patience))
        << "the mixer never connected";
    // The run's own waits shortened; the link paces the announcements as it would.
    objects().lanbusDiscoveryThread().setTiming({ 20, 200, 50 });
    objects().lanbusDiscoveryThread().start();
    objects().applicationState().setInMixerMode(true);
    mixerModel().setInDeviceView(true);
    QObject* view = window->find("deviceView");
    ASSERT_TRUE(QuillonAppTest::waitUntil([&] { return visible(view); }));

    Vorp::GroupModel* monitor2 = speakers().groupOfType(QmlEnums::Monitor2);
    EXPECT_EQ(monitor2->count(), 0);

    QMetaObject::invokeMethod(view, "pressDiscovery");
    QObject* popup = topBar("lanbusDiscoveryPopup");
    ASSERT_TRUE(visible(popup));
    QMetaObject::invokeMethod(popup, "okBtnClicked");
    EXPECT_TRUE(objects().lanbusDiscoveryThread().startDiscovery());

    // The microphone locks on as its phantom power comes back, and the mixer
    // reports it on input number 3.
    QObject* message = QQmlProperty::read(view, "discoveredMessage").value<QObject*>();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return message->property("text").toString() == QLatin1String("DISCOVERED: T9i Mic, ID#T9-001 on CH 4"); },
        patience))
        << message->property("text").toString().toStdString();
    EXPECT_EQ(mixerModel().channelModelAt(3)->deviceId(), QStringLiteral("T9-001"));
    EXPECT_TRUE(mixerModel().channelModelAt(3)->lanBusDevice());

    // The loudspeaker heard bus 3: the round that follows places it in the
    // second monitor mix, which aux output 2 feeds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor2->count() == 1; }, patience)) << "never placed";
    EXPECT_EQ(monitor2->groupDeviceAt(0), found);
    EXPECT_EQ(found->lanBusXLR1(), QStringLiteral("Wm16:3"));
    EXPECT_EQ(found->auxPort(), 3);
    Vorp::AuxMasterModel* aux2 = QuillonAppTest::contextObject<Vorp::MasterAux>(*window, "masterAux")->auxChannelAt(1);
    ASSERT_NE(aux2, nullptr);
    EXPECT_TRUE(aux2->speakerConnected());
    QObject* auxOutputs = QQmlProperty::read(view, "auxOutputs").value<QObject*>();
    QQuickItem* socket = nullptr;
    QMetaObject::invokeMethod(auxOutputs, "itemAt", Q_RETURN_ARG(QQuickItem*, socket), Q_ARG(int, 1));
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->property("source").toString(), QStringLiteral("qrc:///Icons/Icon_XLROutput-Green.png"));
    QMetaObject::invokeMethod(auxOutputs, "itemAt", Q_RETURN_ARG(QQuickItem*, socket), Q_ARG(int, 0));
    EXPECT_EQ(socket->property("source").toString(), QStringLiteral("qrc:///Icons/Icon_XLROutput-Normal.png"));

    // A second press ends the run: the mixer leaves LanBus mode, and what was
    // found stays.
    QMetaObject::invokeMethod(view, "pressDiscovery");
    EXPECT_FALSE(objects().lanbusDiscoveryThread().startDiscovery());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mixerModel().inLanBusMode(); }, patience));
    EXPECT_EQ(monitor2->groupDeviceAt(0), found);
    EXPECT_EQ(mixerModel().channelModelAt(3)->deviceId(), QStringLiteral("T9-001"));

    // Told to drop its source, the loudspeaker keeps none until the next
    // run, whose announcements it takes again though they are the same.
    found->setLanBusXLR1(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return found->lanBusXLR1().isEmpty(); }, patience));
    objects().lanbusDiscoveryThread().setStartDiscovery(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return found->lanBusXLR1() == QLatin1String("Wm16:3"); }, patience))
        << "the same announcement was not heard again";
    objects().lanbusDiscoveryThread().setStartDiscovery(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mixerModel().inLanBusMode(); }, patience));
}

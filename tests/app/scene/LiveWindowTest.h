#pragma once

// The main window over a loudspeaker on the network: the program's own
// application object with its networking on a test LAN in the test's private
// network, the main window with the device descriptions loaded and the first
// start's prompts seen, and a simulated KWD312 on a host of the LAN.
#include "../loudspeakerlink/DescribedSpeakerOnLan.h"
#include "../loudspeakerlink/OwnApplication.h"
#include "MainWindowScene.h"

#include "vexlink3/support/LanTest.h"

#include <QtGui/QFont>

#include <memory>

namespace QuillonAppTest {

class LiveWindowTest : public Vexlink3Test::LanTest
{
protected:
    static constexpr const char* speakerGuid = "5e1f0000-0000-4000-8000-000000000312";

    // The application and the main window, not yet loaded; the loudspeaker's
    // host is on the LAN, the loudspeaker not yet started.
    void startWindow()
    {
        // Offscreen, Qt Quick draws with the software scene graph.
        if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
        speakerHost = &lan->addHost();
        application = std::make_unique<OwnApplication>("qlan0");
        QGuiApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 10));
        window = std::make_unique<MainWindowScene>(application->application.get());
        objects().waypostInformation().loadDeviceDescriptions();
        objects().appSettings().setShowSystemOnBoarding(false);
        objects().appSettings().setShowFirmwareWarning(false);
        libraryOptions.runtime = TestRuntimeOptions();
        (*application)->setLibraryOptions(libraryOptions);
    }

    void startSpeaker()
    {
        speaker = startDescribedSpeaker(
            objects().waypostInformation(), *speakerHost, "KWD312", speakerGuid, libraryOptions);
    }

    void TearDown() override
    {
        if (speaker)
            speaker->Stop();
        window.reset();
        application.reset();
    }

    Vorp::SceneObjects& objects() { return window->objects(); }
    Vorp::SpeakersModeModel& speakers() { return objects().speakersModel(); }

    const QuillonTest::TestLan::Host* speakerHost = nullptr;
    Vexlink3::CVexlink3DLL::Options libraryOptions;
    std::unique_ptr<OwnApplication> application;
    std::unique_ptr<MainWindowScene> window;
    std::unique_ptr<SimSpeaker::SimulatedLoudspeaker> speaker;
};

} // namespace QuillonAppTest

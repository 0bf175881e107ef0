#pragma once

// The main window over a loudspeaker on the network: the program's own
// application object with its networking on a test LAN in the test's private
// network, the main window with the device descriptions loaded and the first
// start's prompts seen, and a simulated KWD312 on a host of the LAN.
#include "../loudspeakerlink/DescribedSpeakerOnLan.h"
#include "../loudspeakerlink/OwnApplication.h"
#include "MainWindowScene.h"
#include "SceneChecks.h"
#include "SceneInput.h"

#include "loudspeakers/SpeakerListModel.h"
#include "loudspeakers/SpeakerModel.h"

#include "vexlink3/support/LanTest.h"

#include <QtGui/QFont>
#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>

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

    QQuickWindow* quickWindow() { return window->scene().window(); }
    QQuickItem* item(const char* name) { return findItem(quickWindow()->contentItem(), name); }
    // Waits for the next frame: the layouts and the drawn curves are current after it.
    void settle()
    {
        QSignalSpy frame(quickWindow(), &QQuickWindow::frameSwapped);
        quickWindow()->update();
        ASSERT_TRUE(frame.wait(5000));
    }

    // The main window at its design size with the loudspeaker found, placed
    // in the group and connected; null when any of it never happened.
    Vorp::SpeakerModel* placedSpeaker(int groupType)
    {
        if (window->load() == nullptr)
            return nullptr;
        quickWindow()->setGeometry(0, 0, 1366, 768);
        quickWindow()->showNormal();
        if (QObject* lobby = window->find("lobbyOverlay"))
            QMetaObject::invokeMethod(lobby, "close");
        objects().applicationState().setInMixerMode(false);
        (*application)->StartNetworking(0);
        const bool found = waitUntil([&] {
            const Vorp::SpeakerModel* found = speakers().foundSpeakers()->deviceAt(0);
            return found && objects().locator()->connectionHandle(found->device()).IsValid();
        });
        if (!found)
            return nullptr;
        Vorp::SpeakerModel* placed = speakers().foundSpeakers()->deviceAt(0);
        speakers().dropFoundSpeaker(placed, speakers().groupOfType(groupType), 0);
        // Asked whether it takes its group's settings: it keeps its own.
        QObject* question = window->find("pushpullclear");
        if (!waitUntil([&] { return visible(question); }))
            return nullptr;
        click(quickWindow(), centreOf(question->findChild<QQuickItem*>(QStringLiteral("leaveButton"))));
        if (!waitUntil([&] { return !visible(question); }))
            return nullptr;
        return placed;
    }

    // Live, the placed loudspeaker chosen in its group, a press on the strip's
    // button and the panel in place; null when it never came.
    QQuickItem* openFromStrip(const char* group, const char* button, const char* panelName)
    {
        seeLiveLoudspeakerTour();
        click(quickWindow(), centreOf(item("goLiveToggleButton")));
        if (!waitUntil([&] { return objects().applicationState().appMode() == Vorp::ApplicationState::GoLiveMode; }))
            return nullptr;
        settle();
        QVariant slot;
        QMetaObject::invokeMethod(item(group), "slotAt", Q_RETURN_ARG(QVariant, slot), Q_ARG(QVariant, 0));
        click(
            quickWindow(), centreOf(qvariant_cast<QQuickItem*>(qvariant_cast<QQuickItem*>(slot)->property("picture"))));
        if (speakers().selectedSpeaker() == nullptr)
            return nullptr;
        settle();
        click(quickWindow(), centreOf(item(button)));
        QQuickItem* panel = item(panelName);
        const bool shown = waitUntil([&] {
            QQuickItem* slider = findItem(item("centralArea"), (QByteArray(panelName) + "Slider").constData());
            return panel->isVisible() && slider && !slider->property("sliding").toBool();
        });
        if (!shown)
            return nullptr;
        settle();
        return panel;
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

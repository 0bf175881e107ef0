#include "MainWindowScene.h"
#include "core/LobbySystemDataModel.h"
#include "core/LobbySystemListModel.h"
#include "core/OnBoardingWizard.h"

#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>
#include <QtTest/qtestsystem.h>

#include <gtest/gtest.h>

using QuillonAppTest::MainWindowScene;

namespace {

bool visible(QObject* object)
{
    return object && object->property("visible").toBool();
}

bool waitUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 5000);
}

} // namespace

// A first start: the loudspeaker firmware instruction, and once it closes the
// lobby on a new system of the default name.
TEST(MainWindowTest, FirstStartGoesFromTheFirmwareInstructionToTheLobby)
{
    MainWindowScene window;
    ASSERT_TRUE(window.objects().appSettings().showSystemOnBoarding());
    ASSERT_NE(window.load(), nullptr);
    QObject* instruction = window.find("firmwareInstructionOverlay");
    QObject* lobby = window.find("lobbyOverlay");
    EXPECT_TRUE(waitUntil([&] { return visible(instruction); }));
    EXPECT_FALSE(visible(lobby));
    EXPECT_EQ(window.splash.closed, 1);

    QMetaObject::invokeMethod(instruction, "close");
    EXPECT_TRUE(waitUntil([&] { return visible(lobby); }));
    auto* systems
        = qobject_cast<Vorp::LobbySystemListModel*>(window.scene()
                                                        .engine()
                                                        .rootContext()
                                                        ->contextProperty(QStringLiteral("lobbySystemListModel"))
                                                        .value<QObject*>());
    ASSERT_NE(systems, nullptr);
    ASSERT_NE(systems->editingLobbySystem(), nullptr);
    EXPECT_EQ(systems->editingLobbySystem()->systemName(), QStringLiteral("New System 1"));
}

// Later starts with two saved systems open on the work area.
TEST(MainWindowTest, TwoSavedSystemsOpenOnTheWorkArea)
{
    MainWindowScene window;
    window.objects().appSettings().setShowSystemOnBoarding(false);
    auto* systems
        = qobject_cast<Vorp::LobbySystemListModel*>(window.scene()
                                                        .engine()
                                                        .rootContext()
                                                        ->contextProperty(QStringLiteral("lobbySystemListModel"))
                                                        .value<QObject*>());
    ASSERT_TRUE(systems->createNewSystemAndSync(QStringLiteral("Stage"), QStringLiteral("wm16")));
    ASSERT_TRUE(systems->createNewSystemAndSync(QStringLiteral("Bar"), QStringLiteral("wm12")));
    ASSERT_GE(systems->rowCount(), 2);
    ASSERT_NE(window.load(), nullptr);
    for (const char* overlay : { "firmwareInstructionOverlay", "lobbyOverlay", "mySystemOverlay",
             "mixerOnBoardingOverlay", "speakerOnBoardingOverlay" })
        EXPECT_FALSE(visible(window.find(overlay))) << overlay;
}

// The device-view button switches the device view in set-up mode and the
// compact view in Go Live mode in mixer mode; in Go Live mode on the
// loudspeakers it does nothing.
TEST(MainWindowTest, DeviceViewButtonByMode)
{
    MainWindowScene window;
    window.objects().appSettings().setShowSystemOnBoarding(false);
    ASSERT_NE(window.load(), nullptr);
    QObject* button = window.find("deviceViewButton");
    ASSERT_NE(button, nullptr);
    Vorp::ApplicationState& state = window.objects().applicationState();
    Vorp::MixerModel& mixer = window.objects().mixerModel();

    const struct
    {
        Vorp::ApplicationState::AppMode mode;
        bool mixerMode;
        bool deviceView;
        bool miniView;
    } rows[] = {
        { Vorp::ApplicationState::SetupMode, true, true, false },
        { Vorp::ApplicationState::SetupMode, false, true, false },
        { Vorp::ApplicationState::GoLiveMode, true, false, true },
        { Vorp::ApplicationState::GoLiveMode, false, false, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << " mixer " << row.mixerMode);
        state.setInMixerMode(row.mixerMode);
        state.setAppMode(row.mode);
        mixer.setProperty("inDeviceView", false);
        mixer.setProperty("miniModeView", false);
        QMetaObject::invokeMethod(button, "clicked");
        EXPECT_EQ(mixer.property("inDeviceView").toBool(), row.deviceView);
        EXPECT_EQ(mixer.property("miniModeView").toBool(), row.miniView);
    }
}

TEST(MainWindowTest, ChannelRemovalAsksForTheChannelOrTheSelection)
{
    MainWindowScene window;
    window.objects().appSettings().setShowSystemOnBoarding(false);
    ASSERT_NE(window.load(), nullptr);
    QObject* prompt = window.find("channelRemovePopup");
    ASSERT_NE(prompt, nullptr);
    prompt->setProperty("channelTypeName", QStringLiteral("Vocal"));
    prompt->setProperty("channelIndex", 2);
    EXPECT_EQ(prompt->property("titleString").toString(),
        QStringLiteral("Do you want to remove the 'Vocal' Instrument from Channel 3?"));
    EXPECT_EQ(prompt->property("actionString").toString(), QStringLiteral("Yes"));
    EXPECT_EQ(prompt->property("cancelString").toString(), QStringLiteral("No"));
    prompt->setProperty("removeSelectedChannels", true);
    EXPECT_EQ(
        prompt->property("titleString").toString(), QStringLiteral("Do you want to remove the selected Channel(s)?"));
    QMetaObject::invokeMethod(prompt, "cancelBTnClicked");
    EXPECT_FALSE(prompt->property("removeSelectedChannels").toBool());
}

TEST(MainWindowTest, ReceivingOverlayClosesAfterItsInterval)
{
    MainWindowScene window;
    window.objects().appSettings().setShowSystemOnBoarding(false);
    QObject* root = window.load();
    ASSERT_NE(root, nullptr);
    root->setProperty("receivingInterval", 1);
    QObject* receiving = window.find("receivingOverlay");
    ASSERT_NE(receiving, nullptr);
    QSignalSpy closed(receiving, SIGNAL(closed()));
    QMetaObject::invokeMethod(receiving, "open");
    EXPECT_TRUE(closed.wait(5000));
}

// In mixer mode the loudspeaker entries are greyed out, and the Wi-Fi
// settings need a connected, online mixer; on the loudspeakers all are on.
TEST(MainWindowTest, SideMenuEntriesByModeAndMixerState)
{
    MainWindowScene window;
    window.objects().appSettings().setShowSystemOnBoarding(false);
    ASSERT_NE(window.load(), nullptr);
    QObject* menu = window.find("hamburgerMenu");
    ASSERT_NE(menu, nullptr);
    const struct
    {
        bool mixerMode;
        bool disconnected;
        bool enabled[6];
    } rows[] = {
        { true, false, { true, true, false, false, true, true } },
        { true, true, { true, false, false, false, true, true } },
        { false, true, { true, true, true, true, true, true } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "mixer mode " << row.mixerMode << " disconnected " << row.disconnected);
        window.objects().applicationState().setInMixerMode(row.mixerMode);
        window.objects().mixerModel().setIsDisconnected(row.disconnected);
        for (int entry = 0; entry < 6; ++entry) {
            QVariant enabled;
            QMetaObject::invokeMethod(menu, "entryEnabled", Q_RETURN_ARG(QVariant, enabled), Q_ARG(QVariant, entry));
            EXPECT_EQ(enabled.toBool(), row.enabled[entry]) << "entry " << entry;
        }
    }
}

TEST(MainWindowTest, SettingsEntryOpensTheSettingsAndItsSwitchesActAtOnce)
{
    MainWindowScene window;
    window.objects().appSettings().setShowSystemOnBoarding(false);
    ASSERT_NE(window.load(), nullptr);
    QObject* menu = window.find("hamburgerMenu");
    QObject* settings = window.find("settingsPopup");
    ASSERT_NE(menu, nullptr);
    QMetaObject::invokeMethod(menu, "trigger", Q_ARG(QVariant, 5));
    EXPECT_TRUE(waitUntil([&] { return visible(settings); }));

    Vorp::ApplicationState& state = window.objects().applicationState();
    const bool before = state.audibleLocate();
    auto* locateSwitch = qobject_cast<QQuickItem*>(window.find("audibleLocateSwitch"));
    ASSERT_NE(locateSwitch, nullptr);
    EXPECT_TRUE(waitUntil([&] { return settings->property("opened").toBool(); }));
    window.scene().click(
        locateSwitch->mapToScene(QPointF(locateSwitch->width() / 2, locateSwitch->height() / 2)).toPoint());
    EXPECT_NE(state.audibleLocate(), before);
    EXPECT_EQ(locateSwitch->property("checked").toBool(), state.audibleLocate());
}

// A prompt without a cancel text shows its action button alone.
TEST(MainWindowTest, PromptsWithEmptyTexts)
{
    MainWindowScene window;
    window.objects().appSettings().setShowSystemOnBoarding(false);
    ASSERT_NE(window.load(), nullptr);
    QObject* prompt = window.find("mixerOfflinePopup");
    ASSERT_NE(prompt, nullptr);
    QMetaObject::invokeMethod(prompt, "open");
    EXPECT_TRUE(waitUntil([&] { return visible(prompt); }));
    auto* popupItem = prompt->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(popupItem, nullptr);
    QObject* action = popupItem->findChild<QObject*>(QStringLiteral("actionButton"));
    QObject* cancel = popupItem->findChild<QObject*>(QStringLiteral("cancelButton"));
    EXPECT_TRUE(visible(action));
    EXPECT_FALSE(visible(cancel));
    prompt->setProperty("actionString", QString());
    EXPECT_TRUE(visible(action));
}

// "Resume Tips" shows a moment after the wizard asks for it, hides after its
// interval and at once on a switch of mode.
TEST(MainWindowTest, ResumeTipsTimers)
{
    MainWindowScene window;
    window.objects().appSettings().setShowSystemOnBoarding(false);
    ASSERT_NE(window.load(), nullptr);
    QObject* bar = window.find("topMenubar");
    QObject* resume = window.find("resumeTipsButton");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(resume, nullptr);
    bar->setProperty("resumeShowDelay", 1);
    bar->setProperty("resumeHideInterval", 60000);
    Vorp::OnBoardingWizard* wizard = Vorp::OnBoardingWizard::instance();
    wizard->setResumeVisible(true);
    EXPECT_TRUE(waitUntil([&] { return visible(resume); }));

    window.objects().applicationState().setInMixerMode(!window.objects().applicationState().inMixerMode());
    EXPECT_FALSE(visible(resume));
    EXPECT_FALSE(wizard->resumeVisible());

    bar->setProperty("resumeHideInterval", 1);
    wizard->setResumeVisible(true);
    EXPECT_TRUE(waitUntil([&] { return visible(resume); }));
    EXPECT_TRUE(waitUntil([&] { return !visible(resume); }));
}

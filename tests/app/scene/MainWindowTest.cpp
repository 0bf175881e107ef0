#include "MainWindowScene.h"
#include "SceneChecks.h"
#include "core/QmlEnums.h"
#include "loudspeakers/SpeakerListModel.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "mixerlink/DiscoveredDeviceListModel.h"
#include "mixerlink/Network.h"
#include "shell/LobbySystemDataModel.h"
#include "shell/LobbySystemListModel.h"
#include "shell/OnBoardingWizard.h"

#include <QtGui/QKeyEvent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlExpression>
#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>
#include <QtTest/qtestsystem.h>

#include <gtest/gtest.h>

#include <algorithm>

using QuillonAppTest::MainWindowScene;
using QuillonAppTest::visible;
using QuillonAppTest::waitUntil;

namespace {

// Every message logged while it lives, handed on to the handler before it.
class LoggedMessages
{
public:
    LoggedMessages()
        : m_previous(qInstallMessageHandler(&LoggedMessages::record))
    {
        s_current = this;
    }
    ~LoggedMessages()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LoggedMessages(const LoggedMessages&) = delete;
    LoggedMessages& operator=(const LoggedMessages&) = delete;

    int count(const char* part) const
    {
        return static_cast<int>(std::count_if(m_texts.begin(), m_texts.end(),
            [part](const QString& text) { return text.contains(QLatin1String(part)); }));
    }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        s_current->m_texts.append(text);
        if (s_current->m_previous)
            s_current->m_previous(type, context, text);
    }

    static LoggedMessages* s_current;
    QtMessageHandler m_previous;
    QStringList m_texts;
};

LoggedMessages* LoggedMessages::s_current = nullptr;

} // namespace

// The main window with the application's models behind it, not loaded yet.
class MainWindowTest : public testing::Test
{
protected:
    Vorp::ApplicationState& state() { return window.objects().applicationState(); }
    Vorp::MixerModel& mixer() { return window.objects().mixerModel(); }
    Vorp::LobbySystemListModel* systems()
    {
        return qobject_cast<Vorp::LobbySystemListModel*>(window.scene()
                                                             .engine()
                                                             .rootContext()
                                                             ->contextProperty(QStringLiteral("lobbySystemListModel"))
                                                             .value<QObject*>());
    }

    MainWindowScene window;
};

// A later start: the system onboarding is done and the window is loaded.
class MainWindowLaterStartTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        window.objects().appSettings().setShowSystemOnBoarding(false);
        ASSERT_NE(window.load(), nullptr);
    }
};

// A first start: the loudspeaker firmware instruction, and once it closes the
// lobby on a new system of the default name.
TEST_F(MainWindowTest, FirstStartGoesFromTheFirmwareInstructionToTheLobby)
{
    ASSERT_TRUE(window.objects().appSettings().showSystemOnBoarding());
    ASSERT_NE(window.load(), nullptr);
    QObject* instruction = window.find("firmwareInstructionOverlay");
    QObject* lobby = window.find("lobbyOverlay");
    EXPECT_TRUE(waitUntil([&] { return visible(instruction); }));
    EXPECT_FALSE(visible(lobby));
    EXPECT_EQ(window.splash.closed, 1);

    QMetaObject::invokeMethod(instruction, "close");
    EXPECT_TRUE(waitUntil([&] { return visible(lobby); }));
    ASSERT_NE(systems(), nullptr);
    ASSERT_NE(systems()->editingLobbySystem(), nullptr);
    EXPECT_EQ(systems()->editingLobbySystem()->systemName(), QStringLiteral("New System 1"));
}

// Later starts with two saved systems open on the work area.
TEST_F(MainWindowTest, TwoSavedSystemsOpenOnTheWorkArea)
{
    window.objects().appSettings().setShowSystemOnBoarding(false);
    window.objects().appSettings().setShowMixerOnBoarding(false);
    ASSERT_TRUE(systems()->createNewSystemAndSync(QStringLiteral("Stage"), QStringLiteral("wm16")));
    ASSERT_TRUE(systems()->createNewSystemAndSync(QStringLiteral("Bar"), QStringLiteral("wm12")));
    ASSERT_GE(systems()->rowCount(), 2);
    ASSERT_NE(window.load(), nullptr);
    // The current system opens on the simulation of its mixer, and the load
    // announced for the switch ends.
    EXPECT_TRUE(waitUntil([&] { return mixer().inOfflineMode() && mixer().wmModel() == Vorp::MixerModel::WM12; }));
    EXPECT_TRUE(waitUntil([&] { return !visible(window.find("loadingOverlay")); }));
    for (const char* overlay : { "firmwareInstructionOverlay", "lobbyOverlay", "mySystemOverlay",
             "mixerOnBoardingOverlay", "speakerOnBoardingOverlay" })
        EXPECT_FALSE(visible(window.find(overlay))) << overlay;
}

// The mixers found belong to the models that found them: models made again in
// the same process list none and show no mixer type online.
TEST(SceneObjectsTest, ModelsMadeAgainStartWithNoMixerFound)
{
    const QString address = QStringLiteral("127.0.0.2");
    const QMap<QString, Vorp::DeviceInfo> found { { address, { address, QStringLiteral("wm16"), QString() } } };
    const auto wm16Online = [](MainWindowScene& window) {
        Vorp::LobbyDeviceListModel& lobby = window.objects().lobbyDevices();
        return lobby.data(lobby.index(2), Vorp::LobbyDeviceListModel::Online).toBool();
    };
    {
        MainWindowScene first;
        emit first.objects().discoveredDevices().network()->deviceList(found);
        ASSERT_EQ(first.objects().discoveredDevices().rowCount(), 1);
        ASSERT_TRUE(wm16Online(first));
    }
    MainWindowScene again;
    EXPECT_EQ(again.objects().discoveredDevices().rowCount(), 0);
    EXPECT_FALSE(wm16Online(again));
}

// The window over loudspeakers of their own: the framework comes before the
// window and goes after it.
class MainWindowWithFrameworkTest : public QuillonAppTest::StartedFramework, public MainWindowTest
{
};

// A later start whose last system holds a full venue of loudspeakers: the
// system is read once and announced once, and laying out its groups warns of
// nothing, not even through Qt's own item views, whose warnings bypass the
// scene's QML categories.
TEST_F(MainWindowWithFrameworkTest, ASavedLoudspeakerSystemOpensOnceWithoutWarnings)
{
    using Vorp::QmlEnums;
    Vorp::SceneObjects& objects = window.objects();
    objects.appSettings().setShowSystemOnBoarding(false);
    objects.appSettings().setShowSpeakerOnBoarding(false);
    objects.waypostInformation().loadDeviceDescriptions();
    Vorp::SpeakersModeModel& speakers = objects.speakersModel();
    for (const char* name : { "Stage", "Bar" }) {
        systems()->createNewSystem(QString::fromLatin1(name));
        systems()->editingLobbySystem()->setSystemType(QStringLiteral("VKT KWD300 SPEAKERS ONLY"));
        systems()->addSystemToExistingList(false);
    }
    const int stage = 1;
    systems()->setCurrentLobbySystem(stage);
    const int groups[] = { QmlEnums::LeftMain, QmlEnums::RightMain, QmlEnums::LeftSubs, QmlEnums::RightSubs,
        QmlEnums::Monitor1, QmlEnums::Monitor2, QmlEnums::Monitor3, QmlEnums::Monitor4 };
    for (int group : groups)
        for (int i = 0; i < 2; ++i)
            speakers.newDesignModeSpeaker(speakers.speakerProducts()->deviceAt(
                                              group == QmlEnums::LeftSubs || group == QmlEnums::RightSubs ? 5 : 0),
                speakers.groupOfType(group), -1);
    const int placed = speakers.venueDevices()->count();
    ASSERT_EQ(placed, 16);
    // Leaving it saves it; the next start opens it again as the last one.
    systems()->setCurrentLobbySystem(nullptr);
    speakers.clearVenue();

    LoggedMessages messages;
    QSignalSpy restored(&speakers, &Vorp::SpeakersModeModel::createdDevice);
    ASSERT_NE(window.load(), nullptr);
    EXPECT_EQ(systems()->currentSystemIndex(), stage);
    EXPECT_EQ(speakers.venueDevices()->count(), placed);
    EXPECT_EQ(restored.count(), placed);
    EXPECT_EQ(messages.count("system type is: VKT KWD300 SPEAKERS ONLY"), 1);
    EXPECT_EQ(messages.count("Model size"), 0);
    EXPECT_FALSE(state().inMixerMode());
}

// The device-view button switches the device view in set-up mode and the
// compact view in Go Live mode in mixer mode; in Go Live mode on the
// loudspeakers it does nothing.
TEST_F(MainWindowLaterStartTest, DeviceViewButtonByMode)
{
    QObject* button = window.find("deviceViewButton");
    ASSERT_NE(button, nullptr);
    Vorp::ApplicationState& state = this->state();
    Vorp::MixerModel& mixer = this->mixer();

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

// "Go Offline" stands whole inside its button with the mixer connected.
TEST_F(MainWindowLaterStartTest, GoOfflineFitsItsButton)
{
    window.scene().window()->resize(1366, 768);
    state().setInMixerMode(true);
    mixer().setIsDisconnected(false);
    auto* button = qobject_cast<QQuickItem*>(window.find("goOfflineButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(waitUntil([&] { return button->isVisible(); }));
    QQuickItem* label = nullptr;
    for (QQuickItem* child : button->childItems())
        if (child->property("text").toString() == QLatin1String("Go Offline"))
            label = child;
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->property("paintedWidth").toDouble(), button->width());
    mixer().setIsDisconnected(true);
}

TEST_F(MainWindowLaterStartTest, ChannelRemovalAsksForTheChannelOrTheSelection)
{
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

TEST_F(MainWindowLaterStartTest, ReceivingOverlayClosesAfterItsInterval)
{
    QObject* root = window.scene().root();
    root->setProperty("receivingInterval", 1);
    QObject* receiving = window.find("receivingOverlay");
    ASSERT_NE(receiving, nullptr);
    QSignalSpy closed(receiving, SIGNAL(closed()));
    QMetaObject::invokeMethod(receiving, "open");
    EXPECT_TRUE(closed.wait(5000));
}

// In mixer mode the loudspeaker entries are greyed out, and the Wi-Fi
// settings need a connected, online mixer; on the loudspeakers all are on.
TEST_F(MainWindowLaterStartTest, SideMenuEntriesByModeAndMixerState)
{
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
        state().setInMixerMode(row.mixerMode);
        mixer().setIsDisconnected(row.disconnected);
        for (int entry = 0; entry < 6; ++entry) {
            QVariant enabled;
            QMetaObject::invokeMethod(menu, "entryEnabled", Q_RETURN_ARG(QVariant, enabled), Q_ARG(QVariant, entry));
            EXPECT_EQ(enabled.toBool(), row.enabled[entry]) << "entry " << entry;
        }
    }
}

TEST_F(MainWindowLaterStartTest, SettingsEntryOpensTheSettingsAndItsSwitchesActAtOnce)
{
    QObject* menu = window.find("hamburgerMenu");
    QObject* settings = window.find("settingsPopup");
    ASSERT_NE(menu, nullptr);
    QMetaObject::invokeMethod(menu, "trigger", Q_ARG(QVariant, 5));
    EXPECT_TRUE(waitUntil([&] { return visible(settings); }));

    Vorp::ApplicationState& state = this->state();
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
TEST_F(MainWindowLaterStartTest, PromptsWithEmptyTexts)
{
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
TEST_F(MainWindowLaterStartTest, ResumeTipsTimers)
{
    QObject* bar = window.find("topMenubar");
    QObject* resume = window.find("resumeTipsButton");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(resume, nullptr);
    bar->setProperty("resumeShowDelay", 1);
    bar->setProperty("resumeHideInterval", 60000);
    Vorp::OnBoardingWizard* wizard = Vorp::OnBoardingWizard::instance();
    wizard->setResumeVisible(true);
    EXPECT_TRUE(waitUntil([&] { return visible(resume); }));

    state().setInMixerMode(!state().inMixerMode());
    EXPECT_FALSE(visible(resume));
    EXPECT_FALSE(wizard->resumeVisible());

    bar->setProperty("resumeHideInterval", 1);
    wizard->setResumeVisible(true);
    EXPECT_TRUE(waitUntil([&] { return visible(resume); }));
    EXPECT_TRUE(waitUntil([&] { return !visible(resume); }));
}

// "Tips" starts the tips over: on the loudspeakers (a loudspeaker-only system,
// or a mixer system in loudspeaker mode) at the discovered loudspeakers, in
// mixer mode at adding an instrument; tips seen before show again.
TEST_F(MainWindowLaterStartTest, TipsStartTheTipsOverWhereTheUserIs)
{
    QObject* menu = window.find("hamburgerMenu");
    ASSERT_NE(menu, nullptr);
    Vorp::OnBoardingWizard* wizard = Vorp::OnBoardingWizard::instance();
    const struct
    {
        const char* systemType;
        bool mixerMode;
        const char* step;
    } rows[] = {
        { "speakers", false, "OB_DISCOVERED_SPEAKERS" },
        { "speakers", true, "OB_DISCOVERED_SPEAKERS" },
        { "wm16", false, "OB_DISCOVERED_SPEAKERS" },
        { "wm16", true, "OB_ADD_INSTRUMENT" },
    };
    int made = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.systemType << " mixer mode " << row.mixerMode);
        ASSERT_TRUE(systems()->createNewSystemAndSync(
            QStringLiteral("System %1").arg(++made), QString::fromLatin1(row.systemType)));
        ASSERT_EQ(systems()->currentSystemTypeIndex() == 0, QByteArray(row.systemType) == "speakers");
        state().setInMixerMode(row.mixerMode);
        // Both first steps seen, another one current.
        wizard->show(QStringLiteral("OB_DEVICE_DISCOVERY"));
        wizard->setShown(QStringLiteral("OB_DISCOVERED_SPEAKERS"), true);
        wizard->setShown(QStringLiteral("OB_ADD_INSTRUMENT"), true);

        QMetaObject::invokeMethod(menu, "trigger", Q_ARG(QVariant, 4));
        EXPECT_EQ(wizard->stepID(), QString::fromLatin1(row.step));
        EXPECT_FALSE(wizard->isStepShown(QStringLiteral("OB_DEVICE_DISCOVERY")));
    }
}

// A mixer found while the Wi-Fi dialog is open waits with its popup until
// the dialog has closed.
TEST_F(MainWindowLaterStartTest, NewDevicesPopupWaitsForTheWiFiDialog)
{
    QObject* root = window.scene().root();
    QObject* bar = window.find("topMenubar");
    QObject* popup = window.find("newDevicesFoundPopup");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(popup, nullptr);
    QMetaObject::invokeMethod(window.find("lobbyOverlay"), "close");
    bar->setProperty("newDevicesDelay", 1);
    QMetaObject::invokeMethod(root, "openWapDialog");
    QObject* wifi = window.find("wapOverlay");
    EXPECT_TRUE(waitUntil([&] { return visible(wifi); }));

    auto* mixers = qobject_cast<Vorp::DiscoveredDeviceListModel*>(
        window.scene()
            .engine()
            .rootContext()
            ->contextProperty(QStringLiteral("discoveredDeviceListModel"))
            .value<QObject*>());
    ASSERT_NE(mixers, nullptr);
    mixers->onDeviceList({ { QStringLiteral("10.0.0.7"),
        { QStringLiteral("10.0.0.7"), QStringLiteral("wm16"), QStringLiteral("S1") } } });
    EXPECT_TRUE(waitUntil([&] { return bar->property("newDevicesPending").toBool(); }));
    EXPECT_FALSE(visible(popup));

    QMetaObject::invokeMethod(window.find("wapDialog"), "setVisible", Q_ARG(bool, false));
    QMetaObject::invokeMethod(wifi, "close");
    EXPECT_TRUE(waitUntil([&] { return visible(popup); }));
    EXPECT_FALSE(bar->property("newDevicesPending").toBool());

    // It opens under the discovery icon, right-aligned with it, clear of
    // the menu button.
    auto* icon = qobject_cast<QQuickItem*>(window.find("discoImage"));
    auto* notice = qobject_cast<QQuickItem*>(popup->property("contentItem").value<QObject*>());
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(notice, nullptr);
    const QRectF under = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height()));
    const QRectF at = notice->mapRectToScene(QRectF(0, 0, notice->width(), notice->height()));
    EXPECT_NEAR(at.right(), under.right(), 2);
    EXPECT_GE(at.top(), under.bottom());
    EXPECT_LT(at.top(), under.bottom() + 20);
    mixers->onDeviceList({});
}

// The yes-or-no question hides on either answer and hands it to the asker's
// callback when one is set; Return and Escape answer as the buttons do.
TEST_F(MainWindowLaterStartTest, YesNoDialogHidesAndHandsTheAnswerToItsCallback)
{
    enum class Answer
    {
        YesButton,
        NoButton,
        ReturnKey,
        EscapeKey
    };
    const struct
    {
        Answer answer;
        bool withCallback;
        const char* answered;
    } rows[] = {
        { Answer::YesButton, true, "answered true" },
        { Answer::NoButton, true, "answered false" },
        // A key right after a click: the button clicked must not keep the keys.
        { Answer::ReturnKey, true, "answered true" },
        { Answer::EscapeKey, true, "answered false" },
        { Answer::YesButton, false, "Keep the changes?" },
        { Answer::EscapeKey, false, "Keep the changes?" },
    };
    QObject* dialog = window.find("yesnoDlg");
    ASSERT_NE(dialog, nullptr);
    QMetaObject::invokeMethod(window.find("lobbyOverlay"), "close");
    EXPECT_EQ(dialog->property("actionString").toString(), QStringLiteral("Yes"));
    EXPECT_EQ(dialog->property("cancelString").toString(), QStringLiteral("No"));
    const auto pressKey = [&](Qt::Key key) {
        for (QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
            QKeyEvent event(type, key, Qt::NoModifier);
            QCoreApplication::sendEvent(window.scene().window(), &event);
        }
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.answer));
        dialog->setProperty("titleString", QStringLiteral("Keep the changes?"));
        // The callback writes the answer where the test can read it.
        QQmlExpression callback(qmlContext(dialog), dialog,
            row.withCallback ? QStringLiteral("callback = function(yes) { titleString = 'answered ' + yes }")
                             : QStringLiteral("callback = null"));
        callback.evaluate();
        ASSERT_FALSE(callback.hasError()) << qPrintable(callback.error().toString());
        QMetaObject::invokeMethod(dialog, "open");
        ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); }));
        auto* content = dialog->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(content, nullptr);
        const auto clickButton = [&](const char* name) {
            auto* button = content->findChild<QQuickItem*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr);
            window.scene().click(button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        };
        switch (row.answer) {
        case Answer::YesButton:
            clickButton("actionButton");
            break;
        case Answer::NoButton:
            clickButton("cancelButton");
            break;
        case Answer::ReturnKey:
            pressKey(Qt::Key_Return);
            break;
        case Answer::EscapeKey:
            pressKey(Qt::Key_Escape);
            break;
        }
        EXPECT_TRUE(waitUntil([&] { return !visible(dialog); }));
        EXPECT_EQ(dialog->property("titleString").toString(), QString::fromLatin1(row.answered));
    }
}

// The shared drag item is what the instrument chooser and the strips drag:
// a drop area under it sees it come and takes its drop.
TEST_F(MainWindowLaterStartTest, TheDragItemDropsOnTheAreaUnderIt)
{
    QObject* root = window.scene().root();
    QQmlExpression start(qmlContext(root), root, QStringLiteral(R"js((function() {
        var area = Qt.createQmlObject('import QtQuick 2.15; DropArea { x: 300; y: 300; width: 100; height: 100;'
            + ' property int drops: 0; onDropped: ++drops }', rootWindow.contentItem, 'qrc:/qml/TestDrop.qml')
        var source = Qt.createQmlObject('import QtQml 2.15; QtObject {'
            + ' property QtObject drag: QtObject { property bool active: false } }', rootWindow, 'qrc:/qml/TestSource.qml')
        dragItem.x = 10
        dragItem.y = 10
        rootWindow.dragMouseArea = source
        source.drag.active = true
        dragItem.x = 320
        dragItem.y = 320
        return area })())js"));
    auto* area = start.evaluate().value<QObject*>();
    ASSERT_NE(area, nullptr) << start.error().toString().toStdString();
    ASSERT_TRUE(waitUntil([&] { return area->property("containsDrag").toBool(); }));
    QQmlExpression drop(qmlContext(root), root, QStringLiteral("dragItem.Drag.drop()"));
    drop.evaluate();
    EXPECT_EQ(area->property("drops").toInt(), 1);
    QQmlExpression(qmlContext(root), root, QStringLiteral("rootWindow.dragMouseArea = null")).evaluate();
}

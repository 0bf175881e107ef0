/*
 * Runs the device view inside the complete main window and checks how discovery, its button, the
 * popups, the messages and the analytics hits respond to application state. The fixture loads the
 * window and brings the mixer to a connected state; the tests then set state through the C++
 * models, act by calling QML functions or emitting model signals, and read the results back from
 * QML properties and the models. Most tests walk a table of rows within one window, so state
 * carries over from row to row: a row must either reset what the previous one left or deliberately
 * build on it.
 */
#include "MainWindowScene.h"
#include "SceneChecks.h"
#include "core/AppSettings.h"
#include "loudspeakers/LanbusDiscoveryThread.h"
#include "mixer/MixerModel.h"
#include "mixerlink/MixerConnect.h"
#include "shell/ApplicationState.h"
#include "shell/OnBoardingWizard.h"
#include "updates/AppAnalytics.h"
#include "updates/AppAnalyticsPrivate.h"

#include <QtCore/QSettings>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlProperty>
#include <QtTest/QSignalSpy>
#include <QtTest/qtestsystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using QuillonAppTest::MainWindowScene;
using QuillonAppTest::visible;
using QuillonAppTest::waitUntil;
using Vorp::ApplicationState;

namespace {

// Analytics queues its hits only with a collector, which it reads as it is
// made: configured before the scene's objects, so the queue records what the
// screens send. Nothing is posted while a test runs.
struct AnalyticsCollector
{
    AnalyticsCollector()
    {
        QSettings().setValue(QStringLiteral("Endpoints/AnalyticsUrl"), QStringLiteral("http://127.0.0.1:9/collect"));
    }
};

// The device view of a later start with a connected wm16 shown, its timers
// quick.
class DeviceViewScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // One day in milliseconds, 86,400,000, which still fits a 32-bit int. With no send falling
        // due during a test, the queue just grows, and hits() can remember its place in it by
        // index.
        window.objects().appAnalytics()->setSendInterval(24 * 3600 * 1000);
        window.objects().appSettings().setShowSystemOnBoarding(false);
        // Tips of their own would change the mode or the view under the test.
        for (const char* step : { "OB_DEVICE_VIEW", "OB_SETUP_GOLIVE", "OB_SPEAKER_GOLIVE" })
            Vorp::OnBoardingWizard::instance()->setShown(QString::fromLatin1(step), true);
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests can use
        // view without checking it for null.
        ASSERT_NE(window.load(), nullptr);
        view = window.find("deviceView");
        ASSERT_NE(view, nullptr);
        mixer().finishLoading(QString(), Vorp::MixerModel::WM16);
        mixer().setIsDisconnected(false);
        mixer().setInDeviceView(true);
        // setProperty() with a name the QML does not declare creates a dynamic property instead of
        // failing, so a renamed interval would leave that timer at its normal pace and make the
        // waits below run long.
        for (const char* name : { "iconInterval", "highlightInterval", "inputBlinkInterval", "messageInterval" })
            view->setProperty(name, 20);
    }

    Vorp::MixerModel& mixer() { return window.objects().mixerModel(); }
    ApplicationState& state() { return window.objects().applicationState(); }
    Vorp::AppSettings& settings() { return window.objects().appSettings(); }
    Vorp::LanbusDiscoveryThread& discovery() { return window.objects().lanbusDiscoveryThread(); }
    // An unknown property reads as an invalid QVariant, which converts to a null pointer. A null
    // from here or from the two lookups below therefore means that the name no longer matches the
    // QML.
    QObject* button() const { return QQmlProperty::read(view, "discoveryButton").value<QObject*>(); }
    QObject* viewPart(const char* name) const { return QQmlProperty::read(view, name).value<QObject*>(); }
    QObject* topBar(const char* name) const
    {
        return QQmlProperty::read(window.find("topMenubar"), name).value<QObject*>();
    }
    // Calls the view's own function by name instead of simulating a click. Caller and view share a
    // thread, so the call is direct and its effects can be checked on the next line.
    void press() { QMetaObject::invokeMethod(view, "pressDiscovery"); }
    bool checked() const { return button()->property("checked").toBool(); }

    // The analytics hits queued since the last call: "event Category/Action"
    // or "screenview Name".
    QStringList hits()
    {
        // Entries stay in the queue after being read; seenHits is the index of the first one not
        // yet returned. If it is 3 and the queue now holds 5, the loop reads entries 3 and 4 and
        // moves seenHits to 5.
        const QList<AppAnalytics::QueuedMessage> queue = window.objects().appAnalytics()->privateObject()->queue();
        QStringList texts;
        for (int i = seenHits; i < queue.size(); ++i) {
            const QUrlQuery& query = queue.at(i).query;
            const QString type = query.queryItemValue(QStringLiteral("t"));
            // Any type other than screenview is read as an event. A key missing from the query
            // gives an empty string, so a hit without ec and ea would appear as its type followed
            // by a space and a lone slash.
            texts << type + QLatin1Char(' ')
                    + (type == QLatin1String("screenview") ? query.queryItemValue(QStringLiteral("cd"))
                                                           : query.queryItemValue(QStringLiteral("ec"))
                                + QLatin1Char('/') + query.queryItemValue(QStringLiteral("ea")));
        }
        seenHits = queue.size();
        return texts;
    }

    // Members are constructed in the order they are declared, so collector has to stay above
    // window; swapped, the analytics object would be made before the setting is written and would
    // queue nothing.
    AnalyticsCollector collector;
    MainWindowScene window;
    QObject* view = nullptr;
    int seenHits = 0;
};

} // namespace

// What a press of "Check Connections" does, by the state the press meets.
TEST_F(DeviceViewScreenTest, APressGoesWhereTheStateLeadsIt)
{
    Vorp::OnBoardingWizard* wizard = Vorp::OnBoardingWizard::instance();
    // The "start" row is the plain case. The others change one input of it, except "firmware
    // warning", which needs both loudspeaker mode and the warning; the last row drops the warning
    // again to show that loudspeaker mode alone does not hold up a start.
    const struct
    {
        const char* name;
        bool goLive;
        bool lanbusStepShown;
        bool mixerMode;
        bool firmwareWarning;
        const char* ssid;
        bool lanbusPopup;
        const char* opens; // the object shown, or "discovery" for a start
    } rows[] = {
        { "go live", true, true, true, false, "Stage", false, "goLiveDiscoveryNotice" },
        { "first press", false, false, true, false, "Stage", false, "tip" },
        { "firmware warning", false, true, false, true, "Stage", false, "firmwareWarning" },
        { "no network", false, true, true, false, "", false, "wapDialog" },
        { "popup", false, true, true, false, "Stage", true, "lanbusPopup" },
        { "start", false, true, true, false, "Stage", false, "discovery" },
        { "loudspeaker mode, no warning", false, true, false, false, "Stage", false, "discovery" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The "start" row leaves a discovery running, and a press during a run stops it. Without
        // this reset the last row would stop that run instead of starting its own.
        discovery().setStartDiscovery(false);
        // The tips first: a step change sets the mode and closes the view.
        wizard->setShown(QStringLiteral("OB_LANBUS"), row.lanbusStepShown);
        // Clears the step left by the "first press" row, so that the stepID check below sees just
        // what this press did.
        wizard->setStepID(QString());
        state().setAppMode(row.goLive ? ApplicationState::GoLiveMode : ApplicationState::SetupMode);
        state().setInMixerMode(row.mixerMode);
        // Comes after the step and mode changes because those can close the view.
        mixer().setInDeviceView(true);
        settings().setShowFirmwareWarning(row.firmwareWarning);
        settings().setSsid(QString::fromLatin1(row.ssid));
        window.find("topMenubar")->setProperty("showLanbusPopup", row.lanbusPopup);

        press();
        const QString opens = QString::fromLatin1(row.opens);
        // From here on, each possible outcome is compared with whether the row names it, so a row
        // also fails when something opens besides the expected object. For "popup", discovery,
        // tip, firmware warning, notice and Wi-Fi dialog must all stay away.
        EXPECT_EQ(discovery().startDiscovery(), opens == QLatin1String("discovery"));
        EXPECT_EQ(wizard->stepID() == QLatin1String("OB_LANBUS"), opens == QLatin1String("tip"));
        if (opens == QLatin1String("tip")) {
            EXPECT_FALSE(wizard->backVisible());
            EXPECT_FALSE(wizard->nextVisible());
        }
        QObject* firmware = topBar("spkFirmwareUpdateWarningPopup");
        QObject* popup = topBar("lanbusDiscoveryPopup");
        EXPECT_EQ(visible(firmware), opens == QLatin1String("firmwareWarning"));
        EXPECT_EQ(visible(popup), opens == QLatin1String("lanbusPopup"));
        EXPECT_EQ(visible(window.find("goLiveDiscoveryNotice")), opens == QLatin1String("goLiveDiscoveryNotice"));
        // In the rows before "no network" the dialog does not exist yet, so visible() receives
        // null here and has to answer false.
        EXPECT_EQ(visible(window.find("wapDialog")), opens == QLatin1String("wapDialog"));
        if (opens == QLatin1String("wapDialog")) {
            // The flag records that a discovery was asked for while no network was known, so that
            // it can start once the Wi-Fi dialog reports success. The "network given" row of the
            // analytics test follows that path to its end.
            EXPECT_TRUE(window.find("topMenubar")->property("runLanbusOnWap").toBool());
        }
        if (opens == QLatin1String("discovery")) {
            // The row wrote the network name to the settings only; a start has to carry it over
            // into the application state.
            EXPECT_EQ(state().wapSSID(), QStringLiteral("Stage"));
        }
        // Closes all of them whichever one opened, so that nothing left visible upsets the next
        // row's checks.
        for (QObject* shown : { firmware, popup, window.find("goLiveDiscoveryNotice"), window.find("wapOverlay") })
            QMetaObject::invokeMethod(shown, "close");
        // Built by the first row that opens the Wi-Fi overlay.
        if (QObject* wifi = window.find("wapDialog"))
            wifi->setProperty("visible", false);
        window.find("topMenubar")->setProperty("runLanbusOnWap", false);
    }
    // A second press stops a running discovery.
    press();
    // The run stopped here is the one the last row started, so the table has to end with a row
    // that opens "discovery".
    EXPECT_FALSE(discovery().startDiscovery());
}

// Discovery stops by itself, and the button unchecks, whenever the view can no longer follow it.
TEST_F(DeviceViewScreenTest, DiscoveryStopsWhenTheViewCannotFollowIt)
{
    // Network known, tip already shown and popup switched off: nothing diverts the press, so in
    // each row it starts a discovery at once.
    settings().setSsid(QStringLiteral("Stage"));
    Vorp::OnBoardingWizard::instance()->setShown(QStringLiteral("OB_LANBUS"), true);
    window.find("topMenubar")->setProperty("showLanbusPopup", false);
    const struct
    {
        const char* name;
        std::function<void()> leave;
    } rows[] = {
        { "disconnected", [&] { mixer().setIsDisconnected(true); } },
        { "offline", [&] { mixer().setInOfflineMode(true); } },
        { "device view left", [&] { mixer().setInDeviceView(false); } },
        { "go live", [&] { state().setAppMode(ApplicationState::GoLiveMode); } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Undoes whatever the previous row's leave() did. The device view comes last because a
        // mode change may have closed it.
        state().setAppMode(ApplicationState::SetupMode);
        mixer().setInOfflineMode(false);
        mixer().setIsDisconnected(false);
        mixer().setInDeviceView(true);
        button()->setProperty("checked", false);
        press();
        // Without a run confirmed here, the checks after leave() would also pass in a row where
        // nothing had started.
        ASSERT_TRUE(discovery().startDiscovery());
        ASSERT_TRUE(checked());
        row.leave();
        EXPECT_FALSE(discovery().startDiscovery());
        EXPECT_FALSE(checked());
    }
}

// The mixer type reaches the view by two routes: finishLoading() sets it on the model, and the
// link's signal informs the aux masters. Both are needed for the socket counts to agree.
TEST_F(DeviceViewScreenTest, TheAuxSocketsFollowTheMixerType)
{
    const struct
    {
        Vorp::MixerModel::WMModel type;
        int auxes;
        int inputs;
    } rows[]
        = { { Vorp::MixerModel::WM12, 2, 8 }, { Vorp::MixerModel::WM16, 4, 12 }, { Vorp::MixerModel::WM24, 8, 20 } };
    for (const auto& row : rows) {
        // Indexed by the enum value, so WM12, WM16 and WM24 have to be 1, 2 and 3; the empty first
        // entry fills index 0. A WM16 row picks words[2], "wm16".
        const char* words[] = { "", "wm12", "wm16", "wm24" };
        mixer().finishLoading(QString(), row.type);
        // The aux masters follow the type the link announces.
        emit mixer().mixerLink()->mixerWMTypeChanged(QString::fromLatin1(words[row.type]));
        // The aux count may settle only after events have been processed, hence the wait. The mix
        // outputs stay at 2 for all three types.
        EXPECT_TRUE(waitUntil([&] { return viewPart("auxOutputs")->property("count").toInt() == row.auxes; }))
            << row.type;
        EXPECT_EQ(viewPart("mixOutputs")->property("count").toInt(), 2);
        EXPECT_EQ(viewPart("inputs")->property("count").toInt(), row.inputs);
    }
}

TEST_F(DeviceViewScreenTest, OfflineTheButtonIsOffAndNothingMoves)
{
    // Started on the discovery object itself, without a press. The animating check that follows
    // proves there was movement for offline mode to end.
    discovery().setStartDiscovery(true);
    EXPECT_TRUE(view->property("animating").toBool());
    mixer().setInOfflineMode(true);
    EXPECT_FALSE(button()->property("enabled").toBool());
    EXPECT_FALSE(view->property("animating").toBool());
    // Stopping the timers is not enough: rotation and highlights must also return to their rest
    // values, or the view would freeze halfway through a step.
    EXPECT_EQ(view->property("iconRotation").toReal(), 0.0);
    EXPECT_EQ(view->property("mixHighlight").toInt(), -1);
    EXPECT_FALSE(view->property("inputsHighlighted").toBool());
    EXPECT_FALSE(QQmlProperty::read(view, "iconTimerRunning").toBool());
}

TEST_F(DeviceViewScreenTest, TheLaterOfTwoInputMessagesStays)
{
    QObject* text = viewPart("discoveredMessage");
    // The input index counts from zero, so 2 is shown as CH 3. The padded ID is trimmed, and an
    // empty name is left out together with its comma.
    emit mixer().lanBusInputFound(2, QStringLiteral(" T9-001 "), QString(), QStringLiteral("T9i Mic"));
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("DISCOVERED: T9i Mic, ID#T9-001 on CH 3"));
    // Arrives while the first message is still up and replaces it at once, this time with a name
    // in front.
    emit mixer().lanBusInputFound(5, QStringLiteral("RVBi-2"), QStringLiteral("Anna"), QStringLiteral("RVBi Mic"));
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("DISCOVERED: Anna, RVBi Mic, ID#RVBi-2 on CH 6"));
    EXPECT_TRUE(visible(window.find("discoveredRow")));
    // The row hides by itself after messageInterval, which SetUp() shortened to 20, and its text
    // is cleared as well.
    EXPECT_TRUE(waitUntil([&] { return !visible(window.find("discoveredRow")); }));
    EXPECT_TRUE(text->property("text").toString().isEmpty());
}

// Finishing the LanBus tip without a mixer to discover with goes live where
// there is something to run; with a connected mixer it changes nothing.
TEST_F(DeviceViewScreenTest, FinishingTheLanBusTipGoesLiveOnlyWithoutAMixer)
{
    const struct
    {
        const char* name;
        bool offline;
        bool mixerMode;
        bool goesLive;
    } rows[] = {
        { "connected", false, true, false },
        { "offline, mixer mode", true, true, true },
        { "offline, loudspeakers without a system", true, false, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The "offline, mixer mode" row ends in go-live mode; without this reset the row after it
        // would find that mode already set and fail.
        state().setAppMode(ApplicationState::SetupMode);
        state().setInMixerMode(row.mixerMode);
        mixer().setInOfflineMode(row.offline);
        emit Vorp::OnBoardingWizard::instance()->doneButtonPressed(QStringLiteral("OB_LANBUS"));
        EXPECT_EQ(state().appMode() == ApplicationState::GoLiveMode, row.goesLive);
    }
}

// What a run tells analytics: a start through the popup and its cancel, a
// stop the user asks for, and going live; a start without the popup and a stop
// the view makes by itself tell nothing.
TEST_F(DeviceViewScreenTest, TheRunsEventsGoToAnalytics)
{
    Vorp::OnBoardingWizard::instance()->setShown(QStringLiteral("OB_LANBUS"), true);
    settings().setShowFirmwareWarning(false);
    settings().setSsid(QStringLiteral("Stage"));
    QObject* bar = window.find("topMenubar");
    QObject* popup = topBar("lanbusDiscoveryPopup");
    // With the popup on, a press opens it, or stops a run.
    const auto withPopup = [&] {
        bar->setProperty("showLanbusPopup", true);
        press();
    };
    // A failed ASSERT inside a lambda returns from the lambda alone, so the checks of the row
    // still run afterwards.
    const auto viaPopup = [&](bool ok) {
        withPopup();
        ASSERT_TRUE(visible(popup));
        QMetaObject::invokeMethod(popup, ok ? "okBtnClicked" : "cancelBtnClicked");
    };
    const auto direct = [&] {
        bar->setProperty("showLanbusPopup", false);
        press();
    };
    // Leaving the view ends the run; coming back at once gives the next row a shown view to press
    // in.
    const auto leaveView = [&] {
        mixer().setInDeviceView(false);
        mixer().setInDeviceView(true);
    };
    // The Wi-Fi dialog asked for a network first; it reports what it did.
    const auto wifiDialog = [&](const char* report) {
        // Only the "done" report is preceded by a press without a network, which opens the dialog
        // and marks a discovery as wanted. The cancel report makes no press: it meets the run
        // started by "network given" and has to end it without a stop event.
        if (report == QByteArray("wiFiSettingsDone")) {
            settings().setSsid(QString());
            direct();
            settings().setSsid(QStringLiteral("Stage"));
        }
        QMetaObject::invokeMethod(window.find("wapDialog"), report);
        QMetaObject::invokeMethod(window.find("wapOverlay"), "close");
        window.find("wapDialog")->setProperty("visible", false);
    };
    // The mixer mode is set first because it decides which screen view is reported on going live.
    // Returning to setup mode makes the next call a real change of mode again.
    const auto goLive = [&](bool mixerMode) {
        state().setInMixerMode(mixerMode);
        state().setAppMode(ApplicationState::GoLiveMode);
        state().setAppMode(ApplicationState::SetupMode);
        mixer().setInDeviceView(true);
        // Going live stopped the run and left the button unchecked.
        EXPECT_FALSE(discovery().startDiscovery());
        EXPECT_FALSE(checked());
    };
    // These rows are one continuous story, not separate cases: "popup OK" starts the run that
    // "stop with popup" ends, and "start again" exists to give "view left" a run to break off.
    // Reordering or removing a row changes what its successors meet.
    const struct
    {
        const char* name;
        std::function<void()> act;
        bool discovering;
        QStringList sent;
    } rows[] = {
        { "popup OK", [&] { viaPopup(true); }, true, { "event LanBus/LanBusDiscoveryStarted" } },
        { "stop with popup", withPopup, false, { "event LanBus/LanBusDiscoveryStopped" } },
        { "popup cancel", [&] { viaPopup(false); }, false, { "event LanBus/LanBusDiscoveryCancelled" } },
        { "direct start", direct, true, {} },
        { "direct stop", direct, false, { "event LanBus/LanBusDiscoveryStopped" } },
        { "start again", direct, true, {} },
        { "view left", leaveView, false, {} },
        { "network given", [&] { wifiDialog("wiFiSettingsDone"); }, true, {} },
        { "network dialog cancelled", [&] { wifiDialog("wiFiSettingsCanceled"); }, false, {} },
        { "live, mixer", [&] { goLive(true); }, false,
            { "event GoLiveMode/GoLiveClicked", "screenview GoLiveMixerScreen" } },
        { "live, loudspeakers", [&] { goLive(false); }, false,
            { "event GoLiveMode/GoLiveClicked", "screenview GoLiveSpeakerScreen" } },
    };
    // Throws away the hits queued while loading and setting up, so the first row is compared with
    // its own hits alone.
    hits();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.act();
        EXPECT_EQ(discovery().startDiscovery(), row.discovering);
        QStringList sent = hits();
        // Showing the view again is a screen view of its own, and the
        // application state times each mode.
        sent.removeAll(QStringLiteral("screenview DeviceViewScreen"));
        // Matches by prefix because the rest of the action differs with the mode being timed.
        sent.erase(std::remove_if(sent.begin(), sent.end(),
                       [](const QString& hit) { return hit.startsWith(QLatin1String("event TimeSpentIn")); }),
            sent.end());
        // Comparing joined strings checks order as well as content, and a failure prints readable
        // text. A row that sends nothing compares as two empty strings.
        EXPECT_EQ(sent.join(QLatin1String(", ")).toStdString(), row.sent.join(QLatin1String(", ")).toStdString());
    }
}

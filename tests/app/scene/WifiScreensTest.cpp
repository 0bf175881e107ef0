#include "SceneChecks.h"

#include "loudspeakers/SpeakerModel.h"
#include "shell/ApplicationState.h"
#include "shell/LobbyDeviceListModel.h"
#include "shell/LobbySystemListModel.h"
#include "shell/OnBoardingWizard.h"

#include <QtCore/QSettings>
#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

using QuillonAppTest::child;
using QuillonAppTest::contextObject;
using QuillonAppTest::MainWindowScene;
using QuillonAppTest::press;
using QuillonAppTest::typeInto;
using QuillonAppTest::visible;
using QuillonAppTest::waitUntil;

namespace {

// The application state as the Wi-Fi screens reach it, recording the
// access-point searches and hand-overs they ask for (the real ones need the
// running library).
class RecordingApplicationState : public Vorp::ApplicationState
{
    Q_OBJECT

public:
    using Vorp::ApplicationState::ApplicationState;

    QStringList calls;

public slots:
    void findAPModeSpeaker(bool isAPMode) { calls << QStringLiteral("search %1").arg(isAPMode); }
    void setWAP(bool group) { calls << QStringLiteral("hand over %1").arg(group); }
};

// The main window with the Wi-Fi dialog and its troubleshooting dialog.
class WifiScreensTest : public testing::Test
{
protected:
    void SetUp() override
    {
        settings().setShowSystemOnBoarding(false);
        settings().setSsid(QStringLiteral("Stage"));
        settings().setPassword(QStringLiteral("stored phrase"));
        settings().setSecurityType(2);
        window.scene().engine().rootContext()->setContextProperty(QStringLiteral("appState"), &state);
        root = window.load();
        ASSERT_NE(root, nullptr);
        overlay = window.find("wapOverlay");
        ASSERT_NE(overlay, nullptr);
        // The overlay builds its screens when it first opens; each test
        // starts with them built and the overlay closed again.
        EXPECT_EQ(window.find("wapDialog"), nullptr);
        QMetaObject::invokeMethod(overlay, "open");
        QMetaObject::invokeMethod(overlay, "close");
        ASSERT_TRUE(waitUntil([&] { return !visible(overlay); }));
        dialog = window.find("wapDialog");
        troubleshooting = window.find("wapDialog3");
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(troubleshooting, nullptr);
        nameField = child(dialog, "networkNameField");
        passwordField = child(dialog, "passwordField");
    }

    Vorp::AppSettings& settings() { return window.objects().appSettings(); }
    Vorp::MixerModel& mixer() { return window.objects().mixerModel(); }
    Vorp::LobbySystemListModel* systems()
    {
        return contextObject<Vorp::LobbySystemListModel>(window, "lobbySystemListModel");
    }

    void open()
    {
        QMetaObject::invokeMethod(root, "openWapDialog");
        ASSERT_TRUE(waitUntil([&] { return visible(overlay) && visible(dialog); }));
    }

    void addFoundSpeaker()
    {
        auto* speaker = new Vorp::SpeakerModel(&window.objects().speakersModel(), &state);
        window.objects().speakersModel().foundSpeakers()->add(speaker);
    }

    // Outlives the scene, which reads it to the end.
    RecordingApplicationState state { nullptr, nullptr };
    MainWindowScene window;
    QObject* root = nullptr;
    QObject* overlay = nullptr;
    QObject* dialog = nullptr;
    QObject* troubleshooting = nullptr;
    QObject* nameField = nullptr;
    QObject* passwordField = nullptr;
};

} // namespace

TEST_F(WifiScreensTest, OpeningSearchesAndFillsTheFields)
{
    open();
    EXPECT_EQ(state.calls, QStringList { QStringLiteral("search 1") });
    EXPECT_EQ(nameField->property("text").toString(), QStringLiteral("Stage"));
    EXPECT_EQ(passwordField->property("text").toString(), QStringLiteral("stored phrase"));

    // The search goes on while the dialog is shown.
    dialog->setProperty("searchInterval", 1);
    EXPECT_TRUE(waitUntil([&] { return state.calls.size() >= 3; }));
    EXPECT_EQ(state.calls.last(), QStringLiteral("search 1"));
}

// The stored pass phrase is sent again untouched but never shown: "Show
// Password" leaves it masked, and the first key clears it.
TEST_F(WifiScreensTest, StoredPassPhraseIsNeverShown)
{
    const int password = 2; // TextInput.Password
    const int normal = 0;
    open();
    state.setShowPwd(true);
    EXPECT_EQ(passwordField->property("echoMode").toInt(), password);
    typeInto(window, passwordField, QStringLiteral("n"));
    EXPECT_EQ(passwordField->property("text").toString(), QStringLiteral("n"));
    EXPECT_EQ(passwordField->property("echoMode").toInt(), normal);
    state.setShowPwd(false);
    EXPECT_EQ(passwordField->property("echoMode").toInt(), password);
    EXPECT_EQ(passwordField->property("passwordMaskDelay").toInt(), 2000);

    // Kept as it was, "Set" hands the stored phrase over again.
    QMetaObject::invokeMethod(overlay, "close");
    open();
    press(child(dialog, "setButton"));
    EXPECT_EQ(settings().password(), QStringLiteral("stored phrase"));
    EXPECT_EQ(state.wapPwd(), QStringLiteral("stored phrase"));
}

TEST_F(WifiScreensTest, SetTrimsAndStoresBothPlaces)
{
    open();
    nameField->setProperty("text", QStringLiteral("  Venue Net  "));
    passwordField->setProperty("text", QStringLiteral(" secret "));
    press(child(dialog, "setButton"));
    EXPECT_EQ(settings().ssid(), QStringLiteral("Venue Net"));
    EXPECT_EQ(settings().password(), QStringLiteral("secret"));
    EXPECT_EQ(state.wapSSID(), QStringLiteral("Venue Net"));
    EXPECT_EQ(state.wapPwd(), QStringLiteral("secret"));
    EXPECT_EQ(state.wapSecurity(), 2);
    QSettings stored(QStringLiteral("CorvanePro"), QStringLiteral("KWDConnect"));
    EXPECT_EQ(stored.value(QStringLiteral("WAP/SSID")).toString(), QStringLiteral("Venue Net"));
    // No loudspeaker found: nothing is handed over and the search goes on.
    EXPECT_EQ(state.calls, QStringList { QStringLiteral("search 1") });

    state.calls.clear();
    addFoundSpeaker();
    open();
    press(child(dialog, "setButton"));
    EXPECT_EQ(state.calls,
        (QStringList { QStringLiteral("search 1"), QStringLiteral("search 0"), QStringLiteral("hand over 1") }));
}

// A name of blanks cannot be set; a character that would split the hand-over
// or a LanBus line is refused in the dialog, named, and nothing is stored or
// handed over.
TEST_F(WifiScreensTest, RefusedValues)
{
    addFoundSpeaker();
    open();
    QObject* set = child(dialog, "setButton");
    nameField->setProperty("text", QStringLiteral("   "));
    EXPECT_FALSE(set->property("enabled").toBool());
    const struct
    {
        QString name;
        QString passPhrase;
        QString problem;
    } cases[] = {
        { "a,b", "secret", "The network name cannot hold a comma (,)." },
        { "Stage", QString("se") + QChar(0x80) + "cret", "The pass phrase cannot hold the control character U+0080." },
    };
    QObject* problem = window.find("wapProblemPrompt");
    for (const auto& c : cases) {
        nameField->setProperty("text", c.name);
        passwordField->setProperty("text", c.passPhrase);
        EXPECT_TRUE(set->property("enabled").toBool());
        press(set);
        EXPECT_TRUE(waitUntil([&] { return visible(problem); }));
        EXPECT_EQ(problem->property("titleString").toString(), c.problem);
        QMetaObject::invokeMethod(problem, "close");
        ASSERT_TRUE(waitUntil([&] { return !visible(problem); }));
    }
    EXPECT_EQ(settings().ssid(), QStringLiteral("Stage"));
    EXPECT_EQ(settings().password(), QStringLiteral("stored phrase"));
    EXPECT_EQ(state.calls.filter(QStringLiteral("hand over")).size(), 0);
    EXPECT_TRUE(visible(dialog));
}

// The security choice takes effect at the click and stays after a close;
// name and pass phrase only change with "Set".
TEST_F(WifiScreensTest, SecurityChoicePersistsAfterClose)
{
    settings().setShowSpeakerOnBoarding(false);
    open();
    QQuickItem* wep = qobject_cast<QQuickItem*>(child(dialog, "wepItem"));
    QMetaObject::invokeMethod(wep, "itemClicked");
    EXPECT_EQ(settings().securityType(), 1);
    EXPECT_EQ(state.wapSecurity(), 1);
    nameField->setProperty("text", QStringLiteral("Other"));
    press(child(dialog, "closeButton"));
    EXPECT_TRUE(waitUntil([&] { return !visible(overlay); }));
    EXPECT_EQ(settings().securityType(), 1);
    EXPECT_EQ(settings().ssid(), QStringLiteral("Stage"));
}

// After "Set": a loudspeakers-only system always gets the troubleshooting
// dialog; a mixer system by mode and mixer state.
TEST_F(WifiScreensTest, WhatFollowsSet)
{
    ASSERT_TRUE(
        systems()->createNewSystemAndSync(QStringLiteral("Speakers"), Vorp::LobbyDeviceListModel::speakersOnlyKey));
    const int speakersRow = systems()->rowCount() - 1;
    ASSERT_TRUE(systems()->createNewSystemAndSync(QStringLiteral("Band"), QStringLiteral("wm16")));
    const int mixerRow = systems()->rowCount() - 1;
    const struct
    {
        const char* name;
        bool mixerSystem;
        bool mixerMode;
        bool mixerConnected;
        bool speakerFound;
        bool troubleshooting;
        bool tip;
    } rows[] = {
        { "loudspeakers only", false, false, true, true, true, false },
        { "mixer system, loudspeaker mode, mixer online", true, false, true, false, false, true },
        { "mixer system, mixer mode, mixer online", true, true, true, false, false, false },
        { "mixer system, mixer gone, nothing found", true, false, false, false, true, false },
        { "mixer system, mixer gone, loudspeakers found", true, false, false, true, false, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // With a mixer connected the system changes at once (without one,
        // a mixer system waits for the mixer to take its type).
        mixer().setIsDisconnected(false);
        systems()->setCurrentLobbySystem(row.mixerSystem ? mixerRow : speakersRow);
        ASSERT_EQ(systems()->currentSystemTypeIndex() != 0, row.mixerSystem);
        settings().setShowSpeakerOnBoarding(true);
        state.setInMixerMode(row.mixerMode);
        mixer().setIsDisconnected(!row.mixerConnected);
        window.objects().speakersModel().foundSpeakers()->removeAll();
        if (row.speakerFound)
            addFoundSpeaker();
        Vorp::OnBoardingWizard::instance()->reset();
        troubleshooting->setProperty("visible", false);
        open();
        press(child(dialog, "setButton"));
        EXPECT_FALSE(visible(dialog));
        EXPECT_EQ(visible(troubleshooting), row.troubleshooting);
        EXPECT_TRUE(waitUntil([&] { return visible(overlay) == row.troubleshooting; }));
        EXPECT_EQ(settings().showSpeakerOnBoarding(), !row.tip);
        if (row.tip) {
            EXPECT_EQ(Vorp::OnBoardingWizard::instance()->stepID(), QStringLiteral("OB_DISCOVERED_SPEAKERS"));
        }
        QMetaObject::invokeMethod(overlay, "close");
        ASSERT_TRUE(waitUntil([&] { return !visible(overlay); }));
    }
}

TEST_F(WifiScreensTest, TroubleshootingButtons)
{
    // "Run Wi-Fi Settings Again" without a loudspeaker starts over with the
    // loudspeaker onboarding, with one back in the Wi-Fi dialog.
    QObject* speakerOverlay = window.find("speakerOnBoardingOverlay");
    QObject* speakerDialog = window.find("speakerOnBoardingDiag1");
    speakerDialog->setProperty("state", QStringLiteral("Page3"));
    QMetaObject::invokeMethod(overlay, "open");
    troubleshooting->setProperty("visible", true);
    press(child(troubleshooting, "runAgainButton"));
    EXPECT_TRUE(waitUntil([&] { return !visible(overlay) && visible(speakerOverlay); }));
    EXPECT_EQ(speakerDialog->property("state").toString(), QStringLiteral("Page1"));
    QMetaObject::invokeMethod(speakerOverlay, "close");

    addFoundSpeaker();
    QMetaObject::invokeMethod(overlay, "open");
    troubleshooting->setProperty("visible", true);
    press(child(troubleshooting, "runAgainButton"));
    EXPECT_FALSE(visible(troubleshooting));
    EXPECT_TRUE(waitUntil([&] { return visible(dialog); }));

    // "Done" on the loudspeakers ends their onboarding with the first tip.
    dialog->setProperty("visible", false);
    troubleshooting->setProperty("visible", true);
    settings().setShowSpeakerOnBoarding(true);
    mixer().setIsDisconnected(true);
    state.setInMixerMode(false);
    Vorp::OnBoardingWizard::instance()->reset();
    press(child(troubleshooting, "doneButton"));
    EXPECT_TRUE(waitUntil([&] { return !visible(overlay); }));
    EXPECT_FALSE(settings().showSpeakerOnBoarding());
    EXPECT_EQ(Vorp::OnBoardingWizard::instance()->stepID(), QStringLiteral("OB_DISCOVERED_SPEAKERS"));
}

#include "WifiScreensTest.moc"

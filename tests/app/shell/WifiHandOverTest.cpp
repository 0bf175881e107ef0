/*
 * Drives the access point settings of the application state and checks what reaches two
 * loudspeakers. The name, pass phrase and security setters send nothing by themselves; setWAP()
 * starts the hand-over, so each test calls it last. The scripted link maps a device's number to a
 * connection and notes the networking calls, while the recording facade keeps the SendSet calls. A
 * complete hand-over is one comma-separated value per loudspeaker, in list order, then the
 * networking restart.
 */
#include "ApplicationSettingsTest.h"
#include "core/ProtocolLibrary.h"

#include "RecordingCommandResponse.h"
#include "ScriptedLink.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "shell/ApplicationState.h"
#include "shell/ServiceLocator.h"

#include "core/SystemFileWriter.h"
#include "objects/Device.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

namespace {

using QuillonAppTest::RecordedCall;

const std::string wifiPath = "/Node/Back Panel/WiFiProvisioning";

// Global because a Qt message handler is a plain function and cannot carry a fixture pointer.
QStringList logged;

void recordLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    logged << text;
}

// Two loudspeakers found on the network, each with a connection of the
// recording facade; the hand-over goes through the locator's link.
class WifiHandOverTest : public QuillonAppTest::ApplicationSettingsTest
{
protected:
    // The link gets its facade and the locator its link before any loudspeaker joins the list, so
    // a hand-over finds the whole chain in place.
    void SetUp() override
    {
        ApplicationSettingsTest::SetUp();
        link.commands = &commands;
        locator.setNetworkingLink(&link);
        for (TQ2::Device* device : { &firstDevice, &secondDevice }) {
            auto* speaker = new Vorp::SpeakerModel(&speakers, &state);
            speaker->setDevice(device, false);
            speakers.foundSpeakers()->add(speaker);
        }
        first = commands.addConnection();
        second = commands.addConnection();
        // The keys are the first numbers of firstDevice and secondDevice below; a device whose
        // number has no entry here counts as unaddressable.
        link.connections[11] = first;
        link.connections[12] = second;
    }

    // The locator goes after the link: it lets go of it first.
    void TearDown() override { locator.setNetworkingLink(nullptr); }

    // The call expected for one loudspeaker; the facade must record the third argument as absent,
    // not as empty.
    RecordedCall set(Vexlink3::ConnectionHandle connection, const std::string& value)
    {
        return { "SendSet", connection, { wifiPath, value, std::nullopt } };
    }

    Vorp::SystemFileWriter fileWriter;
    Vorp::SpeakersModeModel speakers { nullptr, fileWriter };
    Vorp::ApplicationState state { &speakers, nullptr };
    Vorp::ServiceLocator locator { nullptr, nullptr, &speakers, &state, nullptr, fileWriter };
    QuillonAppTest::RecordingCommandResponse commands;
    QuillonAppTest::ScriptedLink link;
    TQ2::Device firstDevice { 11, 0, 0, "KWD312" };
    TQ2::Device secondDevice { 12, 0, 0, "KWD315" };
    Vexlink3::ConnectionHandle first;
    Vexlink3::ConnectionHandle second;
};

} // namespace

// The mark is the trailing ",1": with true handed over, the first loudspeaker in the list gets it
// and the second gets the same value without it.
TEST_F(WifiHandOverTest, TheFirstLoudspeakerGetsTheGroupMarkAndNetworkingRestarts)
{
    state.setWapSSID(QStringLiteral("Stage"));
    state.setWapPwd(QStringLiteral("pass phrase"));
    state.setWapSecurity(2);
    state.setWAP(true);
    EXPECT_EQ(commands.calls(),
        (std::vector<RecordedCall> { set(first, "Stage,pass phrase,wpa,1"), set(second, "Stage,pass phrase,wpa") }));
    EXPECT_EQ(commands.linesSentTo(first).size(), 1u);
    // Order matters here: the link must see -1 first and 20000 second, once each.
    EXPECT_EQ(link.networking, (std::vector<int> { -1, 20000 }));
}

// Security 0 gives "open", 1 gives "wep" and 2 gives "wpa"; the out-of-range 7 falls to "wpa" as
// well. With setWAP(false) both loudspeakers get the same value, without ",1", and a repeated
// false still sends in each round.
TEST_F(WifiHandOverTest, SecurityWordsAndNoGroupMark)
{
    const std::pair<int, const char*> cases[] = { { 0, "open" }, { 1, "wep" }, { 2, "wpa" }, { 7, "wpa" } };
    for (const auto& [security, word] : cases) {
        commands.takeCalls();
        state.setWapSSID(QStringLiteral("Hall"));
        state.setWapPwd(QStringLiteral("Grüße"));
        state.setWapSecurity(security);
        state.setWAP(false);
        // The pass phrase must arrive as UTF-8. The literal is split before the "e" because a hex
        // escape takes every hex digit that follows, so "\x9Fe" would be read as one number.
        const std::string value = std::string("Hall,Gr\xC3\xBC\xC3\x9F"
                                              "e,")
            + word;
        EXPECT_EQ(commands.takeCalls(), (std::vector<RecordedCall> { set(first, value), set(second, value) })) << word;
    }
}

TEST_F(WifiHandOverTest, AnUnaddressableLoudspeakerStopsTheHandOverWithoutARestart)
{
    // The second loudspeaker loses its connection, so the first is still served, but the
    // incomplete hand-over must not restart networking. With no pass phrase or security set, the
    // value is "Stage,,open,1".
    link.connections.erase(12);
    state.setWapSSID(QStringLiteral("Stage"));
    state.setWAP(true);
    EXPECT_EQ(commands.calls(), (std::vector<RecordedCall> { set(first, "Stage,,open,1") }));
    EXPECT_TRUE(link.networking.empty());

    // The first one unaddressable: nothing goes out at all.
    commands.takeCalls();
    link.connections.erase(11);
    state.setWAP(true);
    EXPECT_TRUE(commands.calls().empty());
    EXPECT_TRUE(link.networking.empty());
}

// The first setWAP() runs without a link, the second with the link back but an empty list. The
// networking list is not cleared in between, so the last check covers both.
TEST_F(WifiHandOverTest, WithoutLinkOrLoudspeakersNothingHappens)
{
    state.setWapSSID(QStringLiteral("Stage"));
    locator.setNetworkingLink(nullptr);
    state.setWAP(true);
    locator.setNetworkingLink(&link);
    speakers.foundSpeakers()->removeAll();
    // Disposed loudspeakers end their subscriptions; nothing more goes out.
    commands.takeCalls();
    state.setWAP(true);
    EXPECT_TRUE(commands.calls().empty());
    EXPECT_TRUE(link.networking.empty());
}

// A comma, a caret or a line break in a value, or an empty network name, refuses the whole
// hand-over.
TEST_F(WifiHandOverTest, RefusedValuesSendNothingAndTheLogHoldsNoPassPhrase)
{
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("Sta,ge"), QStringLiteral("secret-one") },
        { QStringLiteral("Stage"), QStringLiteral("secret,two") },
        { QStringLiteral("Stage"), QStringLiteral("secret^three") },
        { QStringLiteral("Stage"), QStringLiteral("secret-four\n") },
        { QStringLiteral("Sta^ge"), QStringLiteral("secret-five") },
        { QString(), QStringLiteral("secret-six") },
    };
    const QtMessageHandler previous = qInstallMessageHandler(recordLog);
    for (const auto& [ssid, pwd] : cases) {
        state.setWapSSID(ssid);
        state.setWapPwd(pwd);
        state.setWAP(true);
    }
    // The earlier handler returns before the checks, so their own output does not land in the list
    // being checked.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(commands.calls().empty());
    EXPECT_TRUE(link.networking.empty());
    // One line for each of the six refused cases. Each pass phrase contains "secret" and each name
    // that is not empty starts with "Sta", so these two fragments reveal a leaked value.
    EXPECT_EQ(logged.size(), 6);
    for (const QString& line : logged) {
        EXPECT_FALSE(line.contains(QStringLiteral("secret"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("Sta"))) << line.toStdString();
    }
}

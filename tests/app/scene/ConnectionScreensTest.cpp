/*
 * Leads the main window's connection popups from a list of found mixers through choosing,
 * confirming and naming to a connection, and checks what each step shows and what the system list
 * and the mixer model hold afterwards. Discovery is fed in by hand through the device list model,
 * but connecting is real: some tests run a simulated mixer at the address, others have none there
 * and check only what was asked for. The page helpers read the popup member, so load() or the
 * start of takeTheMixersSettings() has to set it first.
 */
#include "NetworkSandbox.h"
#include "SceneChecks.h"
#include "SceneInput.h"
#include "SimulatedMixer.h"

#include "mixer/FxModel.h"
#include "mixer/MixerModel.h"
#include "mixerlink/DiscoveredDeviceListModel.h"
#include "mixerlink/MixerConnect.h"
#include "shell/LobbySystemListModel.h"

#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

using QuillonAppTest::child;
using QuillonAppTest::contextObject;
using QuillonAppTest::delegateOf;
using QuillonAppTest::MainWindowScene;
using QuillonAppTest::press;
using QuillonAppTest::visible;
using QuillonAppTest::waitUntil;
using Vorp::LobbySystemListModel;

namespace {

// The connection popup of the main window. Connecting opens a socket, so the
// test runs in a network of its own.
class ConnectionScreensTest : public QuillonTest::NetworkTest
{
protected:
    // The base class goes first, so that the test's network is set up before the window's objects
    // exist. The onboarding is switched off before a test loads the window.
    void SetUp() override
    {
        NetworkTest::SetUp();
        window = std::make_unique<MainWindowScene>();
        window->objects().appSettings().setShowSystemOnBoarding(false);
    }

    // A failed assertion in here, as in the other helpers, ends only the helper: the test goes on,
    // with popup possibly still null.
    void load()
    {
        ASSERT_NE(window->load(), nullptr);
        popup = window->find("devicesDiscoveredListPopup");
        ASSERT_NE(popup, nullptr);
        // Set to something else beforehand, so that SyncReceive after opening shows that the popup
        // puts it back and not that it was so already.
        systems()->setSyncAction(LobbySystemListModel::SyncNew);
        QMetaObject::invokeMethod(popup, "open");
        ASSERT_TRUE(visible(popup));
        EXPECT_EQ(systems()->syncAction(), LobbySystemListModel::SyncReceive);
    }

    Vorp::MixerModel& mixer() { return window->objects().mixerModel(); }
    LobbySystemListModel* systems() { return contextObject<LobbySystemListModel>(*window, "lobbySystemListModel"); }

    // Mixers found by discovery, by address.
    void discover(const QList<QPair<QString, QString>>& mixers)
    {
        // The map sorts by address as text and keeps one entry for each address. The row numbers
        // in the tests follow that order and not the order of the argument; an address ending in
        // 10 would come before one ending in 2.
        QMap<QString, Vorp::DeviceInfo> devices;
        for (const auto& m : mixers)
            devices.insert(m.first, { m.first, m.second, QString() });
        contextObject<Vorp::DiscoveredDeviceListModel>(*window, "discoveredDeviceListModel")->onDeviceList(devices);
    }

    // A saved system of that mixer type, current while a mixer is connected.
    void currentSystem(const QString& name, const QString& word)
    {
        mixer().setIsDisconnected(false);
        ASSERT_TRUE(systems()->createNewSystemAndSync(name, word));
    }

    // 0 is the select page, 1 the connect page and 2 the confirm page. Closing the popup returns
    // to 0.
    int page() { return child(popup, "connectStack")->property("currentIndex").toInt(); }
    QObject* selectPage() { return child(popup, "selectMixerDevice"); }
    QObject* connectPage() { return child(popup, "connectMixerDevice"); }
    QObject* confirmPage() { return child(popup, "confirmMixerDevice"); }

    // Chooses row of the select page's grid and goes on to the connect page.
    void choose(int row)
    {
        QObject* grid = child(selectPage(), "deviceGridView");
        // The grid makes its cells some time after discover(), so the cell is awaited before it is
        // clicked.
        ASSERT_TRUE(waitUntil([&] { return delegateOf(grid, QStringLiteral("mixerCell%1").arg(row)) != nullptr; }));
        QMetaObject::invokeMethod(delegateOf(grid, QStringLiteral("mixerCell%1").arg(row)), "clicked");
        QObject* next = child(selectPage(), "continueButton");
        // The button is disabled while the connected mixer is selected, so the row must be that of
        // another one.
        ASSERT_TRUE(next->property("enabled").toBool());
        press(next);
        ASSERT_EQ(page(), 1);
    }

    // The user takes a found mixer's settings into a new system, the way the
    // connect page offers (state): with a system of the mixer's type open,
    // receiving; else loading a new mixer. The mixer's effects were set by
    // another client. Nothing that changes the mixer may reach it.
    void takeTheMixersSettings(bool systemOpen, const char* state)
    {
        SimMixer::SimulatedMixer simulated;
        // Has to listen before the window connects, or the connection would be refused.
        ASSERT_TRUE(simulated.listen(QHostAddress(QStringLiteral("127.0.0.2")), 80));
        simulated.setFxTypes({ 0, 1, 2, 3 });
        // The two values are given twice: as parameters, so that the end of the test can see
        // whether they were overwritten, and as reported lines, from which the window learns them.
        simulated.setParameter("SETD", "f.0.par1", "0.123");
        simulated.setParameter("SETD", "f.0.par2", "0.777");
        // What it reports of them on connecting.
        simulated.setLinesAfterModel({ "SETD^f.0.par1^0.123", "SETD^f.0.par2^0.777" });
        ASSERT_NE(window->load(), nullptr);
        if (systemOpen) {
            // A new system is added at the end, so the row count before creating it is its row.
            // Unlike currentSystem(), this does not set the connected flag by hand, because a real
            // connection follows.
            const int row = systems()->rowCount();
            ASSERT_TRUE(systems()->createNewSystemAndSync(QStringLiteral("Stage"), QStringLiteral("wm16")));
            ASSERT_TRUE(waitUntil([&] { return systems()->currentSystemIndex() == row; }));
        }
        popup = window->find("devicesDiscoveredListPopup");
        ASSERT_NE(popup, nullptr);
        QMetaObject::invokeMethod(popup, "open");
        discover({ { QStringLiteral("127.0.0.2"), QStringLiteral("wm16") } });
        choose(0);
        EXPECT_EQ(connectPage()->property("state").toString(), QLatin1String(state));
        press(child(connectPage(), "continueBtn"));
        press(child(confirmPage(), "confirmButton"));
        // In both ways offered here the confirm button does not connect yet; it first asks for the
        // name of the system that is to hold the settings.
        QObject* prompt = child(confirmPage(), "createSystemPropmt");
        ASSERT_TRUE(visible(prompt));
        child(prompt, "systemNameInput")->setProperty("text", QStringLiteral("Gig"));
        press(child(prompt, "actionButton"));
        // The page creates the system from a timer and not in the button's handler, so it is
        // awaited.
        ASSERT_TRUE(waitUntil([&] { return systems()->lobbySystemExists(QStringLiteral("Gig")); }));
        ASSERT_TRUE(waitUntil([&] { return !mixer().isDisconnected() && !mixer().inOfflineMode(); }));
        // The window in which the mixer gives its state ends.
        ASSERT_TRUE(waitUntil([&] { return systems()->syncAction() == LobbySystemListModel::SyncReceive; }));
        // Whatever was asked of the link before has reached the mixer.
        mixer().mixerLink()->appendCommand("SNAPSHOTLIST^Marker");
        // The marker is sent last, so its arrival means that the commands queued before it have
        // arrived too. Without it the check below could pass while a changing command was still
        // waiting in the queue.
        ASSERT_TRUE(simulated.waitForLine("SNAPSHOTLIST^Marker"));

        // Only lines that start with one of these words count as changes; others, such as the
        // marker itself, may reach the mixer.
        for (const QByteArray& line : simulated.lines()) {
            for (const char* changing :
                { "SETD^", "SETS^", "READPRESET^", "WRITEPRESET^", "RENAMEPRESET^", "DELETEPRESET^", "LANBUS^" })
                EXPECT_FALSE(line.startsWith(changing)) << line.constData();
        }
        EXPECT_EQ(simulated.parameters().value("f.0.par1"), QByteArray("0.123"));
        EXPECT_EQ(simulated.parameters().value("f.0.par2"), QByteArray("0.777"));
        // The system holds the mixer's effect.
        EXPECT_TRUE(waitUntil([&] {
            // Polled, as the effect model may not be there yet when the connection stands. The
            // mixer's f.0.par1 shows up as reverbTime of the first effect. Comparing for equality
            // works because the text 0.123 and the literal give the same double.
            Vorp::FxModel* reverb = mixer().fxModelAt(0);
            return reverb != nullptr && reverb->property("reverbTime").toDouble() == 0.123;
        }));
    }

    std::unique_ptr<MainWindowScene> window;
    // Belongs to the loaded window, not to the fixture; null until the popup has been looked up.
    QObject* popup = nullptr;
};

} // namespace

TEST_F(ConnectionScreensTest, ContinueNeedsAMixerOtherThanTheConnectedOne)
{
    load();
    QObject* next = child(selectPage(), "continueButton");
    EXPECT_EQ(child(selectPage(), "deviceGridView")->property("count").toInt(), 0);
    EXPECT_FALSE(next->property("enabled").toBool());

    discover({ { QStringLiteral("127.0.0.2"), QStringLiteral("wm16") },
        { QStringLiteral("127.0.0.3"), QStringLiteral("wm24") } });
    QObject* grid = child(selectPage(), "deviceGridView");
    // Waiting for the second cell lets the loop below take either cell without waiting, which it
    // must not do, as that would run the event loop.
    ASSERT_TRUE(waitUntil([&] { return delegateOf(grid, QStringLiteral("mixerCell1")) != nullptr; }));
    // Connected to the first, as the link announces it; nothing below runs
    // the event loop, so the refused socket cannot undo it.
    mixer().connectToDevice(QStringLiteral("127.0.0.2"), QStringLiteral("wm16"));
    mixer().setWmModelString(QStringLiteral("wm16"));
    mixer().setIsDisconnected(false);
    // Row 0 is chosen twice: the button has to go off again after row 1 had enabled it, not merely
    // start disabled.
    const struct
    {
        int row;
        bool connectedMark;
        bool enabled;
    } cases[] = { { 0, true, false }, { 1, false, true }, { 0, true, false } };
    for (const auto& c : cases) {
        QObject* cell = delegateOf(grid, QStringLiteral("mixerCell%1").arg(c.row));
        EXPECT_EQ(visible(child(cell, "connectedMark")), c.connectedMark) << c.row;
        QMetaObject::invokeMethod(cell, "clicked");
        EXPECT_EQ(next->property("enabled").toBool(), c.enabled) << c.row;
    }
}

// One state of the application against one found mixer, and what the connect page then offers.
// Loading a new system is offered exactly when sending and receiving are not, so it has no field
// of its own.
struct ConnectCase
{
    // Also the end of the test's name, so it must be unique and made of letters and figures.
    const char* name;
    // Empty for no open system.
    const char* systemType;
    const char* selected;
    bool sendAndReceive;
    bool warning;
    // The state of the connect page, which the confirm page takes over.
    const char* state;
};

// Names the case in test names instead of its bytes.
void PrintTo(const ConnectCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConnectPageTest : public ConnectionScreensTest, public ::testing::WithParamInterface<ConnectCase>
{
};

TEST_P(ConnectPageTest, OffersWhatTheLoadedSystemAllows)
{
    const ConnectCase& c = GetParam();
    // Looks at the first character only: an empty type creates no system, and the page then meets
    // an application with none open.
    if (*c.systemType)
        currentSystem(QStringLiteral("Stage"), QString::fromLatin1(c.systemType));
    load();
    discover({ { QStringLiteral("127.0.0.2"), QString::fromLatin1(c.selected) } });
    choose(0);
    EXPECT_EQ(visible(child(connectPage(), "sendCheckButton")), c.sendAndReceive);
    EXPECT_EQ(visible(child(connectPage(), "receiveCheckButton")), c.sendAndReceive);
    EXPECT_EQ(visible(child(connectPage(), "loadNewCheckButton")), !c.sendAndReceive);
    EXPECT_EQ(visible(child(connectPage(), "mismatchWarning")), c.warning);
    EXPECT_EQ(connectPage()->property("state").toString(), QLatin1String(c.state));
    press(child(connectPage(), "continueBtn"));
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(confirmPage()->property("state").toString(), QLatin1String(c.state));
    press(child(confirmPage(), "backBtn"));
    EXPECT_EQ(page(), 1);
    // Looking at the confirm page and going back has decided nothing, so the sync action is still
    // the one set on opening.
    EXPECT_EQ(systems()->syncAction(), LobbySystemListModel::SyncReceive);
    QMetaObject::invokeMethod(popup, "close");
    EXPECT_EQ(page(), 0);
}

// A system of wm16 facing a wm16 mixer can send or receive, with receiving preselected. Facing a
// wm24 it can only load a new system and warns of the mismatch; with no system open there is
// nothing to mismatch, so the same offer comes without the warning.
INSTANTIATE_TEST_SUITE_P(Systems, ConnectPageTest,
    ::testing::Values(ConnectCase { "NoSystem", "", "wm24", false, false, "ConfirmLoadNew" },
        ConnectCase { "SameType", "wm16", "wm16", true, false, "ConfirmReceive" },
        ConnectCase { "OtherType", "wm16", "wm24", false, true, "ConfirmLoadNew" }),
    [](const ::testing::TestParamInfo<ConnectCase>& info) { return std::string(info.param.name); });

TEST_F(ConnectionScreensTest, AnExistingNameCreatesNothingAndANewOneReceives)
{
    currentSystem(QStringLiteral("Stage"), QStringLiteral("wm16"));
    load();
    discover({ { QStringLiteral("127.0.0.2"), QStringLiteral("wm16") } });
    choose(0);
    press(child(connectPage(), "continueBtn"));
    QObject* confirm = child(confirmPage(), "confirmButton");
    EXPECT_EQ(confirm->property("text").toString(), QStringLiteral("Receive from Mixer"));
    press(confirm);
    // The chosen mixer is noted in the system list as soon as the button is pressed, before a name
    // is given.
    EXPECT_EQ(systems()->selectedIpAddress(), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(systems()->selectedWmModel(), QStringLiteral("wm16"));

    QObject* prompt = child(confirmPage(), "createSystemPropmt");
    ASSERT_TRUE(visible(prompt));
    QObject* name = child(prompt, "systemNameInput");
    EXPECT_EQ(name->property("text").toString(), systems()->lobbySystemDefaultName());
    // Counted with Stage already in the list, so a rise by one later means Gig alone.
    const int rows = systems()->rowCount();

    name->setProperty("text", QStringLiteral("Stage"));
    press(child(prompt, "actionButton"));
    QObject* message = child(prompt, "nameTakenMessage");
    EXPECT_TRUE(visible(message));
    EXPECT_EQ(message->property("titleString").toString(), QStringLiteral("'Stage' already exits."));
    // Creation starts from this timer, so a timer at rest means that the taken name leads to
    // nothing later either.
    EXPECT_FALSE(child(confirmPage(), "createTimer")->property("running").toBool());
    EXPECT_TRUE(visible(prompt));
    press(child(message, "actionButton"));

    name->setProperty("text", QStringLiteral("Gig"));
    press(child(prompt, "actionButton"));
    QObject* timer = child(confirmPage(), "createTimer");
    EXPECT_TRUE(timer->property("running").toBool());
    EXPECT_EQ(systems()->rowCount(), rows);
    // Fired by hand instead of waiting for it: the count is unchanged just before and one higher
    // just after, which pins the creation to the timer.
    QMetaObject::invokeMethod(timer, "triggered");
    EXPECT_EQ(systems()->rowCount(), rows + 1);
    EXPECT_TRUE(systems()->lobbySystemExists(QStringLiteral("Gig")));
    // From here the new system takes over the mixer's state; the action goes back to SyncReceive
    // once that is done, which takeTheMixersSettings() waits for.
    EXPECT_EQ(systems()->syncAction(), LobbySystemListModel::SyncNew);
    EXPECT_FALSE(visible(prompt));
    EXPECT_FALSE(visible(popup));
}

TEST_F(ConnectionScreensTest, SendConnectsWithTheApplicationsSettings)
{
    currentSystem(QStringLiteral("Stage"), QStringLiteral("wm16"));
    load();
    discover({ { QStringLiteral("127.0.0.2"), QStringLiteral("wm16") } });
    choose(0);
    QMetaObject::invokeMethod(child(connectPage(), "sendCheckButton"), "choose");
    EXPECT_EQ(connectPage()->property("state").toString(), QStringLiteral("ConfirmSend"));
    press(child(connectPage(), "continueBtn"));
    QObject* confirm = child(confirmPage(), "confirmButton");
    EXPECT_EQ(confirm->property("text").toString(), QStringLiteral("Send to Mixer"));
    press(confirm);
    EXPECT_EQ(systems()->syncAction(), LobbySystemListModel::SyncSend);
    // Sending uses the open system, so the popup closes at once without asking for a name.
    EXPECT_FALSE(visible(popup));
    // No mixer listens in this test. The address and the type show which mixer the connection was
    // asked for, not that it was reached.
    EXPECT_EQ(mixer().ipAddress(), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(mixer().mixerModelWord(), QStringLiteral("wm16"));
}

TEST_F(ConnectionScreensTest, TheShortListConnectsToTheMixerClicked)
{
    ASSERT_NE(window->load(), nullptr);
    window->scene().window()->resize(1366, 768);
    auto* icon = qobject_cast<QQuickItem*>(window->find("discoImage"));
    ASSERT_NE(icon, nullptr);
    // The layout follows the resize only after a while. 683 is half of the new width of 1366, so
    // the icon is known to have moved to the right half before its place is measured.
    ASSERT_TRUE(waitUntil([&] { return QuillonAppTest::sceneRectOf(icon).left() > 683; }));
    QObject* list = window->find("devicesDiscoveredPopup");
    ASSERT_NE(list, nullptr);
    QMetaObject::invokeMethod(list, "open");
    EXPECT_EQ(child(list, "discoveredHeader")->property("text").toString(), QStringLiteral("No devices to connect"));
    // Where the new-devices notice opens: under the discovery icon and
    // right-aligned with it, not over the menu button.
    auto* box = qobject_cast<QQuickItem*>(list->property("background").value<QObject*>());
    ASSERT_NE(box, nullptr);
    const QRectF under = QuillonAppTest::sceneRectOf(icon);
    // The box may still be moving after opening, so its place is read anew on each poll. The right
    // edges may differ by 2 pixels, and the top must lie less than 30 below the icon: with the
    // icon ending at 50, from 50 up to but not including 80.
    EXPECT_TRUE(waitUntil([&] {
        const QRectF at = QuillonAppTest::sceneRectOf(box);
        return std::abs(at.right() - under.right()) <= 2 && at.top() >= under.bottom()
            && at.top() < under.bottom() + 30;
    })) << QuillonAppTest::sceneRectOf(box).x()
        << "," << QuillonAppTest::sceneRectOf(box).y() << " icon " << under.right() << "," << under.bottom();
    discover({ { QStringLiteral("127.0.0.2"), QStringLiteral("wm12") } });
    QObject* header = child(list, "discoveredHeader");
    EXPECT_TRUE(waitUntil([&] { return header->property("text").toString() == QStringLiteral("Connect to device"); }));
    EXPECT_FALSE(visible(child(list, "downArrow")));
    // Switched on first, so that finding it off after the click shows that choosing a mixer stops
    // the discovery.
    window->objects().lanbusDiscoveryThread().setStartDiscovery(true);
    QObject* view = child(list, "discoveredList");
    ASSERT_TRUE(waitUntil([&] { return delegateOf(view, QStringLiteral("discovered0")) != nullptr; }));
    QMetaObject::invokeMethod(delegateOf(view, QStringLiteral("discovered0")), "clicked");
    EXPECT_FALSE(window->objects().lanbusDiscoveryThread().startDiscovery());
    EXPECT_EQ(mixer().ipAddress(), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(mixer().mixerModelWord(), QStringLiteral("wm12"));
    EXPECT_FALSE(visible(list));
}

// A found mixer taken as a new system: the system opens, named in the top bar,
// on the mixer itself rather than on its simulation.
TEST_F(ConnectionScreensTest, ANewSystemForAFoundMixerOpensConnectedToIt)
{
    SimMixer::SimulatedMixer simulated;
    ASSERT_TRUE(simulated.listen(QHostAddress(QStringLiteral("127.0.0.2")), 80));
    load();
    discover({ { QStringLiteral("127.0.0.2"), QStringLiteral("wm16") } });
    choose(0);
    EXPECT_EQ(connectPage()->property("state").toString(), QStringLiteral("ConfirmLoadNew"));
    press(child(connectPage(), "continueBtn"));
    press(child(confirmPage(), "confirmButton"));
    QObject* prompt = child(confirmPage(), "createSystemPropmt");
    ASSERT_TRUE(visible(prompt));
    child(prompt, "systemNameInput")->setProperty("text", QStringLiteral("New System 2"));
    // Taken before the name is confirmed, this is both the old count and the row the new system
    // will get.
    const int row = systems()->rowCount();
    press(child(prompt, "actionButton"));
    ASSERT_TRUE(waitUntil([&] { return systems()->rowCount() == row + 1; }));
    EXPECT_TRUE(waitUntil([&] { return systems()->currentSystemIndex() == row; }));
    // Being connected is not enough: the simulation has to be left as well, so both flags are
    // awaited together.
    EXPECT_TRUE(waitUntil([&] { return !mixer().isDisconnected() && !mixer().inOfflineMode(); }));
    EXPECT_EQ(mixer().wmModelString(), QStringLiteral("wm16"));
    QObject* name = window->find("loadedSystemName");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(waitUntil([&] { return name->property("text").toString() == QStringLiteral("New System 2"); }));
}

// The venue's reverb was recalled onto a mixer whose settings the user chose
// to receive, overwriting its effects.
TEST_F(ConnectionScreensTest, ReceivingAMixersSettingsSendsItNothingThatChangesIt)
{
    // The open system is of the found mixer's type, so the page preselects receiving.
    takeTheMixersSettings(true, "ConfirmReceive");
}

// With no system opened by the test the page offers only loading a new one, which must leave the
// mixer's effects alone just the same.
TEST_F(ConnectionScreensTest, ANewSystemForAMixerSendsItNothingThatChangesIt)
{
    takeTheMixersSettings(false, "ConfirmLoadNew");
}

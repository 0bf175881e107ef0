/*
 * Drives MixerModel through the life of a mixer link: remembering and reconnecting the last mixer,
 * sending and loading a system, switching between simulated types, connecting to the simulated
 * mixer and losing the connection. Each test gets its model from makeModel(), with dataFolder set
 * to a temporary folder. Signals are recorded in lists and compared whole, so their order counts
 * as well as their number. Where the link has to act first, a test runs the event loop until marks
 * has grown or the model's state has changed.
 */
#include "MixerLinkFixture.h"

#include "core/ApplicationFolders.h"
#include "core/JsonFile.h"
#include "core/SystemFileWriter.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"

#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vorp;
using namespace MixerLinkTest;

namespace {

// A root model in a temporary data folder whose link can reach the simulated mixer.
class MixerLifecycleTest : public MixerLinkFixture
{
protected:
    // Outlives the models, which write through it.
    Vorp::SystemFileWriter fileWriter;

    void SetUp() override
    {
        MixerLinkFixture::SetUp();
        dataFolder = folder.path();
    }

    void TearDown() override
    {
        // The model ends first, while the fixture and the data folder it was built on are still
        // there.
        model.reset();
        MixerLinkFixture::TearDown();
        dataFolder.clear();
    }

    MixerModel& makeModel()
    {
        // The new model is built before the assignment destroys the old one; a test that needs the
        // old one gone first resets model itself. The returned reference holds until the next
        // reset or call of makeModel().
        model = std::make_unique<MixerModel>(fileWriter, nullptr, settings);
        // Cleared once the old model is gone, so no mark of its link is counted for the new one.
        marks = 0;
        // After the model's own receiver: once a mark is counted, the model has
        // had everything the link did before it.
        QObject::connect(model->mixerLink(), &MixerConnect::handled, model.get(), [this] { ++marks; });
        return *model;
    }

    static QJsonObject lastMixerFile() { return JsonFile::read(MixerModel::lastMixerFilePath()).document.object(); }

    // Replaces the whole file; the text is written out at the latest when the QFile is destroyed
    // on return. The tests call this before makeModel().
    static void rememberMixer(const QByteArray& text)
    {
        QFile file(MixerModel::lastMixerFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir folder;
    std::unique_ptr<MixerModel> model;
    int marks = 0;
};

QJsonObject mixerEntry(const QString& address, const QString& word)
{
    return { { QStringLiteral("ipAddress"), address }, { QStringLiteral("wmModel"), word } };
}

} // namespace

TEST_F(MixerLifecycleTest, TheLastMixerIsRememberedBeforeTheLinkIsAskedAndForgottenByGoingOffline)
{
    MixerModel& m = makeModel();
    QJsonObject atAnnouncement;
    // Reads the file inside the signal, while connectToDevice is still running. A file written
    // only afterwards would leave the wrong object here.
    QObject::connect(&m, &MixerModel::ipAddressChanged, [&] { atAnnouncement = lastMixerFile(); });
    m.connectToDevice(QStringLiteral("127.0.0.1"), QStringLiteral("wm16"));
    EXPECT_EQ(atAnnouncement, mixerEntry(QStringLiteral("127.0.0.1"), QStringLiteral("wm16")));
    EXPECT_EQ(m.ipAddress(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(m.mixerModelWord(), QStringLiteral("wm16"));

    // "Go Offline".
    m.connectToDevice(QString(), QStringLiteral("wm16"));
    // Going offline empties the address but keeps the model word, so the next model knows the type
    // and has nothing to reconnect to.
    EXPECT_EQ(lastMixerFile(), mixerEntry(QString(), QStringLiteral("wm16")));
    // Ends the first model before the next one is built, as it would be on a new start of the
    // program.
    model.reset();
    MixerModel& next = makeModel();
    EXPECT_TRUE(next.lastMixerAddress().isEmpty());
    EXPECT_EQ(next.lastMixerModelWord(), QStringLiteral("wm16"));
}

TEST_F(MixerLifecycleTest, AMissingOrDamagedLastMixerFileRemembersNothing)
{
    // A null QByteArray stands for no file at all. The second text lacks its closing brace, so its
    // address must not be picked up; the third is sound JSON but not an object.
    for (const QByteArray& text : { QByteArray(), QByteArray("{\"ipAddress\": \"10.0.0.1\""), QByteArray("[1, 2]") }) {
        QFile::remove(MixerModel::lastMixerFilePath());
        if (!text.isNull())
            rememberMixer(text);
        MixerModel& m = makeModel();
        EXPECT_TRUE(m.lastMixerAddress().isEmpty()) << text.constData();
        EXPECT_TRUE(m.lastMixerModelWord().isEmpty()) << text.constData();
    }
}

TEST_F(MixerLifecycleTest, TheLastMixerIsReconnectedOnceAndOnlyForTheOpenSystemsType)
{
    rememberMixer(QJsonDocument(mixerEntry(QStringLiteral("127.0.0.1"), QStringLiteral("wm24"))).toJson());
    MixerModel& m = makeModel();
    EXPECT_EQ(m.lastMixerAddress(), QStringLiteral("127.0.0.1"));
    QSignalSpy address(&m, &MixerModel::ipAddressChanged);
    QSignalSpy receive(&m, &MixerModel::receiveFromMixer);
    QSignalSpy elapsed(&m, &MixerModel::disconnectTimeElapsed);

    // A wm12 system is open: another mixer's remembered address is not used.
    m.finishLoading(QString(), MixerModel::WM12);
    m.setWmModelString(QStringLiteral("wm12"));
    m.connectToLastDeviceConnected();
    // The remembered mixer is a wm24, so nothing is announced, and the address is kept for a later
    // call.
    EXPECT_EQ(address.count(), 0);
    EXPECT_EQ(m.lastMixerAddress(), QStringLiteral("127.0.0.1"));

    // No type yet: reconnects, taking the application's state as the valid one.
    m.setWmModelString(QString());
    m.connectToLastDeviceConnected();
    ASSERT_EQ(address.count(), 1);
    EXPECT_EQ(address.at(0).at(0).toString(), QStringLiteral("127.0.0.1"));
    ASSERT_EQ(receive.count(), 1);
    EXPECT_FALSE(receive.at(0).at(0).toBool());
    EXPECT_EQ(elapsed.count(), 1);
    EXPECT_EQ(m.mixerModelWord(), QStringLiteral("wm24"));
    // The address is used up by the reconnection, which leaves the call below nothing to connect
    // to.
    EXPECT_TRUE(m.lastMixerAddress().isEmpty());

    // Once a run.
    m.connectToLastDeviceConnected();
    EXPECT_EQ(address.count(), 1);
    EXPECT_EQ(elapsed.count(), 1);
}

TEST_F(MixerLifecycleTest, ASentSystemKeepsTheModelBusyUntilTheSendIntervalEnds)
{
    MixerModel& m = makeModel();
    m.finishLoading(QString(), MixerModel::WM16);
    // Even with 0 ms the end waits for the event loop, so the busy state can still be seen right
    // after sendSystemData returns.
    m.setFinishSendingInterval(0);
    QStringList events;
    QObject::connect(&m, &MixerModel::sendingToMixer, [&](bool on) { events << (on ? "sending" : "sent"); });
    QObject::connect(&m, &MixerModel::dataSent, [&] { events << "dataSent"; });
    m.sendSystemData(folder.path());
    EXPECT_TRUE(m.busy());
    EXPECT_EQ(m.systemPath(), folder.path());
    EXPECT_EQ(events, QStringList { "sending" });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.busy(); }));
    EXPECT_EQ(events, (QStringList { "sending", "sent", "dataSent" }));
}

TEST_F(MixerLifecycleTest, LoadingASystemRebuildsTheStripsAndEndsNotBusy)
{
    MixerModel& m = makeModel();
    m.setWmModelString(QStringLiteral("wm12"));
    QList<bool> loading;
    bool busyInside = false;
    QObject::connect(&m, &MixerModel::loadingSystem, [&](bool on) {
        loading << on;
        // Collected over both signals: it is enough that the model is busy during one of them.
        busyInside = busyInside || m.busy();
    });
    m.loadSystemData(folder.path());
    EXPECT_EQ(loading, (QList<bool> { true, false }));
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(m.busy());
    EXPECT_EQ(m.rowCount(), 13);
    EXPECT_EQ(m.systemPath(), folder.path());
}

TEST_F(MixerLifecycleTest, ChoosingASimulatedMixerLeavesNoLoadOpen)
{
    // A load announced with nothing to end it keeps the scene's loading
    // overlay up for good: when nobody loads a system for the new type,
    // the switch itself ends it.
    const struct
    {
        int type;
        QList<bool> loading;
        MixerConnect::SIMULATE_TYPE linkType;
    } cases[] = {
        { MixerConnect::SIMULATE_KWD, {}, MixerConnect::SIMULATE_KWD },
        { MixerConnect::SIMULATE_WM12, { true, false }, MixerConnect::SIMULATE_WM12 },
        { MixerConnect::SIMULATE_WM24, { true, false }, MixerConnect::SIMULATE_WM24 },
        { MixerConnect::SIMULATE_NONE, { true, false }, MixerConnect::SIMULATE_NONE },
        { -1, {}, MixerConnect::SIMULATE_NONE },
        { 99, {}, MixerConnect::SIMULATE_NONE },
    };
    MixerModel& m = makeModel();
    // The rows share one model, so their order matters: -1 and 99 are no types and leave the link
    // as it was, which is SIMULATE_NONE only because the row before them set it.
    for (const auto& c : cases) {
        QList<bool> loading;
        const QMetaObject::Connection watch
            = QObject::connect(&m, &MixerModel::loadingSystem, [&](bool on) { loading << on; });
        const int before = marks;
        m.simulateWmType(c.type);
        // Only a type within the range is waited for.
        if (c.type >= MixerConnect::SIMULATE_KWD && c.type <= MixerConnect::SIMULATE_NONE) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return marks > before; })) << c.type;
        }
        EXPECT_EQ(m.mixerLink()->simulateType(), c.linkType) << c.type;
        EXPECT_EQ(loading, c.loading) << c.type;
        // The slot refers to this row's loading list, which ends with the pass, so it must not be
        // called in the next one.
        QObject::disconnect(watch);
    }

    // A system loaded for the announced type ends the load itself; the
    // switch adds no second end.
    QList<bool> loading;
    // Loads a system from within the announcement of the new type. The expected signals are then
    // true from the switch, true and false from the load; a second end from the switch would add
    // another false.
    QObject::connect(&m, &MixerModel::wmModelStringChanged, [&] { m.loadSystemData(folder.path()); });
    QObject::connect(&m, &MixerModel::loadingSystem, [&](bool on) { loading << on; });
    const int before = marks;
    m.simulateWmType(MixerConnect::SIMULATE_WM16);
    ASSERT_TRUE(QTest::qWaitFor([&] { return marks > before; }));
    EXPECT_TRUE(m.inOfflineMode());
    EXPECT_EQ(m.wmModel(), MixerModel::WM16);
    EXPECT_EQ(loading, (QList<bool> { true, true, false }));
}

TEST_F(MixerLifecycleTest, TheLoadOfSwitchesInARowEndsAfterTheLastTypeIsAnnounced)
{
    // Ended by the first switch, the overlay would be gone before the type
    // that the saved-systems list opens a system for. Also when each turn of
    // the event loop takes one line or signal of the link. The first type
    // is announced as replaced, so that nobody opens a system for it.
    for (int budgetMs : { 10, 0 }) {
        // The model takes the settings when it is made, so the budget is set before that.
        settings.handOverBudgetMs = budgetMs;
        MixerModel& m = makeModel();
        QStringList events;
        QObject::connect(&m, &MixerModel::loadingSystem, [&](bool on) { events << (on ? "loading" : "loaded"); });
        QObject::connect(&m, &MixerModel::wmModelStringChanged,
            [&](const QString& word) { events << (m.simulationSwitchSuperseded() ? word + " replaced" : word); });
        m.simulateWmType(MixerConnect::SIMULATE_WM12);
        m.simulateWmType(MixerConnect::SIMULATE_WM24);
        // One mark for each switch, counted from the 0 that makeModel() sets.
        ASSERT_TRUE(QTest::qWaitFor([&] { return marks == 2; })) << budgetMs;
        // Both loads are announced by the calls themselves, before a type is. One end after wm24
        // closes the two of them.
        EXPECT_EQ(events, (QStringList { "loading", "loading", "wm12 replaced", "wm24", "loaded" })) << budgetMs;
        EXPECT_FALSE(m.simulationSwitchSuperseded()) << budgetMs;
        // The slots refer to events, which ends with this pass, so the model goes before it.
        model.reset();
    }
}

TEST_F(MixerLifecycleTest, ConnectingThroughTheModelReachesTheMixerAndARenameSendsNothing)
{
    MixerModel& m = makeModel();
    m.finishLoading(QString(), MixerModel::WM16);
    mixer.setModelWord("wm16");
    m.connectToDevice(QStringLiteral("127.0.0.1"), QStringLiteral("wm16"));
    fire(QStringLiteral("handshake delay"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.wmModelString() == "wm16" && !m.isDisconnected(); }));
    for (const QByteArray& line :
        { QByteArray("SETD^settings.lanbus^1"), QByteArray("PRESETLIST^ch"), QByteArray("PRESETLIST^fxroom") })
        EXPECT_TRUE(mixer.waitForLine(line)) << line.constData();
    // The result is dropped on purpose: what was sent while connecting must not turn up in the
    // second call, which has to come back empty after the rename.
    sentThrough(*m.mixerLink(), m.channelModelAt(11));

    m.setSystemPath(folder.path() + QStringLiteral("/renamed"));
    EXPECT_EQ(m.systemPath(), folder.path() + QStringLiteral("/renamed"));
    EXPECT_TRUE(sentThrough(*m.mixerLink(), m.channelModelAt(11)).isEmpty());

    // Shows that the link still carries commands after the rename.
    m.appendCommand("INIT");
    EXPECT_TRUE(mixer.waitForLine("INIT"));
}

TEST_F(MixerLifecycleTest, ADisconnectionForgetsTheType)
{
    MixerModel& m = makeModel();
    // Connected first, so that the call with true below is a real change. The type is set before
    // the spy is made, which leaves the fall back to WMNone as the one signal counted.
    m.setIsDisconnected(false);
    m.setWmModelString(QStringLiteral("wm24"));
    QSignalSpy type(&m, &MixerModel::wmModelChanged);
    m.setIsDisconnected(true);
    EXPECT_EQ(m.wmModel(), MixerModel::WMNone);
    ASSERT_EQ(type.count(), 1);
    EXPECT_EQ(m.lastConnectedMixerAddr(), m.ipAddress());
}

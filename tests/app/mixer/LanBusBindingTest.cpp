#include "CapturedLog.h"
#include "MixerRootFixture.h"

#include "mixer/InstrumentCluster.h"
#include "mixer/LanBusDeviceStore.h"
#include "mixer/LanBusStorePath.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerSystemFiles.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QSettings>
#include <QtCore/QVector>
#include <QtTest/QSignalSpy>

using namespace Vorp;
using namespace MixerChannelsTest;
using MixerLinkTest::CapturedLog;

namespace {

// The mixer's reports of LanBus devices on a connected wm16, the store in the
// fixture's temporary data folder.
class LanBusBindingTest : public MixerRootFixture
{
protected:
    void SetUp() override
    {
        MixerRootFixture::SetUp();
        connectTo(QStringLiteral("wm16"));
    }

    MixerChModel* input(int i) const { return model->channelModelAt(i); }
    QString record(const char* id) const
    {
        return folder.path() + QStringLiteral("/lanbus/") + QLatin1String(id) + QStringLiteral(".json");
    }
    // The device's record as an earlier evening left it in the store.
    void store(const char* id, const QJsonObject& stored) const
    {
        ASSERT_TRUE(QDir().mkpath(folder.path() + QStringLiteral("/lanbus")));
        QFile file(record(id));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(stored).toJson());
    }
    QJsonObject storedRecord(const char* id) const
    {
        QFile file(record(id));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }
};

} // namespace

TEST_F(LanBusBindingTest, ADeviceTakesTheReportedInputWithItsTypeAndStoredSettings)
{
    QSignalSpy found(model.get(), &MixerModel::lanBusInputFound);
    const struct
    {
        const char* id;
        const char* typeText;
        InstrumentBase::Instrument instrument;
        ChannelInfo::ChannelView view;
    } cases[] = {
        { "T9-001", "T9i Mic", InstrumentBase::Mic, ChannelInfo::ExpandedView },
        { " t9-777", "T9i Mic", InstrumentBase::Mic, ChannelInfo::ExpandedView },
        { "T7x", "T7i Mic", InstrumentBase::Mic, ChannelInfo::ExpandedView },
        { "rvbi-2", "RVBi Mic", InstrumentBase::RVBi, ChannelInfo::ExpandedView },
        { "VQM_DI-9", "vqm tp4", InstrumentBase::DI, ChannelInfo::ExpandedView },
        { "XY-1", "", InstrumentBase::UnKnown, ChannelInfo::NormalView },
    };
    int n = 0;
    for (const auto& c : cases) {
        const int channel = n++;
        const QString id = QString::fromUtf8(c.id);
        found.clear();
        model->addInputChannel(channel, id);
        EXPECT_EQ(input(channel)->deviceId(), id) << c.id;
        EXPECT_TRUE(input(channel)->lanBusDevice()) << c.id;
        EXPECT_EQ(input(channel)->instrument(), c.instrument) << c.id;
        EXPECT_EQ(input(channel)->channelView(), c.view) << c.id;
        if (c.instrument != InstrumentBase::UnKnown) {
            EXPECT_EQ(input(channel)->instrumentType(), InstrumentBase::Others) << c.id;
        }
        ASSERT_EQ(found.count(), 1) << c.id;
        EXPECT_EQ(found.at(0), QVariantList({ channel, id, input(channel)->userName(), QString::fromUtf8(c.typeText) }))
            << c.id;
        // A new device's store is made from its input.
        EXPECT_TRUE(QFile::exists(lanbusStorePath(id, QStringLiteral(".json")))) << c.id;
    }
    // The channel preset's list is asked for.
    EXPECT_FALSE(linesWith(sent(), "PRESETLIST^ch").isEmpty());
}

TEST_F(LanBusBindingTest, AKnownDeviceBringsItsSettingsAndLeavesItsOldInput)
{
    QJsonObject stored = MixerSystemFiles::channelRecord(*input(0));
    stored.insert(QStringLiteral("gain"), 0.8);
    stored.insert(QStringLiteral("userName"), QStringLiteral("Anna"));
    store("T9-001", stored);

    model->addInputChannel(2, QStringLiteral("T9-001"));
    EXPECT_DOUBLE_EQ(input(2)->gain(), 0.8);
    EXPECT_EQ(input(2)->userName(), QStringLiteral("Anna"));
    sent();

    QSignalSpy found(model.get(), &MixerModel::lanBusInputFound);
    model->addInputChannel(6, QStringLiteral("T9-001"));
    // Input 2 is emptied, its instrument taken off the mixer too.
    EXPECT_TRUE(input(2)->deviceId().isEmpty());
    EXPECT_EQ(input(2)->channelView(), ChannelInfo::EmptyView);
    EXPECT_EQ(input(2)->instrument(), InstrumentBase::UnKnown);
    EXPECT_FALSE(input(2)->lanBusDevice());
    EXPECT_EQ(linesWith(sent(), "i.2.instrument"), QList<QByteArray>({ "SETS^i.2.instrument^" }));
    EXPECT_EQ(input(6)->deviceId(), QStringLiteral("T9-001"));
    EXPECT_DOUBLE_EQ(input(6)->gain(), 0.8);
    ASSERT_EQ(found.count(), 1);
    EXPECT_EQ(found.at(0).at(2).toString(), QStringLiteral("Anna"));

    // The same report again binds nothing more; the expanded strip falls back.
    found.clear();
    model->addInputChannel(6, QStringLiteral("T9-001"));
    EXPECT_EQ(found.count(), 0);
    EXPECT_EQ(input(6)->channelView(), ChannelInfo::NormalView);
    EXPECT_EQ(input(6)->deviceId(), QStringLiteral("T9-001"));
}

// Sending the system resets every strip, then loads it: an input a device
// feeds loads the device's stored settings, and they go to the mixer.
TEST_F(LanBusBindingTest, SendingTheSystemGivesADevicesInputItsStoredSettings)
{
    // The instruments the device types name.
    const InstrumentCluster catalogue;
    QJsonObject stored = MixerSystemFiles::channelRecord(*input(0));
    stored.insert(QStringLiteral("preamp"), 0.57);
    stored.insert(QStringLiteral("phantom"), true);
    stored.insert(QStringLiteral("gain"), 0.8);
    store("T9-001", stored);
    model->addInputChannel(3, QStringLiteral("T9-001"));
    sent();

    const QString system = folder.path() + QStringLiteral("/system");
    ASSERT_TRUE(QDir().mkpath(system));
    model->sendSystemData(system);
    EXPECT_DOUBLE_EQ(input(3)->inputGain(), 0.57);
    EXPECT_TRUE(input(3)->phantom());
    EXPECT_DOUBLE_EQ(input(3)->gain(), 0.8);
    const QList<QByteArray> lines = sent();
    const QList<QByteArray> phantom = linesWith(lines, "i.3.phantom");
    ASSERT_FALSE(phantom.isEmpty());
    EXPECT_EQ(phantom.last(), QByteArray("SETD^i.3.phantom^1"));
    // The store keeps no instrument: the one the device's type gave stays
    // the mixer's after the reset.
    const QList<QByteArray> instrument = linesWith(lines, "i.3.instrument");
    ASSERT_FALSE(instrument.isEmpty());
    EXPECT_EQ(instrument.last(), QByteArray("SETS^i.3.instrument^Others:Mic"));
    EXPECT_EQ(input(3)->instrument(), InstrumentBase::Mic);
    model->lanBusStore().flush();
    EXPECT_DOUBLE_EQ(storedRecord("T9-001").value(QStringLiteral("preamp")).toDouble(), 0.57);
    EXPECT_TRUE(storedRecord("T9-001").value(QStringLiteral("phantom")).toBool());
}

// The store keeps what a device brings to any input; the input's sends to
// the aux buses are its own, kept in its file, and come back after the reset.
TEST_F(LanBusBindingTest, SendingTheSystemGivesADevicesInputItsOwnAuxSends)
{
    const InstrumentCluster catalogue;
    model->addInputChannel(3, QStringLiteral("T9-001"));
    const QString system = folder.path() + QStringLiteral("/system");
    ASSERT_TRUE(QDir().mkpath(system));
    model->sendSystemData(system);
    model->finishSending();
    sent();
    fromMixer({ "SETD^i.3.aux.1.value^0.4", "SETD^i.3.aux.1.mute^1", "SETD^i.3.aux.2.post^1" });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->systemValuesInFlight(); }));
    model->saveSystemData();
    ASSERT_TRUE(QFile::exists(system + QStringLiteral("/ch3")));
    sent();

    model->sendSystemData(system);
    const QList<QByteArray> lines = sent();
    for (const QByteArray& expected : { QByteArray("SETD^i.3.aux.1.value^0.4"), QByteArray("SETD^i.3.aux.1.mute^1"),
             QByteArray("SETD^i.3.aux.2.post^1") }) {
        const QList<QByteArray> found = linesWith(lines, expected.left(expected.lastIndexOf('^') + 1));
        ASSERT_FALSE(found.isEmpty()) << expected.constData();
        EXPECT_EQ(found.last(), expected);
    }
    EXPECT_DOUBLE_EQ(input(3)->auxSendGainAt(1), 0.4);
    EXPECT_TRUE(input(3)->auxSendMuteAt(1));
    EXPECT_TRUE(input(3)->auxSendPrePostAt(2));
}

TEST_F(LanBusBindingTest, AGroupedOrPairedInputIsTakenAlone)
{
    for (int i : { 3, 4, 6, 7 })
        input(i)->setInstrument(InstrumentBase::Kick, InstrumentBase::Drums);
    model->group(3, 4);
    model->pair(6, 7);
    ASSERT_TRUE(input(3)->isInGroup());
    ASSERT_TRUE(input(6)->isPaired());
    model->addInputChannel(3, QStringLiteral("T7-1"));
    model->addInputChannel(6, QStringLiteral("T7-2"));
    for (int i : { 3, 4, 6, 7 }) {
        EXPECT_FALSE(input(i)->isInGroup()) << i;
        EXPECT_FALSE(input(i)->isPaired()) << i;
    }
    EXPECT_EQ(input(3)->deviceId(), QStringLiteral("T7-1"));
    EXPECT_EQ(input(6)->deviceId(), QStringLiteral("T7-2"));
    EXPECT_TRUE(model->pairs().isEmpty());
}

// A report with an input the mixer lacks or an id that cannot name a file
// binds nothing and releases nothing.
TEST_F(LanBusBindingTest, ABadReportChangesNothing)
{
    model->addInputChannel(2, QStringLiteral("T9-001"));
    QSignalSpy found(model.get(), &MixerModel::lanBusInputFound);
    const struct
    {
        int channel;
        const char* id;
    } cases[] = {
        { 99, "T9-001" },
        { -1, "T9-001" },
        { 12, "T9-001" },
        { 6, "../x" },
        { 6, "a/b" },
        { 6, ".." },
        { 6, "" },
        { 6, "T9\n1" },
    };
    CapturedLog log;
    for (const auto& c : cases) {
        model->addInputChannel(c.channel, QString::fromUtf8(c.id));
        EXPECT_EQ(found.count(), 0) << c.channel << c.id;
        EXPECT_EQ(input(2)->deviceId(), QStringLiteral("T9-001")) << c.channel << c.id;
        EXPECT_TRUE(input(6)->deviceId().isEmpty()) << c.channel << c.id;
    }
    // A line for each kind of refusal; the rest wait for the next minute.
    EXPECT_EQ(log.messages().size(), 2) << log.messages().join('\n').toStdString();
    EXPECT_EQ(log.messages().filter(QStringLiteral("on no input of the mixer: 99")).size(), 1);
    EXPECT_EQ(log.messages().filter(QStringLiteral("id refused, the input stays as it is: \"../x\"")).size(), 1);
    EXPECT_EQ(QDir(folder.path() + QStringLiteral("/lanbus")).entryList(QDir::Files),
        QStringList({ QStringLiteral("T9-001.json"), QStringLiteral("T9-001.preset") }));
}

TEST_F(LanBusBindingTest, ARestoreWithoutBackupSendsAndAnnouncesNothing)
{
    QSignalSpy restored(model.get(), &MixerModel::restoreMutesForAllAux);
    model->restorePreampAndPhantom();
    model->startStopLanbusDiscovery(false);
    EXPECT_EQ(restored.count(), 0);
    EXPECT_TRUE(sent().isEmpty());

    input(7)->setInputGain(0.25);
    input(7)->setPhantom(true);
    model->backupPreampAndPhantom();
    EXPECT_EQ(model->preampBackup().size(), 12);
    EXPECT_DOUBLE_EQ(model->preampBackup().value(7), 0.25);
    EXPECT_TRUE(model->phantomBackup().value(7));
    EXPECT_FALSE(model->phantomBackup().value(6));
}

TEST_F(LanBusBindingTest, AHandMadeLanBusLineIsPrefixedOrRefused)
{
    const struct
    {
        const char* text;
        QByteArray sent;
    } cases[] = {
        { "1:x", "LANBUS^1:x" },
        { "LANBUS^2:y", "LANBUS^2:y" },
        { "", "LANBUS^" },
        { "lanbus-3", "LANBUS^lanbus-3" },
        { "4:a\nSETD^x", {} },
        { "5:a\rb", {} },
        { "6^SETD^i.0.mix^1", {} },
        { "LANBUS^7^pw", {} },
    };
    sent();
    for (const auto& c : cases) {
        CapturedLog log;
        model->sendLanbusMessage(QString::fromUtf8(c.text));
        const QList<QByteArray> lines = sent();
        if (c.sent.isNull()) {
            EXPECT_TRUE(lines.isEmpty()) << c.text;
            EXPECT_TRUE(log.contains(QStringLiteral("LanBus message refused"))) << c.text;
        } else {
            EXPECT_EQ(lines, QList<QByteArray>({ c.sent })) << c.text;
        }
        // Such lines may carry the Wi-Fi pass phrase: never logged.
        for (const QString& message : log.messages())
            EXPECT_FALSE(message.contains(QString::fromUtf8(c.text).left(3))) << c.text;
    }
}

// A mixer repeating a report with an empty id wrote a line for each, 5,890
// in a minute.
TEST_F(LanBusBindingTest, AMixerRepeatingABadReportWritesOneLine)
{
    CapturedLog log;
    fromMixer(QVector<QByteArray>(3000, "MSG^[LANBUS].3:").toList());
    QCoreApplication::processEvents();
    EXPECT_EQ(log.messages().filter(QStringLiteral("LanBus")).size(), 1) << log.messages().join('\n').toStdString();
    EXPECT_TRUE(input(3)->deviceId().isEmpty());
}

// The mixer's own report of a device binds the input it names.
TEST_F(LanBusBindingTest, TheMixersReportBindsTheInput)
{
    QSignalSpy found(model.get(), &MixerModel::lanBusInputFound);
    fromMixer({ "MSG^[LANBUS].3:T9-001" });
    ASSERT_EQ(found.count(), 1);
    EXPECT_EQ(found.at(0), QVariantList({ 3, QStringLiteral("T9-001"), QString(), QStringLiteral("T9i Mic") }));
    EXPECT_EQ(input(3)->deviceId(), QStringLiteral("T9-001"));
    EXPECT_EQ(input(3)->instrument(), InstrumentBase::Mic);
}

// 300 announcements of made-up devices in a few seconds dropped the settings of
// the user's own microphone to make room for them.
TEST_F(LanBusBindingTest, AMixerAnnouncingEverNewDevicesDropsNoneOfTheUsers)
{
    QSettings().setValue(QStringLiteral("Bounds/LanBusDeviceIds"), 8);
    // The user's microphone on input 3, its fader set by the user.
    fromMixer({ "MSG^[LANBUS].3:T9-001" });
    input(3)->setGain(0.7);
    sent();
    model->lanBusStore().flush();
    const QJsonObject setUp = storedRecord("T9-001");
    ASSERT_EQ(setUp.value(QStringLiteral("gain")).toDouble(), 0.7);

    CapturedLog log;
    QList<QByteArray> flood;
    for (int n = 0; n < 300; ++n)
        flood << "MSG^[LANBUS]." + QByteArray::number(n % 16) + ":EVIL-" + QByteArray::number(n);
    fromMixer(flood);
    fromMixer({ "SETD^i.3.mix^0.2" });
    EXPECT_EQ(input(3)->gain(), 0.2);
    EXPECT_EQ(QDir(folder.path() + QStringLiteral("/lanbus")).entryList({ QStringLiteral("*.json") }).size(), 8);
    EXPECT_EQ(storedRecord("T9-001"), setUp);
    EXPECT_TRUE(QFile::exists(lanbusStorePath(QStringLiteral("T9-001"), QStringLiteral(".preset"))));
    EXPECT_EQ(log.messages().filter(QStringLiteral("not stored")).size(), 1);

    // The microphone back on its input brings the user's settings.
    fromMixer({ "MSG^[LANBUS].3:T9-001" });
    EXPECT_EQ(input(3)->gain(), 0.7);
    EXPECT_EQ(linesWith(sent(), "SETD^i.3.mix^0.7").size(), 1);
    QSettings().remove(QStringLiteral("Bounds/LanBusDeviceIds"));
}

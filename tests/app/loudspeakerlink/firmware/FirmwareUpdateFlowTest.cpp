/*
 * Runs the firmware manager through whole updates against fake loudspeakers and a fake link. The
 * manager asks the connected loudspeakers, the test plays their answers through
 * updateFirmwareInfo, and an accepted answer makes the manager build a real update collection.
 * Where a transfer is followed to its end, its jobs talk to a FirmwareReceiver on loopback. The
 * link's sink only records the jobs' reports, so the test passes results to the manager by calling
 * completed itself. Timers and jobs advance only while a test runs the event loop with qWaitFor.
 */
#include "core/ProtocolLibrary.h"

#include "loudspeakerlink/firmware/FirmwareUpdateCollection.h"
#include "loudspeakerlink/firmware/KWDFirmware.h"

#include "FirmwareDoubles.h"
#include "FirmwareReceiver.h"
#include "RecordingFirmwareSink.h"

#include "shell/FileService.h"
#include "wire/Conversions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

using Vorp::KWDFirmware;

// Keeps what the manager sets so that tests can read it back. firmStatus starts at -1, which the
// tests take to mean that the manager has not touched this loudspeaker.
class FakeSpeaker : public Vorp::FirmwareSpeaker
{
public:
    FakeSpeaker(QString name, std::uint32_t device)
        : m_name(std::move(name))
        , m_device(device)
    { }

    QString name() const override { return m_name; }
    QString modelName() const override { return QStringLiteral("KWD312"); }
    QString key() const override { return m_name; }
    std::uint32_t deviceNumber() const override { return m_device; }
    QString fwVersion() const override { return QStringLiteral("1.0.1"); }
    void setSpkFirmStatus(int status) override { firmStatus = status; }
    void setFirmwareNote(const QString& text) override { note = text; }
    bool updateChecked() const override { return checked; }
    void setupdateChecked(bool value) override { checked = value; }
    void setprogressPCT(double fraction) override { progress = fraction; }
    bool frmUpdateOfflineSpkStatus() const override { return offline; }
    void setFrmUpdateOfflineSpkStatus(bool value) override { offline = value; }
    void clear() override { ++cleared; }

    int firmStatus = -1;
    QString note;
    bool checked = false;
    double progress = 0;
    bool offline = false;
    int cleared = 0;

private:
    QString m_name;
    std::uint32_t m_device;
};

// Offers the fixture's loudspeakers as the found ones and looks them up by device number, giving
// null for a number none of them has.
class FakeSpeakers : public QuillonAppTest::EmptyFirmwareSpeakers
{
public:
    QList<Vorp::FirmwareSpeaker*> foundSpeakers() const override { return found; }
    Vorp::FirmwareSpeaker* findDeviceId(std::uint32_t device) const override
    {
        for (Vorp::FirmwareSpeaker* speaker : found) {
            if (speaker->deviceNumber() == device)
                return speaker;
        }
        return nullptr;
    }
    void changeSubscriptions(bool on) override { subscriptions = on; }

    // Pointers only; the fixture's owned list keeps the objects alive.
    QList<Vorp::FirmwareSpeaker*> found;
    // Starts as true so that a false shows the manager switched the subscriptions off.
    bool subscriptions = true;
};

// Loudspeakers on 127.0.0.(20 + device); the answers to the update request
// are played by the test.
class FakeLink : public Vorp::FirmwareLink
{
public:
    std::optional<Vexlink3::FirmwareNode> FindFirmwareNode(std::uint32_t device) const override
    {
        const auto found = nodes.find(device);
        return found == nodes.end() ? std::nullopt : std::optional<Vexlink3::FirmwareNode>(found->second);
    }
    std::vector<Vexlink3::FirmwareNode> GetFirmwareNodes() const override
    {
        std::vector<Vexlink3::FirmwareNode> list;
        for (const auto& entry : nodes)
            list.push_back(entry.second);
        return list;
    }
    // A device that was not connected gets a default handle, which is how the manager meets a
    // loudspeaker without a link.
    Vexlink3::ConnectionHandle GetConnectionHandle(std::uint32_t device) override
    {
        const auto found = connections.find(device);
        return found == connections.end() ? Vexlink3::ConnectionHandle() : found->second;
    }
    bool SendEnterFirmwareUpdateMode(Vexlink3::ConnectionHandle connection) override
    {
        // Only notes the request and reports it as sent. No answer follows by itself; the test
        // gives one with updateFirmwareInfo.
        asked.push_back(connection);
        return true;
    }
    Vexlink3::IFWUPDTEventSink* GetFirmwareEventSink() override { return &sink; }

    void Connect(std::uint32_t device)
    {
        connections[device] = Vexlink3::ConnectionHandle::Next();
        Vexlink3::FirmwareNode node;
        node.deviceNumber = device;
        node.classname = "VKTKWD312";
        node.ip = "127.0.0." + std::to_string(20 + device);
        node.connectedAddress = Vexlink3::ParseIPv4(node.ip);
        nodes[device] = node;
    }

    std::map<std::uint32_t, Vexlink3::FirmwareNode> nodes;
    std::map<std::uint32_t, Vexlink3::ConnectionHandle> connections;
    std::vector<Vexlink3::ConnectionHandle> asked;
    QuillonAppTest::RecordingFirmwareSink sink;
};

// Holds three loudspeakers, numbered 1 to 3, none of them connected or ticked at first. Each test
// connects and ticks what it needs and then creates the manager with Make.
class FirmwareUpdateFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Quillon"));
        for (std::uint32_t device = 1; device <= 3; ++device) {
            owned.push_back(std::make_unique<FakeSpeaker>(QStringLiteral("Speaker %1").arg(device), device));
            speakers.found << owned.back().get();
        }
    }

    // Writes the image together with the version and the MD5 sum it is checked against. The ASSERT
    // inside leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void StoreImage(const QByteArray& image)
    {
        QFile file(Vorp::FileService::appDataPath() + QStringLiteral("/SerialFlash.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image);
        // File and settings are both local, so they are written out when the function returns,
        // before a manager reads them.
        QSettings settings(QStringLiteral("CorvanePro"), QStringLiteral("KWDConnect"));
        settings.setValue(QStringLiteral("Firmware/Version"), QStringLiteral("1.0.2"));
        settings.setValue(QStringLiteral("Firmware/MD5"),
            QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex()));
    }

    // Creates the manager with no start delay; answerMilliseconds is how long it waits for
    // answers. The fixture owns the result, and a second call replaces the first manager.
    KWDFirmware* Make(int answerMilliseconds = 15000)
    {
        Vorp::KWDFirmwareOptions options;
        options.startDelayMilliseconds = 0;
        options.answerMilliseconds = answerMilliseconds;
        options.makeCollection = [this](const Vexlink3::IFirmwareNodeTable& nodes, Vexlink3::IFWUPDTEventSink* sink) {
            Vexlink3::FirmwareUpdateOptions collectionOptions;
            // Read when the manager builds its collection, not when Make runs, so a test has to
            // set port before it plays the first accepted answer.
            collectionOptions.port = port;
            collectionOptions.runtime.consolePort = 0;
            // Pauses of the runtime return at once and cost the test no time.
            collectionOptions.runtime.wait = [](std::chrono::milliseconds) {};
            return std::make_unique<Vexlink3::FirmwareUpdateCollection>(nodes, sink, collectionOptions);
        };
        firmware = std::make_unique<KWDFirmware>(&speakers, &link, nullptr, options);
        return firmware.get();
    }

    // Device numbers start at 1 and the list at 0. The number must be 1 to 3, as it is not
    // checked.
    FakeSpeaker& Speaker(int device) { return *owned[device - 1]; }

    std::vector<std::unique_ptr<FakeSpeaker>> owned;
    FakeSpeakers speakers;
    FakeLink link;
    std::uint16_t port = 0;
    // Declared last and so destroyed first, while the loudspeakers and the link it uses still
    // exist.
    std::unique_ptr<KWDFirmware> firmware;
};

// No loudspeaker is ticked here, yet both connected ones are asked, in device order. The third has
// no link, so it only adds a message and does not keep the status from reaching Upload.
TEST_F(FirmwareUpdateFlowTest, EveryConnectedLoudspeakerIsAskedOnce)
{
    link.Connect(1);
    link.Connect(2);
    KWDFirmware* manager = Make();
    manager->updateAllFoundSpeakers();
    EXPECT_EQ(link.asked, (std::vector<Vexlink3::ConnectionHandle> { link.connections[1], link.connections[2] }));
    EXPECT_EQ(manager->deviceMessages(), QStringList { QStringLiteral("Unable to establish link for Speaker 3") });
    EXPECT_EQ(manager->status(), KWDFirmware::Upload);
    EXPECT_FALSE(speakers.subscriptions);
}

// With nobody to ask, each of the three loudspeakers adds a message and the status offers a retry
// instead of Upload.
TEST_F(FirmwareUpdateFlowTest, NoConnectedLoudspeakerAsksForARetry)
{
    KWDFirmware* manager = Make();
    manager->updateAllFoundSpeakers();
    EXPECT_TRUE(link.asked.empty());
    EXPECT_EQ(manager->deviceMessages().size(), 3);
    EXPECT_EQ(manager->status(), KWDFirmware::RetryUpload);
}

TEST_F(FirmwareUpdateFlowTest, AnswersStartTheTickedLoudspeakersOnTheCheckedImage)
{
    const QByteArray image(700, 'v');
    ASSERT_NO_FATAL_FAILURE(StoreImage(image));
    // The address is the one Connect gives device 1. The free port the receiver got is passed on
    // through the fixture's port.
    QuillonAppTest::FirmwareReceiver receiver("127.0.0.21", 0);
    port = receiver.Port();
    // Permits are granted up front, so the transfer runs through without the test stepping it.
    receiver.AllowAll();
    link.Connect(1);
    link.Connect(2);
    Speaker(1).checked = true;
    KWDFirmware* manager = Make();
    ASSERT_TRUE(manager->readFirmwareSettings());
    manager->updateAllFoundSpeakers();

    // A refusal creates no collection. The later acceptance from the same loudspeaker does,
    // without waiting for loudspeaker 2.
    manager->updateFirmwareInfo(link.connections[1], false);
    EXPECT_EQ(manager->updateCollection(), nullptr);
    manager->updateFirmwareInfo(link.connections[1], true);
    ASSERT_NE(manager->updateCollection(), nullptr);
    // Loudspeaker 2 is connected but not ticked, so it gets no job and its status stays at -1.
    EXPECT_EQ(manager->updateCollection()->Count(), 1);
    EXPECT_EQ(Speaker(1).firmStatus, KWDFirmware::Updating);
    EXPECT_EQ(Speaker(1).note, KWDFirmware::UpdatingNote);
    EXPECT_TRUE(Speaker(1).offline);
    EXPECT_EQ(Speaker(2).firmStatus, -1);
    EXPECT_TRUE(manager->showBusyIndicator());
    ASSERT_EQ(manager->progressTable().size(), 1u);
    EXPECT_EQ(manager->progressTable().at(1).label, QStringLiteral("Speaker 1"));

    // The jobs start once the wait after the last answer is over, in the
    // event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.sink.Completions().size() >= 2; }, 60000));
    // The receiver keeps the image until another connection arrives, so it can still be compared
    // after the transfer.
    EXPECT_EQ(receiver.Image(), image.toStdString());
    // The sink stores success as exactly 1.0 and failure as 0.0, so the comparison turns the value
    // back into a bool.
    for (const auto& report : link.sink.Completions()) {
        if (report.completed)
            manager->completed(report.deviceID, report.value == 1.0);
    }
    EXPECT_EQ(Speaker(1).firmStatus, KWDFirmware::UpTodate);
    EXPECT_TRUE(Speaker(1).note.isEmpty());
    EXPECT_FALSE(Speaker(1).offline);
    EXPECT_FALSE(Speaker(1).checked);
    EXPECT_EQ(manager->status(), KWDFirmware::None);
    EXPECT_FALSE(manager->showBusyIndicator());
}

// Calls the manager's report methods directly, without a link or a job. A report for a number no
// loudspeaker has must leave the state alone, while one failure ends the update.
TEST_F(FirmwareUpdateFlowTest, AFailedLoudspeakerEndsTheUpdateAtOnce)
{
    KWDFirmware* manager = Make();
    manager->progress(2, 0.25);
    // No loudspeaker has number 5, so this adds no entry and the table still has one at the end.
    manager->progress(5, 0.5);
    manager->setStatus(KWDFirmware::Upload);
    // Device 0 is no loudspeaker either: its success leaves the status at Upload.
    manager->completed(0, true);
    EXPECT_EQ(manager->status(), KWDFirmware::Upload);
    manager->completed(2, false);
    EXPECT_EQ(Speaker(2).firmStatus, KWDFirmware::FailedToUpdate);
    EXPECT_EQ(Speaker(2).note, KWDFirmware::TransferFailedNote);
    // The failure leaves the last progress and its table entry in place.
    EXPECT_EQ(Speaker(2).progress, 0.25);
    EXPECT_EQ(manager->status(), KWDFirmware::None);
    EXPECT_EQ(manager->progressTable().size(), 1u);
}

// A ticked loudspeaker for which no job is made fails at once, saying why,
// and the busy overlay follows only the jobs that started.
TEST_F(FirmwareUpdateFlowTest, ATickedLoudspeakerWithoutAJobFailsWithTheReason)
{
    ASSERT_NO_FATAL_FAILURE(StoreImage(QByteArray(700, 'v')));
    for (std::uint32_t device = 1; device <= 3; ++device) {
        link.Connect(device);
        Speaker(device).checked = true;
    }
    // Two ways to get no job: device 2 has no connected address, and device 3 has one that differs
    // from its node's 127.0.0.23.
    link.nodes[2].connectedAddress.reset();
    link.nodes[3].connectedAddress = Vexlink3::ParseIPv4(std::string("127.0.0.99"));
    const QStringList reasons = { QStringLiteral("Speaker 2 was not updated: it has no connection"),
        QStringLiteral("Speaker 3 was not updated: its address 127.0.0.23 is not the address of its connection") };

    KWDFirmware* manager = Make();
    QSignalSpy shown(manager, &KWDFirmware::message);
    ASSERT_TRUE(manager->readFirmwareSettings());
    manager->updateAllFoundSpeakers();
    // One accepted answer settles all three ticked loudspeakers: the first gets a job, the other
    // two fail with their reasons in device order.
    manager->updateFirmwareInfo(link.connections[1], true);
    ASSERT_NE(manager->updateCollection(), nullptr);
    EXPECT_EQ(manager->updateCollection()->Count(), 1);
    EXPECT_EQ(manager->deviceMessages(), reasons);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.last().at(0).toString(), reasons.last());
    for (int device : { 2, 3 }) {
        EXPECT_EQ(Speaker(device).firmStatus, KWDFirmware::FailedToUpdate) << device;
        EXPECT_FALSE(Speaker(device).checked) << device;
    }
    EXPECT_EQ(manager->progressTable().size(), 1u);
    EXPECT_TRUE(manager->showBusyIndicator());
    // The event loop does not run in this test, so the result of the one job is played by hand.
    manager->completed(1, true);
    EXPECT_FALSE(manager->showBusyIndicator());
    EXPECT_EQ(manager->status(), KWDFirmware::None);

    // With no job at all the overlay never shows.
    firmware.reset();
    // The failure above unticked loudspeaker 2, so it is ticked again; its connected address is
    // still unset.
    Speaker(2).checked = true;
    manager = Make();
    ASSERT_TRUE(manager->readFirmwareSettings());
    manager->updateAllFoundSpeakers();
    manager->updateFirmwareInfo(link.connections[2], true);
    // The collection exists but is empty, unlike the case of a missing image, where there is no
    // collection at all.
    EXPECT_EQ(manager->updateCollection()->Count(), 0);
    EXPECT_FALSE(manager->showBusyIndicator());
    EXPECT_TRUE(manager->progressTable().empty());
    EXPECT_EQ(manager->status(), KWDFirmware::None);
}

// Without an intact stored image no job starts, and the ticked loudspeaker
// says so rather than waiting ticked for ever.
TEST_F(FirmwareUpdateFlowTest, NoJobsWithoutAnIntactStoredImage)
{
    link.Connect(1);
    Speaker(1).checked = true;
    KWDFirmware* manager = Make();
    // The count is set by hand to match the one ticked loudspeaker. The manager has to bring it
    // back to 0 when that one fails.
    manager->setCheckCount(1);
    manager->updateAllFoundSpeakers();
    EXPECT_EQ(Speaker(1).firmStatus, KWDFirmware::Updating);
    // Being asked already shows the loudspeaker as starting; the image only matters once the
    // answer arrives.
    EXPECT_EQ(Speaker(1).note, KWDFirmware::StartingNote);
    manager->updateFirmwareInfo(link.connections[1], true);
    EXPECT_EQ(manager->updateCollection(), nullptr);
    EXPECT_EQ(Speaker(1).firmStatus, KWDFirmware::FailedToUpdate);
    EXPECT_EQ(Speaker(1).note, KWDFirmware::DamagedImageNote);
    EXPECT_FALSE(Speaker(1).checked);
    EXPECT_EQ(manager->checkCount(), 0);
    EXPECT_EQ(manager->status(), KWDFirmware::None);
}

// Each ticked loudspeaker ends with an outcome: one that cannot be reached
// fails at once, one that never answers fails when the wait for its answer
// is over, and an unticked one is left alone.
TEST_F(FirmwareUpdateFlowTest, EveryTickedLoudspeakerEndsWithAnOutcome)
{
    link.Connect(1);
    link.Connect(2);
    Speaker(1).checked = true;
    Speaker(3).checked = true;
    // Ten milliseconds, so that the wait for answers runs out quickly.
    KWDFirmware* manager = Make(10);
    manager->setCheckCount(2);
    QSignalSpy shown(manager, &KWDFirmware::message);
    manager->updateAllFoundSpeakers();
    EXPECT_EQ(Speaker(1).firmStatus, KWDFirmware::Updating);
    EXPECT_EQ(Speaker(1).note, KWDFirmware::StartingNote);
    EXPECT_EQ(Speaker(3).firmStatus, KWDFirmware::FailedToUpdate);
    EXPECT_EQ(Speaker(3).note, KWDFirmware::NoConnectionNote);
    EXPECT_FALSE(Speaker(3).checked);
    EXPECT_EQ(Speaker(2).firmStatus, -1);
    // Loudspeaker 3 has failed and left the count, taking it from 2 to 1. Loudspeaker 1 still
    // waits, so the status is Upload.
    EXPECT_EQ(manager->checkCount(), 1);
    EXPECT_EQ(manager->status(), KWDFirmware::Upload);

    // Runs the event loop, in which the manager's wait can expire; no answer is played.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Speaker(1).firmStatus == KWDFirmware::FailedToUpdate; }, 10000));
    EXPECT_EQ(Speaker(1).note, KWDFirmware::NoAnswerNote);
    EXPECT_FALSE(Speaker(1).checked);
    EXPECT_EQ(manager->checkCount(), 0);
    EXPECT_EQ(manager->status(), KWDFirmware::None);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(
        shown.last().at(0).toString(), QStringLiteral("No answer from the loudspeakers to the request to update."));
    // Loudspeaker 2 was connected and did not answer either, but being unticked it gets no
    // outcome.
    EXPECT_EQ(Speaker(2).firmStatus, -1);
}

} // namespace

#include "ChildEnvironment.h"
#include "NetworkSandbox.h"
#include "QmlScene.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlComponent>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

namespace {

// The entry probe's report on standard error, one "key value" line each.
QStringList runProbe(
    const QString& mode, int* exitCode, const QProcessEnvironment& environment = QuillonAppTest::childEnvironment())
{
    QProcess probe;
    QProcessEnvironment started = environment;
    // The entry function sets it for every program that runs the application.
    started.remove(QStringLiteral("QML_DISABLE_DISK_CACHE"));
    probe.setProcessEnvironment(started);
    probe.start(QStringLiteral(QUILLON_ENTRY_PROBE), { mode });
    // A hang's guard, long enough for a start and quit under the sanitizers
    // on a machine busy with the other tests.
    if (!probe.waitForStarted() || !probe.waitForFinished(300000)) {
        probe.kill();
        probe.waitForFinished();
        ADD_FAILURE() << "the probe did not run to its end; it reported:\n"
                      << probe.readAllStandardError().toStdString();
        return {};
    }
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << probe.readAllStandardError().toStdString();
    *exitCode = probe.exitCode();
    return QString::fromLocal8Bit(probe.readAllStandardError()).split(QLatin1Char('\n'));
}

// Starts the probe; its report on standard error is the channel read.
void startProbe(QProcess& probe, const QStringList& arguments)
{
    probe.setProcessEnvironment(QuillonAppTest::childEnvironment());
    probe.setReadChannel(QProcess::StandardError);
    probe.start(QStringLiteral(QUILLON_ENTRY_PROBE), arguments);
}

// Adds what the probe reports to report until it holds text; false when the
// probe ends or falls silent first.
bool readUntil(QProcess& probe, QByteArray& report, const QByteArray& text)
{
    while (!report.contains(text) && probe.waitForReadyRead(120000))
        report += probe.readAllStandardError();
    return report.contains(text);
}

// Starts the probe as an instance that waits to be brought forward; false
// (and the probe ended) when it does not get ready.
bool startInstanceUntilReady(QProcess& probe, QByteArray& report)
{
    startProbe(probe, { QStringLiteral("instance") });
    const bool ready = probe.waitForStarted() && readUntil(probe, report, "event ready\n");
    if (!ready) {
        probe.kill();
        probe.waitForFinished();
    }
    return ready;
}

// The probe starts networking on loopback: each run gets a network of its
// own, so the program's fixed port never meets another test's.
class EntryTest : public QuillonTest::NetworkTest
{
};

} // namespace

// The scene gets its context in its fixed set of names and values, loads
// without a QML warning and without the QML disk cache, whose damaged files
// crashed every start, and Qt.quit() takes the application down in order.
TEST_F(EntryTest, ContextPropertiesAndAnOrderedShutdown)
{
    int exitCode = -1;
    const QStringList report = runProbe(QStringLiteral("context"), &exitCode);
    const char* const expected[] = { "context applicationUpdater=ApplicationUpdater", "context screenInfo=ScreenInfo",
        "context appVersion=Version: 1.1.3", "context buildVersion=Build: 1", "context showBuild=false",
        "context appState=Vorp::ApplicationState", "context fileService=Vorp::FileService",
        "context speakersModeModel=Vorp::SpeakersModeModel", "context speakerProducts=Vorp::SpeakerListModel",
        "context foundSpeakers=Vorp::SpeakerListModel", "context venueDevices=Vorp::SpeakerListModel",
        "context mainsLeftGroupModel=Vorp::GroupModel", "context mainsRightGroupModel=Vorp::GroupModel",
        "context subsLeftGroupModel=Vorp::GroupModel", "context subsRightGroupModel=Vorp::GroupModel",
        "context mixerModel=Vorp::MixerModel", "context deviceViewModel=Vorp::DeviceViewModel",
        "context auxSendModel=Vorp::AuxSendsModel", "context speakersModel=Vorp::SpeakersModeModel",
        "context waypostInfo=Vorp::WaypostInformation", "context latencyReporter=Vorp::NetworkLatencyReporter",
        "context onBoardingWizard=Vorp::OnBoardingWizard",
        "context discoveredDeviceListModel=Vorp::DiscoveredDeviceListModel",
        "context lobbyDeviceListModel=Vorp::LobbyDeviceListModel", "context appSettings=Vorp::AppSettings",
        "context instrumentCluster=Vorp::InstrumentCluster", "context mediaPlayer=Vorp::MediaPlayer",
        "context masterAux=Vorp::MasterAux", "context mixOutModel=Vorp::MixOutsModel",
        "context lanbusDiscoveryThread=Vorp::LanbusDiscoveryThread",
        "context lobbySystemListModel=Vorp::LobbySystemListModel", "context appAnalytics=AppAnalytics",
        "context showTestControls=null", "context splash=QSplashScreen", "QML_DISABLE_DISK_CACHE=1", "qml warnings 0",
        "result 0" };
    for (const char* line : expected)
        EXPECT_TRUE(report.contains(QString::fromLatin1(line))) << line << "\n" << report.join('\n').toStdString();
    EXPECT_TRUE(report.filter(QStringLiteral("context desktopAvailableWidth=")).size() == 1);
    EXPECT_EQ(exitCode, 0);
}

// Qt.quit() takes the application down in order: as the event loop ends the
// application closes, on which the locator saves the system; networking
// stops; and only after the event loop has returned is the LanBus thread
// ended. The probe's observers come after the application's own receivers,
// so each report follows what its signal set off.
TEST_F(EntryTest, QuittingFromTheSceneShutsDownInOrder)
{
    int exitCode = -1;
    const QStringList report = runProbe(QStringLiteral("shutdown"), &exitCode);
    const QStringList events = report.filter(QRegularExpression(QStringLiteral("^event ")));
    const QStringList expected = { QStringLiteral("event networking started"), QStringLiteral("event saved"),
        QStringLiteral("event closing"), QStringLiteral("event networking stopped"),
        QStringLiteral("event event loop ending"), QStringLiteral("event lanbus ended") };
    EXPECT_EQ(events.join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_TRUE(report.contains(QStringLiteral("result 0"))) << report.join('\n').toStdString();
    EXPECT_EQ(exitCode, 0);
}

// Quitting ends the process within its limit even when the teardown hangs
// after the save (as a peer or thread that never lets go would hold it): the
// system is saved first, and the process ends with 0 instead of running on.
TEST_F(EntryTest, QuittingEndsWhenTheTeardownHangs)
{
    int exitCode = -1;
    const QStringList report = runProbe(QStringLiteral("stuckshutdown"), &exitCode);
    const QStringList events = report.filter(QRegularExpression(QStringLiteral("^event ")));
    EXPECT_TRUE(events.contains(QStringLiteral("event saved"))) << report.join('\n').toStdString();
    EXPECT_TRUE(events.contains(QStringLiteral("event stuck"))) << report.join('\n').toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("result 0"))) << "the teardown was not held up";
    EXPECT_EQ(exitCode, 0);
}

// SIGTERM, SIGINT and SIGHUP (logout, shutdown, Ctrl-C) quit the normal way:
// the fader moved since the system was opened is in its files afterwards, and
// the save on quitting is the run's last write below the home.
TEST_F(EntryTest, ASignalQuitsWithTheSaves)
{
    const struct
    {
        int number;
        const char* system;
    } cases[] = { { SIGTERM, "Terminated" }, { SIGINT, "Interrupted" }, { SIGHUP, "Hung up" } };
    for (const auto& s : cases) {
        SCOPED_TRACE(s.system);
        QProcess probe;
        startProbe(probe, { QStringLiteral("signal"), QString::fromLatin1(s.system) });
        ASSERT_TRUE(probe.waitForStarted());
        QByteArray report;
        readUntil(probe, report, "event ready ");
        const int ready = report.indexOf("event ready ");
        const int end = report.indexOf('\n', ready);
        if (ready < 0 || end < 0) {
            probe.kill();
            probe.waitForFinished();
            FAIL() << "the probe did not get ready:\n" << report.toStdString();
        }
        const QString folder = QString::fromLocal8Bit(report.mid(ready + 12, end - ready - 12));
        ASSERT_EQ(::kill(static_cast<pid_t>(probe.processId()), s.number), 0);
        ASSERT_TRUE(probe.waitForFinished(120000));
        report += probe.readAllStandardError();
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << report.toStdString();
        EXPECT_EQ(probe.exitCode(), 0);
        QFile saved(folder + QStringLiteral("/auxAndMaster"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << saved.fileName().toStdString();
        EXPECT_DOUBLE_EQ(
            QJsonDocument::fromJson(saved.readAll()).object().value(QStringLiteral("masterChannelGain")).toDouble(),
            0.625);
        EXPECT_TRUE(report.contains("event nothing written after the quit save\n")) << report.toStdString();
    }
}

// One instance per user, or the one quitting last would write the saved-
// systems index without what the other made. A second start brings the
// running one's window forward and ends before it makes anything; a lock left
// by a killed instance is taken over by the next start.
TEST_F(EntryTest, ASecondStartBringsTheRunningOneForwardAndEnds)
{
    const QString lock = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Quillon/quillon.lock");
    const auto runUntilReady = startInstanceUntilReady;
    const auto secondStart = [&](QProcess& running, QByteArray& report) {
        int exitCode = -1;
        const QStringList second = runProbe(QStringLiteral("instance"), &exitCode);
        EXPECT_EQ(exitCode, 0);
        EXPECT_TRUE(second.contains(QStringLiteral("result 0"))) << second.join('\n').toStdString();
        EXPECT_FALSE(second.contains(QStringLiteral("event ready"))) << "the second start made a scene of its own";
        EXPECT_TRUE(readUntil(running, report, "event forward\n")) << report.toStdString();
        ASSERT_TRUE(running.waitForFinished(120000));
        EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(running.exitCode(), 0);
    };

    QProcess first;
    QByteArray firstReport;
    ASSERT_TRUE(runUntilReady(first, firstReport)) << firstReport.toStdString();
    secondStart(first, firstReport);
    EXPECT_FALSE(QFile::exists(lock)) << "the lock outlived its instance";

    QProcess killed;
    QByteArray killedReport;
    ASSERT_TRUE(runUntilReady(killed, killedReport)) << killedReport.toStdString();
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(120000));
    ASSERT_TRUE(QFile::exists(lock));
    QProcess next;
    QByteArray nextReport;
    ASSERT_TRUE(runUntilReady(next, nextReport)) << "the stale lock was not taken over:\n" << nextReport.toStdString();
    secondStart(next, nextReport);
}

// Two logins of one user (a runtime folder each, one home) both ran, each
// holding the lock of its runtime folder, and the index lost what one made.
TEST_F(EntryTest, ASecondLoginOnTheSameHomeIsRefusedAndSaysWhy)
{
    QProcess first;
    QByteArray firstReport;
    ASSERT_TRUE(startInstanceUntilReady(first, firstReport)) << firstReport.toStdString();

    QTemporaryDir otherRuntime;
    ASSERT_TRUE(otherRuntime.isValid());
    QProcessEnvironment otherLogin = QuillonAppTest::childEnvironment();
    otherLogin.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime.path());
    int exitCode = -1;
    const QStringList second = runProbe(QStringLiteral("instance"), &exitCode, otherLogin);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(second.contains(QStringLiteral("result 0"))) << second.join('\n').toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("event ready"))) << "the second login made a scene of its own";
    EXPECT_EQ(second.filter(QStringLiteral("Quillon is already running on the saved systems in")).size(), 1)
        << second.join('\n').toStdString();

    // A start of the first login's session brings the running one forward, which then quits.
    const QStringList third = runProbe(QStringLiteral("instance"), &exitCode);
    EXPECT_TRUE(third.contains(QStringLiteral("result 0"))) << third.join('\n').toStdString();
    EXPECT_TRUE(readUntil(first, firstReport, "event forward\n")) << firstReport.toStdString();
    ASSERT_TRUE(first.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), 0);
}

// What the user's folders hold does not hold up the start: a named pipe in
// the index's place is refused instead of waited on, and a large index makes
// no folder per system (a system's folder is made when it is first opened).
TEST_F(EntryTest, TheStartIsNotHeldByWhatTheUserFoldersHold)
{
    const QString systems
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quillon/MySystems");
    const QString index = systems + QStringLiteral("/mySystems.json");
    const struct
    {
        const char* name;
        int entries;
    } cases[] = { { "a named pipe for the index", -1 }, { "20,000 saved systems", 20000 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(systems).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(systems));
        if (c.entries < 0) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(index).constData(), 0600), 0);
        } else {
            QJsonArray entries;
            for (int n = 1; n <= c.entries; ++n)
                entries.append(QJsonObject { { "systemName", QStringLiteral("New System %1").arg(n) } });
            QFile file(index);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QJsonDocument(QJsonObject { { "lobbySystems", entries } }).toJson());
        }
        int exitCode = -1;
        // The context is reported once the main window's scene has loaded.
        // (Under the sanitizers, freeing 20,000 systems may outlast the
        // shutdown's limit, which ends the process with 0 before "result".)
        const QStringList report = runProbe(QStringLiteral("context"), &exitCode);
        EXPECT_TRUE(report.contains(QStringLiteral("context lobbySystemListModel=Vorp::LobbySystemListModel")))
            << report.join('\n').toStdString();
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(QDir(systems).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList { "default" });
        if (c.entries < 0) {
            EXPECT_TRUE(QFileInfo(index + QStringLiteral(".damaged")).exists());
        } else {
            QFile file(index);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(
                QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("lobbySystems")).toArray().size(),
                c.entries);
        }
    }
}

// A named pipe in a settings file's place held the start on its splash
// screen for ever, blocked in open() from the first settings object.
TEST_F(EntryTest, ASettingsFileThatIsNoRegularFileIsSetAsideAndTheStartGoesOn)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const QString& file :
        { config + QStringLiteral("/Corvane/Quillon.conf"), config + QStringLiteral("/CorvanePro/KWDConnect.conf") }) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        // The start before may have written the store.
        QFile::remove(file);
        ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        int exitCode = -1;
        const QStringList report = runProbe(QStringLiteral("context"), &exitCode);
        EXPECT_TRUE(report.contains(QStringLiteral("result 0"))) << report.join('\n').toStdString();
        EXPECT_EQ(exitCode, 0);
        EXPECT_TRUE(QFileInfo(file + QStringLiteral(".damaged")).exists()) << "the pipe was not set aside";
        EXPECT_TRUE(!QFileInfo::exists(file) || QFileInfo(file).isFile());
        QFile::remove(file + QStringLiteral(".damaged"));
    }
}

// A scene that does not load ends the start with 0, before networking.
TEST_F(EntryTest, SceneThatDoesNotLoadEndsWithZero)
{
    int exitCode = -1;
    const QStringList report = runProbe(QStringLiteral("badscene"), &exitCode);
    EXPECT_TRUE(report.contains(QStringLiteral("result 0"))) << report.join('\n').toStdString();
    EXPECT_EQ(exitCode, 0);
}

// A loudspeaker description that does not load ends the start with 1, the
// scene never loaded.
TEST_F(EntryTest, DescriptionThatDoesNotLoadEndsWithOne)
{
    int exitCode = -1;
    const QStringList report = runProbe(QStringLiteral("baddescriptions"), &exitCode);
    EXPECT_TRUE(report.contains(QStringLiteral("result 1"))) << report.join('\n').toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("qml warnings 0"))) << report.join('\n').toStdString();
    EXPECT_EQ(exitCode, 1);
}

// What the scene gets when it tries to create a type it may not.
TEST(EntrySceneTest, UncreatableTypesRefuseWithTheirMessages)
{
    QuillonAppTest::QmlScene scene;
    const struct
    {
        const char* module;
        const char* type;
        const char* message;
    } rows[] = {
        { "ApplicationUpdater", "ApplicationUpdater", "Cannot create instance" },
        { "ScreenInfo", "ScreenInfo", "Cannot create instance in QML" },
        { "QvControls", "QmlEnums", "used for referencing enums in qml" },
        { "ChannelInfo", "ChannelInfo", "Err" },
        { "DiscoveredDeviceListModel", "DiscoveredDeviceListModel", "Cannot create instance of this type!" },
        { "LobbyDeviceListModel", "LobbyDeviceListModel", "Cannot create instance of this type!" },
        { "LobbySystemDataModel", "LobbySystemDataModel", "Instances are created only in cpp" },
        { "LobbySystemListModel", "LobbySystemListModel", "Instances are created only in cpp" },
        { "MediaPlayer", "MediaPlayer", "Cannot instantiate Media Player type" },
        // Registered creatable, then uncreatable under the same name: Qt 5.15 keeps the later one.
        { "FxModel", "FxModel", "Instances are created only in cpp" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        QQmlComponent component(&scene.engine());
        component.setData(QStringLiteral("import QtQuick 2.15\nimport %1 1.0\nItem { property var made: %2 {} }")
                              .arg(QString::fromLatin1(row.module), QString::fromLatin1(row.type))
                              .toUtf8(),
            QUrl(QStringLiteral("qrc:/qml/Probe.qml")));
        std::unique_ptr<QObject> made(component.create());
        EXPECT_EQ(made, nullptr);
        ASSERT_FALSE(component.errors().isEmpty());
        EXPECT_TRUE(component.errors().first().description().contains(QString::fromLatin1(row.message)))
            << component.errors().first().toString().toStdString();
    }
}

// The compressor panel's module resolves, and its item can be made.
TEST(EntrySceneTest, CompressorGraphItemModuleResolves)
{
    QuillonAppTest::QmlScene scene;
    QObject* root = scene.loadText("import QtQuick 2.15\nimport CompressorGraphItem 1.0\n"
                                   "Item { width: 10; height: 10; CompressorGraphItem { anchors.fill: parent } }");
    EXPECT_NE(root, nullptr);
}

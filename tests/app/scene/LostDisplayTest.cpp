// A lost X display ends the real program as a quit does: its one save runs
// while the program is whole, and the process ends with the display-loss
// exit code rather than in Qt's exit() or a crash. The program runs on an
// X server of the test's own, pinned to one core beside a busy loop (a
// loaded machine, where the old way out crashed), with a mixer system that
// writes every mixer file; the server is killed at one of a few moments
// chosen by what the program has done. Every file is then whole, holds the
// edits (or what it held, when none were made) and the index was written.
#include "ChildEnvironment.h"
#include "NetworkSandbox.h"
#include "RunningProgram.h"

#include "core/AtomicFile.h"
#include "core/DisplayLossWatch.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

using QuillonAppTest::RunningProgram;

constexpr int noAutosave = 24 * 3600 * 1000;

// What the program has done when its display goes.
enum class Moment
{
    WindowShown, // started on a saved system, nothing edited
    EditsMade, // edited, the mixer's echoes still coming
    EditsSettled, // edited and quiet
    SaveRunning, // edited, and a save asked for
};

struct LossCase
{
    const char* name;
    Moment moment;
    const char* quickBackend; // empty: the default, OpenGL on a render thread
};

void PrintTo(const LossCase& lossCase, std::ostream* out)
{
    *out << lossCase.name;
}

// The scene on OpenGL draws on a render thread of its own, which meets the
// loss in Xlib; pinned beside a busy loop it draws too slowly to be edited
// within the test's patience, so the edits run on the software scene.
const LossCase lossCases[] = {
    { "WindowShown", Moment::WindowShown, "" },
    { "EditsMade", Moment::EditsMade, "software" },
    { "EditsSettled", Moment::EditsSettled, "software" },
    { "SaveRunning", Moment::SaveRunning, "software" },
};

const QString mixerReady
    = QStringLiteral("lobbySystemListModel.currentSystemName === 'Lost' && mixerModel.fxModel1 !== null"
                     " && mixerModel.fxModel4 !== null");

// An instrument on the first two inputs, whose strips then keep files.
const QString placeInstruments = QStringLiteral(
    "(function() { instrumentCluster.selectedInstrumentType = 1; var l = instrumentCluster.instruments;"
    " mixerModel.addInstrument(l[2].instrument, 1); mixerModel.addInstrument(l[3].instrument, 1); return true })()");

// A value of every mixer file: the strips with an instrument, the line
// input and the effect returns, a group and a pair, the aux masters and the
// master, the reverb's preset.
const QString editEveryFile
    = QStringLiteral("(function() { for (var i = 0; i < mixerModel.rowCount(); ++i) {"
                     "  var c = mixerModel.data(mixerModel.index(i, 0), 259);"
                     "  if (c.channelType === 0 ? c.instrument !== 0 : c.channelType === 2 || c.channelType === 4)"
                     "   c.gain = 0.15 + (i % 7) / 10 }"
                     " for (var k = 0; k < mixerModel.numAux; ++k) masterAux.auxChannelAt(k).gain = 0.25 + 0.05 * k;"
                     " mixerModel.masterChModel.gain = 0.4; mixerModel.group(2, 3); mixerModel.pair(4, 5, false);"
                     " var fx = mixerModel.fxModel1.presetFx; fx.loadPreset(fx.presetName === 'Large Hall' ? "
                     "'Cathedral' : 'Large Hall');"
                     " return true })()");

// The files of the system's folder, each as its JSON document; a file that
// does not parse is a failure.
QMap<QString, QJsonDocument> wholeFiles(const QString& folder)
{
    QMap<QString, QJsonDocument> files;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(entry.filePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << entry.filePath().toStdString();
        QJsonParseError error {};
        files.insert(entry.fileName(), QJsonDocument::fromJson(file.readAll(), &error));
        EXPECT_EQ(error.error, QJsonParseError::NoError)
            << entry.fileName().toStdString() << " is not whole: " << error.errorString().toStdString();
    }
    return files;
}

QString indexPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Quillon/MySystems/mySystems.json");
}

// Keeps one core busy, as other programs on a loaded machine do.
class BusyCore
{
public:
    explicit BusyCore(int core)
        : m_spin([this, core] {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(core, &set);
            pthread_setaffinity_np(pthread_self(), sizeof set, &set);
            while (!m_stop.load(std::memory_order_relaxed)) { }
        })
    { }
    ~BusyCore()
    {
        m_stop = true;
        m_spin.join();
    }

private:
    std::atomic<bool> m_stop { false };
    std::thread m_spin;
};

// One of the cores this test may run on, the nth round them: cases that
// run side by side each load a core of their own where there are enough.
int coreNumber(std::size_t nth)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    std::vector<int> cores;
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &set))
            cores.push_back(core);
    return cores.at(nth % cores.size());
}

// An X server of the test's own, on a display it chose itself.
class LostDisplayTest : public QuillonTest::NetworkTest, public ::testing::WithParamInterface<LossCase>
{
protected:
    void SetUp() override
    {
        QuillonTest::NetworkTest::SetUp();
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty())
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup-deps installs it)";
        m_server.start(server,
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1366x768x24") });
        ASSERT_TRUE(m_server.waitForStarted());
        while (!m_server.canReadLine())
            ASSERT_TRUE(m_server.waitForReadyRead(60000)) << "Xvfb named no display";
        m_display = QLatin1Char(':') + QString::fromLatin1(m_server.readLine().trimmed());
    }

    void TearDown() override
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }

    QProcessEnvironment onTheDisplay(const char* quickBackend) const
    {
        QProcessEnvironment display;
        display.insert(QStringLiteral("DISPLAY"), m_display);
        display.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        display.insert(QStringLiteral("QT_QUICK_BACKEND"), QString::fromLatin1(quickBackend));
        // The keyboard library reads its X reply with a bounded strndup(),
        // which the strict string check takes for an overread.
        const QString asan = QuillonAppTest::childEnvironment().value(QStringLiteral("ASAN_OPTIONS"));
        if (!asan.isEmpty())
            display.insert(QStringLiteral("ASAN_OPTIONS"), asan + QStringLiteral(":strict_string_checks=0"));
        return display;
    }

    QProcess m_server;
    QString m_display;
};

// The mixer system as saved, made offscreen; returns its folder.
QString makeMixerSystem()
{
    RunningProgram program(noAutosave);
    if (!program.ready())
        return QString();
    program.eval(QStringLiteral("appSettings.showMixerOnBoarding = false; appSettings.showSpeakerOnBoarding = false;"
                                " appSettings.showSystemOnBoarding = false"));
    EXPECT_EQ(
        program.eval(QStringLiteral("lobbySystemListModel.createNewSystemAndSync('Lost', 'wm16')")), QJsonValue(true));
    if (!program.await(mixerReady))
        return QString();
    EXPECT_EQ(program.eval(placeInstruments), QJsonValue(true));
    program.settle();
    const QString folder = program.eval(QStringLiteral("lobbySystemListModel.systemPath()")).toString();
    program.closeWindow();
    EXPECT_EQ(program.exitCode(), 0) << program.log().toStdString();
    return folder;
}

} // namespace

TEST_P(LostDisplayTest, EndsAsAQuitWithEveryFileWhole)
{
    const LossCase& lossCase = GetParam();
    const QString folder = makeMixerSystem();
    ASSERT_FALSE(folder.isEmpty());
    const QMap<QString, QJsonDocument> made = wholeFiles(folder);
    {
        const int core = coreNumber(static_cast<std::size_t>(&lossCase - lossCases));
        const BusyCore busy(core);
        RunningProgram program(noAutosave, QString(), noAutosave, onTheDisplay(lossCase.quickBackend),
            { QStringLiteral("taskset"), QStringLiteral("-c"), QString::number(core) });
        ASSERT_TRUE(program.ready());
        if (lossCase.moment != Moment::WindowShown) {
            ASSERT_TRUE(program.await(mixerReady));
            EXPECT_EQ(program.eval(editEveryFile), QJsonValue(true));
            if (lossCase.moment != Moment::EditsMade)
                program.settle();
            if (lossCase.moment == Moment::SaveRunning)
                program.startSave();
        }
        m_server.kill();
        program.awaitEnd();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.log().toStdString();
        EXPECT_EQ(program.exitCode(), Vorp::DisplayLossWatch::exitCode) << program.log().toStdString();
    }

    const QMap<QString, QJsonDocument> ended = wholeFiles(folder);
    // Edits add strips' files (a group, a pair); none goes, and no save's
    // temporary stays behind.
    for (const QString& name : made.keys())
        EXPECT_TRUE(ended.contains(name)) << name.toStdString() << " went";
    for (const QString& name : ended.keys())
        EXPECT_FALSE(Vorp::AtomicFile::isTemporary(name)) << name.toStdString() << " is a save's temporary";
    QStringList changed;
    for (auto it = ended.begin(); it != ended.end(); ++it)
        if (made.value(it.key()) != it.value())
            changed << it.key();
    // A save writes only the files whose bytes change, so the index's time
    // says nothing of whether the quit saved; the edited files below do.
    if (lossCase.moment == Moment::WindowShown) {
        EXPECT_EQ(changed.join(QLatin1String(", ")).toStdString(), "") << "reopening alone changed files";
    }
    // A strip takes an edit once the mixer's echo is in: while echoes still
    // come, each file holds the edits or what it held, whole either way.
    if (lossCase.moment == Moment::EditsSettled || lossCase.moment == Moment::SaveRunning) {
        const QStringList edited { QStringLiteral("auxAndMaster"), QStringLiteral("ch0"), QStringLiteral("ch1"),
            QStringLiteral("fxChannelData"), QStringLiteral("fxPreset"), QStringLiteral("groupAndPair"),
            QStringLiteral("lineInData") };
        for (const QString& name : edited)
            EXPECT_TRUE(changed.contains(name))
                << name.toStdString()
                << " does not hold the edits; changed: " << changed.join(QLatin1String(", ")).toStdString();
    }
    QFile index(indexPath());
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    EXPECT_TRUE(index.readAll().contains("\"Lost\"")) << "the index lost the system";
}

INSTANTIATE_TEST_SUITE_P(Moments, LostDisplayTest, ::testing::ValuesIn(lossCases),
    [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

// What a user makes survives every way out of the real program: a system is
// made and edited as the screens would edit it, the program is ended by its
// window's close button, by SIGTERM or by kill -9 once the autosave has run,
// and a second start of the program on the same home shows every value as
// it was set. Offline, and on the demo LAN with the loudspeakers found there.
#include "NetworkSandbox.h"
#include "RunningProgram.h"
#include "UserFolders.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QNetworkInterface>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

using QuillonAppTest::RunningProgram;

enum class WayOut
{
    CloseButton,
    Terminate,
    KillAfterAutosave
};

const char* describe(WayOut way)
{
    switch (way) {
    case WayOut::CloseButton:
        return "the window's close button";
    case WayOut::Terminate:
        return "SIGTERM";
    case WayOut::KillAfterAutosave:
        return "kill -9 after the autosave";
    }
    return "";
}

// A kind of system: how it is made and edited, and the values a user set,
// read back as one JSON value.
struct SystemKind
{
    const char* name;
    const char* type; // the mixer's model word, empty for loudspeakers only
    // Each script returns true; the program's events run between them, as
    // between a user's clicks. Each way out (its number given) sets values
    // of its own, so that devices which outlive the program see a change.
    std::function<QStringList(int way)> edits;
    QString snapshot;
    // The autosave has written the edits into the system's folder.
    std::function<bool(const QString& folder)> saved;
    // True once the system's devices are there, after it is open.
    QString devicesReady = QStringLiteral("true");
};

// Loudspeakers in several groups, each with its own settings.
const QString placeLoudspeakers = QStringLiteral(
    "(function() {"
    " function product(name) { for (var i = 0; i < speakerProducts.count; ++i) {"
    "  var p = speakerProducts.deviceAt(i); if (p.modelName === name) return p } }"
    " function place(name, group) { return speakersModel.newDesignModeSpeaker(product(name), group, -1) }"
    " var left = place('KWD312', mainsLeftGroupModel); var left2 = place('KWD315', mainsLeftGroupModel);"
    " var right = place('KWD312', mainsRightGroupModel); var sub = place('KWD318SBW', subsLeftGroupModel);"
    " var monitor = place('KWD312', speakersModel.monsAtAux(2));"
    " [left, left2].forEach(function(s) { s.delayBypass = false; s.delayAmount = 0.275 });"
    " left.tuning = true; left.gain = 0.42; right.mute = true; right.polarity = true; sub.gain = 0.3;"
    " monitor.delayBypass = false; monitor.delayAmount = 0.04;"
    " left2.eqModel.setBandFreq(2, 0.3); left2.eqModel.setBandGain(2, 0.7); left2.eqModel.setIsBypassed(false);"
    " speakersModel.editSpeakers = false; return true })()");

const QString loudspeakerSnapshot = QStringLiteral(
    "(function() {"
    " var groups = [mainsLeftGroupModel, mainsRightGroupModel, subsLeftGroupModel, subsRightGroupModel];"
    " for (var n = 1; n <= 4; ++n) groups.push(speakersModel.monsAtAux(n));"
    " return groups.map(function(g) { var members = [];"
    "  for (var i = 0; i < g.count; ++i) { var s = g.groupDeviceAt(i); var eq = s.eqModel; var bands = [];"
    "   for (var b = 0; b < 8; ++b) bands.push([eq.getBandFreq(b), eq.getBandGain(b), eq.getBandQ(b)]);"
    "   members.push({ model: s.modelName, gain: s.gain, mute: s.mute, delay: s.delayAmount,"
    "    delayBypass: s.delayBypass, tuning: s.tuning, polarity: s.polarity, eqOn: !eq.isBypassed,"
    "    bands: bands }) }"
    "  return { group: g.name, gain: g.gain, members: members } }) })()");

// A file of the system's folder as a JSON object; empty while it is missing.
QJsonObject savedObject(const QString& folder, const char* name)
{
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

bool loudspeakersSaved(const QString& folder)
{
    return savedObject(folder, "speakers.json").value(QStringLiteral("Speakers")).toArray().size() == 5;
}

const SystemKind loudspeakersOnly { "loudspeakers only", "", [](int) { return QStringList { placeLoudspeakers }; },
    loudspeakerSnapshot, loudspeakersSaved };

// Two instruments from the menu, then a fader, a mute, a pan, an EQ band and
// the dynamics of the first strip, a group, a pair, a channel preset on the
// second strip and the master fader.
const QStringList mixerEdits = {
    QStringLiteral("(function() { instrumentCluster.selectedInstrumentType = 1; var l = instrumentCluster.instruments;"
                   " mixerModel.addInstrument(l[0].instrument, 1); mixerModel.addInstrument(l[1].instrument, 1);"
                   " return true })()"),
    QStringLiteral("(function() { var c = mixerModel.channelAt(0); c.gain = 0.61; c.pan = 0.3; c.mute = true;"
                   " c.eqModel.setBandGain(1, 0.7); c.dynThreshold = 0.4; c.dynRatio = 0.6;"
                   " mixerModel.channelAt(1).gain = 0.2; mixerModel.group(2, 3); mixerModel.pair(4, 5, false);"
                   " return true })()"),
    QStringLiteral("(function() { mixerModel.channelAt(1).preset.loadPreset('Male Vocal 1');"
                   " mixerModel.masterChModel.gain = 0.625; return true })()"),
};

const QString mixerSnapshot = QStringLiteral(
    "(function() { var rows = [];"
    " for (var i = 0; i < mixerModel.count; ++i) { var c = mixerModel.channelAt(i); var eq = [];"
    "  for (var b = 0; b < 4; ++b) eq.push([c.eqFreq(b), c.eqGain(b), c.eqQ(b)]);"
    "  rows.push({ channel: c.channelIndex, name: c.userName, type: c.typeName, preset: c.presetName,"
    "   input: c.inputName, instrument: c.instrument, gain: c.gain, pan: c.pan, mute: c.mute, group: c.group,"
    "   stereo: c.stereoIndex, threshold: c.dynThreshold, ratio: c.dynRatio, eq: eq }) }"
    " return { model: mixerModel.wmModelString, master: mixerModel.masterChModel.gain, rows: rows } })()");

bool mixerSaved(const QString& folder)
{
    return savedObject(folder, "auxAndMaster").value(QStringLiteral("masterChannelGain")).toDouble() == 0.625;
}

const SystemKind mixerOnly { "mixer only", "wm16", [](int) { return mixerEdits; }, mixerSnapshot, mixerSaved };

const SystemKind mixerWithLoudspeakers { "mixer with loudspeakers", "wm16",
    [](int) { return mixerEdits + QStringList { placeLoudspeakers }; },
    QStringLiteral("[%1, %2]").arg(mixerSnapshot, loudspeakerSnapshot),
    [](const QString& folder) { return mixerSaved(folder) && loudspeakersSaved(folder); } };

// On the demo LAN: the three loudspeakers found there, placed in three
// groups and tuned live, beside the mixer's edits. A found loudspeaker shows
// what the device reports, so there the placements are compared, and the
// values are those of the files written (offline above).
QStringList placeFoundLoudspeakers(int way)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    return {
        QStringLiteral("(function() { var found = [];"
                       " for (var i = 0; i < foundSpeakers.count; ++i) found.push(foundSpeakers.deviceAt(i));"
                       " found.sort(function(a, b) { return a.modelName < b.modelName ? -1 : 1 });"
                       " speakersModel.dropFoundSpeaker(found[0], mainsLeftGroupModel, -1);"
                       " speakersModel.dropFoundSpeaker(found[1], mainsRightGroupModel, -1);"
                       " speakersModel.dropFoundSpeaker(found[2], subsLeftGroupModel, -1);"
                       " return found.length === 3 })()"),
        QStringLiteral(
            "(function() { var left = mainsLeftGroupModel.groupDeviceAt(0); left.gain = %1;"
            " left.delayBypass = false; left.delayAmount = %2; left.tuning = %3;"
            " mainsRightGroupModel.groupDeviceAt(0).mute = %4; left.eqModel.setIsBypassed(false);"
            " left.eqModel.setBandGain(2, %5); subsLeftGroupModel.groupDeviceAt(0).gain = %6; return true })()")
            .arg(0.3 + 0.1 * way)
            .arg(0.2 + 0.05 * way)
            .arg(flag(way % 2 == 0), flag(way % 2 == 1))
            .arg(0.6 + 0.05 * way)
            .arg(0.5 - 0.1 * way),
    };
}

const SystemKind mixerWithFoundLoudspeakers { "mixer with the loudspeakers found", "wm16",
    [](int way) { return mixerEdits + placeFoundLoudspeakers(way); },
    QStringLiteral("[%1, [mainsLeftGroupModel, mainsRightGroupModel, subsLeftGroupModel].map(function(g) {"
                   " return g.count === 1 ? g.groupDeviceAt(0).modelName : g.count })]")
        .arg(mixerSnapshot),
    [](const QString& folder) {
        return mixerSaved(folder)
            && savedObject(folder, "speakers.json").value(QStringLiteral("Speakers")).toArray().size() == 3;
    },
    QStringLiteral("[mainsLeftGroupModel, mainsRightGroupModel, subsLeftGroupModel].every(function(g) {"
                   " return g.count === 1 && g.groupDeviceAt(0).isNodeOnline })") };

std::string compact(const QJsonValue& value)
{
    return QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact).toStdString();
}

// Where two readings differ, a line a value ("/rows/3/gain: [0.5] then
// [0]"); empty when they are equal.
std::string difference(const QJsonValue& a, const QJsonValue& b, const std::string& path = "")
{
    std::string found;
    if (a.isObject() && b.isObject()) {
        QStringList keys = a.toObject().keys() + b.toObject().keys();
        keys.removeDuplicates();
        for (const QString& key : keys)
            found += difference(a.toObject().value(key), b.toObject().value(key), path + "/" + key.toStdString());
    } else if (a.isArray() && b.isArray() && a.toArray().size() == b.toArray().size()) {
        for (int i = 0; i < a.toArray().size(); ++i)
            found += difference(a.toArray().at(i), b.toArray().at(i), path + "/" + std::to_string(i));
    } else if (a != b) {
        found = path + ": " + compact(a) + " then " + compact(b) + "\n";
    }
    return found;
}

template <class Base> class RoundTrips : public Base
{
protected:
    // Makes a system of the kind, edits it and ends the program that way;
    // returns the values read back before the end.
    QJsonValue editAndEnd(const SystemKind& kind, WayOut way)
    {
        RunningProgram program(autosaveDelayMs, m_adapter);
        if (!program.ready())
            return QJsonValue();
        const QString name = QStringLiteral("Round Trip");
        program.eval(
            QStringLiteral("appSettings.showMixerOnBoarding = false; appSettings.showSpeakerOnBoarding = false;"
                           " appSettings.showSystemOnBoarding = false"));
        EXPECT_EQ(program.eval(QStringLiteral("lobbySystemListModel.createNewSystemAndSync('%1', '%2')")
                                   .arg(name, QLatin1String(kind.type))),
            QJsonValue(true));
        program.await(QStringLiteral("lobbySystemListModel.currentSystemName === '%1'").arg(name));
        if (*kind.type != '\0')
            program.await(QStringLiteral("mixerModel.inOfflineMode && mixerModel.count > 0"));
        if (!m_adapter.isEmpty())
            program.await(QStringLiteral("foundSpeakers.count === 3"));
        const QJsonValue untouched = program.eval(kind.snapshot);
        for (const QString& edit : kind.edits(static_cast<int>(way)))
            EXPECT_EQ(program.eval(edit), QJsonValue(true)) << edit.toStdString();
        const QJsonValue set = settled(program, kind);
        EXPECT_NE(difference(untouched, set), "") << "the edits changed nothing";
        const QString folder = program.eval(QStringLiteral("lobbySystemListModel.systemPath()")).toString();
        switch (way) {
        case WayOut::CloseButton:
            program.closeWindow();
            break;
        case WayOut::Terminate:
            program.signal(SIGTERM);
            break;
        case WayOut::KillAfterAutosave:
            awaitSaved(folder, kind);
            program.signal(SIGKILL);
            return set;
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.log().toStdString();
        EXPECT_EQ(program.exitCode(), 0) << program.log().toStdString();
        return set;
    }

    // The values the next start shows once its system is open. Values its
    // devices report may come later than the files': they are awaited a
    // while before what it shows counts.
    QJsonValue reopened(const SystemKind& kind, const QJsonValue& set)
    {
        RunningProgram program(autosaveDelayMs, m_adapter);
        if (!program.ready())
            return QJsonValue();
        awaitOpen(program, kind);
        program.await(kind.devicesReady);
        QJsonValue shown = settled(program, kind);
        for (QDeadlineTimer deadline(30000); shown != set && !deadline.hasExpired();)
            shown = settled(program, kind);
        program.closeWindow();
        return shown;
    }

    void quitWhileOpening(const SystemKind& kind)
    {
        RunningProgram program(autosaveDelayMs, m_adapter);
        if (!program.ready())
            return;
        awaitOpen(program, kind);
        program.closeWindow();
    }

    // The system of the last run is the current one again and, with a
    // mixer, its simulation runs: its values may still be on their way.
    static void awaitOpen(RunningProgram& program, const SystemKind& kind)
    {
        program.await(QStringLiteral("lobbySystemListModel.currentSystemName === 'Round Trip'"));
        if (*kind.type != '\0')
            program.await(QStringLiteral("mixerModel.inOfflineMode && mixerModel.count > 0"));
    }

    // What the program shows once the echoes of its last edits are in.
    static QJsonValue settled(RunningProgram& program, const SystemKind& kind)
    {
        program.settle();
        return program.eval(kind.snapshot);
    }

    static QStringList showFiles()
    {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/KWD"))
            .entryList(QDir::Files);
    }

    // Each file is renamed into place whole, which changes the folder.
    static void awaitSaved(const QString& folder, const SystemKind& kind)
    {
        QFileSystemWatcher watcher({ folder });
        QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
        while (!kind.saved(folder))
            ASSERT_TRUE(changed.wait(120000)) << "the autosave wrote nothing into " << folder.toStdString();
    }

    void roundTrip(const SystemKind& kind)
    {
        for (WayOut way : { WayOut::CloseButton, WayOut::Terminate, WayOut::KillAfterAutosave }) {
            SCOPED_TRACE(describe(way));
            const QJsonValue set = editAndEnd(kind, way);
            ASSERT_FALSE(set.isNull());
            EXPECT_EQ(difference(set, reopened(kind, set)), "");
            // Closed while it is still opening the system, it keeps them too
            // (once a kind: the files the autosave left are the barest).
            if (way == WayOut::KillAfterAutosave) {
                quitWhileOpening(kind);
                EXPECT_EQ(difference(set, reopened(kind, set)), "");
            }
            // The show kept beside the system is one file however often the
            // program starts and quits.
            EXPECT_LE(showFiles().size(), 1) << showFiles().join(QStringLiteral(", ")).toStdString();
            QuillonAppTest::emptyUserFolders();
        }
    }

    static constexpr int autosaveDelayMs = 300;
    // The network adapter the program is started on; none offline.
    QString m_adapter;
};

class RoundTripTest : public RoundTrips<QuillonTest::NetworkTest>
{
};

// Runs inside scripts/demo-lan (a ctest entry of its own starts this
// program there): the simulated mixer and loudspeakers are on the LAN of
// the bridge qlan0 and outlive each start of the program, as devices do.
class RoundTripLanTest : public RoundTrips<::testing::Test>
{
protected:
    void SetUp() override
    {
        if (!QNetworkInterface::interfaceFromName(QStringLiteral("qlan0")).isValid())
            GTEST_SKIP() << "runs on the demo LAN, in the entry app_RoundTripTest.OnTheDemoLan";
        ASSERT_TRUE(QuillonTest::insideNetworkSandbox());
        m_adapter = QStringLiteral("qlan0");
    }
};

} // namespace

TEST_F(RoundTripTest, LoudspeakersOnly)
{
    roundTrip(loudspeakersOnly);
}

TEST_F(RoundTripTest, MixerOnly)
{
    roundTrip(mixerOnly);
}

TEST_F(RoundTripTest, MixerWithLoudspeakers)
{
    roundTrip(mixerWithLoudspeakers);
}

TEST_F(RoundTripLanTest, MixerWithTheLoudspeakersFound)
{
    roundTrip(mixerWithFoundLoudspeakers);
}

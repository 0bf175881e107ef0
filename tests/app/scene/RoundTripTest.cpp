// What a user makes survives every way out of the real program. A system is
// made, saved once as made, then edited as the screens would edit it until
// every key its files hold differs from what it was made with, each channel,
// send, slot and loudspeaker to a value of its own; the program is ended by
// its window's close button or SIGTERM (the save on quitting alone: no
// autosave), by kill -9 once the autosave has run, or the user switches to
// another system and back. The next start must show every value as it was
// set, and its files must hold every key as before: the whole home is read,
// so a key or a file nobody edits or compares fails. What the program asks
// is answered by clicking what it shows.
// Offline, and on the demo LAN with the devices found there: there Check
// Connections finds which mixer output feeds which loudspeaker, and the next
// start sends the saved system to the mixer and the loudspeakers, also when
// they were power-cycled in between and came back at their defaults, or
// when they restart or the LAN is cut while the system is open. The devices
// are read back: they hold the system's values.
#include "NetworkSandbox.h"
#include "RunningProgram.h"
#include "SavedFiles.h"
#include "UserFolders.h"

#include "mixerlink/MixerValueTable.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkInterface>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <memory>

namespace {

using QuillonAppTest::NotEdited;
using QuillonAppTest::RunningProgram;
using QuillonAppTest::SavedFiles;

enum class WayOut
{
    CloseButton,
    Terminate,
    KillAfterAutosave,
    SwitchAndBack,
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
    case WayOut::SwitchAndBack:
        return "a switch to another system and back, then the close button";
    }
    return "";
}

// What the demo LAN's devices do while a system is open: the mixer or the
// loudspeakers restart, as after a power cut, or (none restarted) the LAN
// is cut until the program shows every device gone.
struct WhileOpen
{
    const char* restarted;
    const char* what;
};

const WhileOpen loudspeakersRestart { "loudspeakers", "the loudspeakers restart while the system is open" };
const WhileOpen mixerRestarts { "mixer", "the mixer restarts while the system is open" };
const WhileOpen lanCut { nullptr,
    "the LAN is cut while the system is open, until the program shows every device gone" };

// Runs scripts/demo-lan with those arguments (the test runs inside it) and
// gives what it printed.
QByteArray demoLan(const QStringList& arguments)
{
    const QString script = qEnvironmentVariable("QUILLON_DEMO_LAN");
    if (script.isEmpty()) {
        ADD_FAILURE() << "runs inside scripts/demo-lan";
        return {};
    }
    QProcess run;
    run.start(script, arguments);
    const bool ended = run.waitForFinished(150000);
    EXPECT_TRUE(ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0)
        << "demo-lan " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
        << run.readAllStandardError().toStdString();
    return run.readAllStandardOutput();
}

// What the demo LAN's devices hold, one entry a value: "mixer <path>" for
// the mixer's, "<n> <folder>/<name>" for the nth loudspeaker's (KWD312,
// KWD315, KWD318SBW). Read from the devices themselves (demo-lan --read).
using DeviceValues = QMap<QString, QString>;

DeviceValues deviceValues()
{
    DeviceValues values;
    for (const QByteArray& line : demoLan({ QStringLiteral("--read"), QStringLiteral("mixer") }).split('\n')) {
        const QList<QByteArray> fields = line.split('^');
        if (fields.size() >= 3)
            values.insert(QStringLiteral("mixer ") + QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2]));
    }
    int n = 0;
    for (const QByteArray& line : demoLan({ QStringLiteral("--read"), QStringLiteral("loudspeakers") }).split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject node = QJsonDocument::fromJson(line).object().value(QLatin1String("Node")).toObject();
        for (auto folder = node.begin(); folder != node.end(); ++folder) {
            const QJsonObject parameters = folder.value().toObject();
            for (auto parameter = parameters.begin(); parameter != parameters.end(); ++parameter)
                values.insert(
                    QStringLiteral("%1 %2/%3").arg(n).arg(folder.key(), parameter.key()), parameter.value().toString());
        }
        ++n;
    }
    EXPECT_EQ(n, 3) << "loudspeakers read back";
    return values;
}

// Once the condition `when` holds, the script `act` runs (and returns true),
// then the texts `clicks` are clicked in turn, each once it shows (one that
// begins with "#" names a button that shows an icon, by its objectName):
// how the test waits on what it started, and answers what the program asks
// as a user does, by clicking what the screen shows.
struct Step
{
    QString when;
    QString act;
    QStringList clicks = {};
};

// A kind of system: how it is made and edited, and the values a user set,
// read back as one JSON value.
struct SystemKind
{
    const char* name;
    const char* type; // the mixer's model word, empty for loudspeakers only
    // How the new system reaches its mixer, before it is made.
    QList<Step> goLive;
    // Scripts that build the system (places, instruments); each returns
    // true. The program's events run between them, as between a user's
    // clicks. The files written after them are what the edits must change.
    QStringList make;
    // Scripts that set values; each way out (its number given) sets values
    // of its own, so that devices which outlive the program see a change.
    std::function<QStringList(int way)> edits;
    QString snapshot;
    // Kinds of saved values this kind of system has no use for, and why.
    QList<NotEdited> notEdited = {};
    // What the user answers once the system is open again, in turn.
    QList<Step> onOpen = {};
    // True once the system's devices are there, after it is open.
    QString devicesReady = QStringLiteral("true");
    // What the user does after the edits and waits for (Check Connections).
    QList<Step> afterEdits = {};
};

// Files a user keeps beside the system's own (copies made by hand, notes,
// an editor's leftovers): named as the program's files are, with a dot and
// anything after it, a temporary's shape (six letters or digits) among them,
// or the program's prefix without its dot. Each stays as it is, byte for
// byte, whatever the program writes, opens or cleans up.
const char* const userFileNames[] = { "speakers.json.backup", "ch0.backup", "fxPreset.v2copy", "auxAndMaster.before",
    "lineInData.abc123", "mixerSync.Zz9Zz9", "ch1.Q7w2E9", "fxChannelData.json", "speakers.json~", ".speakers.json.swp",
    "quillon-save-ch0.a1B2c3", "Notes for Saturday.txt", "mixerSyncé.old" };

// The effect in each of the mixer's slots: a wm16's, or the demo LAN's
// mixer's given ones. A reverb or a room has five parameters, a delay four,
// a chorus three; past them each slot holds filler ("par[n-6]", one pattern
// a slot).
QStringList effectFiller()
{
    static const int parameters[] = { 5, 4, 3, 5 };
    QStringList filler;
    for (const QString& effect :
        qEnvironmentVariable("QUILLON_DEMO_FX_TYPES", QStringLiteral("0,1,2,3")).split(QLatin1Char(','))) {
        const int kind = effect.toInt();
        filler << (kind >= 0 && kind < 4 ? QStringLiteral("par[%1-6]").arg(parameters[kind] + 1)
                                         : QStringLiteral("(?!)"));
    }
    return filler;
}

// The same, "<slot>.par[n-6]" for every slot.
QString slotsEffectFiller()
{
    QStringList filler = effectFiller();
    for (int slot = 0; slot < filler.size(); ++slot)
        filler[slot].prepend(QStringLiteral("%1\\.").arg(slot));
    return filler.join(QLatin1Char('|'));
}

// The same in the files: each slot's effect and its return's copy of it.
const std::string slotFillerKeys = [] {
    QStringList keys;
    const QStringList filler = effectFiller();
    for (int slot = 0; slot < filler.size(); ++slot)
        keys << QStringLiteral("(fxPreset#/fxPreset%1|fxChannelData#/Fx%2/presetFx)/\\.%3")
                    .arg(slot + 1)
                    .arg(slot)
                    .arg(filler.at(slot));
    return QStringLiteral(".*/(%1)").arg(keys.join(QLatin1Char('|'))).toStdString();
}();

// Values in the files that are the system's identity or the program's
// bookkeeping, not something a user sets; the files' own numbers are made
// one (SavedFiles::kindOf).
const QList<NotEdited> notEdited = {
    { ".*#/appVersion", "the version of the program that wrote the file" },
    { ".*/MySystems/mySystems\\.json#/lobbySystems/N/(systemName|systemType|systemTypeIndex|folder)",
        "the system's name and kind, chosen when it was made" },
    { ".*/MySystems/mySystems\\.json#/lastLobbySystem.*", "which system was open last, by kind" },
    { ".*/lastMixerIPAndTypeFile\\.json#/(ipAddress|wmModel)", "which mixer was connected last" },
    { ".*/MySystems/mySystems\\.json#/lobbySystems/N/date", "when the system was last saved" },
    { ".*/MySystems/mySystems\\.json#/lobbySystems/N/venueLoaded",
        "whether the venue's reverb was recalled once, when the system first opened" },
    { ".*#/(FileVersion|fileVersion)", "the version of the file's layout" },
    { ".*#/(.*/)?(isFactoryPreset|isChannelFactoryPreset|isFxFactoryPreset|fxPresetNIsFactoryPreset)",
        "whether the preset's name is a factory preset's, taken from the name when written" },
    { ".*/fxChannelData#/FxN/fxType", "the effect engine of a return, which only the mixer changes" },
    { ".*/chN#/deviceID", "the LanBus device the mixer reports on the input" },
    { ".*/chN#/selectedPresetIndex",
        "the recalled preset's place among the user's presets, taken from its name (a factory preset has none)" },
    { slotFillerKeys.c_str(),
        "a slot's effect and its return are saved with up to six parameters: past what its kind has, the file's"
        " filler" },
    { ".*/chN#/preset/\\.eq\\.linked",
        "an input's EQ link: no screen sets it and the mixer's line about it is not taken, so the preset's stays" },
    { ".*/mixerSync#/changedOffline", "whether the system holds changes no mixer has yet: set by any edit offline" },
    { ".*/lineInData#/preset/\\.(gate\\..*|eq\\.linked|eq\\.prname|eq\\.prmod)",
        "the channel template's keys the line input has no use for: it has no gate, and its EQ is always linked"
        " and unnamed" },
    { ".*/fxChannelData#/FxN/presetChannel/\\.eq\\.linked", "an effect return's EQ is always linked" },
    { ".*#/Speakers/N/(idString|ipString|macString|keyString|fwVersion|cldVersion|modelname|type|address"
      "|vexlinkAddress|spkWidth|spkHeight)",
        "the loudspeaker's identity, model and size" },
    { ".*#/Speakers/N/(spkFirmStatus|updateChecked|progressPCT|frmUpdateOfflineSpkStatus)",
        "where a firmware update stands" },
    { ".*#/Speakers/N/(deviceStatus|isNodeOnline|locateSweepOn)",
        "whether the device answers, and its momentary locate sweep" },
    { ".*#/Speakers/N/(inNMeter|rcaMeter|ampOut|inNClip|rcaMeterClip|ampOutClip)", "a meter reading" },
    { ".*#/Speakers/N/eqModel/Bands/N/(type|slope)", "each band's filter shape, fixed by the loudspeaker's equaliser" },
    { ".*#/Speakers/N/eqModel/isFlattened",
        "offline, flatten resets the equaliser and turns itself off: the bands and bypass it sets are what is kept" },
    { ".*#/Speakers/KWD31[25] [^/]*/(polarity|lineMode2|thruHighpass)",
        "a full-range loudspeaker has no such control: the value stays its model's" },
    { ".*#/Speakers/KWD318SBW [^/]*/(tuning|micLineInput[12]|lineMode[12]|mix|crossoverBypass)",
        "a subwoofer has no such control: the value stays its model's" },
};

// Keys whose value is the moment of writing or the like, compared by
// nothing: when the system was saved, and the address the protocol gives a
// loudspeaker while it is connected.
const QString volatileKeys = QStringLiteral("(mySystems\\.json#/lobbySystems/[0-9]+/date$)"
                                            "|(#/Speakers/[^/]+/vexlinkAddress$)");

// Saved values of the user's that no edit reaches yet, and why: each is a
// gap in this test, to be closed by an edit, not a reason. Left out of the
// check that every key was edited, and nothing else.
const QList<NotEdited> notYetEdited = {};

// Faults this round trip found that are not mended yet. Each is left out of
// the checks, by the keys of the files (and the snapshot's paths) it shows
// in, and named here so that it is mended rather than forgotten: delete its
// line with the fix and the checks hold it.
struct OpenFault
{
    const char* keys; // over the files' keys, and their kinds
    const char* shown; // over the snapshot's paths ("/rows/10/eq/0/1")
    const char* devices; // over the values read back ("mixer i.3.gate.thresh", "2 Peq/B_1_Gain")
    const char* why;
};

const QList<OpenFault> openFaults = {
};

// Matches nothing while no fault is open.
QString openFaultPattern(const char* OpenFault::*part)
{
    QStringList patterns;
    for (const OpenFault& fault : openFaults)
        patterns << QStringLiteral("(%1)").arg(QLatin1String(fault.*part));
    return patterns.isEmpty() ? QStringLiteral("(?!)") : patterns.join(QLatin1Char('|'));
}

// Device values the system does not set: the loudspeakers' meters and serial numbers;
// the mixer's EQ link and VCAs, which no screen sets; an effect's parameters
// past the ones its kind has (a reverb or a room has five, a delay four, a
// chorus three), which the files carry as filler; the line input's gate,
// which it does not have; the simulated mixer's aux masters past a wm16's
// four, and its inputs past the twenty a system keeps. The loudspeakers'
// LanBus switch is theirs and is not sent with the system: power-cycled
// before the next start, they keep their default (the files keep the
// system's, and are compared).
const QRegularExpression unsetDeviceValues(
    QStringLiteral("^([0-9] ((Output Meters|Info)/|Back Panel/LanBusEnable$)|mixer ([ilf]\\.[0-9]+\\.eq\\.linked"
                   "|i\\.[0-9]+\\.vca)$|mixer f\\.(%1)$|mixer l\\.[0-9]+\\.gate\\."
                   "|mixer (i\\.(2[0-9]|[3-9][0-9])|a\\.[4-9])\\.)")
        .arg(slotsEffectFiller()));

// Where the devices hold other values than expected, one line each. A value
// the device did not report before (none) is not one the system can lose:
// the device held its own default.
std::string deviceDifference(const DeviceValues& expected, const DeviceValues& held)
{
    const QRegularExpression openFaults(openFaultPattern(&OpenFault::devices));
    QStringList keys = expected.keys() + held.keys();
    keys.removeDuplicates();
    keys.sort();
    std::string found;
    for (const QString& key : keys) {
        if (!expected.contains(key) || unsetDeviceValues.match(key).hasMatch() || openFaults.match(key).hasMatch())
            continue;
        const QString was = expected.value(key);
        const QString is = held.value(key, QStringLiteral("(none)"));
        if (was != is)
            found += QStringLiteral("%1: %2 then %3\n").arg(key, was, is).toStdString();
    }
    return found;
}

// Keys the comparisons after a restart leave out.
QString uncomparedKeys()
{
    return volatileKeys + QLatin1Char('|') + openFaultPattern(&OpenFault::keys);
}

// The lines of a snapshot difference that no open fault explains.
std::string unexplained(const std::string& difference)
{
    const QRegularExpression shown(openFaultPattern(&OpenFault::shown));
    std::string kept;
    for (const QString& line : QString::fromStdString(difference).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!shown.match(line).hasMatch())
            kept += line.toStdString() + "\n";
    return kept;
}

// The open faults as kinds of values the coverage check leaves out.
QList<NotEdited> openFaultKinds()
{
    QList<NotEdited> kinds;
    for (const OpenFault& fault : openFaults)
        kinds.append(NotEdited { fault.keys, fault.why });
    return kinds;
}

// The saved-systems index's own values of the open system: the kind of
// venue and the genre (roles of the list model: 261 the venue type, 262
// its index, 263 the genre).
const QString editIndex = QStringLiteral(
    "(function() { for (var i = 0; i < lobbySystemListModel.rowCount(); ++i)"
    "  if (lobbySystemListModel.getIndexData(i) === lobbySystemListModel.currentSystemName) {"
    "   lobbySystemListModel.setIndexData(i, 'ROCK', 263); lobbySystemListModel.setIndexData(i, 2, 262);"
    "   lobbySystemListModel.setIndexData(i, 'MEDIUM VENUE\\n100 - 200 Occupancy', 261);"
    "   return true }"
    " return false })()");

// Loudspeakers in several groups.
const QString placeLoudspeakers = QStringLiteral(
    "(function() {"
    " function product(name) { for (var i = 0; i < speakerProducts.count; ++i) {"
    "  var p = speakerProducts.deviceAt(i); if (p.modelName === name) return p } }"
    " function place(name, group) { return speakersModel.newDesignModeSpeaker(product(name), group, -1) }"
    " place('KWD312', mainsLeftGroupModel); place('KWD315', mainsLeftGroupModel);"
    " place('KWD312', mainsRightGroupModel); place('KWD318SBW', subsLeftGroupModel);"
    " place('KWD312', speakersModel.monsAtAux(2));"
    " speakersModel.editSpeakers = false; return true })()");

// Every placed loudspeaker moved to another group of its kind, as dragging
// it there does.
const QString moveLoudspeakers = QStringLiteral(
    "(function() { var moves = [[mainsLeftGroupModel, mainsRightGroupModel], [mainsRightGroupModel, "
    "mainsLeftGroupModel],"
    "  [subsLeftGroupModel, subsRightGroupModel], [subsRightGroupModel, subsLeftGroupModel],"
    "  [speakersModel.monsAtAux(2), speakersModel.monsAtAux(3)], [speakersModel.monsAtAux(3), "
    "speakersModel.monsAtAux(2)]];"
    " var plan = [];"
    " moves.forEach(function(m) { for (var i = 0; i < m[0].count; ++i) plan.push([m[0].groupDeviceAt(i), m[1]]) });"
    " plan.forEach(function(p) { speakersModel.removeDeviceFromDropGroups(p[0].idString);"
    "  speakersModel.addToVenue(p[0], p[1], -1) });"
    " return plan.length > 0 })()");

// Every placed loudspeaker with settings of its own; the way out's number
// (`way`) moves the values, so that loudspeakers which outlive the program
// see a change.
QString tuneLoudspeakers(int way)
{
    return QStringLiteral(
        "(function() { var w = %1;"
        " var groups = [mainsLeftGroupModel, mainsRightGroupModel, subsLeftGroupModel, subsRightGroupModel];"
        " for (var n = 1; n <= 4; ++n) groups.push(speakersModel.monsAtAux(n));"
        " var k = 0; groups.forEach(function(g) { for (var i = 0; i < g.count; ++i, ++k) { var s = g.groupDeviceAt(i);"
        "  var eq = s.eqModel; s.delayBypass = !s.delayBypass; s.delayAmount = 0.04 + 0.05 * k + 0.01 * w;"
        "  s.tuning = !s.tuning; s.gain = 0.3 + 0.05 * k + 0.02 * w; s.mute = !s.mute; s.polarity = !s.polarity;"
        "  var bypassed = eq.isBypassed; if (k % 2 === 1) eq.isFlattened = !eq.isFlattened;"
        "  eq.setIsBypassed(!bypassed);"
        "  for (var b = 0; b < 8; ++b) { var v = 0.01 * k + 0.002 * b + 0.02 * w;"
        "   eq.setBandFreq(b, 0.3 + v); eq.setBandGain(b, 0.7 - v); eq.setBandQ(b, 0.6 - v) }"
        "  s.micLineInput1 = !s.micLineInput1; s.micLineInput2 = !s.micLineInput2; s.lineMode1 = !s.lineMode1;"
        "  s.lineMode2 = !s.lineMode2; s.mix = !s.mix; s.frontLedOn = !s.frontLedOn; s.thruHighpass = !s.thruHighpass;"
        "  s.crossoverBypass = !s.crossoverBypass; s.lanBusEnable = !s.lanBusEnable; s.editableName = 'Box ' + k + w;"
        "  eq.dsEnabled = !eq.dsEnabled; eq.dsFreq = 0.3 + 0.02 * w; eq.dsThreshold = 0.6; eq.dsRatio = 0.7;"
        "  eq.selectedBand = 3 } });"
        " return true })()")
        .arg(way);
}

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

// Offline no mixer output feeds a loudspeaker.
const NotEdited noConnections { ".*#/Speakers/N/(auxPort|lanBusXLRN|lanBusRCA)",
    "the mixer output that feeds the loudspeaker and the LanBus source each of its inputs hears, found by Check"
    " Connections on a LAN" };

const SystemKind loudspeakersOnly { "loudspeakers only", "", {}, { placeLoudspeakers },
    [](int way) {
        return QStringList { moveLoudspeakers, tuneLoudspeakers(way), editIndex };
    },
    loudspeakerSnapshot, { noConnections } };

// A script's function `inputs()`: every input, in the order of the strips;
// a group's or a pair's inputs (off the list, behind the group's or the
// pair's strip: the rows' roles 257 and 258) in its place.
const QString inputsFunction
    = QStringLiteral("function inputs() { var l = [];"
                     " for (var r = 0; r < mixerModel.rowCount(); ++r) { var at = mixerModel.index(r, 0);"
                     "  var c = mixerModel.data(at, 259); if (c.channelType !== 0) continue;"
                     "  var set = mixerModel.data(at, 257) || mixerModel.data(at, 258);"
                     "  if (!set) { l.push(c); continue }"
                     "  for (var m = 0; m < set.rowCount(); ++m) l.push(set.data(set.index(m, 0), 1)) }"
                     " return l }");

// Two instruments from the menu, on neighbouring inputs, then paired as
// dropping one strip on the other and choosing a pair does.
const QString addInstruments = QStringLiteral(
    "(function() { %1 instrumentCluster.selectedInstrumentType = 1; var l = instrumentCluster.instruments;"
    " mixerModel.addInstrument(l[0].instrument, 1); mixerModel.addInstrument(l[1].instrument, 1);"
    " var used = inputs().filter(function(c) { return c.instrument !== 0 });"
    " mixerModel.pair(used[0].channelIndex, used[1].channelIndex);"
    " return used.length === 2 && used.every(function(c) { return c.stereoIndex !== -1 }) })()")
                                   .arg(inputsFunction);

// The pair taken apart and every strip's instrument replaced; a fader, an
// EQ band and the dynamics of the first strip, the inputs grouped instead,
// a group and a pair of empty inputs, effect presets and the master fader;
// then every strip, aux master and effect return with values of its own
// (mute, solo, pan, input type, another preset, effect sends).
const QStringList mixerEdits = {
    // The pair taken apart by its strip's unpair button, then each strip's
    // instrument replaced by one of another kind, as dropping it on the
    // strip and confirming does.
    QStringLiteral(
        "(function() { %1 instrumentCluster.selectedInstrumentType = 2; var l = instrumentCluster.instruments;"
        " var pairs = []; for (var r = 0; r < mixerModel.rowCount(); ++r) {"
        "  var p = mixerModel.data(mixerModel.index(r, 0), 258); if (p) pairs.push(p.pairId) }"
        " pairs.forEach(function(id) { mixerModel.unPair(id) });"
        " var k = 0; inputs().forEach(function(c) { if (c.instrument !== 0)"
        "  mixerModel.addInstrumentAtChannelSlot(c.channelIndex, l[k++ % l.length].instrument, 2) });"
        " return k > 0 })()")
        .arg(inputsFunction),
    QStringLiteral("(function() { %1 var used = inputs().filter(function(c) { return c.instrument !== 0 });"
                   " var c = used[0]; c.gain = 0.61;"
                   " c.eqModel.setBandGain(1, 0.7); c.dynThreshold = 0.4; c.dynRatio = 0.6; c.dynBypass = true;"
                   " used[1].gain = 0.2; mixerModel.group(used[0].channelIndex, used[1].channelIndex);"
                   " mixerModel.group(6, 7); mixerModel.pair(8, 9, false);"
                   " return used.every(function(u) { return u.group !== -1 && u.stereoIndex === -1 }) })()")
        .arg(inputsFunction),
    // The first slot's effect takes the next preset of its kind (every
    // return takes another one below, which its slot shares).
    QStringLiteral("(function() { var fx = mixerModel.fxModel1.presetFx; var l = fx.presetNameList;"
                   " fx.loadPreset(l[(l.indexOf(fx.presetName) + 1) % l.length]);"
                   " mixerModel.masterChModel.gain = 0.625; mixerModel.masterChModel.mute = true; return true })()"),
    // The strips' model holds the line input and the effect returns after
    // the inputs (the role 259 gives a row's strip); inputs without an
    // instrument keep nothing. A pair's strip (the row's role 258) sets what
    // its inputs share, once for both.
    QStringLiteral(
        "(function() { %1"
        " function other(p, n) { var l = p.presetNameList;"
        "  return l[(l.indexOf(p.presetName) + 1 + n % (l.length - 1)) % l.length] }"
        " function pairOf(c) { for (var r = 0; r < mixerModel.rowCount(); ++r) {"
        "  var p = mixerModel.data(mixerModel.index(r, 0), 258); if (!p) continue;"
        "  for (var m = 0; m < p.rowCount(); ++m) if (p.data(p.index(m, 0), 1) === c) return p } return null }"
        " var strips = inputs().filter(function(c) { return c.instrument !== 0 }); var shared = []; var xs = [];"
        " for (var r = 0; r < mixerModel.rowCount(); ++r) { var s = mixerModel.data(mixerModel.index(r, 0), 259);"
        "  if (s.channelType === 2 || s.channelType === 4) strips.push(s) }"
        " for (var i = 0; i < strips.length; ++i) { var c = strips[i]; var x = i / 50;"
        "  var p = c.channelType === 0 ? pairOf(c) : null;"
        "  if (p === null || shared.indexOf(p) < 0) { var o = p || c;"
        "   if (c.channelType !== 0) c.gain = 0.3 + x;"
        "   else o.inputName = ['Zog RVBi Mic', 'Zog T7i Mic', 'vqm Tp4', 'Direct Box', 'XLR Live Level'][i % 5];"
        "   o.pan = 0.05 + x; o.mute = !o.mute; o.solo = !o.solo;"
        "   if (p) { p.loadPreset(other(c.preset, i)); p.phantom = !p.phantom; p.inputGain = 0.3 + x;"
        "    shared.push(p); xs.push(x) } else c.preset.loadPreset(other(c.preset, i)) }"
        // The legs of a pair share their preset, its gate among it.
        "  if (p) x = xs[shared.indexOf(p)];"
        "  if (c.channelType === 4) c.fxReturnsPreset.loadPreset(other(c.fxReturnsPreset, i));"
        "  c.userName = 'Row ' + i; c.gateThreshold = 0.25 + x;"
        "  c.fxReverb = 0.4 + x; c.fxDelay = 0.3 + x; c.fxChorus = 0.2 + x; c.fxRoom = 0.1 + x;"
        "  c.fxReverbMute = true; c.fxDelayMute = true; c.fxChorusMute = true; c.fxRoomMute = true }"
        " for (var k = 0; k < mixerModel.numAux; ++k) { var a = masterAux.auxChannelAt(k);"
        "  a.gain = 0.3 + 0.1 * k; a.mute = !a.mute; a.solo = !a.solo }"
        " return true })()")
        .arg(inputsFunction),
};

// What the strips show: every input's values and, per aux bus (as the
// strips show them once that bus is chosen), its sends; the line input's and
// the effect returns' own values; the aux masters and the master.
const QString mixerSnapshot = QStringLiteral(
    "(function() { %1 var rows = []; var strips = []; var aux = []; var sends = [];"
    " function fx(c) { return [c.fxReverb, c.fxReverbMute, c.fxDelay, c.fxDelayMute, c.fxChorus, c.fxChorusMute,"
    "  c.fxRoom, c.fxRoomMute] }"
    " var all = inputs(); for (var i = 0; i < all.length; ++i) { var c = all[i]; var eq = [];"
    "  for (var b = 0; b < 4; ++b) eq.push([c.eqFreq(b), c.eqGain(b), c.eqQ(b)]);"
    "  rows.push({ channel: c.channelIndex, name: c.userName, type: c.typeName, preset: c.presetName,"
    "   input: c.inputName, instrument: c.instrument, gain: c.gain, pan: c.pan, mute: c.mute, solo: c.solo,"
    "   phantom: c.phantom, preamp: c.inputGain, group: c.group, stereo: c.stereoIndex, threshold: c.dynThreshold,"
    "   ratio: c.dynRatio, dynamics: c.dynBypass, gate: [c.gateBypass, c.gateThreshold, c.gateDepth, c.gateAttack,"
    "   c.gateRelease, c.gateHold], fx: fx(c), eq: eq }) }"
    " for (var r = 0; r < mixerModel.rowCount(); ++r) { var s = mixerModel.data(mixerModel.index(r, 0), 259);"
    "  if (s.channelType !== 0) strips.push({ type: s.channelType, name: s.userName, preset: s.presetName,"
    "   gain: s.gain, pan: s.pan, mute: s.mute, solo: s.solo }) }"
    " var chosen = mixerModel.selectedAuxIndex;"
    " for (var k = 0; k < mixerModel.numAux; ++k) { var a = masterAux.auxChannelAt(k);"
    "  aux.push([a.gain, a.mute, a.solo]); mixerModel.selectedAuxIndex = k; var bus = [];"
    "  for (var n = 0; n < all.length; ++n) { var t = all[n];"
    "   bus.push([t.auxSendGain, t.auxSendMute, t.auxSendPrePost]) }"
    "  sends.push(bus) }"
    " mixerModel.selectedAuxIndex = chosen;"
    " var effects = []; for (var f = 1; f <= 4; ++f) { var m = mixerModel['fxModel' + f];"
    "  effects.push(m === null ? null"
    "   : [m.type, m.name, m.presetFx.presetName].concat(m.parameters.map(function(p) { return m[p] }))) }"
    " return { model: mixerModel.wmModelString, master: mixerModel.masterChModel.gain, aux: aux, sends: sends,"
    "  rows: rows, strips: strips, effects: effects } })()")
                                  .arg(inputsFunction);

const SystemKind mixerOnly { "mixer only", "wm16", {}, { addInstruments },
    [](int) { return mixerEdits + QStringList { editIndex }; }, mixerSnapshot,
    { { ".*/speakers\\.json#/Speakers", "a mixer without loudspeakers" } } };

const SystemKind mixerWithLoudspeakers { "mixer with loudspeakers", "wm16", {}, { addInstruments, placeLoudspeakers },
    [](int way) {
        return mixerEdits + QStringList { moveLoudspeakers, tuneLoudspeakers(way), editIndex };
    },
    QStringLiteral("[%1, %2]").arg(mixerSnapshot, loudspeakerSnapshot), { noConnections } };

// On the demo LAN: the three loudspeakers found there, each placed where the
// mixer output its input hangs on feeds (demo-lan's cables), then tuned live
// beside the mixer's edits; Check Connections then finds the same places.
const QString placeFoundLoudspeakers
    = QStringLiteral("(function() { var found = {}; var count = foundSpeakers.count;"
                     " for (var i = 0; i < foundSpeakers.count; ++i) found[foundSpeakers.deviceAt(i).modelName] = "
                     "foundSpeakers.deviceAt(i);"
                     " speakersModel.dropFoundSpeaker(found['KWD315'], mainsLeftGroupModel, -1);"
                     " speakersModel.dropFoundSpeaker(found['KWD318SBW'], subsRightGroupModel, -1);"
                     " speakersModel.dropFoundSpeaker(found['KWD312'], speakersModel.monsAtAux(2), -1);"
                     " speakersModel.editSpeakers = false; return count === 3 })()");

const QString lanLoudspeakers
    = QStringLiteral("[mainsLeftGroupModel, subsRightGroupModel, speakersModel.monsAtAux(2)]");

// Which mixer outputs feed a loudspeaker, as the device view shows them.
const QString connectionsShown = QStringLiteral(
    "(function() { var fed = [];"
    " for (var i = 0; i < mixOutModel.rowCount(); ++i)"
    "  fed.push(mixOutModel.data(mixOutModel.index(i, 0), 257).speakerConnected);"
    " for (var k = 0; k < mixerModel.numAux; ++k) fed.push(masterAux.auxChannelAt(k).speakerConnected);"
    " return fed })()");

// Check Connections in the device view: it runs until the outputs that feed
// the loudspeakers are found, and once stopped the mixer leaves its LanBus
// mode.
const QList<Step> checkConnections = {
    { QStringLiteral("true"),
        QStringLiteral("(function() { mixerModel.inDeviceView = true; lanbusDiscoveryThread.startDiscovery = true;"
                       " return true })()") },
    { QStringLiteral("mixerModel.inLanBusMode && (function() { var fed = %1; return fed[0] && fed[1] && fed[3] })()")
            .arg(connectionsShown),
        QStringLiteral("(function() { lanbusDiscoveryThread.startDiscovery = false; return true })()") },
    { QStringLiteral("!mixerModel.inLanBusMode"),
        QStringLiteral("(function() { mixerModel.inDeviceView = false; return true })()") },
};

// The live mixer asks whether the open system goes to it or its settings
// come: a user who opened the system wants it, and sends it.
const Step sendTheSystem { QStringLiteral("sendReceivePrompt.visible"), QString(),
    { QStringLiteral("Send current settings to the mixer hardware"), QStringLiteral("Confirm") } };

// ... or the user takes the mixer's settings, as one who set the mixer up
// on its own does.
const Step receiveTheSettings { QStringLiteral("sendReceivePrompt.visible"), QString(),
    { QStringLiteral("Receive current settings from the mixer hardware"), QStringLiteral("Confirm") } };

// A fader lowered and a mute switched on every input with an instrument,
// as on its strip.
const QString muteAndLower = QStringLiteral(
    "(function() { %1 var used = inputs().filter(function(c) { return c.instrument !== 0 });"
    " used.forEach(function(c) { c.mute = !c.mute; c.gain = c.gain / 2 }); return used.length > 0 })()")
                                 .arg(inputsFunction);

const SystemKind mixerWithFoundLoudspeakers { "mixer with the loudspeakers found", "wm16",
    // The new system is sent to the mixer found on the LAN, as the connection
    // page does with "Send current settings to the mixer hardware" (the sync
    // action 1).
    {
        { QStringLiteral("true"),
            QStringLiteral("(function() { lobbySystemListModel.syncAction = 1;"
                           " mixerModel.connectToDevice('10.77.0.11', 'wm16'); return true })()") },
        // The screens show the mixer online from its model line on; its
        // state (the effect types among it) comes once the handshake is
        // done, under the overlay. Edits made before would be replaced.
        { QStringLiteral("connectingOverlay.visible || sendingOverlay.visible"), QStringLiteral("true") },
        { QStringLiteral("!mixerModel.isDisconnected && !mixerModel.inOfflineMode && !connectingOverlay.visible"
                         " && !sendingOverlay.visible"),
            QStringLiteral("true") },
    },
    { addInstruments, placeFoundLoudspeakers },
    [](int way) {
        return mixerEdits + QStringList { tuneLoudspeakers(way), editIndex };
    },
    QStringLiteral("[%1, %2, %3]").arg(mixerSnapshot, loudspeakerSnapshot, connectionsShown),
    { { ".*#/Speakers/N/group",
          "a gap: the loudspeakers are moved to other groups offline only; moved on the LAN, the files kept their"
          " first groups, not examined yet" },
        { ".*#/Speakers/KWD315 [^/]*/auxPort",
            "the KWD315 hangs on the mixer's first output, whose number is the one a loudspeaker starts with" },
        { ".*#/Speakers/[^/]+/(lanBusXLR2|lanBusRCA)",
            "the demo LAN's cables feed each loudspeaker's XLR 1 input only: Check Connections finds the others "
            "empty" },
        { ".*#/Speakers/[^/]+/lanBusXLR1",
            "the LanBus source on XLR 1 is the cable's: the loudspeakers hear it from their first evening on, so"
            " Check Connections finds it as it was made (it is compared after every restart)" } },
    // The mixer asks whether the system goes to it or its settings come: the
    // system is sent. The loudspeakers found again are matched to their
    // places once the loudspeaker page asks ("Open Show"): the user goes
    // there by the mode switch under the top bar (it reads "Mixer") and its
    // loudspeaker icon, answers that they stand where they stood, and sends
    // them the system's settings.
    { sendTheSystem,
        { QStringLiteral("!sendingOverlay.visible && speakersModel.canAutomatch"), QString(),
            { QStringLiteral("Mixer"), QStringLiteral("#speakerModeButton"),
                QStringLiteral("YES, THE SPEAKERS ARE IN THE SAME LOCATIONS-- AUTOMATCH"), QStringLiteral("OK") } } },
    QStringLiteral("!mixerModel.isDisconnected && !mixerModel.inOfflineMode && !sendingOverlay.visible"
                   " && %1.every(function(g) { return g.count === 1 && g.groupDeviceAt(0).isNodeOnline })")
        .arg(lanLoudspeakers),
    checkConnections };

// Fails with the lines found, under what they are.
void expectNone(const std::string& found, const char* what)
{
    if (!found.empty())
        ADD_FAILURE() << what << ":\n" << found;
}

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
    } else if (a != b && !(a.isDouble() && b.isDouble() && std::abs(a.toDouble() - b.toDouble()) < 1e-9)) {
        // Files carry fewer digits than the screens' sums (0.4 + 0.02).
        found = path + ": " + compact(a) + " then " + compact(b) + "\n";
    }
    return found;
}

// A value of its own for the mixer's line that changes `was`, as the value
// table describes it: a switch turned over, a position moved within its
// range (by a step that `own` makes differ from every other value's), a text
// replaced. A value the file does not hold yet is the table's default.
QString otherValue(const Vorp::MixerValueDescription& value, const QJsonValue& was, int own)
{
    using Kind = Vorp::MixerValueKind;
    switch (value.kind) {
    case Kind::Text:
        return QStringLiteral("Edit %1").arg(own);
    case Kind::Switch:
    case Kind::ExactSwitch:
        return QString::number(1 - std::lround(was.isBool() ? double(was.toBool()) : was.toDouble(value.initial)));
    default:
        break;
    }
    const double from = was.isBool() ? double(was.toBool()) : was.toDouble(value.initial);
    const double step = 0.2 + 0.0005 * (own % 400);
    if (value.kind != Kind::Position)
        return QString::number(from + step);
    // Toward the far end of the range, so that the value stays within it.
    const double span = value.maximum - value.minimum;
    return QString::number(from - value.minimum < span / 2 ? from + step * span : from - step * span);
}

// The mixer's own values kept in the system's files, each as the mixer's
// line that sets it to something else, as an edit on the screens sends it
// ("...ch3#/preset/.eq.b1.gain" 0.3 becomes "SETD^i.3.eq.b1.gain^0.55"):
// generated from the files, so a value the mixer holds is never left out.
// What each value is, and the word of a strip's own key, is the value
// table's (MixerValueTable), which the wire and file checks read too.
QStringList linesChangingMixerValues(const SavedFiles& made)
{
    // Where the files keep the mixer's values, and the line path of each: a
    // preset's key is its path below the strip's; "\w" is the word of the
    // strip's or the send's own key (the last capture).
    static const struct
    {
        QRegularExpression key;
        const char* path; // \1, \2 the key's captures
    } places[] = {
        { QRegularExpression(QStringLiteral("/ch([0-9]+)#/preset/\\.([a-z0-9.]+)$")), "i.\\1.\\2" },
        { QRegularExpression(QStringLiteral("/ch([0-9]+)#/auxSendsValues/([0-9]+)/(auxSend[A-Za-z]+[0-9]+)$")),
            "i.\\1.aux.\\2.\\w" },
        { QRegularExpression(QStringLiteral("/ch([0-9]+)#/(phantom|preamp)$")), "i.\\1.\\w" },
        { QRegularExpression(QStringLiteral("/lineInData#/preset/\\.([a-z0-9.]+)$")), "l.0.\\1" },
        { QRegularExpression(QStringLiteral("/fxChannelData#/Fx([0-9]+)/preset(?:Channel|Fx)/\\.([a-z0-9.]+)$")),
            "f.\\1.\\2" },
    };
    QStringList lines;
    // Each value gets one of its own, so that one written in another's place
    // shows.
    int own = 0;
    for (auto it = made.values().begin(); it != made.values().end(); ++it) {
        for (const auto& place : places) {
            const QRegularExpressionMatch match = place.key.match(it.key());
            if (!match.hasMatch())
                continue;
            QString path = QLatin1String(place.path);
            if (path.contains(QLatin1String("\\w"))) {
                const QString key = match.captured(match.lastCapturedIndex());
                const Vorp::MixerValueDescription* described = Vorp::MixerValueTable::forFileKey(key);
                if (described == nullptr || described->word == nullptr) {
                    ADD_FAILURE() << "the value table gives no line word for the key " << it.key().toStdString();
                    continue;
                }
                path.replace(QLatin1String("\\w"), QLatin1String(described->word));
            }
            for (int n = 1; n <= match.lastCapturedIndex(); ++n)
                path.replace(QStringLiteral("\\%1").arg(n), match.captured(n));
            const std::string word = path.section(QLatin1Char('.'), -1).toStdString();
            const Vorp::MixerValueDescription* value = Vorp::MixerValueTable::forWord(word);
            if (value == nullptr) {
                ADD_FAILURE() << "the value table does not describe " << path.toStdString();
                continue;
            }
            const QString other = otherValue(*value, it.value(), own++);
            lines << QStringLiteral("SETD^%1^%2").arg(path, other);
            // The line input's two sides are one strip: each takes the value.
            if (path.startsWith(QLatin1String("l.0.")))
                lines << QStringLiteral("SETD^l.1.%1^%2").arg(path.mid(4), other);
            // An input's preamp and phantom power are the preamp's as well,
            // which the mixer reports on a path of its own.
            static const QRegularExpression preamp(QStringLiteral("^i\\.([0-9]+)\\.(gain|phantom)$"));
            if (const QRegularExpressionMatch input = preamp.match(path); input.hasMatch())
                lines << QStringLiteral("SETD^hw.%1.%2^%3").arg(input.captured(1), input.captured(2), other);
        }
    }
    return lines;
}

template <class Base> class RoundTrips : public Base
{
protected:
    struct Ended
    {
        QJsonValue shown; // what the program showed before its end
        SavedFiles files; // what its folders held after it
        DeviceValues devices; // what the demo LAN's devices held at its end
    };

    // Makes a system of the kind, edits it and ends the program that way.
    Ended editAndEnd(const SystemKind& kind, WayOut way)
    {
        // Each way is an evening of its own: the demo LAN's devices start it
        // at their defaults.
        if (!m_adapter.isEmpty()) {
            powerCycle("mixer");
            powerCycle("loudspeakers");
        }
        RunningProgram program(way == WayOut::KillAfterAutosave ? autosaveDelayMs : noAutosave, m_adapter);
        if (!program.ready())
            return {};
        program.eval(
            QStringLiteral("appSettings.showMixerOnBoarding = false; appSettings.showSpeakerOnBoarding = false;"
                           " appSettings.showSystemOnBoarding = false"));
        EXPECT_EQ(program.eval(QStringLiteral("lobbySystemListModel.createNewSystemAndSync('%1', '%2')")
                                   .arg(systemName, QLatin1String(kind.type))),
            QJsonValue(true));
        awaitOpen(program, kind);
        // The first start's note on the loudspeakers' firmware is read and
        // closed, as a user does: what the program asks later waits behind it.
        take(program,
            { { QStringLiteral("kwd300FirmwareInstructionOverlay.visible"), QString(), { QStringLiteral("Continue") } },
                { QStringLiteral("!kwd300FirmwareInstructionOverlay.visible"), QString() } });
        take(program, kind.goLive);
        if (!m_adapter.isEmpty())
            program.await(QStringLiteral("foundSpeakers.count === 3"));
        // The effect slots come with the mixer's (or the simulation's) report,
        // the returns' preset lists with its answer to the link's question.
        if (*kind.type != '\0')
            program.await(QStringLiteral(
                "mixerModel.fxModel1 !== null && mixerModel.fxModel4 !== null && (function() {"
                " for (var i = 0; i < mixerModel.rowCount(); ++i) { var c = mixerModel.data(mixerModel.index(i, 0), "
                "259);"
                "  if (c.channelType === 4 && c.fxReturnsPreset.presetNameList.length < 2) return false }"
                " return true })()"));
        for (const QString& step : kind.make)
            EXPECT_EQ(program.eval(step), QJsonValue(true)) << step.toStdString();
        const QJsonValue made = settled(program, kind);
        EXPECT_TRUE(program.save());
        const SavedFiles madeFiles = SavedFiles::read(QDir::homePath());
        const QString folder = program.eval(QStringLiteral("lobbySystemListModel.systemPath()")).toString();
        placeUserFiles(folder);

        for (const QString& edit : kind.edits(static_cast<int>(way)))
            EXPECT_EQ(program.eval(edit), QJsonValue(true)) << edit.toStdString();
        for (const QString& line : linesChangingMixerValues(madeFiles))
            EXPECT_TRUE(program.mixer(line));
        take(program, kind.afterEdits);
        Ended ended { settled(program, kind), {}, {} };
        EXPECT_NE(difference(made, ended.shown), "") << "the edits changed nothing";
        switch (way) {
        case WayOut::CloseButton:
            program.closeWindow();
            break;
        case WayOut::Terminate:
            program.signal(SIGTERM);
            break;
        case WayOut::KillAfterAutosave:
            awaitSaved(folder, madeFiles);
            program.signal(SIGKILL);
            break;
        case WayOut::SwitchAndBack:
            switchAndBack(program, kind, ended.shown);
            program.closeWindow();
            break;
        }
        if (way != WayOut::KillAfterAutosave) {
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.log().toStdString();
            EXPECT_EQ(program.exitCode(), 0) << program.log().toStdString();
        }
        ended.files = SavedFiles::read(QDir::homePath());
        expectUserFilesKept("after the way out");
        // What the program left on the devices, read once it has ended.
        if (!m_adapter.isEmpty())
            ended.devices = deviceValues();
        expectNone(QuillonAppTest::untouchedKeys(
                       madeFiles, ended.files, notEdited + notYetEdited + kind.notEdited + openFaultKinds()),
            "saved values that no edit changed (edit them, or say why they are not the user's)");
        return ended;
    }

    // Puts the user's files into the system's folder: a copy of the
    // system's file whose name they begin with, else bytes of their own (a
    // line break of each kind, bytes that are no text).
    void placeUserFiles(const QString& folder)
    {
        m_userFiles.clear();
        for (const char* name : userFileNames) {
            const QString fileName = QString::fromUtf8(name);
            QFile original(folder + QLatin1Char('/') + fileName.section(QLatin1Char('.'), 0, 0));
            const QByteArray bytes = QFileInfo(original).isFile() && original.open(QIODevice::ReadOnly)
                ? original.readAll()
                : QByteArray("kept by hand: ") + name + QByteArray("\r\n\n\xff\x00\x01", 6);
            QFile copy(folder + QLatin1Char('/') + fileName);
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size()) << name;
            m_userFiles.insert(copy.fileName(), bytes);
        }
    }

    // The user's files are all still there, byte for byte.
    void expectUserFilesKept(const char* when) const
    {
        std::string found;
        for (auto it = m_userFiles.begin(); it != m_userFiles.end(); ++it) {
            QFile file(it.key());
            if (!file.open(QIODevice::ReadOnly))
                found += it.key().toStdString() + " (gone)\n";
            else if (file.readAll() != it.value())
                found += it.key().toStdString() + " (changed)\n";
        }
        expectNone(found, (std::string("the user's files in the system's folder, ") + when).c_str());
    }

    // Each step once its condition holds.
    static void take(RunningProgram& program, const QList<Step>& steps)
    {
        for (const Step& step : steps) {
            program.await(step.when);
            if (!step.act.isEmpty()) {
                EXPECT_EQ(program.eval(step.act), QJsonValue(true)) << step.act.toStdString();
            }
            for (const QString& text : step.clicks) {
                const bool clicked
                    = text.startsWith(QLatin1Char('#')) ? program.press(text.mid(1)) : program.click(text);
                EXPECT_TRUE(clicked) << text.toStdString();
            }
        }
    }

    // Another system is made and opened, then this one again: it shows what
    // it showed, and switching wrote nothing of the other into its files.
    void switchAndBack(RunningProgram& program, const SystemKind& kind, const QJsonValue& shown)
    {
        EXPECT_TRUE(program.save());
        const SavedFiles before = SavedFiles::read(QDir::homePath());
        EXPECT_EQ(program.eval(QStringLiteral("lobbySystemListModel.createNewSystemAndSync('Elsewhere', '')")),
            QJsonValue(true));
        program.await(QStringLiteral("lobbySystemListModel.currentSystemName === 'Elsewhere'"));
        program.settle();
        EXPECT_EQ(program.eval(QStringLiteral("(function() { for (var i = 0; i < lobbySystemListModel.rowCount(); ++i)"
                                              "  if (lobbySystemListModel.getIndexData(i) === '%1') {"
                                              "   lobbySystemListModel.setCurrentLobbySystem(i); return true }"
                                              " return false })()")
                                   .arg(systemName)),
            QJsonValue(true));
        awaitOpen(program, kind);
        // Opened again beside its live mixer, the system is sent to it.
        if (!m_adapter.isEmpty() && *kind.type != '\0')
            take(program, { sendTheSystem, { QStringLiteral("!sendingOverlay.visible"), QStringLiteral("true") } });
        EXPECT_EQ(unexplained(difference(shown, settledOn(program, kind, shown))), "") << "after the switch back";
        EXPECT_TRUE(program.save());
        // The other system's own files and its entry come on top.
        // The index gains the other system, which moves this one's entry; it
        // is compared whole after the next start.
        static const QString others = QStringLiteral("Elsewhere|mySystems\\.json#|") + uncomparedKeys();
        expectNone(QuillonAppTest::changedValues(before, SavedFiles::read(QDir::homePath()), others),
            "the switch changed what the system's files hold");
        expectUserFilesKept("after a switch to another system and back");
    }

    // The next start of the program: what it shows and what it writes once
    // the system is open again, once saved by hand and once by quitting.
    void reopenAndCompare(const SystemKind& kind, const Ended& ended)
    {
        {
            RunningProgram program(noAutosave, m_adapter);
            if (!program.ready())
                return;
            awaitOpen(program, kind);
            // Found devices that differ from the system are asked about first.
            take(program, kind.onOpen);
            program.await(kind.devicesReady);
            EXPECT_EQ(unexplained(difference(ended.shown, settledOn(program, kind, ended.shown))), "");
            expectDevicesHold(ended.devices);
            EXPECT_TRUE(program.save());
            expectNone(QuillonAppTest::changedValues(ended.files, SavedFiles::read(QDir::homePath()), uncomparedKeys()),
                "what the reopened system saves");
            expectUserFilesKept("once the system is open again");
            program.closeWindow();
        }
        expectNone(QuillonAppTest::changedValues(ended.files, SavedFiles::read(QDir::homePath()), uncomparedKeys()),
            "what the reopened system saves on quitting");
        expectUserFilesKept("after the next start's quit");
    }

    void quitWhileOpening(const SystemKind& kind)
    {
        RunningProgram program(noAutosave, m_adapter);
        if (!program.ready())
            return;
        awaitOpen(program, kind);
        program.closeWindow();
        expectUserFilesKept("after a quit while the system opened");
    }

    // The next start, once the system of the last run is open again; null
    // when the program did not come up.
    std::unique_ptr<RunningProgram> startAgain(const SystemKind& kind) const
    {
        auto program = std::make_unique<RunningProgram>(noAutosave, m_adapter);
        if (!program->ready())
            return nullptr;
        awaitOpen(*program, kind);
        return program;
    }

    // The system of the last run is the current one again and, with a
    // mixer, the mixer or its simulation answers: its values may still be on
    // their way.
    static void awaitOpen(RunningProgram& program, const SystemKind& kind)
    {
        program.await(QStringLiteral("lobbySystemListModel.currentSystemName === '%1'").arg(systemName));
        if (*kind.type != '\0')
            program.await(
                QStringLiteral("mixerModel.count > 0 && (mixerModel.inOfflineMode || !mixerModel.isDisconnected)"));
    }

    // What the program shows once the echoes of its last edits are in.
    static QJsonValue settled(RunningProgram& program, const SystemKind& kind)
    {
        program.settle();
        return program.eval(kind.snapshot);
    }

    // Values its devices report may come later than the files': they are
    // awaited a while before what it shows counts.
    static QJsonValue settledOn(RunningProgram& program, const SystemKind& kind, const QJsonValue& expected)
    {
        QJsonValue shown = settled(program, kind);
        for (QDeadlineTimer deadline(30000); shown != expected && !deadline.hasExpired();)
            shown = settled(program, kind);
        return shown;
    }

    static QString showFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/KWD");
    }

    static QStringList showFiles() { return QDir(showFolder()).entryList(QDir::Files); }

    // Each file is renamed into place whole, which changes its folder; the
    // autosave has run once the system's folder no longer holds what it
    // held as made, and it has written the last edits once neither that
    // folder nor the show's changes for several of its delays.
    static void awaitSaved(const QString& folder, const SavedFiles& made)
    {
        QFileSystemWatcher watcher({ folder, showFolder() });
        QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
        const auto ofFolder = [&](const SavedFiles& files) {
            QMap<QString, QJsonValue> values;
            const QString below = QDir(QDir::homePath()).relativeFilePath(folder) + QLatin1Char('/');
            for (auto it = files.values().begin(); it != files.values().end(); ++it)
                if (it.key().startsWith(below))
                    values.insert(it.key(), it.value());
            return values;
        };
        const auto was = ofFolder(made);
        while (ofFolder(SavedFiles::read(QDir::homePath())) == was)
            ASSERT_TRUE(changed.wait(120000)) << "the autosave wrote nothing into " << folder.toStdString();
        while (changed.wait(6 * autosaveDelayMs)) { }
    }

    // The system is made, edited, closed and opened again, and its answers
    // given (the mixer sent, the loudspeakers pushed); then its devices
    // drop and come back while it is open. They come back to the system's
    // values, and nothing of the system changes, on screen or in its files.
    void whileOpen(const SystemKind& kind, const WhileOpen& event)
    {
        SCOPED_TRACE(event.what);
        const Ended ended = editAndEnd(kind, WayOut::CloseButton);
        ASSERT_FALSE(ended.shown.isNull());
        {
            const std::unique_ptr<RunningProgram> started = startAgain(kind);
            if (!started)
                return;
            RunningProgram& program = *started;
            take(program, kind.onOpen);
            program.await(kind.devicesReady);
            EXPECT_EQ(unexplained(difference(ended.shown, settledOn(program, kind, ended.shown))), "");
            expectDevicesHold(ended.devices);
            if (event.restarted != nullptr) {
                powerCycle(event.restarted);
            } else {
                demoLan({ QStringLiteral("--lan"), QStringLiteral("down") });
                // A lost mixer carries on as its simulation: offline, not disconnected.
                program.await(QStringLiteral("mixerModel.inOfflineMode && %1.every(function(g) {"
                                             " return g.count === 1 && !g.groupDeviceAt(0).isNodeOnline })")
                                  .arg(lanLoudspeakers));
                demoLan({ QStringLiteral("--lan"), QStringLiteral("up") });
            }
            expectDevicesHold(ended.devices);
            program.await(kind.devicesReady);
            EXPECT_EQ(unexplained(difference(ended.shown, settledOn(program, kind, ended.shown))), "");
            EXPECT_TRUE(program.save());
            expectNone(QuillonAppTest::changedValues(ended.files, SavedFiles::read(QDir::homePath()), uncomparedKeys()),
                "what the system saves after its devices came back");
            program.closeWindow();
        }
        expectNone(QuillonAppTest::changedValues(ended.files, SavedFiles::read(QDir::homePath()), uncomparedKeys()),
            "what the system saves on quitting after its devices came back");
        expectUserFilesKept("after its devices came back");
        QuillonAppTest::emptyUserFolders();
    }

    // The system is opened again beside its mixer and the user takes the
    // mixer's settings (Receive), then edits it; the mixer restarts and
    // comes back holding other values (every input's mute and fader). The
    // edits stay, on screen and in the files; the program asks again, the
    // user sends the system, and the mixer holds it.
    void receiveThenMixerRestarts(const SystemKind& kind)
    {
        const Ended ended = editAndEnd(kind, WayOut::CloseButton);
        ASSERT_FALSE(ended.shown.isNull());
        const std::unique_ptr<RunningProgram> started = startAgain(kind);
        if (!started)
            return;
        RunningProgram& program = *started;
        // Received instead of sent; the loudspeakers are answered for as before.
        take(program,
            QList<Step> { receiveTheSettings, { QStringLiteral("!receivingOverlay.visible"), QString() } }
                + kind.onOpen.mid(1));
        program.await(kind.devicesReady);
        EXPECT_EQ(program.eval(muteAndLower), QJsonValue(true));
        for (const QString& line : linesChangingMixerValues(ended.files))
            EXPECT_TRUE(program.mixer(line));
        const QJsonValue edited = settled(program, kind);
        EXPECT_NE(difference(ended.shown, edited), "") << "the edits after the Receive changed nothing";
        EXPECT_TRUE(program.save());
        const SavedFiles files = SavedFiles::read(QDir::homePath());
        const DeviceValues devices = deviceValues();
        QTemporaryDir folder;
        const QString holding = folder.filePath(QStringLiteral("holding"));
        writeOtherMixerValues(holding);
        demoLan({ QStringLiteral("--restart"), QStringLiteral("mixer"), QStringLiteral("--holding"), holding });
        const bool asked = program.await(QStringLiteral("sendReceivePrompt.visible"));
        // Whatever the mixer reported, it replaced no edit.
        EXPECT_EQ(unexplained(difference(edited, settled(program, kind))), "") << "once the mixer was back";
        EXPECT_TRUE(program.save());
        expectNone(QuillonAppTest::changedValues(files, SavedFiles::read(QDir::homePath()), uncomparedKeys()),
            "what the system saves once the mixer was back");
        // Not asked, the clicks fail, naming what the screen shows.
        take(program, { sendTheSystem });
        if (!asked)
            return;
        program.await(kind.devicesReady);
        expectDevicesHold(devices);
        EXPECT_EQ(unexplained(difference(edited, settledOn(program, kind, edited))), "") << "once sent again";
        EXPECT_TRUE(program.save());
        expectNone(QuillonAppTest::changedValues(files, SavedFiles::read(QDir::homePath()), uncomparedKeys()),
            "what the system saves once sent again");
        program.closeWindow();
        expectNone(QuillonAppTest::changedValues(files, SavedFiles::read(QDir::homePath()), uncomparedKeys()),
            "what the system saves on quitting");
        expectUserFilesKept("after the mixer came back");
        QuillonAppTest::emptyUserFolders();
    }

    // What the demo LAN's mixer holds, as its lines, with every input's mute
    // turned over and its fader moved: a mixer that kept other values.
    static void writeOtherMixerValues(const QString& path)
    {
        static const QRegularExpression mute(QStringLiteral("^SETD\\^i\\.[0-9]+\\.mute\\^"));
        static const QRegularExpression fader(QStringLiteral("^SETD\\^i\\.[0-9]+\\.mix\\^"));
        QByteArray lines;
        for (const QByteArray& line : demoLan({ QStringLiteral("--read"), QStringLiteral("mixer") }).split('\n')) {
            const QString text = QString::fromUtf8(line);
            const QByteArray value = line.mid(line.lastIndexOf('^') + 1);
            if (mute.match(text).hasMatch())
                lines += line.left(line.lastIndexOf('^') + 1) + (value.toDouble() != 0 ? "0" : "1") + '\n';
            else if (fader.match(text).hasMatch())
                lines += line.left(line.lastIndexOf('^') + 1) + (value.toDouble() == 0.765 ? "0.5" : "0.765") + '\n';
            else if (!line.isEmpty())
                lines += line + '\n';
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(lines) == lines.size()) << path.toStdString();
    }

    // The demo LAN's devices come to hold `expected` (what they held when the
    // system was edited); read until they do, a minute at most.
    void expectDevicesHold(const DeviceValues& expected)
    {
        if (m_adapter.isEmpty())
            return;
        std::string found = deviceDifference(expected, deviceValues());
        for (QDeadlineTimer deadline(60000); !found.empty() && !deadline.hasExpired();)
            found = deviceDifference(expected, deviceValues());
        expectNone(found, "what the devices hold (the system's values, then the devices')");
    }

    void roundTrip(const SystemKind& kind, std::initializer_list<WayOut> ways)
    {
        for (WayOut way : ways) {
            SCOPED_TRACE(describe(way));
            const Ended ended = editAndEnd(kind, way);
            ASSERT_FALSE(ended.shown.isNull());
            SCOPED_TRACE(powerCycles(way) ? "the devices power-cycled before the next start" : "");
            if (powerCycles(way)) {
                powerCycle("mixer");
                powerCycle("loudspeakers");
            }
            reopenAndCompare(kind, ended);
            // Closed while it is still opening the system, it keeps them too
            // (once a kind: the files the autosave left are the barest).
            if (way == WayOut::KillAfterAutosave) {
                quitWhileOpening(kind);
                reopenAndCompare(kind, ended);
            }
            // The show kept beside the system is one file however often the
            // program starts and quits.
            EXPECT_LE(showFiles().size(), 1) << showFiles().join(QStringLiteral(", ")).toStdString();
            QuillonAppTest::emptyUserFolders();
        }
    }

    void roundTrip(const SystemKind& kind)
    {
        roundTrip(kind, { WayOut::CloseButton, WayOut::Terminate, WayOut::KillAfterAutosave, WayOut::SwitchAndBack });
    }

    // On the demo LAN the devices of a system ended by a signal come back at
    // their defaults before the next start: only what it sends them counts.
    bool powerCycles(WayOut way) const
    {
        return !m_adapter.isEmpty() && (way == WayOut::Terminate || way == WayOut::KillAfterAutosave);
    }

    // Restarts the demo LAN's mixer or loudspeakers, as after a power cut.
    static void powerCycle(const char* devices) { demoLan({ QStringLiteral("--restart"), QLatin1String(devices) }); }

    static inline const QString systemName = QStringLiteral("Round Trip");
    static constexpr int autosaveDelayMs = 300;
    // Longer than any run: only the save on quitting writes.
    static constexpr int noAutosave = 24 * 3600 * 1000;
    // The network adapter the program is started on; none offline.
    QString m_adapter;
    // The user's files put into the system's folder, by path, and their bytes.
    QMap<QString, QByteArray> m_userFiles;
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
            GTEST_SKIP() << "runs on the demo LAN, in the entries app_RoundTripTest.OnTheDemoLan.*";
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

// Every way out; switched to another system and back, the system is opened
// again beside its live mixer, which asks whether it is sent.
TEST_F(RoundTripLanTest, MixerWithTheLoudspeakersFound)
{
    roundTrip(mixerWithFoundLoudspeakers);
}

// The devices drop and come back while the system is open, each way in an
// entry of its own (app_RoundTripTest.OnTheDemoLan.*, run side by side).
TEST_F(RoundTripLanTest, LoudspeakersRestartWhileOpen)
{
    whileOpen(mixerWithFoundLoudspeakers, loudspeakersRestart);
}

TEST_F(RoundTripLanTest, MixerRestartsWhileOpen)
{
    whileOpen(mixerWithFoundLoudspeakers, mixerRestarts);
}

TEST_F(RoundTripLanTest, LanCutWhileOpen)
{
    whileOpen(mixerWithFoundLoudspeakers, lanCut);
}

// After a Receive the system's edits are its own: a mixer back with other
// values is asked about, never taken.
TEST_F(RoundTripLanTest, ReceiveThenMixerRestarts)
{
    receiveThenMixerRestarts(mixerWithFoundLoudspeakers);
}

// The demo LAN's mixer holds other effects in its slots than a wm16 starts
// with (QUILLON_DEMO_FX_TYPES, given by the entries
// app_RoundTripTest.OnTheDemoLan.OtherEffectsInTheSlots*).
class RoundTripOtherEffectsTest : public RoundTripLanTest
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QUILLON_DEMO_FX_TYPES"))
            GTEST_SKIP() << "runs on a demo LAN whose mixer holds other effects";
        RoundTripLanTest::SetUp();
    }
};

// Every kind in a slot not its own: each slot keeps its kind, preset and
// parameters through the barest files and a switch and back.
TEST_F(RoundTripOtherEffectsTest, OtherEffectsInTheSlots)
{
    roundTrip(mixerWithFoundLoudspeakers, { WayOut::KillAfterAutosave, WayOut::SwitchAndBack });
}

// The slots' effects turned further, so that every kind sits in every slot
// once: through the barest files and the devices' power cut alone.
TEST_F(RoundTripOtherEffectsTest, EffectsTurnedFurther)
{
    roundTrip(mixerWithFoundLoudspeakers, { WayOut::KillAfterAutosave });
}

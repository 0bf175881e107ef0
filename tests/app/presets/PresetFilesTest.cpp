/*
 * Tests how presets travel between a strip, its JSON file below the documents folder and the
 * mixer's store. Each test works either offline, where recalls are answered from files or embedded
 * presets, or connected to the simulated mixer, where sent() returns the lines received since the
 * last call. A bare sent() therefore throws away the lines of the preparation, so that the next
 * one shows the tested step alone. Saves and file recalls are checked right after the call, while
 * lists, echoes and the mixer's answers come through the event loop and are waited for.
 */
#include "../core/TestFiles.h"
#include "PresetFixture.h"
#include "QtCommaDecimalLocale.h"

#include "core/FileProblems.h"
#include "mixer/GlobalFXModel.h"
#include "presets/PresetEqCh.h"
#include "presets/PresetFiles.h"
#include "presets/PresetFx.h"
#include "presets/PresetGateCh.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtTest/QSignalSpy>

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/stat.h>

using namespace Vorp;
using namespace PresetsTest;
using MixerChannelsTest::linesWith;

namespace {

class PresetFilesTest : public PresetFixture
{
protected:
    // Static, so that a lambda without captures can call it. A failed ASSERT_TRUE leaves this
    // helper only; the test that called it goes on.
    static void writeFile(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // WriteOnly empties a file that is already there, so a test can write the same path again
        // with other content.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Returns an empty object when the file cannot be opened or holds no JSON object. Since it
    // returns a value it cannot use ASSERT_TRUE, so after a failed open the caller still goes on
    // with that empty object.
    static QJsonObject readObject(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Every file below the documents folder.
    static QStringList documentFiles()
    {
        QStringList files;
        QDirIterator it(documentsFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(documentsFolder).relativeFilePath(it.next()));
        // The iterator promises no order; sorted lists can be compared with == before and after a
        // step.
        files.sort();
        return files;
    }
};

} // namespace

TEST_F(PresetFilesTest, OfflineASavedPresetIsWrittenListedAndReadBackAtOnce)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    goOffline();
    input(2)->preset()->loadPresetFromJsonData(QStringLiteral("Start"), json({ { ".eq.bass", 0.25 } }), false);
    input(2)->preset()->savePreset(QStringLiteral("My Preset"));
    const QString path = presetFolder(QStringLiteral("ch")) + QStringLiteral("/My Preset.json");
    const QJsonObject saved = readObject(path);
    // One value was loaded, yet the file has all 36 keys of a channel preset.
    EXPECT_EQ(saved.size(), 36);
    EXPECT_EQ(saved.value(QStringLiteral(".eq.bass")).toDouble(), 0.25);

    PresetFx* fx = model->fxChannelAt(1)->fxReturnsPreset();
    fx->savePreset(QStringLiteral("My Echo"));
    EXPECT_EQ(readObject(presetFolder(fx->type()) + QStringLiteral("/My Echo.json")).size(), 6);
    // The offline link answers the store by having the channel and effect presets list their folders.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Neither input 7 nor effect 2 has saved anything so far: finding the names there shows
        // that the new lists reach presets other than the one that saved.
        return input(7)->preset()->userPresetList().contains(QStringLiteral("My Preset"))
            && model->fxChannelAt(2)->fxReturnsPreset()->userPresetList().contains(QStringLiteral("My Echo"));
    }));
    EXPECT_TRUE(input(7)->preset()->presetNameList().contains(QStringLiteral("My Preset")));
    // So do the equaliser and dynamics presets, which the pages' save windows store.
    input(7)->eqPreset()->savePreset(QStringLiteral("My Eq"));
    input(7)->dynPreset()->savePreset(QStringLiteral("My Dyn"));
    // Checked without waiting: the file is written within the call, and just the lists need the
    // event loop.
    EXPECT_TRUE(QFile::exists(presetFolder(QStringLiteral("eqch")) + QStringLiteral("/My Eq.json")));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Equality, not contains: each list must hold this one name and nothing from the other
        // preset types' folders.
        return input(3)->eqPreset()->userPresetList() == QStringList { QStringLiteral("My Eq") }
        && input(3)->dynPreset()->userPresetList() == QStringList { QStringLiteral("My Dyn") };
    }));
    EXPECT_TRUE(input(7)->eqPreset()->presetNameList().contains(QStringLiteral("My Eq")));

    // Offline a user preset is read from its file within the call.
    input(5)->preset()->loadPreset(QStringLiteral("My Preset"));
    EXPECT_FALSE(input(5)->preset()->loadPending());
    EXPECT_EQ(input(5)->preset()->presetJson().value(QStringLiteral(".eq.bass")).toDouble(), 0.25);
    EXPECT_EQ(input(5)->presetName(), QStringLiteral("My Preset"));
    EXPECT_FALSE(input(5)->isFactoryPreset());

    // Renaming and deleting offline leave the files alone.
    input(5)->preset()->renamePreset(QStringLiteral("My Preset"), QStringLiteral("Other"));
    input(5)->preset()->deletePreset(QStringLiteral("My Preset"));
    EXPECT_TRUE(QFile::exists(path));
}

// A channel preset holds the channel's EQ, dynamics and gate values, and no
// switch but the EQ's and the gate's: these 36 keys, in its template, the
// user's file and the mixer's store line alike, whatever the strip shows.
TEST_F(PresetFilesTest, AChannelPresetHoldsExactlyTheChannelKeys)
{
    // The expected keys are spelled out here instead of being taken from templateJson, since the
    // template is itself under test.
    QStringList keys;
    for (const char* key :
        { "linked", "bypass", "prname", "prmod", "easy", "bass", "mid", "treble", "lpf.freq", "hpf.freq" })
        keys << QStringLiteral(".eq.") + QLatin1String(key);
    for (int band = 1; band <= 4; ++band)
        for (const char* value : { "freq", "q", "gain" })
            keys << QStringLiteral(".eq.b%1.%2").arg(band).arg(QLatin1String(value));
    for (const char* key : { "threshold", "gain", "ratio", "softknee", "attack", "outgain", "release" })
        keys << QStringLiteral(".dyn.") + QLatin1String(key);
    for (const char* key : { "enabled", "bypass", "thresh", "attack", "hold", "release", "depth" })
        keys << QStringLiteral(".gate.") + QLatin1String(key);
    // QJsonObject::keys returns its keys sorted, so the expected list has to be sorted for the
    // comparisons below.
    keys.sort();
    // 10 EQ keys, 4 bands of 3 values, 7 dynamics keys and 7 gate keys: 10 + 12 + 7 + 7 = 36.
    ASSERT_EQ(keys.size(), 36);

    connectTo(QStringLiteral("wm16"));
    input(2)->setEqBypass(true);
    input(2)->setDynBypass(true);
    // Drops the lines the two bypass switches caused.
    sent();
    Preset* preset = input(2)->preset();
    EXPECT_EQ(preset->templateJson().keys(), keys);
    ASSERT_EQ(preset->savePreset(QStringLiteral("Mine")), QString());
    EXPECT_EQ(readObject(presetFolder(QStringLiteral("ch")) + QStringLiteral("/Mine.json")).keys(), keys);
    const QByteArray store = "WRITEPRESET^ch^u:Mine^";
    const QList<QByteArray> stored = linesWith(sent(), store);
    // Must stop the test on failure, because first() below needs a list that is not empty.
    ASSERT_EQ(stored.size(), 1);
    // The preset's JSON follows the prefix on the same line, so cutting off the prefix's length
    // leaves the JSON alone.
    EXPECT_EQ(QJsonDocument::fromJson(stored.first().mid(store.size())).object().keys(), keys);
}

// A user's preset saved while the channel preset kept the dynamics switch
// (and with the EQ off) still recalls from its file: the extra key is left
// out, and the EQ and dynamics come on.
TEST_F(PresetFilesTest, AUserPresetSavedWithTheDynamicsSwitchStillRecalls)
{
    goOffline();
    Preset* preset = input(3)->preset();
    QJsonObject older = preset->templateJson();
    older.insert(QStringLiteral(".dyn.ratio"), 0.625);
    older.insert(QStringLiteral(".dyn.bypass"), 1);
    older.insert(QStringLiteral(".eq.bypass"), 1);
    older.insert(QStringLiteral(".gate.thresh"), 0.125);
    // Only ".dyn.bypass" is new. The other three keys are in the template already and just change
    // their values, so 36 + 1 = 37.
    ASSERT_EQ(older.size(), 37);
    writeFile(presetFolder(QStringLiteral("ch")) + QStringLiteral("/Older.json"), QJsonDocument(older).toJson());
    // The file was written without the preset's help, so its list of names is read from the folder
    // again.
    preset->loadLocalPresetNames();
    // Both blocks start bypassed; otherwise the two false values at the end would prove nothing
    // about the recall.
    input(3)->setEqBypass(true);
    input(3)->setDynBypass(true);

    QSignalSpy refused(model.get(), &MixerModel::presetRefused);
    preset->loadPreset(QStringLiteral("Older"));
    EXPECT_FALSE(preset->loadPending());
    EXPECT_TRUE(refused.isEmpty());
    EXPECT_EQ(input(3)->presetName(), QStringLiteral("Older"));
    EXPECT_EQ(preset->presetJson().keys(), preset->templateJson().keys());
    // The gate's value is the last the recall sends: once it shows, every echo is in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return input(3)->gateThreshold() == 0.125; }));
    EXPECT_DOUBLE_EQ(input(3)->dynRatio(), 0.625);
    EXPECT_FALSE(input(3)->dynBypass());
    EXPECT_FALSE(input(3)->eqBypass());
}

// A save that cannot be written (a full disk) keeps the old file, sends
// nothing to the mixer and says why.
TEST_F(PresetFilesTest, AFailedSaveKeepsTheOldFileSendsNothingAndSaysWhy)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    connectTo(QStringLiteral("wm16"));
    Preset* preset = input(2)->preset();
    EXPECT_EQ(preset->savePreset(QStringLiteral("Mine")), QString());
    const QString path = presetFolder(QStringLiteral("ch")) + QStringLiteral("/Mine.json");
    const QByteArray older = QuillonAppTest::readFile(path);
    ASSERT_FALSE(older.isEmpty());
    EXPECT_EQ(linesWith(sent(), "WRITEPRESET").size(), 1);

    // Gives the preset something new to save. With unchanged values, equal bytes below could not
    // tell a kept file from one written again.
    preset->loadPresetFromJsonData(QStringLiteral("Other"), json({ { ".eq.bass", 0.25 } }), false);
    // Drops the lines this load sent, so the last check sees the failed save alone.
    sent();
    QString problem;
    {
        // A preset of 36 keys takes far more than 16 bytes, so the write must fail. The block ends
        // the limit before the results are compared.
        QuillonAppTest::FileSizeLimit limit(16);
        problem = preset->savePreset(QStringLiteral("Mine"));
    }
    // The system's reason, in the user's language.
    EXPECT_EQ(problem, QStringLiteral("Could not save preset: ") + QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(QuillonAppTest::readFile(path), older);
    EXPECT_TRUE(sent().isEmpty());
}

// A preset writes its file through the owner it is handed, whatever mixer
// model it serves (or none): once that owner has shut, nothing is written even
// while the mixer model's own owner is still open.
TEST_F(PresetFilesTest, APresetWritesThroughTheOwnerItIsHanded)
{
    goOffline();
    const QString refused = QStringLiteral("Could not save preset: files are not written any more.");
    const struct
    {
        const char* preset;
        MixerModel* mixer;
        bool ownerShut;
        // What savePreset must return: empty when the file is written, otherwise the message for
        // the user.
        QString answer;
    } cases[] = {
        { "of no mixer model", nullptr, false, QString() },
        { "of the mixer model, its owner shut", model.get(), true, refused },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        // Declared before the preset that writes through it, so it is destroyed after the preset.
        SystemFileWriter owner;
        if (c.ownerShut)
            owner.quitSave();
        Preset preset(owner, c.mixer, QStringLiteral("ch"));
        // Listed anew in each round, because the first round leaves a file behind.
        const QStringList before = documentFiles();
        EXPECT_EQ(preset.savePreset(QStringLiteral("Mine")), c.answer);
        const bool written = QFile::exists(preset.localFolder() + QStringLiteral("/Mine.json"));
        EXPECT_EQ(written, c.answer.isEmpty());
        if (!written) {
            // Compares the whole documents folder, so a leftover under another name would fail
            // too.
            EXPECT_EQ(documentFiles(), before);
        }
    }
    // The fixture's own writer was open throughout, so the refusal can only have come from the
    // owner handed to the preset.
    EXPECT_TRUE(fileWriter.open());
}

// A user preset that is no JSON object is refused with a message before the
// strip takes its name; nothing is applied and the blocks stay bypassed.
TEST_F(PresetFilesTest, ADamagedPresetIsRefusedAndNothingIsApplied)
{
    goOffline();
    const QString folder = presetFolder(QStringLiteral("ch"));
    QSignalSpy refused(model.get(), &Vorp::MixerModel::presetRefused);
    // An object cut short, an array and a bare number: none of them gives a JSON object.
    for (const QByteArray& content : { QByteArray("{\".eq.bass\": 0.5"), QByteArray("[1, 2]"), QByteArray("7") }) {
        SCOPED_TRACE(content.toStdString());
        writeFile(folder + QStringLiteral("/Broken.json"), content);
        Vorp::MixerChModel* strip = input(3);
        // Set again in each round, so that every content meets a strip whose blocks are bypassed.
        strip->setEqBypass(true, true);
        strip->setDynBypass(true, true);
        // Offline nothing reaches the wire: the blocks staying bypassed and
        // the name untaken show that nothing was applied.
        strip->preset()->loadPreset(QStringLiteral("Broken"));
        EXPECT_TRUE(strip->eqBypass());
        EXPECT_TRUE(strip->dynBypass());
        EXPECT_NE(strip->presetName(), QStringLiteral("Broken"));
        EXPECT_FALSE(strip->preset()->loadPending());
    }
    // One refusal for each of the three contents. It must hold before last() is used.
    ASSERT_EQ(refused.size(), 3);
    EXPECT_EQ(refused.last().at(0).toString(), QStringLiteral("The preset \"Broken\" is damaged and was not loaded."));
}

// A preset file that is there but cannot be read (a pipe in its place, one
// too large) is not applied, and the user hears why instead of nothing.
TEST_F(PresetFilesTest, AnUnreadablePresetFileIsNoticedWithItsReason)
{
    goOffline();
    const QString folder = presetFolder(QStringLiteral("ch"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct
    {
        const char* name;
        // Puts the unreadable entry at the path. A plain blocking open of a pipe that nobody
        // writes to does not return, so a loader that simply opened the path would hang here. The
        // large file is one byte over the limit.
        std::function<void(const QString&)> make;
        const char* reason;
    } cases[] = {
        { "Piped", [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
            "not a regular file" },
        { "Huge",
            [](const QString& path) { writeFile(path, QByteArray(int(Vorp::PresetFiles::maxFileBytes) + 1, ' ')); },
            "larger than" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + QLatin1Char('/') + QLatin1String(c.name) + QStringLiteral(".json");
        c.make(path);
        input(3)->preset()->loadPreset(QString::fromLatin1(c.name));
        // The notice is looked up by the path with " (read)" behind it, so this key has to match
        // the one used when the failed read is reported.
        const QString notice = Vorp::FileProblems::shared()->message(path + QStringLiteral(" (read)"));
        EXPECT_TRUE(notice.contains(path) && notice.contains(QLatin1String(c.reason))) << notice.toStdString();
        EXPECT_FALSE(input(3)->preset()->loadPending());
    }
}

// The mixer's answer for a recall is held to the same rule.
TEST_F(PresetFilesTest, ADamagedAnswerFromTheMixerIsRefusedAndNothingIsSent)
{
    QSignalSpy refused(model.get(), &Vorp::MixerModel::presetRefused);
    connectTo(QStringLiteral("wm16"));
    Preset* preset = input(1)->preset();
    // The recall has to be waiting before the answer below arrives, and both must name the same
    // preset.
    preset->loadPreset(QStringLiteral("Mine"));
    sent();
    fromMixer({ "READPRESET^ch^u:Mine^{broken" });
    EXPECT_TRUE(QTest::qWaitFor([&] { return refused.size() == 1; }));
    EXPECT_FALSE(preset->loadPending());
    // The dot after the 1 matters: without it, lines for inputs 10 and 11 would match as well.
    EXPECT_TRUE(linesWith(sent(), "SETD^i.1.").isEmpty());
}

TEST_F(PresetFilesTest, OfflineAFactoryRecallIsAnsweredFromTheEmbeddedPresetAndEchoedToTheChannel)
{
    goOffline();
    Preset* preset = input(1)->preset();
    // Called for its effect, not its result: the wait below needs the factory names, which arrive
    // later.
    preset->presetList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return preset->isFactoryPreset(QStringLiteral("Kick Drum")); }));
    input(1)->setDynBypass(true, true);
    preset->loadPreset(QStringLiteral("Kick Drum"));
    // An exact comparison on purpose: the ratio has to survive the way through the echo without
    // being rounded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return input(1)->dynRatio() == 0.481096; }));
    EXPECT_FALSE(input(1)->dynBypass());
    EXPECT_FALSE(preset->loadPending());
}

TEST_F(PresetFilesTest, AnEqualiserPresetSavedBeforeAnyValueClearsTheOthersAndSendsOnlyTheLowPass)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    connectTo(QStringLiteral("wm16"));
    PresetEqCh blank(fileWriter, model.get(), nullptr);
    blank.savePreset(QStringLiteral("Blank"));
    const QJsonObject saved = readObject(presetFolder(QStringLiteral("eqch")) + QStringLiteral("/Blank.json"));
    EXPECT_EQ(saved.size(), 23);
    EXPECT_EQ(saved.value(QStringLiteral(".eq.lpf.freq")).toDouble(), 1.0);

    Preset* eq = input(5)->eqPreset();
    // Gives the preset values that the blank file lacks, so that the recall has something to
    // clear.
    eq->loadPresetFromJsonData(
        QStringLiteral("Filled"), json({ { ".eq.b1.gain", 0.3 }, { ".deesser.ratio", 0.4 } }), false);
    sent();
    eq->loadPresetFromFile(QStringLiteral("Blank"));
    EXPECT_FALSE(eq->loadPending());
    // The list must hold exactly this line: a null in the file sends nothing, and the number 1.0
    // goes out as "1".
    EXPECT_EQ(linesWith(sent(), "SETD^i.5."), QList<QByteArray>({ "SETD^i.5.eq.lpf.freq^1" }));
    int nulls = 0;
    for (const QJsonValue& value : eq->presetJson())
        nulls += value.isNull() ? 1 : 0;
    // 23 keys less the low pass, the one with a number. The band gain and the de-esser ratio
    // loaded above are null again.
    EXPECT_EQ(nulls, 22);
}

TEST_F(PresetFilesTest, NamesThatWouldLeaveTheFolderOrSplitALineAreRefused)
{
    connectTo(QStringLiteral("wm16"));
    const QString folder = presetFolder(QStringLiteral("ch"));
    Preset* preset = input(4)->preset();
    // Outside the type's folder, where "../x" would lead.
    writeFile(QFileInfo(folder).path() + QStringLiteral("/x.json"), "{\".eq.bass\":0.875}");
    // Listed after x.json was placed, so a difference later can come only from the calls in the
    // loop.
    const QStringList before = documentFiles();
    // The first three would leave the folder, go below it or make a hidden file. The fourth would
    // start a second command after its line break, the fifth is one character over the limit of
    // 64, and the last is empty.
    const QString names[] = { QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral(".h"),
        QStringLiteral("a\nSETD^i.0.mix^1"), QString(65, QLatin1Char('n')), QString() };
    for (const QString& name : names) {
        preset->savePreset(name);
        preset->loadPresetFromFile(name);
        EXPECT_FALSE(preset->loadPending()) << name.toStdString();
    }
    // 0.875 stands in x.json alone, so finding it here would mean that "../x" had been read.
    EXPECT_NE(preset->presetJson().value(QStringLiteral(".eq.bass")).toDouble(), 0.875);
    EXPECT_EQ(documentFiles(), before);
    // "PRESET^" is the common ending of WRITEPRESET^ and READPRESET^, so this covers the saves and
    // the recalls.
    EXPECT_TRUE(linesWith(sent(), "PRESET^").isEmpty());
    // A caret is a file name but no line field.
    preset->savePreset(QStringLiteral("a^b"));
    // This call also empties the mixer's record, so the count of 1 below belongs to the
    // 64-character name alone.
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/a^b.json")));
    // 64 characters are a name.
    preset->savePreset(QString(64, QLatin1Char('n')));
    EXPECT_EQ(linesWith(sent(), "WRITEPRESET").size(), 1);
}

TEST_F(PresetFilesTest, AValueThatWouldSplitALineIsNotSentButTheFileIsWritten)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    connectTo(QStringLiteral("wm16"));
    Preset* preset = input(4)->preset();
    preset->loadPresetFromJsonData(QStringLiteral("Shared"),
        json({ { ".eq.prname", "a^b" }, { ".eq.bass", 0.25 }, { ".eq.prmod", "x\ny" }, { ".eq.treble", 0.75 } }),
        false);
    const QList<QByteArray> lines = sent();
    // A value that cannot go on a line costs just its own line; the two numbers beside it are
    // still sent, with a decimal point.
    EXPECT_TRUE(lines.contains("SETD^i.4.eq.bass^0.25"));
    EXPECT_TRUE(lines.contains("SETD^i.4.eq.treble^0.75"));
    // ".eq.pr" covers both ".eq.prname" and ".eq.prmod".
    EXPECT_TRUE(linesWith(lines, ".eq.pr").isEmpty());
    preset->savePreset(QStringLiteral("Shared"));
    // The store line carries the whole preset at once, so a single "a^b" in it holds the entire
    // line back.
    EXPECT_TRUE(linesWith(sent(), "WRITEPRESET").isEmpty());
    EXPECT_EQ(readObject(presetFolder(QStringLiteral("ch")) + QStringLiteral("/Shared.json"))
                  .value(QStringLiteral(".eq.prname"))
                  .toString(),
        QStringLiteral("a^b"));
}

TEST_F(PresetFilesTest, TheFolderListsVisibleFlatNamesWithoutTheirJsonEnding)
{
    goOffline();
    const QString folder = presetFolder(QStringLiteral("ch"));
    for (const char* file : { "Good.json", "My.Preset.json", ".h.json", "notes.txt" })
        writeFile(folder + QLatin1Char('/') + QLatin1String(file), "{}");
    // A folder that ends like a preset file must not be listed.
    QDir().mkpath(folder + QStringLiteral("/Folder.json"));
    Preset* preset = input(0)->preset();
    preset->loadLocalPresetNames();
    QStringList listed = preset->userPresetList();
    listed.sort();
    // Only the last ending is cut: taking the name up to the first dot would turn "My.Preset" into
    // "My".
    EXPECT_EQ(listed, (QStringList { QStringLiteral("Good"), QStringLiteral("My.Preset") }));
    // The name listed is the name that reads the file back.
    writeFile(folder + QStringLiteral("/My.Preset.json"), "{\".eq.bass\":0.125}");
    preset->loadPreset(QStringLiteral("My.Preset"));
    EXPECT_EQ(preset->presetJson().value(QStringLiteral(".eq.bass")).toDouble(), 0.125);
}

TEST_F(PresetFilesTest, AnOversizedFileIsRefused)
{
    goOffline();
    const QString path = presetFolder(QStringLiteral("ch")) + QStringLiteral("/Huge.json");
    writeFile(path, "{\".eq.bass\":0.5}");
    QFile file(path);
    // Growing the file keeps the JSON at its start and makes it 16777217 bytes long. The 0.5 is
    // still there to be found, so the last check would catch a loader that took the head of the
    // file.
    ASSERT_TRUE(file.resize(16 * 1024 * 1024 + 1));
    Preset* preset = input(0)->preset();
    preset->loadPresetFromFile(QStringLiteral("Huge"));
    EXPECT_FALSE(preset->loadPending());
    EXPECT_NE(preset->presetJson().value(QStringLiteral(".eq.bass")).toDouble(), 0.5);
}

TEST_F(PresetFilesTest, TheGatePresetUsesTheChannelGateKeys)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    connectTo(QStringLiteral("wm16"));
    PresetGateCh gate(fileWriter, model.get());
    // Ties the preset to input 2: its values then follow the mixer's lines for that input, and a
    // recall sends its lines there.
    gate.setSelectedChannelIndex(2);
    // Six keys, one fewer than the seven gate keys inside a channel preset.
    EXPECT_EQ(gate.presetJson().size(), 6);
    fromMixer({ "SETD^i.2.gate.depth^0.125" });
    EXPECT_EQ(gate.presetJson().value(QStringLiteral(".gate.depth")).toDouble(), 0.125);
    gate.savePreset(QStringLiteral("Tight"));
    EXPECT_EQ(readObject(presetFolder(QStringLiteral("gate")) + QStringLiteral("/Tight.json")).size(), 6);
    sent();
    gate.loadPresetFromJsonData(QStringLiteral("Tight"), json({ { ".gate.thresh", 0.5 } }), false);
    // The JSON names the threshold alone, yet the depth of 0.125 goes out too: a key missing from
    // the JSON keeps its value and is sent again, unlike a null, which clears it. The expected
    // order is that of the keys, depth before thresh.
    EXPECT_EQ(linesWith(sent(), "SETD^i.2.gate."),
        QList<QByteArray>({ "SETD^i.2.gate.depth^0.125", "SETD^i.2.gate.thresh^0.5" }));
}

#include "../core/TestFiles.h"
#include "CapturedLog.h"

#include "core/ApplicationFolders.h"
#include "core/FileProblems.h"
#include "core/SystemFileWriter.h"
#include "mixer/LanBusDeviceStore.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "mixer/MixerSystemFiles.h"
#include "presets/PresetCh.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

using namespace Vorp;
using namespace MixerLinkTest;

namespace {

// A wm16 root model without a mixer, its store in a temporary data folder.
class LanBusDeviceStoreTest : public ::testing::Test
{
protected:
    // Outlives the models, which write through it.
    SystemFileWriter fileWriter;

    void SetUp() override
    {
        dataFolder = data.path();
        ASSERT_TRUE(QDir().mkpath(storeFolder()));
        model = std::make_unique<MixerModel>(fileWriter);
        model->setWmModelString(QStringLiteral("wm16"));
        model->finishLoading(QString(), MixerModel::WM16);
        input = model->channelModelAt(3);
        model->lanBusStore().setClock([this] { return now; });
    }

    void TearDown() override
    {
        model.reset();
        dataFolder.clear();
    }

    QString storeFolder() const { return data.path() + QStringLiteral("/lanbus"); }
    QString record(const QString& id) const { return storeFolder() + '/' + id + QStringLiteral(".json"); }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QJsonObject object(const QString& path) { return QJsonDocument::fromJson(contents(path)).object(); }

    static void writeFile(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QStringList everyFile() const
    {
        QStringList found;
        QDirIterator it(data.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next().mid(data.path().size());
        found.sort();
        return found;
    }

    QTemporaryDir data;
    // The store's clock: it lists its folder again only when this moves on.
    std::chrono::steady_clock::time_point now;
    std::unique_ptr<MixerModel> model;
    MixerChModel* input = nullptr;
};

} // namespace

TEST_F(LanBusDeviceStoreTest, AnInputWithoutDeviceStoresNothing)
{
    input->setMute(true);
    model->writeChannelProperty(3, QStringLiteral("mute"), true);
    model->writeChannelData(3);
    model->readAndSetChannelData(3);
    model->readAndSetChannelPresetData(3);
    EXPECT_TRUE(everyFile().isEmpty());
}

// A property change of a device's input writes the whole record when there
// is none yet or the one there is damaged, and one key into a sound record.
TEST_F(LanBusDeviceStoreTest, APropertyChangeKeepsTheRecordWhole)
{
    const QJsonObject full = [&] {
        input->setDeviceId(QStringLiteral("T9-001"));
        input->setGain(0.25);
        input->setMute(true);
        model->lanBusStore().flush();
        return MixerSystemFiles::channelRecord(*input);
    }();
    const struct
    {
        const char* name;
        bool exists;
        QByteArray text;
    } cases[] = {
        { "missing", false, {} },
        { "not JSON", true, "{\"gain\": 0.9," },
        { "an array", true, "[1, 2]" },
        { "empty", true, "" },
    };
    for (const auto& c : cases) {
        QFile::remove(record(QStringLiteral("T9-001")));
        if (c.exists)
            writeFile(record(QStringLiteral("T9-001")), c.text);
        CapturedLog log;
        input->setSolo(true);
        QJsonObject expected = full;
        expected.insert(QStringLiteral("solo"), true);
        EXPECT_EQ(object(record(QStringLiteral("T9-001"))), expected) << c.name;
        EXPECT_EQ(log.contains(QStringLiteral("Couldn't parse file:")), c.exists) << c.name;
        input->setSolo(false);
        model->lanBusStore().flush();
    }
    // Written compact, as the store's records are.
    EXPECT_FALSE(contents(record(QStringLiteral("T9-001"))).contains('\n'));

    // A sound record takes the one key and keeps the others as they were.
    QJsonObject stored = full;
    stored.insert(QStringLiteral("gain"), 0.5);
    writeFile(record(QStringLiteral("T9-001")), QJsonDocument(stored).toJson());
    input->setPan(0.2);
    model->lanBusStore().flush();
    stored.insert(QStringLiteral("pan"), 0.2);
    EXPECT_EQ(object(record(QStringLiteral("T9-001"))), stored);
    input->setDynBypass(true);
    model->lanBusStore().flush();
    stored.insert(QStringLiteral("dynBypass"), true);
    EXPECT_EQ(object(record(QStringLiteral("T9-001"))), stored);
}

TEST_F(LanBusDeviceStoreTest, ADeviceTakesItsStoredSettingsAndANewOneIsStored)
{
    input->setDeviceId(QStringLiteral("RVBi-7"));
    // New: the record comes from the input.
    input->setGain(0.3, true);
    model->readAndSetChannelData(3);
    EXPECT_EQ(object(record(QStringLiteral("RVBi-7"))), MixerSystemFiles::channelRecord(*input));

    // Known: the input takes the record, and nothing is written back.
    QJsonObject stored = MixerSystemFiles::channelRecord(*input);
    stored.insert(QStringLiteral("gain"), 0.7);
    stored.insert(QStringLiteral("userName"), QStringLiteral("Lead"));
    stored.insert(QStringLiteral("phantom"), true);
    stored.insert(QStringLiteral("dynBypass"), true);
    const QByteArray text = QJsonDocument(stored).toJson(QJsonDocument::Indented);
    writeFile(record(QStringLiteral("RVBi-7")), text);
    model->readAndSetChannelData(3);
    EXPECT_DOUBLE_EQ(input->gain(), 0.7);
    EXPECT_EQ(input->userName(), QStringLiteral("Lead"));
    EXPECT_TRUE(input->phantom());
    EXPECT_TRUE(input->dynBypass());
    EXPECT_EQ(contents(record(QStringLiteral("RVBi-7"))), text);

    // The same record again is not rewritten (the indented text stays).
    model->writeChannelData(3);
    EXPECT_EQ(contents(record(QStringLiteral("RVBi-7"))), text);
}

// Each new device id a mixer reported once wrote a new file, without end; then
// each dropped the least recently written device, the user's own too.
TEST_F(LanBusDeviceStoreTest, AFullStoreTakesNoNewDeviceAndDropsNone)
{
    QSettings().setValue(QStringLiteral("Bounds/LanBusDeviceIds"), 5);
    for (int i = 1; i <= 5; ++i)
        writeFile(record(QStringLiteral("old-%1").arg(i)), "{}");
    const QStringList old = everyFile();
    CapturedLog log;
    // A mixer reporting ever new ids, and the settings of their input changing.
    for (int i = 0; i < 50; ++i) {
        input->setDeviceId(QStringLiteral("T9-%1").arg(i));
        model->readAndSetChannelData(3);
        model->readAndSetChannelPresetData(3);
        input->setMute(i % 2 == 0);
        model->writeChannelPresetData(3);
    }
    EXPECT_EQ(everyFile(), old);
    EXPECT_EQ(log.messages().filter(QStringLiteral("not stored")).size(), 1);
    // A stored device is still written.
    input->setDeviceId(QStringLiteral("old-2"));
    input->setMute(true);
    model->lanBusStore().flush();
    EXPECT_TRUE(object(record(QStringLiteral("old-2"))).value(QStringLiteral("mute")).toBool());

    // Room made outside the program is found when the folder may be listed
    // again, a second after it last was; until then a refused device is
    // answered from memory. The next refusal is told again.
    ASSERT_TRUE(QFile::remove(record(QStringLiteral("old-1"))));
    input->setDeviceId(QStringLiteral("T9-49"));
    model->readAndSetChannelData(3);
    EXPECT_FALSE(QFile::exists(record(QStringLiteral("T9-49"))));
    now += std::chrono::milliseconds(999);
    model->readAndSetChannelData(3);
    EXPECT_FALSE(QFile::exists(record(QStringLiteral("T9-49"))));
    now += std::chrono::milliseconds(1);
    model->readAndSetChannelData(3);
    EXPECT_TRUE(QFile::exists(record(QStringLiteral("T9-49"))));
    input->setDeviceId(QStringLiteral("RVBi-8"));
    model->readAndSetChannelData(3);
    EXPECT_FALSE(QFile::exists(record(QStringLiteral("RVBi-8"))));
    EXPECT_EQ(log.messages().filter(QStringLiteral("not stored")).size(), 2);
    QSettings().remove(QStringLiteral("Bounds/LanBusDeviceIds"));
}

// A refusal is answered from memory by the device id; it holds for the store
// that was full, not for the store of another data folder.
TEST_F(LanBusDeviceStoreTest, ARefusalHoldsOnlyForTheFullStore)
{
    QSettings().setValue(QStringLiteral("Bounds/LanBusDeviceIds"), 1);
    writeFile(record(QStringLiteral("old-1")), "{}");
    input->setDeviceId(QStringLiteral("T9-7"));
    model->readAndSetChannelData(3);
    ASSERT_FALSE(QFile::exists(record(QStringLiteral("T9-7"))));

    QTemporaryDir other;
    dataFolder = other.path();
    input->setMute(true);
    model->lanBusStore().flush();
    EXPECT_TRUE(object(other.path() + QStringLiteral("/lanbus/T9-7.json")).value(QStringLiteral("mute")).toBool());
    dataFolder = data.path();
    QSettings().remove(QStringLiteral("Bounds/LanBusDeviceIds"));
}

TEST_F(LanBusDeviceStoreTest, AnIdThatNamesNoFileTouchesNoFileAndIsLoggedOnce)
{
    for (const char* id : { "../x", "a/b", "..", "a\tb", "/etc/passwd" }) {
        CapturedLog log;
        input->setDeviceId(QString::fromUtf8(id));
        for (int i = 0; i < 2; ++i) {
            input->setMute(i == 0);
            model->writeChannelData(3);
            model->readAndSetChannelData(3);
            model->readAndSetChannelPresetData(3);
            model->writeChannelPresetData(3);
        }
        EXPECT_TRUE(everyFile().isEmpty()) << id;
        EXPECT_EQ(log.messages().filter(QStringLiteral("names no file")).size(), 1) << id;
    }
}

TEST_F(LanBusDeviceStoreTest, ThePresetOfADeviceIsStoredAndRecalled)
{
    const QString presetFile = storeFolder() + QStringLiteral("/T7-2.preset");
    input->setDeviceId(QStringLiteral("T7-2"));
    input->channelPreset()->loadPresetFromJsonData(
        QStringLiteral("Mine"), QStringLiteral("{\".eq.b1.gain\": 0.4}"), false);
    model->readAndSetChannelPresetData(3);
    ASSERT_TRUE(QFile::exists(presetFile));
    EXPECT_EQ(object(presetFile), input->channelPreset()->presetJson());

    // Another input the device moves to takes the stored preset under its preset name.
    MixerChModel* other = model->channelModelAt(6);
    other->setDeviceId(QStringLiteral("T7-2"));
    other->setPresetName(QStringLiteral("Mine"));
    model->readAndSetChannelPresetData(6);
    EXPECT_EQ(other->channelPreset()->presetName(), QStringLiteral("Mine"));
    EXPECT_EQ(other->channelPreset()->presetJson().value(QStringLiteral(".eq.b1.gain")).toDouble(), 0.4);

    // A damaged preset file is left as it is.
    writeFile(presetFile, "{oops");
    model->writeChannelPresetData(3);
    EXPECT_EQ(contents(presetFile), QByteArray("{oops"));
}

TEST_F(LanBusDeviceStoreTest, DeviceFilesAreReadByDeviceId)
{
    for (const char* id : { "T9-001", "VQM_DI-4" })
        writeFile(record(QString::fromLatin1(id)), "{\"gain\": 0.5}");
    writeFile(storeFolder() + QStringLiteral("/broken.json"), "{");
    model->readDeviceFiles();
    const QMap<QString, QJsonObject> cache = model->deviceFileCache();
    EXPECT_EQ(cache.keys(), (QStringList { QStringLiteral("T9-001"), QStringLiteral("VQM_DI-4") }));
    EXPECT_EQ(cache.value(QStringLiteral("T9-001")).value(QStringLiteral("gain")).toDouble(), 0.5);
}

// The store is one of the system's files: a preset copy that fails is noticed
// with the system's reason until it is written, and once the save on quitting
// has run nothing reaches the store, whatever the strips report.
TEST_F(LanBusDeviceStoreTest, TheStoreWritesUntilTheSaveOnQuittingAndSaysWhenItFails)
{
    SystemFileWriter& files = fileWriter;
    const QString presetFile = storeFolder() + QStringLiteral("/T7-2.preset");
    input->setDeviceId(QStringLiteral("T7-2"));
    input->channelPreset()->loadPresetFromJsonData(
        QStringLiteral("Mine"), QStringLiteral("{\".eq.b1.gain\": 0.4}"), false);
    {
        QuillonAppTest::FileSizeLimit limit(8);
        model->writeChannelPresetData(3);
    }
    EXPECT_FALSE(QFile::exists(presetFile));
    const QString notice = FileProblems::shared()->message(presetFile);
    EXPECT_TRUE(notice.startsWith(QStringLiteral("Could not write ") + presetFile)) << notice.toStdString();
    model->writeChannelPresetData(3);
    EXPECT_EQ(object(presetFile), input->channelPreset()->presetJson());
    EXPECT_TRUE(FileProblems::shared()->message(presetFile).isEmpty());

    files.quitSave();
    const QStringList stored = everyFile();
    input->channelPreset()->loadPresetFromJsonData(
        QStringLiteral("Other"), QStringLiteral("{\".eq.b1.gain\": 0.1}"), false);
    model->writeChannelPresetData(3);
    model->writeChannelProperty(3, QStringLiteral("gain"), 0.1);
    input->setDeviceId(QStringLiteral("T9-9"));
    model->writeChannelData(3);
    model->readAndSetChannelPresetData(3);
    EXPECT_EQ(everyFile(), stored);
    // The writer goes first here; the model must not outlive it holding it.
    model.reset();
}

#include "CapturedLog.h"

#include "core/ApplicationFolders.h"
#include "core/FileProblems.h"
#include "core/FileStamp.h"
#include "core/SystemFileWriter.h"
#include "mixer/AuxMasterModel.h"
#include "mixer/GlobalFXModel.h"
#include "mixer/InstrumentCluster.h"
#include "mixer/LineInChannel.h"
#include "mixer/MasterChModel.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "mixer/PairModel.h"
#include "mixer/ViewGroupModel.h"
#include "mixerlink/MixerValueTable.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Vorp;
using namespace MixerLinkTest;

namespace {

// Root models without a mixer, their system folders in a temporary data folder.
class MixerSystemFilesTest : public ::testing::Test
{
protected:
    // Outlives the models, which write through it.
    SystemFileWriter fileWriter;

    void SetUp() override
    {
        dataFolder = data.path();
        ASSERT_TRUE(QDir().mkpath(systemA()));
        ASSERT_TRUE(QDir().mkpath(systemB()));
    }

    void TearDown() override { dataFolder.clear(); }

    QString systemA() const { return data.path() + QStringLiteral("/MySystems/A"); }
    QString systemB() const { return data.path() + QStringLiteral("/MySystems/B"); }

    // With its eight aux master strips, as the aux master list hands them over.
    std::unique_ptr<MixerModel> wm24Model(const QString& systemPath)
    {
        auto model = std::make_unique<MixerModel>(fileWriter);
        model->setWmModelString(QStringLiteral("wm24"));
        model->finishLoading(systemPath, MixerModel::WM24);
        QList<MixerChModel*> auxMasters;
        for (int a = 0; a < 8; ++a) {
            auto* aux = new AuxMasterModel(model.get());
            aux->setAuxIndex(a);
            auxMasters.append(aux);
        }
        model->setAuxMasterModels(auxMasters);
        return model;
    }

    // The link's mark after the loaded values has come back.
    static void awaitLoadedValues(const MixerModel& model)
    {
        QDeadlineTimer deadline(60000);
        while (model.systemValuesInFlight() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_FALSE(model.systemValuesInFlight());
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeFile(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    static QStringList files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir data;
    InstrumentCluster cluster;
};

// Every input used with its own values, and the line input, master and returns changed.
void fillSystem(MixerModel& model)
{
    for (int i = 0; i < model.numInputs(); ++i) {
        MixerChModel* input = model.channelModelAt(i);
        input->setInstrument(i % 2 == 0 ? InstrumentBase::Female : InstrumentBase::Kick,
            i % 2 == 0 ? InstrumentBase::Vocal : InstrumentBase::Drums);
        input->setGain(0.01 * (i + 1));
        input->setPan(0.5 + 0.02 * i);
        input->setMute(i % 3 == 0);
        input->setUserName(QStringLiteral("Input %1").arg(i));
        input->setFxReverb(0.3);
        input->setDynBypass(i % 4 == 1);
    }
    model.lineInChannel()->setGain(0.6);
    model.lineInChannel()->setUserName(QStringLiteral("Playback"));
    model.lineInChannel()->setDynBypass(true);
    model.masterChModel()->setGain(0.66, true);
    model.fxChannelAt(1)->setGain(0.25);
    model.fxChannelAt(2)->setDynBypass(true);
    // Sends and aux faders as the mixer reports them: the user's setters only send.
    for (int i = 0; i < model.numInputs(); ++i)
        for (int k = 0; k < model.numAux(); ++k) {
            model.channelModelAt(i)->setAuxSendGain(k, 0.05 * ((i + k) % 7), true);
            model.channelModelAt(i)->setAuxSendMute(k, (i + k) % 2 == 0, true);
            model.channelModelAt(i)->setAuxSendPrePost(k, k % 3 == 0, true);
        }
    for (AuxMasterModel* aux : model.findChildren<AuxMasterModel*>(QString(), Qt::FindDirectChildrenOnly)) {
        aux->setGain(0.1 * (aux->auxIndex() + 1), true);
        aux->setMute(aux->auxIndex() % 2 == 1, true);
    }
    for (int i : { 2, 4, 7 })
        model.channelModelAt(i)->setSelectedforGrouping(true);
    model.group()->setMute(true);
    // A group not muted whose members are muted on their own (9 and 12 are).
    model.group(9, 12);
    model.pair(0, 1);
    model.pair(14, 15);
    model.pairs().at(0)->setPan(0.75);
    model.pairs().at(1)->setInputGain(0.4);
    model.onUpdateFxModel(FXChannel::FXReverb, 0);
}

} // namespace

TEST_F(MixerSystemFilesTest, ASavedSystemLoadsIntoAFreshModelAndSavesAgainByteForByte)
{
    auto first = wm24Model(systemA());
    fillSystem(*first);
    first->saveSystemData();
    QStringList expected;
    for (int i = 0; i < 20; ++i)
        expected << QStringLiteral("ch%1").arg(i);
    expected << QStringLiteral("auxAndMaster") << QStringLiteral("fxChannelData") << QStringLiteral("lineInData")
             << QStringLiteral("groupAndPair") << QStringLiteral("fxPreset");
    expected.sort();
    // Made without a mixer, the system says it holds what no mixer has.
    QStringList madeOffline = expected;
    madeOffline << QStringLiteral("mixerSync");
    madeOffline.sort();
    ASSERT_EQ(files(systemA()), madeOffline);
    // The channel preset holds the switch the strip shows, with no mixer to echo it.
    const QJsonObject ch5 = QJsonDocument::fromJson(contents(systemA() + QStringLiteral("/ch5"))).object();
    EXPECT_EQ(ch5.value(QStringLiteral("preset")).toObject().value(QStringLiteral(".dyn.bypass")), QJsonValue(1));

    auto second = wm24Model(QString());
    second->onUpdateFxModel(FXChannel::FXReverb, 0);
    second->loadSystemData(systemA());
    EXPECT_EQ(second->channelModelAt(7)->userName(), QStringLiteral("Input 7"));
    EXPECT_EQ(second->channelModelAt(6)->instrument(), InstrumentBase::Female);
    EXPECT_DOUBLE_EQ(second->channelModelAt(3)->gain(), 0.04);
    EXPECT_TRUE(second->channelModelAt(3)->mute());
    EXPECT_TRUE(second->channelModelAt(5)->dynBypass());
    EXPECT_FALSE(second->channelModelAt(6)->dynBypass());
    EXPECT_EQ(second->lineInChannel()->userName(), QStringLiteral("Playback"));
    // The line input and the returns keep their dynamics switch with their channel preset.
    EXPECT_TRUE(second->lineInChannel()->dynBypass());
    EXPECT_TRUE(second->fxChannelAt(2)->dynBypass());
    EXPECT_FALSE(second->fxChannelAt(1)->dynBypass());
    EXPECT_DOUBLE_EQ(second->masterChModel()->gain(), 0.66);
    EXPECT_DOUBLE_EQ(second->fxChannelAt(1)->gain(), 0.25);
    EXPECT_DOUBLE_EQ(second->channelModelAt(3)->auxSendGainAt(2), 0.25);
    EXPECT_TRUE(second->channelModelAt(3)->auxSendMuteAt(1));
    EXPECT_DOUBLE_EQ(second->findChildren<AuxMasterModel*>().at(4)->gain(), 0.5);
    EXPECT_EQ(second->groupAt(1)->channelIndexes(), QList<int>({ 9, 12 }));
    EXPECT_EQ(second->pairs().size(), 2);

    // Before the loaded values are back from the link, a save (the quit's
    // or the autosave's) would write what the strips showed before them.
    second->setSystemPath(systemB());
    second->saveSystemData();
    EXPECT_EQ(files(systemB()), QStringList());
    awaitLoadedValues(*second);
    second->saveSystemData();
    ASSERT_EQ(files(systemB()), expected);
    for (const QString& name : expected)
        EXPECT_EQ(contents(systemB() + '/' + name), contents(systemA() + '/' + name)) << name.toStdString();
}

// Steady editing: a save after one edit writes the file that holds the value
// and no other; a file changed or removed outside since is written again by
// the next save, with the values the model holds.
TEST_F(MixerSystemFilesTest, ASaveWritesOnlyTheFilesWhoseBytesChange)
{
    auto model = wm24Model(systemA());
    fillSystem(*model);
    model->saveSystemData();
    const auto stamps = [&] {
        QHash<QString, FileStamp> all;
        for (const QString& name : files(systemA()))
            all.insert(name, FileStamp::of(systemA() + '/' + name));
        return all;
    };
    const QString ch8 = systemA() + QStringLiteral("/ch8");
    const QString ch9 = systemA() + QStringLiteral("/ch9");
    const QByteArray savedCh8 = contents(ch8);
    const QByteArray savedCh9 = contents(ch9);
    QByteArray editedCh8 = savedCh8;
    editedCh8.replace("Input 8", "Input X");
    const struct
    {
        const char* name;
        std::function<void()> change;
        QStringList written;
    } cases[] = {
        { "no edit", [] {}, {} },
        { "an input's fader", [&] { model->channelModelAt(6)->setGain(0.5); }, { "ch6" } },
        { "the line input's name", [&] { model->lineInChannel()->setUserName(QStringLiteral("Laptop")); },
            { "lineInData" } },
        { "the master fader", [&] { model->masterChModel()->setGain(0.3, true); }, { "auxAndMaster" } },
        { "an effect return's fader", [&] { model->fxChannelAt(1)->setGain(0.5); }, { "fxChannelData" } },
        { "an input file edited outside", [&] { writeFile(ch8, editedCh8); }, { "ch8" } },
        { "an input file removed outside", [&] { QFile::remove(ch9); }, { "ch9" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const QHash<QString, FileStamp> before = stamps();
        model->saveSystemData();
        const QHash<QString, FileStamp> after = stamps();
        QStringList written;
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.value(it.key()) != it.value())
                written << it.key();
        written.sort();
        EXPECT_EQ(written, c.written);
    }
    EXPECT_EQ(contents(ch8), savedCh8);
    EXPECT_EQ(contents(ch9), savedCh9);
}

namespace {

// Whether a file's value is what its description says it is.
bool holdsItsKind(const MixerValueDescription& described, const QJsonValue& value)
{
    switch (described.kind) {
    case MixerValueKind::Text:
        return value.isString();
    case MixerValueKind::Switch:
    case MixerValueKind::ExactSwitch:
        return value.isBool();
    case MixerValueKind::Position:
        return value.isDouble() && value.toDouble() >= described.minimum && value.toDouble() <= described.maximum;
    case MixerValueKind::Index:
    case MixerValueKind::Number:
        return value.isDouble();
    case MixerValueKind::Record:
        return value.isObject() || value.isArray();
    case MixerValueKind::Preset:
        return value.isObject();
    }
    return false;
}

// Every key below `record`, as "file#/key/key", that the table does not
// describe or describes as another kind of value; a preset's keys are line
// paths, described by their last word.
void findUndescribed(const QString& at, const QJsonObject& record, QStringList& found)
{
    for (auto it = record.begin(); it != record.end(); ++it) {
        const QString place = at + QLatin1Char('/') + it.key();
        const MixerValueDescription* described = MixerValueTable::forFileKey(it.key());
        if (described == nullptr || !holdsItsKind(*described, it.value())) {
            found << place;
            continue;
        }
        if (described->kind == MixerValueKind::Preset) {
            for (const QString& path : it.value().toObject().keys()) {
                const QByteArray word = path.mid(path.lastIndexOf(QLatin1Char('.')) + 1).toUtf8();
                if (MixerValueTable::forWord(std::string_view(word.constData(), word.size())) == nullptr)
                    found << place + QLatin1Char('/') + path;
            }
            continue;
        }
        const QJsonArray items = it.value().isArray() ? it.value().toArray() : QJsonArray { it.value() };
        for (const QJsonValue item : items)
            if (item.isObject())
                findUndescribed(place, item.toObject(), found);
    }
}

} // namespace

// A key the program writes without a description would never be checked
// when the file is read back.
TEST_F(MixerSystemFilesTest, EveryKeyTheFilesHoldIsDescribed)
{
    auto model = wm24Model(systemA());
    fillSystem(*model);
    model->saveSystemData();
    QStringList undescribed;
    for (const QString& name : files(systemA()))
        findUndescribed(
            name + QLatin1Char('#'), QJsonDocument::fromJson(contents(systemA() + '/' + name)).object(), undescribed);
    EXPECT_TRUE(undescribed.isEmpty()) << undescribed.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MixerSystemFilesTest, NothingIsSavedWhileBusyOrWithoutASystemFolder)
{
    auto model = wm24Model(QString());
    fillSystem(*model);
    const QString before = QDir::currentPath();
    model->saveSystemData();
    EXPECT_FALSE(QFile::exists(QStringLiteral("/ch0")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/lineInData")));
    EXPECT_FALSE(QFile::exists(before + QStringLiteral("/ch0")));

    // A system being sent is not saved into until the send ends.
    model->sendSystemData(systemA());
    ASSERT_TRUE(model->busy());
    model->saveSystemData();
    EXPECT_TRUE(files(systemA()).isEmpty());
}

// A damaged file is moved aside, where no save can overwrite it, and the user
// is told once; an empty record is simply dropped.
TEST_F(MixerSystemFilesTest, ADamagedOrOversizedInputFileIsKeptAndTheInputLeftAsItWas)
{
    const struct
    {
        const char* name;
        QByteArray text;
        bool kept;
    } cases[] = {
        { "damaged", QByteArray("{\"instrument\": 2, \"gain\": 0.5"), true },
        { "no object", QByteArray("[1, 2, 3]"), true },
        { "oversized", QByteArray(16 * 1024 * 1024 + 1, ' '), true },
        { "empty object", QByteArray("{}"), false },
    };
    for (const auto& c : cases) {
        auto model = wm24Model(systemA());
        const QString path = systemA() + QStringLiteral("/ch3");
        writeFile(path, c.text);
        CapturedLog log;
        FileProblems::forgetShared();
        model->loadSystemData(systemA());
        EXPECT_FALSE(QFile::exists(path)) << c.name;
        EXPECT_EQ(model->channelModelAt(3)->instrument(), InstrumentBase::UnKnown) << c.name;
        const QVariantList notices = FileProblems::shared()->notices();
        if (c.kept) {
            EXPECT_TRUE(log.contains(path)) << c.name;
            EXPECT_EQ(contents(path + ".damaged"), c.text) << c.name;
            ASSERT_EQ(notices.size(), 1) << c.name;
            EXPECT_TRUE(notices.at(0).toMap().value("message").toString().contains("\"ch3\" of this system is damaged"))
                << notices.at(0).toMap().value("message").toString().toStdString();
            EXPECT_TRUE(notices.at(0).toMap().value("message").toString().contains("kept as \"ch3.damaged\""));
        } else {
            EXPECT_TRUE(notices.isEmpty()) << c.name;
        }
        QFile::remove(path + ".damaged");
    }
}

// Files saved before the dynamics switch was kept load as they did, and the
// next save adds the switch.
TEST_F(MixerSystemFilesTest, AnInputFileWithoutTheDynamicsSwitchStillLoads)
{
    {
        auto model = wm24Model(systemA());
        fillSystem(*model);
        model->saveSystemData();
    }
    const QString path = systemA() + QStringLiteral("/ch5");
    QJsonObject older = QJsonDocument::fromJson(contents(path)).object();
    ASSERT_TRUE(older.value(QStringLiteral("dynBypass")).toBool());
    older.remove(QStringLiteral("dynBypass"));
    QJsonObject preset = older.value(QStringLiteral("preset")).toObject();
    preset.remove(QStringLiteral(".dyn.bypass"));
    older.insert(QStringLiteral("preset"), preset);
    writeFile(path, QJsonDocument(older).toJson());

    auto model = wm24Model(QString());
    model->loadSystemData(systemA());
    EXPECT_EQ(model->channelModelAt(5)->instrument(), InstrumentBase::Kick);
    EXPECT_DOUBLE_EQ(model->channelModelAt(5)->gain(), 0.06);
    EXPECT_FALSE(model->channelModelAt(5)->dynBypass());
    awaitLoadedValues(*model);
    model->saveSystemData();
    const QJsonObject saved = QJsonDocument::fromJson(contents(path)).object();
    EXPECT_EQ(saved.value(QStringLiteral("dynBypass")), QJsonValue(false));
}

TEST_F(MixerSystemFilesTest, InputFilesFollowTheirInputs)
{
    auto model = wm24Model(systemA());
    fillSystem(*model);
    // A free input has no file.
    model->channelModelAt(4)->setInstrument(InstrumentBase::UnKnown, InstrumentBase::InstrNone);
    model->saveSystemData();
    EXPECT_FALSE(QFile::exists(systemA() + QStringLiteral("/ch4")));
    EXPECT_TRUE(QFile::exists(systemA() + QStringLiteral("/ch5")));
    model->removeChannelInstrumentPresetData(5);
    EXPECT_FALSE(QFile::exists(systemA() + QStringLiteral("/ch5")));

    // An input fed by a LanBus device does not take its system file.
    auto next = wm24Model(systemA());
    next->channelModelAt(6)->setDeviceId(QStringLiteral("A1B2C3"));
    next->loadChannelInstrumentPresetData(6);
    next->loadChannelInstrumentPresetData(8);
    EXPECT_EQ(next->channelModelAt(6)->instrument(), InstrumentBase::UnKnown);
    EXPECT_EQ(next->channelModelAt(8)->instrument(), InstrumentBase::Female);
}

TEST_F(MixerSystemFilesTest, EffectPresetsAreKeptForTheFirstSlotAndASecondReverb)
{
    auto model = wm24Model(systemA());
    model->onUpdateFxModel(FXChannel::FXReverb, 0);
    model->onUpdateFxModel(FXChannel::FXDelay, 1);
    model->saveSystemData();
    QJsonObject stored = QJsonDocument::fromJson(contents(systemA() + QStringLiteral("/fxPreset"))).object();
    EXPECT_TRUE(stored.contains(QStringLiteral("fxPreset1")));
    EXPECT_TRUE(stored.contains(QStringLiteral("fxPreset1Name")));
    EXPECT_FALSE(stored.contains(QStringLiteral("fxPreset2")));
    EXPECT_FALSE(stored.contains(QStringLiteral("fxPreset2Name")));

    model->onUpdateFxModel(FXChannel::FXReverb, 1);
    model->saveSystemData();
    stored = QJsonDocument::fromJson(contents(systemA() + QStringLiteral("/fxPreset"))).object();
    EXPECT_TRUE(stored.contains(QStringLiteral("fxPreset2")));
    EXPECT_EQ(stored.value(QStringLiteral("appVersion")).toString(), QStringLiteral("1.1.3"));

    // Loaded again into slots of the same types, and saved unchanged.
    const QByteArray saved = contents(systemA() + QStringLiteral("/fxPreset"));
    auto next = wm24Model(systemA());
    next->onUpdateFxModel(FXChannel::FXReverb, 0);
    next->onUpdateFxModel(FXChannel::FXReverb, 1);
    next->loadSystemData(systemA());
    awaitLoadedValues(*next);
    next->setSystemPath(systemB());
    next->saveSystemData();
    EXPECT_EQ(contents(systemB() + QStringLiteral("/fxPreset")), saved);
}

// Values a damaged file holds reach neither the strips nor the mixer as they
// are: they are checked as the mixer's own lines, and the user hears of the
// file once.
TEST_F(MixerSystemFilesTest, ValuesOutOfTheirRangeAreHeldToItAndTheFileIsNoticedOnce)
{
    const struct
    {
        const char* name;
        QByteArray text;
        double gain;
        double pan;
        bool noticed;
    } cases[] = {
        { "in range", R"({"instrument": 2, "gain": 0.4, "pan": 0.3})", 0.4, 0.3, false },
        { "too loud, too far left", R"({"instrument": 2, "gain": 7.5, "pan": -2})", 1.0, 0.0, true },
        { "far beyond a double", R"({"instrument": 2, "gain": 1e999, "pan": 0.3})", 0.0, 0.0, true },
        { "a send beyond full level",
            R"({"instrument": 2, "gain": 0.4, "pan": 0.3, "auxSendsValues": [{"auxSendGain0": 5}]})", 0.4, 0.3, true },
    };
    for (const auto& c : cases) {
        FileProblems::forgetShared();
        auto model = wm24Model(systemA());
        writeFile(systemA() + QStringLiteral("/ch3"), c.text);
        writeFile(systemA() + QStringLiteral("/auxAndMaster"), R"({"masterChannelGain": 0.5, "auxMasterGain1": 3})");
        model->loadSystemData(systemA());
        MixerChModel* input = model->channelModelAt(3);
        EXPECT_TRUE(std::isfinite(input->gain())) << c.name;
        EXPECT_LE(input->gain(), 1.0) << c.name;
        EXPECT_LE(input->auxSendGainAt(0), 1.0) << c.name;
        if (input->instrument() != InstrumentBase::UnKnown) {
            EXPECT_DOUBLE_EQ(input->gain(), c.gain) << c.name;
            EXPECT_DOUBLE_EQ(input->pan(), c.pan) << c.name;
        }
        EXPECT_DOUBLE_EQ(model->findChildren<AuxMasterModel*>().at(1)->gain(), 1.0) << c.name;
        QStringList messages;
        for (const QVariant& notice : FileProblems::shared()->notices())
            messages << notice.toMap().value("message").toString();
        // One for "auxAndMaster", and one for "ch3" when it was out of range or damaged.
        EXPECT_EQ(messages.size(), c.noticed ? 2 : 1) << c.name << messages.join('\n').toStdString();
        EXPECT_TRUE(messages.filter("\"auxAndMaster\"").size() == 1) << c.name;
        QFile::remove(systemA() + QStringLiteral("/ch3.damaged"));
    }
}

TEST_F(MixerSystemFilesTest, APartNotYetThereSavesNothingForIt)
{
    // No effect slot has been named and no aux master strip handed over yet:
    // the files keep what the system saved for them.
    const QByteArray presets = R"({"fxPreset1Name": "Large Hall", "fxPreset1": {".par1": 0.83}})";
    const QByteArray auxes = R"({"masterChannelGain": 0.5, "auxMasterGain0": 0.5658})";
    writeFile(systemA() + QStringLiteral("/fxPreset"), presets);
    writeFile(systemA() + QStringLiteral("/auxAndMaster"), auxes);
    auto model = std::make_unique<MixerModel>(fileWriter);
    model->setWmModelString(QStringLiteral("wm16"));
    model->loadSystemData(systemA());
    awaitLoadedValues(*model);
    model->saveSystemData();
    EXPECT_EQ(contents(systemA() + QStringLiteral("/fxPreset")), presets);
    const QJsonObject stored = QJsonDocument::fromJson(contents(systemA() + QStringLiteral("/auxAndMaster"))).object();
    EXPECT_DOUBLE_EQ(stored.value("auxMasterGain0").toDouble(), 0.5658);
    EXPECT_DOUBLE_EQ(stored.value("masterChannelGain").toDouble(), 0.5);
    EXPECT_TRUE(QFile::exists(systemA() + QStringLiteral("/fxChannelData")));
}

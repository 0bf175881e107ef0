#include "MixerLinkFixture.h"

#include "core/ApplicationFolders.h"
#include "core/AtomicFile.h"
#include "core/JsonFile.h"
#include "core/SystemFileWriter.h"
#include "mixer/AuxMasterModel.h"
#include "mixer/GlobalFXModel.h"
#include "mixer/InstrumentBase.h"
#include "mixer/MasterAux.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "mixer/ReverbFxModel.h"
#include "presets/PresetFx.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vorp;
using namespace MixerLinkTest;

namespace {

// A root model with its aux masters whose link runs the offline simulation,
// and a saved wm24 system that opens as the saved-systems list opens it:
// once the simulation has announced its type.
class SystemOpeningTest : public MixerLinkFixture
{
protected:
    // Outlives the models, which write through it.
    Vorp::SystemFileWriter fileWriter;

    void SetUp() override
    {
        MixerLinkFixture::SetUp();
        dataFolder = data.path();
        ASSERT_TRUE(QDir().mkpath(system()));
    }

    void TearDown() override
    {
        auxes.reset();
        model.reset();
        MixerLinkFixture::TearDown();
        dataFolder.clear();
    }

    QString system() const { return data.path() + QStringLiteral("/MySystems/B"); }
    QString file(const QString& name) const { return system() + QLatin1Char('/') + name; }

    MixerModel& makeModel()
    {
        model = std::make_unique<MixerModel>(fileWriter, nullptr, settings);
        auxes = std::make_unique<MasterAux>(model.get(), nullptr);
        marks = 0;
        QObject::connect(model->mixerLink(), &MixerConnect::handled, model.get(), [this] { ++marks; });
        return *model;
    }

    // The simulation starts and announces wm24, the system opens, then the
    // simulation names its slots' effects.
    void openOffline(
        MixerModel& m, bool announceSlots = true, MixerConnect::SIMULATE_TYPE type = MixerConnect::SIMULATE_WM24)
    {
        const QMetaObject::Connection opening
            = QObject::connect(&m, &MixerModel::wmModelStringChanged, [&m, this](const QString& word) {
                  if (!word.isEmpty())
                      m.loadSystemData(system());
              });
        m.simulateWmType(type);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m.systemPath() == system(); }));
        QObject::disconnect(opening);
        settle(m);
        if (!announceSlots)
            return;
        fire(QStringLiteral("simulation start"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m.fxModel4() != nullptr; }));
        settle(m);
    }

    // Everything the link was handed before has come back.
    void settle(MixerModel& m)
    {
        for (int round = 0; round < 3; ++round) {
            const int before = marks;
            m.mixerLink()->markHandled(++ticket);
            ASSERT_TRUE(QTest::qWaitFor([&] { return marks > before; }));
        }
        ASSERT_FALSE(m.systemValuesInFlight());
    }

    static QJsonObject reverb(double time, double damping)
    {
        return { { ".par1", time }, { ".par2", damping }, { ".par3", 0.5 }, { ".par4", 1 }, { ".par5", 0 },
            { ".par6", 0 } };
    }

    static QJsonObject fxReturn(int type, const QString& presetName, const QJsonObject& values)
    {
        return { { "fxType", type }, { "gain", 0.6 }, { "pan", 0.5 }, { "mute", false }, { "solo", false },
            { "userName", "" }, { "fxPresetName", presetName }, { "isFxFactoryPreset", true }, { "presetFx", values } };
    }

    // Large Hall on slot 0 and Cathedral on slot 1, both reverbs as on a
    // wm24, with the aux masters and the master of the night.
    void writeSystem()
    {
        writeJson(file("fxPreset"),
            { { "fxPreset1Name", "Large Hall" }, { "fxPreset1IsFactoryPreset", true },
                { "fxPreset1", reverb(0.83, 0.21) }, { "fxPreset2Name", "Cathedral" },
                { "fxPreset2IsFactoryPreset", true }, { "fxPreset2", reverb(0.97, 0.12) }, { "appVersion", "1.1.3" } });
        writeJson(file("fxChannelData"),
            { { "Fx0", fxReturn(0, "Large Hall", reverb(0.83, 0.21)) },
                { "Fx1", fxReturn(0, "Cathedral", reverb(0.97, 0.12)) },
                { "Fx2", fxReturn(1, "PA Default", { { ".par1", 0.3 } }) },
                { "Fx3", fxReturn(3, "Bathroom", { { ".par1", 0.2 } }) }, { "appVersion", "1.1.3" } });
        QJsonObject aux { { "masterChannelGain", 0.7 }, { "masterChannelMute", false }, { "appVersion", "1.1.3" } };
        for (int a = 0; a < 8; ++a) {
            aux.insert(QStringLiteral("auxMasterGain%1").arg(a), 0.5658 - 0.01 * a);
            aux.insert(QStringLiteral("auxMasterMute%1").arg(a), a == 2);
            aux.insert(QStringLiteral("auxMasterSolo%1").arg(a), false);
        }
        writeJson(file("auxAndMaster"), aux);
    }

    static void writeJson(const QString& path, const QJsonObject& object)
    {
        ASSERT_EQ(
            Vorp::AtomicFile::writeWhole(path, QJsonDocument(object).toJson()), Vorp::AtomicFile::WriteStatus::Written);
    }

    static QJsonObject readJson(const QString& path) { return JsonFile::read(path).document.object(); }

    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir data;
    std::unique_ptr<MixerModel> model;
    std::unique_ptr<MasterAux> auxes;
    int marks = 0;
    quint64 ticket = 0;
};

double reverbTimeOf(FxModel* slot)
{
    auto* reverb = qobject_cast<ReverbFxModel*>(slot);
    return reverb != nullptr ? reverb->reverbTime() : -1;
}

} // namespace

TEST_F(SystemOpeningTest, TheSlotsTypesArrivingWhileTheSystemOpensRestoreItsEffects)
{
    writeSystem();
    const QByteArray savedPresets = contents(file("fxPreset"));
    MixerModel& m = makeModel();
    openOffline(m, false);

    // Saved before the simulation has named any slot: the effects stay.
    m.saveSystemData();
    EXPECT_EQ(contents(file("fxPreset")), savedPresets);

    fire(QStringLiteral("simulation start"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.fxModel4() != nullptr; }));
    settle(m);
    EXPECT_EQ(m.fxModel1()->presetFx()->presetName(), QStringLiteral("Large Hall"));
    EXPECT_EQ(m.fxModel2()->presetFx()->presetName(), QStringLiteral("Cathedral"));
    EXPECT_DOUBLE_EQ(reverbTimeOf(m.fxModel1()), 0.83);
    EXPECT_DOUBLE_EQ(reverbTimeOf(m.fxModel2()), 0.97);
    EXPECT_DOUBLE_EQ(m.fxChannelAt(0)->reverbTime(), 0.83);
    EXPECT_EQ(m.fxChannelAt(0)->fxReturnsPreset()->presetName(), QStringLiteral("Large Hall"));
    // A slot whose effect the system did not keep in "fxPreset" takes its return's.
    EXPECT_EQ(m.fxModel4()->presetFx()->presetName(), QStringLiteral("Bathroom"));

    m.saveSystemData();
    const QJsonObject presets = readJson(file("fxPreset"));
    EXPECT_EQ(presets.value("fxPreset1Name").toString(), QStringLiteral("Large Hall"));
    EXPECT_DOUBLE_EQ(presets.value("fxPreset1").toObject().value(".par1").toDouble(), 0.83);
    EXPECT_EQ(presets.value("fxPreset2Name").toString(), QStringLiteral("Cathedral"));
    const QJsonObject returns = readJson(file("fxChannelData"));
    EXPECT_EQ(returns.value("Fx0").toObject().value("fxPresetName").toString(), QStringLiteral("Large Hall"));
    EXPECT_DOUBLE_EQ(returns.value("Fx0").toObject().value("presetFx").toObject().value(".par1").toDouble(), 0.83);

    // Once opened, a type the slot is given again is the user's change: the
    // type's default is recalled as before.
    m.onUpdateFxModel(FXChannel::FXReverb, 0);
    EXPECT_EQ(m.fxModel1()->presetFx()->presetName(), QStringLiteral("Default Reverb"));
}

TEST_F(SystemOpeningTest, TakingTheMixersStateDropsTheSavedEffects)
{
    writeSystem();
    MixerModel& m = makeModel();
    openOffline(m, false);
    m.appendCommand("INIT");
    fire(QStringLiteral("simulation start"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.fxModel4() != nullptr; }));
    EXPECT_EQ(m.fxModel1()->presetFx()->presetName(), QStringLiteral("Default Reverb"));
    EXPECT_FALSE(m.fxSlotRestore().pending(1));
}

TEST_F(SystemOpeningTest, LeavingTheSystemsMixerTypeNeverWritesItsFiles)
{
    // The quit save and the autosave save whatever system is open; after a
    // switch the strips hold another type's values, or none.
    const struct
    {
        const char* name;
        std::function<void(MixerModel&)> leave;
    } cases[] = {
        { "loudspeakers only", [](MixerModel& m) { m.setWmModelString(QString()); } },
        { "another mixer type", [](MixerModel& m) { m.setWmModelString(QStringLiteral("wm12")); } },
        // Saved once more as it goes, then no more.
        { "the mixer went away", [](MixerModel& m) { m.setIsDisconnected(true); } },
    };
    for (const auto& c : cases) {
        writeSystem();
        MixerModel& m = makeModel();
        openOffline(m);
        m.saveSystemData();
        const QByteArray opened = contents(file("auxAndMaster"));
        ASSERT_TRUE(readJson(file("auxAndMaster")).contains("auxMasterGain3")) << c.name;
        c.leave(m);
        m.saveSystemData();
        EXPECT_EQ(contents(file("auxAndMaster")), opened) << c.name;
        model.reset();
    }
}

TEST_F(SystemOpeningTest, SendingTheSystemSendsItsSavedAuxMasters)
{
    writeSystem();
    MixerModel& m = makeModel();
    openOffline(m);
    ASSERT_DOUBLE_EQ(auxes->auxChannelAt(0)->gain(), 0.5658);

    // "Send current settings to the mixer hardware": the strips already show
    // the saved levels, which the mixer must get all the same.
    m.setFinishSendingInterval(0);
    m.sendSystemData(system());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.busy(); }));
    settle(m);
    for (int a = 0; a < 8; ++a)
        EXPECT_DOUBLE_EQ(auxes->auxChannelAt(a)->gain(), 0.5658 - 0.01 * a) << a;
    EXPECT_TRUE(auxes->auxChannelAt(2)->mute());
    m.saveSystemData();
    EXPECT_DOUBLE_EQ(readJson(file("auxAndMaster")).value("auxMasterGain0").toDouble(), 0.5658);
}

TEST_F(SystemOpeningTest, ChangesMadeWithoutAMixerAreRememberedUntilASendOrAReceive)
{
    // The system as this program writes it, last in agreement with a mixer.
    writeSystem();
    makeModel();
    openOffline(*model);
    model->saveSystemData();
    model.reset();
    QFile::remove(file("mixerSync"));

    MixerModel& m = makeModel();
    openOffline(m);
    m.saveSystemData();
    // Opened and saved unchanged: nothing the mixer lacks.
    EXPECT_FALSE(m.changedSinceMixer());
    EXPECT_FALSE(QFile::exists(file("mixerSync")));

    // Told from within a save, a holder that saves in turn is served at once.
    int savedOnChange = 0;
    QObject::connect(&m, &MixerModel::changedSinceMixerChanged, &m, [&] {
        ++savedOnChange;
        m.saveSystemData();
    });
    auxes->auxChannelAt(1)->setGain(0.3, true);
    m.saveSystemData();
    EXPECT_TRUE(m.changedSinceMixer());
    EXPECT_EQ(savedOnChange, 1);
    EXPECT_TRUE(readJson(file("mixerSync")).value("changedOffline").toBool());

    // The next start knows it, whichever way the system opens.
    model.reset();
    MixerModel& next = makeModel();
    next.finishLoading(system(), MixerModel::WM24);
    EXPECT_TRUE(next.changedSinceMixer());
    next.setFinishSendingInterval(0);
    next.sendSystemData(system());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !next.busy(); }));
    EXPECT_FALSE(next.changedSinceMixer());
    EXPECT_FALSE(readJson(file("mixerSync")).value("changedOffline").toBool());
}

// The slot model's preset and the return's name one effect: loaded from the
// effect panel on the delay, chorus and room slots, each name is kept with
// its values in the return's record, which "fxPreset" (slot 0 and a reverb
// slot 1 only) leaves to it, and opens again as it was loaded.
TEST_F(SystemOpeningTest, EveryEffectSlotsPresetNameIsSavedWithItsValuesAndOpensAgain)
{
    const struct
    {
        int slot;
        const char* name;
        const char* parameter; // the slot model's ".par1"
        double value;
    } loaded[] = {
        { 1, "Pingy", "delayLength", 0.0862 },
        { 2, "Ambience", "chorusDetune", 0.119 },
        { 3, "Bathroom", "roomTime", 0.7189 },
    };
    MixerModel& m = makeModel();
    openOffline(m, true, MixerConnect::SIMULATE_WM16);
    for (const auto& l : loaded) {
        PresetFx* preset = m.fxModelAt(l.slot)->presetFx();
        preset->loadPreset(QLatin1String(l.name));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !preset->loadPending(); })) << l.name;
    }
    settle(m);
    m.saveSystemData();
    const QJsonObject returns = readJson(file("fxChannelData"));
    for (const auto& l : loaded) {
        const QJsonObject fx = returns.value(QStringLiteral("Fx%1").arg(l.slot)).toObject();
        EXPECT_EQ(fx.value("fxPresetName").toString(), QLatin1String(l.name));
        EXPECT_DOUBLE_EQ(fx.value("presetFx").toObject().value(".par1").toDouble(), l.value) << l.name;
    }
    const QJsonObject presets = readJson(file("fxPreset"));
    EXPECT_TRUE(presets.contains("fxPreset1Name"));
    EXPECT_FALSE(presets.contains("fxPreset2Name")) << "slot 1 runs a delay";

    model.reset();
    MixerModel& again = makeModel();
    openOffline(again, true, MixerConnect::SIMULATE_WM16);
    for (const auto& l : loaded) {
        EXPECT_EQ(again.fxModelAt(l.slot)->presetFx()->presetName(), QLatin1String(l.name));
        EXPECT_EQ(again.fxChannelAt(l.slot)->fxReturnsPreset()->presetName(), QLatin1String(l.name));
        EXPECT_DOUBLE_EQ(again.fxModelAt(l.slot)->property(l.parameter).toDouble(), l.value) << l.name;
    }
}

// Loaded on the return's own strip, the name goes to the slot's model too.
TEST_F(SystemOpeningTest, AnEffectReturnsPresetNamesItsSlotsEffect)
{
    MixerModel& m = makeModel();
    openOffline(m);
    PresetFx* onReturn = m.fxChannelAt(0)->fxReturnsPreset();
    onReturn->loadPreset(QStringLiteral("Cathedral"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !onReturn->loadPending(); }));
    settle(m);
    EXPECT_EQ(m.fxModelAt(0)->presetFx()->presetName(), QStringLiteral("Cathedral"));
    m.saveSystemData();
    const QJsonObject presets = readJson(file("fxPreset"));
    EXPECT_EQ(presets.value("fxPreset1Name").toString(), QStringLiteral("Cathedral"));
    EXPECT_EQ(presets.value("fxPreset1").toObject(),
        readJson(file("fxChannelData")).value("Fx0").toObject().value("presetFx").toObject());
}

// A system made offline and left unedited holds nothing a mixer lacks; its
// first input does.
TEST_F(SystemOpeningTest, ANewSystemSavedUneditedIsNotChangedSinceTheMixer)
{
    for (int run = 0; run < 2; ++run) {
        MixerModel& m = makeModel();
        openOffline(m);
        m.saveSystemData();
        EXPECT_FALSE(m.changedSinceMixer()) << run;
        EXPECT_FALSE(readJson(file("mixerSync")).value("changedOffline").toBool()) << run;
        model.reset();
    }
    MixerModel& m = makeModel();
    openOffline(m);
    m.addInstrumentAtChannelSlot(0, InstrumentBase::Male, InstrumentBase::Vocal);
    settle(m);
    m.saveSystemData();
    EXPECT_TRUE(m.changedSinceMixer());
}

// The gate is part of an input's channel preset: what the user set reaches
// the input's file and the next start shows it; an input whose gate nobody
// touched keeps the gate it shows, before and after a restart.
TEST_F(SystemOpeningTest, AnInputsGateIsSavedWithItsPresetAndOpensAgain)
{
    const struct
    {
        const char* key;
        void (ChModel::*set)(double, bool, bool);
        double (ChModel::*read)() const;
        double value;
    } gate[] = {
        { ".gate.thresh", &ChModel::setGateThreshold, &ChModel::gateThreshold, 0.25 },
        { ".gate.depth", &ChModel::setGateDepth, &ChModel::gateDepth, 0.4 },
        { ".gate.attack", &ChModel::setGateAttack, &ChModel::gateAttack, 0.125 },
        { ".gate.release", &ChModel::setGateRelease, &ChModel::gateRelease, 0.6 },
        { ".gate.hold", &ChModel::setGateHold, &ChModel::gateHold, 0.75 },
    };
    MixerModel& m = makeModel();
    openOffline(m);
    for (int i : { 3, 5 })
        m.addInstrumentAtChannelSlot(i, InstrumentBase::Male, InstrumentBase::Vocal);
    MixerChModel* input = m.channelModelAt(3);
    for (int i : { 3, 5 })
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m.channelModelAt(i)->preset()->loadPending(); }));
    input->setGateBypass(true);
    for (const auto& g : gate)
        (input->*g.set)(g.value, false, false);
    settle(m);
    m.saveSystemData();
    const QJsonObject preset = readJson(file("ch3")).value("preset").toObject();
    EXPECT_EQ(preset.value(".gate.bypass"), QJsonValue(1));
    for (const auto& g : gate)
        EXPECT_DOUBLE_EQ(preset.value(QLatin1String(g.key)).toDouble(-1), g.value) << g.key;
    const QJsonObject untouched = readJson(file("ch5")).value("preset").toObject();
    for (const auto& g : gate)
        EXPECT_DOUBLE_EQ(untouched.value(QLatin1String(g.key)).toDouble(-1), (m.channelModelAt(5)->*g.read)()) << g.key;
    const QByteArray savedUntouched = contents(file("ch5"));

    model.reset();
    MixerModel& again = makeModel();
    openOffline(again);
    MixerChModel* opened = again.channelModelAt(3);
    EXPECT_TRUE(opened->gateBypass());
    for (const auto& g : gate)
        EXPECT_DOUBLE_EQ((opened->*g.read)(), g.value) << g.key;
    again.saveSystemData();
    EXPECT_EQ(contents(file("ch5")), savedUntouched);
}

// A channel preset recalled on an effect return is the one its strip shows
// after the next start, not the one every return starts with.
TEST_F(SystemOpeningTest, AnEffectReturnsChannelPresetOpensAsRecalled)
{
    const QString recalled = QStringLiteral("Female Vocal 1");
    MixerModel& m = makeModel();
    openOffline(m);
    GlobalFXModel* fx = m.fxChannelAt(2);
    fx->preset()->loadPreset(recalled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx->preset()->loadPending(); }));
    settle(m);
    ASSERT_EQ(fx->presetName(), recalled);
    m.saveSystemData();
    EXPECT_EQ(readJson(file("fxChannelData")).value("Fx2").toObject().value("channelPresetName").toString(), recalled);

    model.reset();
    MixerModel& again = makeModel();
    openOffline(again);
    GlobalFXModel* opened = again.fxChannelAt(2);
    EXPECT_EQ(opened->presetName(), recalled);
    EXPECT_TRUE(opened->isFactoryPreset());
    EXPECT_EQ(opened->selectedPresetIndex(), opened->preset()->userPresetIndex(recalled));
    EXPECT_EQ(opened->preset()->presetName(), recalled);
    // The other returns keep what they had.
    EXPECT_EQ(again.fxChannelAt(1)->presetName(), QStringLiteral("Acoustic 1"));
}

// A show whose effect slots run other effects than a model's usual ones, made
// beside a mixer that runs them: opened without a mixer it shows them again,
// and sent to a mixer that runs others it stays as saved, and the user hears
// why its effects were not sent.
#include "RootModelLinkFixture.h"

#include "core/JsonFile.h"
#include "mixer/FxModel.h"
#include "mixer/GlobalFXModel.h"
#include "mixerlink/MixerValueTable.h"
#include "presets/PresetFx.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Vorp;
using namespace MixerLinkTest;

namespace {

// A factory preset of each effect for each slot, so every slot's name and
// values tell it from the others.
const char* const slotPresets[4][4] = {
    { "Taj Mahal", "Cathedral", "Large Hall", "Studio" },
    { "Pingy", "Radio", "Springy", "Basic Slap" },
    { "Ambience", "Wide Stereo", "Alien Encounter", "Broken Piano" },
    { "Bathroom", "Metal Plate", "Office Room", "Presence 1" },
};

const char* const effectWords[] = { "reverb", "delay", "chorus", "room" };

// What one slot showed when the show was saved.
struct SlotState
{
    int slotType = -1;
    int returnType = -1;
    QString slotPreset;
    QString returnPreset;
    // Every parameter of the effect, on the slot model and on the return.
    QMap<QByteArray, double> slotValues;
    QMap<QByteArray, double> returnValues;
};

class EffectSlotTypesTest : public RootModelLinkFixture
{
protected:
    void SetUp() override
    {
        Preset::forgetReportedLists();
        RootModelLinkFixture::SetUp();
        watch();
    }

    void TearDown() override
    {
        RootModelLinkFixture::TearDown();
        Preset::forgetReportedLists();
    }

    void watch()
    {
        model->setFinishSendingInterval(0);
        QObject::connect(model->mixerLink(), &MixerConnect::handled, model.get(), [this] { ++marks; });
    }

    // The program started again: a new model and its link.
    void restart()
    {
        model.reset();
        model = std::make_unique<MixerModel>(fileWriter, nullptr, settings);
        recorder.watch(*model->mixerLink());
        watch();
    }

    QString system() const { return folder.path() + QStringLiteral("/MySystems/Show"); }
    QString path(const QString& name) const { return system() + QLatin1Char('/') + name; }

    // A new show beside a live wm16 whose slots run types, each slot given
    // its own preset of its effect, and saved.
    void makeShow(const QList<int>& types)
    {
        ASSERT_TRUE(QDir(system()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(system()));
        mixer.setFxTypes(types);
        connectTo(QStringLiteral("wm16"));
        model->finishLoading(system(), MixerModel::WM16);
        ASSERT_TRUE(QTest::qWaitFor([&] { return slotsSettled(); }));
        for (int slot = 0; slot < 4; ++slot) {
            ASSERT_EQ(model->fxModelAt(slot)->type(), types[slot]) << slot;
            PresetFx* preset = model->fxModelAt(slot)->presetFx();
            preset->loadPreset(QLatin1String(slotPresets[types[slot]][slot]));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !preset->loadPending(); })) << slot;
            settle();
        }
        sent();
        model->saveSystemData();
    }

    // The show opened as the saved-systems list opens it without a mixer:
    // the wm16 simulation, whose slots run reverb, delay, chorus and room.
    void openOffline()
    {
        restart();
        const QMetaObject::Connection opening = QObject::connect(
            model.get(), &MixerModel::wmModelStringChanged, model.get(), [this](const QString& word) {
                if (!word.isEmpty())
                    model->loadSystemData(system());
            });
        model->simulateWmType(MixerConnect::SIMULATE_WM16);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->systemPath() == system(); }));
        QObject::disconnect(opening);
        settle();
        fire(QStringLiteral("simulation start"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return slotsSettled(); }));
        settle();
    }

    static QMap<QByteArray, double> values(const QObject* holder, int type)
    {
        QMap<QByteArray, double> values;
        for (const MixerValueDescription* parameter : MixerValueTable::effectParameters(static_cast<MixerEffect>(type)))
            values.insert(parameter->property, holder->property(parameter->property).toDouble());
        return values;
    }

    SlotState slotState(int slot) const
    {
        SlotState state;
        const FxModel* running = model->fxModelAt(slot);
        const GlobalFXModel* fxReturn = model->fxChannelAt(slot);
        state.slotType = running->type();
        state.returnType = fxReturn->fxType();
        state.slotPreset = running->presetFx()->presetName();
        state.returnPreset = fxReturn->fxReturnsPreset()->presetName();
        state.slotValues = values(running, state.slotType);
        state.returnValues = values(fxReturn, state.slotType);
        return state;
    }

    static void expectSame(const SlotState& opened, const SlotState& saved, const std::string& where)
    {
        EXPECT_EQ(opened.slotType, saved.slotType) << where;
        EXPECT_EQ(opened.returnType, saved.returnType) << where;
        EXPECT_EQ(opened.slotPreset.toStdString(), saved.slotPreset.toStdString()) << where;
        EXPECT_EQ(opened.returnPreset.toStdString(), saved.returnPreset.toStdString()) << where;
        for (auto it = saved.slotValues.cbegin(); it != saved.slotValues.cend(); ++it) {
            EXPECT_DOUBLE_EQ(opened.slotValues.value(it.key(), -1), it.value()) << where << " slot " << it.key().data();
            EXPECT_DOUBLE_EQ(opened.returnValues.value(it.key(), -1), saved.returnValues.value(it.key()))
                << where << " return " << it.key().data();
        }
    }

    // The files that keep the effects.
    QMap<QString, QByteArray> effectFiles() const
    {
        QMap<QString, QByteArray> contents;
        for (const QString& name : { QStringLiteral("fxPreset"), QStringLiteral("fxChannelData") }) {
            QFile file(path(name));
            contents.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return contents;
    }

    bool slotsSettled() const
    {
        for (int slot = 0; slot < 4; ++slot)
            if (model->fxModelAt(slot) == nullptr || model->fxModelAt(slot)->presetFx()->loadPending())
                return false;
        return true;
    }

    // Everything the link was handed before has come back.
    void settle()
    {
        for (int round = 0; round < 3; ++round) {
            const int before = marks;
            model->mixerLink()->markHandled(++ticket);
            ASSERT_TRUE(QTest::qWaitFor([&] { return marks > before; }));
        }
    }

    int marks = 0;
    quint64 ticket = 0;
};

std::string typesText(const QList<int>& types)
{
    std::string text;
    for (int type : types)
        text += std::string(text.empty() ? "" : ",") + effectWords[type];
    return text;
}

} // namespace

// Any effect in any slot, as a mixer that runs them leaves the show: the
// next start without a mixer shows every slot as saved, and saves it so.
TEST_F(EffectSlotTypesTest, AShowOpenedWithoutAMixerRestoresEverySlotsEffect)
{
    const QList<QList<int>> cases = {
        { 1, 2, 3, 0 },
        { 3, 0, 1, 2 },
        { 2, 3, 0, 1 },
        { 0, 0, 1, 3 },
        { 1, 1, 1, 1 },
        { 3, 3, 2, 2 },
    };
    for (const QList<int>& types : cases) {
        const std::string where = typesText(types);
        makeShow(types);
        SlotState saved[4];
        for (int slot = 0; slot < 4; ++slot) {
            saved[slot] = slotState(slot);
            ASSERT_EQ(saved[slot].slotPreset.toStdString(), slotPresets[types[slot]][slot]) << where;
        }
        const QMap<QString, QByteArray> files = effectFiles();

        openOffline();
        for (int slot = 0; slot < 4; ++slot)
            expectSame(slotState(slot), saved[slot], where + " slot " + std::to_string(slot));
        model->saveSystemData();
        EXPECT_EQ(effectFiles(), files) << where;
        restart();
    }
}

// A mixer that runs its own effects in the slots keeps them: a Send (and an
// open beside it, which sends) gives it none of the show's effect values,
// tells the user, and leaves the saved slots as they were.
TEST_F(EffectSlotTypesTest, ASendToAMixerRunningOtherEffectsKeepsTheShowsAndTellsTheUser)
{
    const struct
    {
        const char* name;
        std::function<void(MixerModel&, const QString&)> send;
    } ways[] = {
        { "Send",
            [](MixerModel& m, const QString& show) {
                m.finishLoading(show, MixerModel::WM16);
                m.sendSystemData(show);
            } },
        { "open beside the mixer", [](MixerModel& m, const QString& show) { m.loadSystemData(show); } },
    };
    for (const auto& way : ways) {
        makeShow({ 1, 2, 3, 0 });
        const QMap<QString, QByteArray> files = effectFiles();

        restart();
        mixer.clearLines();
        mixer.setFxTypes({ 0, 1, 2, 3 });
        connectTo(QStringLiteral("wm16"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return slotsSettled(); }));
        sent();
        QSignalSpy told(model.get(), &MixerModel::fxSlotsHeld);
        way.send(*model, system());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->busy(); })) << way.name;
        settle();
        const QList<QByteArray> lines = sent();

        for (const QByteArray& line : lines)
            EXPECT_FALSE(line.startsWith("SETD^f.") && (line.contains(".par") || line.contains(".bpm")))
                << way.name << ": " << line.constData();
        ASSERT_EQ(told.count(), 1) << way.name;
        const QString message = told.at(0).at(0).toString();
        for (const char* part : { "slot 1: the mixer runs a reverb, the system has the delay \"Pingy\"",
                 "slot 4: the mixer runs a room, the system has the reverb \"Studio\"" })
            EXPECT_TRUE(message.contains(QLatin1String(part))) << way.name << ": " << message.toStdString();
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(model->fxModelAt(slot)->type(), slot) << way.name << " slot " << slot;

        model->saveSystemData();
        EXPECT_EQ(effectFiles(), files) << way.name;
        restart();
    }
}

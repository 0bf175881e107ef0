/*
 * Exercises how effect slots get their models, how parameters travel between mixer and models, and
 * how presets are listed, recalled and written. Reports enter as protocol lines through fromMixer
 * or by calling the mixer model's handlers directly, the slot model and the effect return take
 * them up, and setters produce lines read back with sent(). Each call of sent() also empties the
 * record, so where it stands decides which lines an expectation sees. Parameter values are cached
 * per slot, which lets a model made later start from what was reported before it existed.
 */
#include "CapturedLog.h"
#include "MixerRootFixture.h"
#include "QtCommaDecimalLocale.h"

#include "mixer/ChorusFxModel.h"
#include "mixer/DelayFxModel.h"
#include "mixer/GlobalFXModel.h"
#include "mixer/ReverbFxModel.h"
#include "mixer/RoomFxModel.h"
#include "mixerlink/MixerValueTable.h"
#include "presets/PresetFx.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>

using namespace Vorp;
using namespace MixerChannelsTest;

namespace {

class FxModelTest : public MixerRootFixture
{
protected:
    // Reports the type of a slot from the mixer, whose effect keeps its
    // parameters; the user then recalls the default preset the slot names,
    // and the test waits until it has come back through the echo.
    template <class Model> Model* reportType(int slot, int type, const std::function<bool(Model*)>& recalled)
    {
        // The slot's model must exist when fromMixer returns, because it is fetched and cast on
        // the next line. A cast to null means that the type produced another class than the caller
        // asked for.
        fromMixer({ "SETD^f." + QByteArray::number(slot) + ".fxtype^" + QByteArray::number(type) });
        auto* m = qobject_cast<Model*>(model->fxModelAt(slot));
        EXPECT_NE(m, nullptr);
        if (m == nullptr)
            return nullptr;
        // A recall at this point would replace the values that the effect on the mixer still has,
        // so the type report alone may not ask for a preset.
        EXPECT_TRUE(linesWith(sent(), "READPRESET").isEmpty());
        m->presetFx()->loadPreset(m->presetFx()->presetName());
        // The caller's condition names a value that the default preset sets, such as a reverb time
        // of 0.5. A new model starts at zero, so a non-zero value shows that the recall has
        // arrived.
        EXPECT_TRUE(QTest::qWaitFor([&] { return recalled(m); }));
        // Drops the lines of the recall, so the caller starts with an empty record and can compare
        // whole lists.
        sent();
        return m;
    }

    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // A failed assertion here leaves only this helper. The test goes on, with the failure
        // recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is flushed and closed when the local QFile goes out of scope, so the content is
        // complete before the model reads it.
        file.write(bytes);
    }
};

// Preset lists cut at a handful of names.
class ShortPresetListTest : public FxModelTest
{
protected:
    void adjustSettings(MixerLinkSettings& linkSettings) override { linkSettings.presetNameLimit = 4; }
};

} // namespace

TEST_F(FxModelTest, SlotModelsSendTheirParametersInTheirEffectsFormat)
{
    // With a comma as the decimal sign, text formatted by the locale would read 0,25. The expected
    // lines have a point, which shows that the locale plays no part in the protocol.
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    connectTo(QStringLiteral("wm24"));
    auto* reverb = reportType<ReverbFxModel>(1, 0, [](ReverbFxModel* m) { return m->reverbTime() == 0.5; });
    auto* chorus = reportType<ChorusFxModel>(2, 2, [](ChorusFxModel* m) { return m->chorusDetune() == 0.4; });
    auto* delay = reportType<DelayFxModel>(3, 1, [](DelayFxModel* m) { return m->delayDiv() == 0.125; });
    ASSERT_TRUE(reverb && chorus && delay);
    reverb->setReverbTime(0.25);
    // Setting the value already held sends nothing: par1 appears once in the expected lines.
    reverb->setReverbTime(0.25);
    reverb->setReverbHPF(1.0 / 3);
    chorus->setChorusDetune(0.3);
    // A difference of 0.000001 counts as no change and is not sent, while the step to 0.31 below
    // is.
    chorus->setChorusDetune(0.300001);
    chorus->setChorusDetune(0.31);
    chorus->setChorusLPF(0.5);
    delay->setDelayBPM(120);
    delay->setDelayBPM(120);
    delay->setDelayFback(1.0 / 3);
    // The reverb writes ten decimals, so a third becomes 0.3333333333. Chorus and delay write at
    // most six significant digits, giving 0.333333 and a plain 0.3, and the tempo goes out as a
    // whole number.
    EXPECT_EQ(sent(),
        QList<QByteArray>({ "SETD^f.1.par1^0.2500000000", "SETD^f.1.par5^0.3333333333", "SETD^f.2.par1^0.3",
            "SETD^f.2.par1^0.31", "SETD^f.2.par3^0.5", "SETD^f.3.bpm^120", "SETD^f.3.par3^0.333333" }));
    EXPECT_EQ(chorus->chorusDetune(), 0.31);

    // A chorus always addresses slot 2 and a room slot 3, whatever their index.
    ChorusFxModel looseChorus(model.get());
    looseChorus.setIndex(0);
    looseChorus.setChorusDensity(0.75);
    RoomFxModel looseRoom(model.get());
    looseRoom.setIndex(1);
    looseRoom.setRoomTime(0.5);
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^f.2.par2^0.75", "SETD^f.3.par1^0.5000000000" }));
}

TEST_F(FxModelTest, IndexAlwaysAnnouncesAndTypeRecallsTheDefaultSilently)
{
    connectTo(QStringLiteral("wm16"));
    DelayFxModel delay(model.get());
    QSignalSpy index(&delay, &FxModel::indexChanged);
    QSignalSpy name(&delay, &FxModel::nameChanged);
    QSignalSpy preset(&delay, &FxModel::presetFxChanged);
    delay.setIndex(1);
    delay.setIndex(1);
    EXPECT_EQ(index.count(), 2);
    EXPECT_EQ(delay.presetFx()->fxIndex(), 1);
    // The type selects both the preset family, here fxdel, and the default name, and asks the
    // mixer for it. The f: before the name in the request is the mark of factory presets.
    delay.setType(1);
    EXPECT_EQ(delay.type(), 1);
    EXPECT_EQ(delay.presetFx()->presetName(), QStringLiteral("PA Default"));
    EXPECT_EQ(delay.presetFx()->type(), QStringLiteral("fxdel"));
    EXPECT_EQ(index.count(), 2);
    EXPECT_EQ(name.count(), 0);
    EXPECT_EQ(preset.count(), 0);
    EXPECT_TRUE(sent().contains("READPRESET^fxdel^f:PA Default"));
    // Not an effect type: only stored.
    delay.setType(7);
    EXPECT_EQ(delay.type(), 7);
    EXPECT_TRUE(linesWith(sent(), "READPRESET").isEmpty());

    // QML's own has no preset and cannot send.
    FxModel bare;
    bare.setIndex(2);
    // Type 0 is a real effect type, so this goes down the path that would recall a default. It
    // must pass even though there is no preset object to recall with.
    bare.setType(0);
    EXPECT_EQ(bare.presetFx(), nullptr);
    EXPECT_FALSE(bare.applyParameter(QStringLiteral("par1"), 0.5));
}

TEST_F(FxModelTest, ATypeReportMakesTheSlotModelAndRestylesTheReturn)
{
    connectTo(QStringLiteral("wm24"));
    QSignalSpy changed(model.get(), &MixerModel::fxModel2Changed);
    fromMixer({ "SETD^f.1.fxtype^1" });
    // The numbered accessors count from one and the slots from zero: fxModel2 is slot 1, f.1 on
    // the wire.
    auto* delay = qobject_cast<DelayFxModel*>(model->fxModel2());
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->name(), QStringLiteral("Delay"));
    EXPECT_EQ(delay->index(), 1);
    EXPECT_EQ(delay->type(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model->fxChannelAt(1)->fxType(), FXChannel::FXDelay);
    EXPECT_EQ(model->fxChannelAt(1)->typeName(), QStringLiteral("Delay"));
    EXPECT_EQ(model->fxModel1(), nullptr);

    const struct
    {
        int type;
        const char* className;
        const char* name;
    } types[] = { { 0, "Vorp::ReverbFxModel", "Reverb" }, { 2, "Vorp::ChorusFxModel", "Chorus" },
        { 3, "Vorp::RoomFxModel", "Room" } };
    for (const auto& t : types) {
        // The handler takes the type first and the slot second. The parameter handler takes the
        // name, then the slot, then the value.
        model->onUpdateFxModel(t.type, 3);
        ASSERT_NE(model->fxModel4(), nullptr);
        // The class name tells the concrete type apart, which a non-null base pointer would not.
        // The same slot takes all three types in turn, so each pass also replaces the model before
        // it.
        EXPECT_STREQ(model->fxModel4()->metaObject()->className(), t.className);
        EXPECT_EQ(model->fxModel4()->name(), QLatin1String(t.name));
        EXPECT_EQ(model->fxChannelAt(3)->fxType(), t.type);
    }
    // Another type or slot makes nothing.
    FxModel* room = model->fxModel4();
    model->onUpdateFxModel(4, 3);
    // Types and slots both run from 0 to 3, so 4 and -1 lie just outside. The unchanged pointer
    // below shows that the room was not even replaced by an equal one.
    model->onUpdateFxModel(0, 4);
    model->onUpdateFxModel(0, -1);
    EXPECT_EQ(model->fxModel4(), room);
}

TEST_F(FxModelTest, TheParameterCacheGivesAReplacementTheLastValues)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    QSignalSpy param(model.get(), &MixerModel::fxParamChanged);
    // Before any type: cached only.
    model->onUpdateFxParam(QStringLiteral("par2"), 0, 0.35);
    model->onUpdateFxParam(QStringLiteral("bpm"), 0, 133.7);
    EXPECT_EQ(param.count(), 0);
    EXPECT_EQ(model->fxParamCache(0).value(QStringLiteral("par2")), 0.35);

    model->onUpdateFxModel(0, 0);
    auto* reverb = qobject_cast<ReverbFxModel*>(model->fxModel1());
    ASSERT_NE(reverb, nullptr);
    EXPECT_EQ(reverb->reverbHF(), 0.35);
    // "bpm" means nothing to a reverb: no announcement.
    ASSERT_EQ(param.count(), 1);
    // The announcement carries the slot, the protocol word and the value as text, with a decimal
    // point in spite of the comma locale.
    EXPECT_EQ(param.at(0), QVariantList({ 0, QStringLiteral("par2"), QStringLiteral("0.35") }));

    // The same type again: a new model, the old one goes, the cache replays.
    QPointer<FxModel> old = reverb;
    model->onUpdateFxParam(QStringLiteral("par1"), 0, 0.125);
    model->onUpdateFxModel(0, 0);
    auto* again = qobject_cast<ReverbFxModel*>(model->fxModel1());
    ASSERT_NE(again, nullptr);
    // The old model may still be alive here, so the two are told apart by address. If it is
    // already gone, the pointer reads null and the check holds as well.
    EXPECT_NE(again, old.data());
    EXPECT_EQ(again->reverbTime(), 0.125);
    EXPECT_EQ(again->reverbHF(), 0.35);
    // The wait runs the event loop, so a deletion put off until then can happen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return old.isNull(); }));

    // A delay takes the cached tempo, as an integer.
    model->onUpdateFxModel(1, 0);
    auto* delay = qobject_cast<DelayFxModel*>(model->fxModel1());
    ASSERT_NE(delay, nullptr);
    // The fraction is cut off, not rounded: 133.7 gives 133 and not 134.
    EXPECT_EQ(delay->delayBPM(), 133);
    // The cache is keyed by protocol word and not by meaning. The par2 that was the reverb's HF
    // damping becomes the delay's subdivision.
    EXPECT_EQ(delay->delayDiv(), 0.35);

    // Out of range slots are neither applied nor kept.
    model->onUpdateFxParam(QStringLiteral("par1"), 4, 0.5);
    EXPECT_TRUE(model->fxParamCache(4).isEmpty());
}

// Until the mixer reports a value (or the user sets one) the model's zero is
// no setting, and the panel must not show it as one.
TEST_F(FxModelTest, ASlotModelKnowsOnlyTheValuesReportedOrSetSinceItWasMade)
{
    struct Case
    {
        int slot;
        int type;
        const char* reported;
        const char* reportedProperty;
        const char* setProperty;
    };
    // Each effect gets one value by report and a different one through its property, so both ways
    // of becoming known are covered.
    const Case cases[] = {
        { 0, 0, "par5", "reverbHPF", "reverbTime" },
        { 1, 1, "bpm", "delayBPM", "delayLength" },
        { 2, 2, "par3", "chorusLPF", "chorusDetune" },
        { 3, 3, "par1", "roomTime", "roomLPF" },
    };
    for (const Case& c : cases) {
        model->onUpdateFxModel(c.type, c.slot);
        FxModel* m = model->fxModelAt(c.slot);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->knownValues().isEmpty()) << c.reportedProperty;
        QSignalSpy known(m, &FxModel::knownValuesChanged);
        // Zero, the value the model starts with, is a value all the same.
        model->onUpdateFxParam(QLatin1String(c.reported), c.slot, 0);
        model->onUpdateFxParam(QLatin1String(c.reported), c.slot, 0);
        // The list holds property names, not protocol words, and the repeated report neither adds
        // an entry nor announces again.
        EXPECT_EQ(m->knownValues(), QStringList { QLatin1String(c.reportedProperty) });
        EXPECT_EQ(known.count(), 1) << c.reportedProperty;
        m->setProperty(c.setProperty, 0.5);
        // Names stand in the order in which they became known. For the reverb, par5 was reported
        // first and so precedes par1, which was set afterwards.
        EXPECT_EQ(m->knownValues(), (QStringList { QLatin1String(c.reportedProperty), QLatin1String(c.setProperty) }));

        // A replacement knows what the cache replays to it.
        model->onUpdateFxModel(c.type, c.slot);
        // Only the reported value is demanded here. Whether the value set by property also
        // survives the replacement is left open.
        EXPECT_TRUE(model->fxModelAt(c.slot)->knownValues().contains(QLatin1String(c.reportedProperty)))
            << c.reportedProperty;
    }
}

TEST_F(FxModelTest, TheMixersParametersReachTheSlotModelAndItsPresets)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    connectTo(QStringLiteral("wm24"));
    auto* room = reportType<RoomFxModel>(3, 3, [](RoomFxModel* m) { return m->roomTime() == 0.5; });
    ASSERT_NE(room, nullptr);
    // The line for slot 2 uses the same word with another value. Had it reached the room, roomHF
    // would read 0.75 instead of 0.25.
    fromMixer({ "SETD^f.3.par2^0.25", "SETD^f.3.par6^0.9", "SETD^f.2.par2^0.75" });
    EXPECT_EQ(room->roomHF(), 0.25);
    // The presets of the slot follow: the slot model's and the return's.
    EXPECT_EQ(room->presetFx()->presetJson().value(QStringLiteral(".par2")).toDouble(), 0.25);
    // The return's preset may take the value later than the slot model does, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return model->fxChannelAt(3)->fxReturnsPreset()->presetJson().value(QStringLiteral(".par2")).toDouble() == 0.25;
    }));
    EXPECT_EQ(model->fxChannelAt(3)->roomHF(), 0.25);
    // Values that came from the mixer are not sent back to it.
    EXPECT_TRUE(sent().isEmpty());
}

// The slot models and the returns hold each parameter the table describes
// for their effect, under its property, and take the mixer's report of it
// by its word.
TEST_F(FxModelTest, EachDescribedParameterIsAPropertyOfTheSlotModelAndTheReturn)
{
    for (int type = 0; type < 4; ++type) {
        // Chorus and room run in slots 2 and 3 only.
        const int slot = type;
        model->onUpdateFxModel(type, slot);
        FxModel* slotModel = model->fxModelAt(slot);
        GlobalFXModel* fxReturn = model->fxChannelAt(slot);
        ASSERT_TRUE(slotModel && fxReturn);
        const auto described = MixerValueTable::effectParameters(static_cast<MixerEffect>(type));
        // With an empty table the loop below would check nothing and still pass.
        ASSERT_FALSE(described.empty());
        EXPECT_EQ(slotModel->parameters().size(), static_cast<int>(described.size()));
        EXPECT_EQ(fxReturn->parameters(), slotModel->parameters());
        for (const MixerValueDescription* parameter : described) {
            // An integer parameter needs a whole number, since a fraction would be cut. The 0.75
            // is exact in binary, so the doubles can be compared for equality.
            const double value = parameter->format == MixerValueFormat::Integer ? 97 : 0.75;
            model->onUpdateFxParam(QLatin1String(parameter->word), slot, value);
            fxReturn->updateFxParams(QLatin1String(parameter->word), slot, value);
            EXPECT_EQ(slotModel->property(parameter->property).toDouble(), value) << parameter->property;
            EXPECT_EQ(fxReturn->property(parameter->property).toDouble(), value) << parameter->property;
            EXPECT_TRUE(slotModel->knownValues().contains(QLatin1String(parameter->property)));
        }
    }
}

TEST_F(FxModelTest, PresetListsSplitIntoFactoryAndUserNames)
{
    QSignalSpy factory(model.get(), &MixerModel::factoryPresetNameList);
    QSignalSpy user(model.get(), &MixerModel::userPresetNameList);
    // Repeated names are dropped. Only the prefix f: makes a factory name: x:Odd counts as a
    // user's Odd, and a bare f without a colon becomes an empty user name.
    model->onPresetNameList(QStringLiteral("fxrev"),
        { QStringLiteral("f:Hall"), QStringLiteral("u:Mine"), QStringLiteral("f:Hall"), QStringLiteral("u:Mine"),
            QStringLiteral("x:Odd"), QStringLiteral("f") });
    ASSERT_EQ(factory.count(), 1);
    EXPECT_EQ(factory.at(0), QVariantList({ QStringLiteral("fxrev"), QStringList({ QStringLiteral("Hall") }) }));
    EXPECT_EQ(user.at(0),
        QVariantList(
            { QStringLiteral("fxrev"), QStringList({ QStringLiteral("Mine"), QStringLiteral("Odd"), QString() }) }));
}

TEST_F(FxModelTest, TheVenueChoosesTheReverbPresets)
{
    model->setFxVenueType(2);
    model->onUpdateFxModel(0, 0);
    model->onUpdateFxModel(1, 1);
    const struct
    {
        int venue;
        const char* first;
        const char* second;
    } venues[] = { { 3, "Small Room", "PA Default" }, { 2, "Medium Hall", "PA Default" },
        { 0, "Default Reverb", "PA Default" } };
    // The venue starts at 2 and each pass picks another one, so each call is a real change. The
    // delay in slot 1 keeps its default throughout.
    for (const auto& v : venues) {
        model->setFxVenueType(v.venue);
        EXPECT_EQ(model->fxModel1()->presetFx()->presetName(), QLatin1String(v.first)) << v.venue;
        EXPECT_EQ(model->fxModel2()->presetFx()->presetName(), QLatin1String(v.second)) << v.venue;
    }
    // Slot 1 now holds a reverb, so the next venue change must reach it too: the choice follows
    // the current type, not the slot.
    model->onUpdateFxModel(0, 1);
    model->setFxVenueType(3);
    EXPECT_EQ(model->fxModel2()->presetFx()->presetName(), QStringLiteral("Small Room"));
}

TEST_F(FxModelTest, LocalUserPresetsAreWrittenToTheMixer)
{
    connectTo(QStringLiteral("wm16"));
    // No folder yet: nothing.
    model->writeOfflinePresetsToMixer(QStringLiteral("fxrev"));
    EXPECT_TRUE(sent().isEmpty());

    const QString folder = documentsFolder + QStringLiteral("/presets/wm16/fxrev");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The preset takes its name from the file name without the suffix, and its JSON is sent
    // compacted, without the line breaks and spaces.
    writeFile(folder + QStringLiteral("/My Hall.json"), "{\n  \".par1\": 0.5,\n  \".par2\": 1\n}\n");
    writeFile(folder + QStringLiteral("/notes.json"), "not json at all");
    writeFile(folder + QStringLiteral("/broken.json"), "{\".par1\": ");
    // The caret separates the fields of a protocol line, so content with one would be split on
    // arrival. This file is held back and named in the log.
    writeFile(folder + QStringLiteral("/caret.json"), "{\"name\": \"a^b\"}");
    writeFile(folder + QStringLiteral("/other.txt"), "{}");
    // The content is just over 16 MiB with its frame, which is too large to be sent.
    writeFile(folder + QStringLiteral("/huge.json"), "{\"a\": \"" + QByteArray(16 * 1024 * 1024, 'x') + "\"}");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/dir.json")));
    writeFile(documentsFolder + QStringLiteral("/presets/wm16/fxdel.json"), "{}");

    MixerLinkTest::CapturedLog log;
    model->writeOfflinePresetsToMixer(QStringLiteral("fxrev"));
    EXPECT_EQ(sent(), QList<QByteArray>({ "WRITEPRESET^fxrev^u:My Hall^{\".par1\":0.5,\".par2\":1}" }));
    EXPECT_TRUE(log.contains(QStringLiteral("caret.json")));
    EXPECT_TRUE(log.contains(QStringLiteral("huge.json")));
    // Files that do not parse are passed over without a log entry, unlike the two above.
    EXPECT_FALSE(log.contains(QStringLiteral("notes.json")));

    documentsFolder.clear();
    // The preset files are still on disk, but without a documents folder nothing is looked up.
    model->writeOfflinePresetsToMixer(QStringLiteral("fxrev"));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(FxModelTest, OnlyTheEffectsOwnParameterNamesAreKeptWhateverNamesTheMixerSends)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    connectTo(QStringLiteral("wm16"));
    QList<QByteArray> lines;
    for (int n = 0; n < 3000; ++n)
        lines.append("SETD^f.0.k" + QByteArray::number(n) + "^0.5");
    lines << "SETD^f.0.par1^0.25"
          << "SETD^f.0.bpm^120"
          << "SETD^f.0.name^Hall";
    fromMixer(lines);
    // The 3000 made-up names leave no trace, so the mixer cannot make the cache grow. The tempo is
    // kept because the slot's type is still unknown and a delay would use it.
    EXPECT_EQ(model->fxParamCache(0).keys(), QStringList({ QStringLiteral("bpm"), QStringLiteral("par1") }));

    // A type report replays only those.
    QStringList replayed;
    QObject::connect(model.get(), &MixerModel::fxParamChanged,
        [&](int slot, const QString& name, const QString&) { replayed.append(QString::number(slot) + name); });
    model->onUpdateFxModel(FXChannel::FXReverb, 0);
    EXPECT_EQ(replayed, QStringList({ QStringLiteral("0par1") }));
    EXPECT_EQ(qobject_cast<ReverbFxModel*>(model->fxModel1())->reverbTime(), 0.25);
}

TEST_F(ShortPresetListTest, AMixersPresetListIsCutAtTheLimitAndAnUnknownTypeIsLeftOut)
{
    MixerLinkTest::CapturedLog log;
    connectTo(QStringLiteral("wm16"));
    // The limit counts entries as they arrive, repeats included. The first four are Hall, Mine,
    // Hall and Two, which leaves one factory and two user names; Late and Three fall beyond it.
    fromMixer({ "PRESETLIST^fxrev^f:Hall^u:Mine^f:Hall^u:Two^f:Late^u:Three", "PRESETLIST^k9^u:Odd" });
    // This object is made after the lists arrived, so it can only show names that were already
    // stored.
    PresetFx reverb(fileWriter, nullptr);
    EXPECT_EQ(reverb.factoryPresetList(), QStringList({ QStringLiteral("Hall") }));
    EXPECT_EQ(reverb.userPresetList(), QStringList({ QStringLiteral("Mine"), QStringLiteral("Two") }));
    // The first list cut is logged, the connection's own; the mixer's next
    // within the minute are not.
    EXPECT_EQ(log.messages().filter(QStringLiteral("names; only the first 4 are kept")).size(), 1)
        << log.messages().join('\n').toStdString();
    PresetFx unknown(fileWriter, nullptr);
    unknown.setPresetType(QStringLiteral("k9"));
    EXPECT_TRUE(unknown.userPresetList().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("unknown type left out")));
}

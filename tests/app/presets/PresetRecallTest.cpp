/*
 * Follows recalls from the request to the state of the strip. Loading a preset by name sends
 * READPRESET, the answer's values leave as SETD lines, and the mixer's echo of these sets the
 * strip and its equaliser and dynamics presets. Around this path the tests check the bypass
 * switches, which answers are taken, the name lists, the effect slots and the refusal of bad data.
 * Since answers come later, a test waits until the preset is no longer pending before it reads the
 * lines, and it clears older lines with sent() where they would disturb the count.
 */
#include "PresetFixture.h"
#include "QtCommaDecimalLocale.h"

#include "mixer/FxModel.h"
#include "mixer/GlobalFXModel.h"
#include "mixer/LineInChannel.h"
#include "presets/PresetCh.h"
#include "presets/PresetEqCh.h"
#include "presets/PresetFx.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtTest/QSignalSpy>

#include <algorithm>
#include <functional>

using namespace Vorp;
using namespace PresetsTest;
using MixerChannelsTest::linesWith;

namespace {

class PresetRecallTest : public PresetFixture
{
protected:
    void SetUp() override
    {
        PresetFixture::SetUp();
        connectTo(QStringLiteral("wm16"));
    }

    // Gives -1 when no line matches, so a check that the index is greater than some position also
    // fails when the line is missing.
    static int indexOf(const QList<QByteArray>& lines, const QByteArray& start)
    {
        for (int i = 0; i < lines.size(); ++i)
            if (lines.at(i).startsWith(start))
                return i;
        return -1;
    }
};

// The order counts, as whole lists are compared with it, and so does the length: the first user
// name comes right after these six.
const QStringList drumNames { "Drums OH", "Tom Tom", "Hi Hat", "Snare Drum 1", "Snare Drum 2", "Kick Drum" };

} // namespace

TEST_F(PresetRecallTest, AChannelRecallTurnsTheBlocksOnThenSendsTheValuesWhoseEchoSetsTheChannel)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    // Both blocks start bypassed so that the recall has something to turn on. With true as the
    // second argument no line is sent, which is why the first line expected below is already the
    // recall.
    input(3)->setEqBypass(true, true);
    input(3)->setDynBypass(true, true);
    Preset* preset = input(3)->preset();
    preset->loadPreset(QStringLiteral("Kick Drum"));
    // The strip shows the name at once.
    EXPECT_EQ(input(3)->presetName(), QStringLiteral("Kick Drum"));
    EXPECT_TRUE(input(3)->isFactoryPreset());
    // Here the index refers to the joined list of factory and user names that the strip offers.
    EXPECT_EQ(input(3)->selectedPresetIndex(), preset->presetNameList().indexOf(QStringLiteral("Kick Drum")));

    const QList<QByteArray> lines = sentWhenApplied(*preset);
    EXPECT_EQ(lines.value(0), "READPRESET^ch^f:Kick Drum");
    EXPECT_EQ(lines.value(1), "SETD^i.3.eq.bypass^0");
    EXPECT_EQ(lines.value(2), "SETD^i.3.dyn.bypass^0");
    // The first value has to come after both switches, which hold positions 1 and 2.
    EXPECT_GT(indexOf(lines, "SETD^i.3.dyn.attack^"), 2);
    EXPECT_TRUE(lines.contains("SETD^i.3.dyn.ratio^0.481096"));
    EXPECT_TRUE(lines.contains("SETD^i.3.eq.lpf.freq^1"));
    // Outside the channel template.
    EXPECT_TRUE(linesWith(lines, ".dyn.gate").isEmpty());
    EXPECT_FALSE(preset->presetJson().contains(QStringLiteral(".dyn.gate")));
    EXPECT_EQ(preset->presetJson().value(QStringLiteral(".dyn.ratio")).toDouble(), 0.481096);
    // The echo has set the strip and the strip's other presets.
    EXPECT_FALSE(input(3)->eqBypass());
    EXPECT_FALSE(input(3)->dynBypass());
    EXPECT_DOUBLE_EQ(input(3)->dynRatio(), 0.481096);
    // The dynamics and equaliser presets were never loaded themselves. They hold these values only
    // because the echo of the channel recall reached them as well.
    EXPECT_EQ(input(3)->dynPreset()->presetJson().value(QStringLiteral(".dyn.ratio")).toDouble(), 0.481096);
    EXPECT_EQ(input(3)->eqPreset()->presetJson().value(QStringLiteral(".eq.b1.q")).toDouble(), 0.4426);
}

// However the EQ and dynamics were turned off, on the strip or by the
// mixer's report, a recall ends with both on, on every kind of strip that
// has channel presets: the last line about each switch turns it on, and the
// strip shows it.
TEST_F(PresetRecallTest, AChannelRecallEndsWithTheEqAndDynamicsOnOnEveryKindOfStrip)
{
    // The line input is one strip with two paths, and the recall has to turn on the blocks of both
    // sides.
    const struct
    {
        const char* name;
        MixerChModel* strip;
        QList<QByteArray> paths;
    } strips[] = {
        { "input 4", input(4), { "i.4" } },
        { "input 5", input(5), { "i.5" } },
        { "line input", model->lineInChannel(), { "l.0", "l.1" } },
        { "return 2", model->fxChannelAt(2), { "f.2" } },
    };
    const struct
    {
        const char* name;
        std::function<void(MixerChModel&, const QByteArray& path)> turnOff;
    } ways[] = {
        { "on the strip",
            [](MixerChModel& strip, const QByteArray&) {
                strip.setEqBypass(true);
                strip.setDynBypass(true);
            } },
        { "by the mixer",
            [this](MixerChModel&, const QByteArray& path) {
                // For the line input only the first path, l.0, is reported. The guard further down
                // confirms that this one side is enough to show the whole strip as bypassed.
                fromMixer({ "SETD^" + path + ".eq.bypass^1", "SETD^" + path + ".dyn.bypass^1" });
            } },
    };
    for (const auto& s : strips)
        for (const auto& way : ways) {
            const std::string what = std::string(s.name) + ", " + way.name;
            way.turnOff(*s.strip, s.paths.first());
            // Drops the lines that turned the blocks off, so that only those of the recall are
            // judged.
            sent();
            // Without this guard a way that fails to turn the blocks off would let the checks
            // below pass without testing anything.
            ASSERT_TRUE(s.strip->eqBypass() && s.strip->dynBypass()) << what;
            s.strip->preset()->loadPreset(QStringLiteral("Kick Drum"));
            const QList<QByteArray> lines = sentWhenApplied(*s.strip->preset());
            for (const QByteArray& path : s.paths)
                for (const QByteArray& block : { QByteArray(".eq.bypass^"), QByteArray(".dyn.bypass^") }) {
                    const QList<QByteArray> switched = linesWith(lines, "SETD^" + path + block);
                    // Must stop the test here, because last() may not be called on an empty list.
                    ASSERT_FALSE(switched.isEmpty()) << what << ' ' << path.constData() << block.constData();
                    // Only the last line about a switch decides, since a recall may send more than
                    // one and the mixer ends up with the final value.
                    EXPECT_EQ(switched.last(), "SETD^" + path + block + '0') << what;
                }
            EXPECT_FALSE(s.strip->eqBypass()) << what;
            EXPECT_FALSE(s.strip->dynBypass()) << what;
            // The comparison includes the type, so the switch must be held as the number 0 and not
            // as false.
            EXPECT_EQ(s.strip->preset()->presetJson().value(QStringLiteral(".eq.bypass")), QJsonValue(0)) << what;
        }
}

// Whatever a preset holds of the switches (one saved with the EQ off, or
// while the channel preset kept the dynamics switch), a recall turns both on.
TEST_F(PresetRecallTest, ARecallTurnsTheEqAndDynamicsOnWhateverThePresetHolds)
{
    const struct
    {
        const char* name;
        // Raw text, so that one table can mix numbers, booleans, nulls and absent keys.
        const char* json;
        bool offBefore;
    } cases[] = {
        { "both off in the preset", R"({".eq.bypass":1,".dyn.bypass":1,".dyn.ratio":0.5})", false },
        { "off as switches", R"({".eq.bypass":true,".dyn.bypass":true})", true },
        { "on in the preset", R"({".eq.bypass":0,".dyn.bypass":0,".dyn.ratio":0.5})", true },
        { "without switches", R"({".dyn.ratio":0.5})", true },
        { "without switches, on before", R"({".dyn.ratio":0.5})", false },
        { "no values", R"({".eq.bypass":null,".dyn.bypass":null})", true },
    };
    Preset* preset = input(4)->preset();
    for (const auto& c : cases) {
        // All cases share one strip, and each recall ends with both blocks on, so the starting
        // state has to be set anew every time.
        input(4)->setEqBypass(c.offBefore);
        input(4)->setDynBypass(c.offBefore);
        sent();
        preset->loadPresetFromJsonData(QStringLiteral("Mine"), QString::fromLatin1(c.json), false);
        const QList<QByteArray> lines = sent();
        for (const char* block : { "SETD^i.4.eq.bypass^", "SETD^i.4.dyn.bypass^" }) {
            const QList<QByteArray> switched = linesWith(lines, block);
            // A block that was on already needs no line, but if one is sent it must still end with
            // 0. A block that was off must produce a line.
            if (c.offBefore || !switched.isEmpty()) {
                // With an empty list the index is -1, for which value() gives an empty array. A
                // missing line therefore fails the comparison instead of reading past the list.
                EXPECT_EQ(switched.value(switched.size() - 1), block + QByteArray("0")) << c.name;
            }
        }
        EXPECT_FALSE(input(4)->eqBypass()) << c.name;
        EXPECT_FALSE(input(4)->dynBypass()) << c.name;
        // The channel preset keeps no dynamics switch, even when the loaded data had one. The
        // equaliser switch, in contrast, is kept.
        EXPECT_FALSE(preset->presetJson().contains(QStringLiteral(".dyn.bypass"))) << c.name;
    }
}

// A system's saved strip is put back, not recalled: its EQ and dynamics stay
// as they were kept.
TEST_F(PresetRecallTest, ARestoredChannelPresetKeepsTheSwitchesItWasSavedWith)
{
    const struct
    {
        const char* name;
        MixerChModel* strip;
        QByteArray path;
    } strips[] = {
        { "input", input(6), "i.6" },
        { "line input", model->lineInChannel(), "l.0" },
        { "return", model->fxChannelAt(1), "f.1" },
    };
    for (const auto& s : strips) {
        fromMixer({ "SETD^" + s.path + ".eq.bypass^1", "SETD^" + s.path + ".dyn.bypass^1" });
        // Taken while both blocks are off, so this record is what carries the off state past the
        // next step.
        const QJsonObject kept = s.strip->channelPreset()->systemRecord();
        // Turns the blocks on again, so the strip can only end up bypassed if the restore puts the
        // saved switches back.
        fromMixer({ "SETD^" + s.path + ".eq.bypass^0", "SETD^" + s.path + ".dyn.bypass^0" });
        sent();
        s.strip->restoreChannelPreset(QStringLiteral("Kept"), kept, false);
        const QList<QByteArray> lines = sent();
        // The final state alone would not be enough: a line with 0 would briefly switch on a block
        // that the user had kept off.
        EXPECT_TRUE(linesWith(lines, s.path + ".eq.bypass^0").isEmpty()) << s.name;
        EXPECT_TRUE(linesWith(lines, s.path + ".dyn.bypass^0").isEmpty()) << s.name;
        EXPECT_TRUE(s.strip->eqBypass()) << s.name;
        EXPECT_TRUE(s.strip->dynBypass()) << s.name;
        EXPECT_EQ(s.strip->presetName(), QStringLiteral("Kept")) << s.name;
    }
}

TEST_F(PresetRecallTest, OnlyTheAwaitedRecallIsApplied)
{
    // Both ask for the same name: both take the first answer.
    input(1)->preset()->loadPreset(QStringLiteral("Piano"));
    input(2)->preset()->loadPreset(QStringLiteral("Piano"));
    // A different name asked for last. Once its answer has been applied, the answers to the two
    // earlier requests have come in too, so this one wait covers all three strips.
    input(4)->preset()->loadPreset(QStringLiteral("Hi Hat"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !input(4)->preset()->loadPending(); }));
    const QList<QByteArray> lines = sent();
    const QByteArray bass1 = linesWith(lines, "SETD^i.1.eq.bass^").value(0);
    EXPECT_FALSE(bass1.isEmpty());
    // Two requests for "Piano" bring two answers, but each strip may apply only one. A second line
    // here would mean that the later answer was taken although nothing was pending any more.
    EXPECT_EQ(linesWith(lines, "SETD^i.1.eq.bass^").size(), 1);
    EXPECT_EQ(linesWith(lines, "SETD^i.2.eq.bass^").size(), 1);
    EXPECT_EQ(linesWith(lines, "SETD^i.4.eq.bass^").size(), 1);

    // An answer nobody waits for changes nothing.
    fromMixer({ "READPRESET^ch^f:Piano^{\".eq.bass\":0.9}" });
    EXPECT_TRUE(linesWith(sent(), "eq.bass").isEmpty());
    // The value 0.9 serves as a marker: had the unawaited answer been taken, the preset would now
    // hold it.
    EXPECT_NE(input(1)->preset()->presetJson().value(QStringLiteral(".eq.bass")).toDouble(), 0.9);
}

TEST_F(PresetRecallTest, ALineInputRecallTurnsOnTheLineInputsBlocksNotTheFirstReturns)
{
    LineInChannel* lineIn = model->lineInChannel();
    GlobalFXModel* firstReturn = model->fxChannelAt(0);
    lineIn->setEqBypass(true, true);
    // The first return is bypassed as well, so that a recall reaching it by mistake would be seen
    // as a block turned on.
    firstReturn->setEqBypass(true, true);
    firstReturn->setDynBypass(true, true);
    // A name the effect returns, which recall "Acoustic 1" at start, do not await.
    lineIn->preset()->loadPreset(QStringLiteral("Piano"));
    const QList<QByteArray> lines = sentWhenApplied(*lineIn->preset());
    EXPECT_FALSE(lineIn->eqBypass());
    EXPECT_TRUE(firstReturn->eqBypass());
    EXPECT_TRUE(firstReturn->dynBypass());
    const QList<QByteArray> bass = linesWith(lines, ".eq.bass^");
    // The filter names no channel, so a line to f.0 would raise the count to three. The check also
    // guards the two reads by index below.
    ASSERT_EQ(bass.size(), 2);
    EXPECT_TRUE(bass.at(0).startsWith("SETD^l.0.eq.bass^"));
    EXPECT_TRUE(bass.at(1).startsWith("SETD^l.1.eq.bass^"));
    EXPECT_EQ(lineIn->presetName(), QStringLiteral("Piano"));

    // The first return's reports share the line input's number; only the return follows them.
    const double bassBefore = lineIn->preset()->presetJson().value(QStringLiteral(".eq.bass")).toDouble();
    fromMixer({ "SETD^f.0.eq.b1.gain^0.7", "SETD^f.0.eq.bass^0.125" });
    EXPECT_EQ(firstReturn->preset()->presetJson().value(QStringLiteral(".eq.b1.gain")).toDouble(), 0.7);
    EXPECT_NE(lineIn->preset()->presetJson().value(QStringLiteral(".eq.b1.gain")).toDouble(), 0.7);
    EXPECT_EQ(lineIn->preset()->presetJson().value(QStringLiteral(".eq.bass")).toDouble(), bassBefore);
}

TEST_F(PresetRecallTest, WhatTheMixerReportsOfAStripsEqualiserIsKeptInTheChannelPreset)
{
    // The system's files keep the channel presets, and the next start sends
    // them: a value they miss goes back over the mixer's. A name stays text.
    const struct
    {
        const char* what;
        QByteArray line;
        Preset* preset;
        const char* key;
        // Equality of QJsonValue takes the type into account: the text "808" differs from the
        // number 808. Names of digits and the changed mark are therefore expected as text, the
        // tone values as numbers.
        QJsonValue value;
    } cases[] = {
        { "input bass", "SETD^i.3.eq.bass^0.125", input(3)->preset(), ".eq.bass", 0.125 },
        { "input mid", "SETD^i.3.eq.mid^0.25", input(3)->preset(), ".eq.mid", 0.25 },
        { "input treble", "SETD^i.3.eq.treble^0.375", input(3)->preset(), ".eq.treble", 0.375 },
        { "line input, either side", "SETD^l.1.eq.mid^0.625", model->lineInChannel()->preset(), ".eq.mid", 0.625 },
        { "effect return", "SETD^f.2.eq.treble^0.875", model->fxChannelAt(2)->preset(), ".eq.treble", 0.875 },
        { "input preset name", "SETD^i.3.eq.prname^Warm Vocal", input(3)->preset(), ".eq.prname", "Warm Vocal" },
        { "input preset name of digits", "SETD^i.3.eq.prname^808", input(3)->preset(), ".eq.prname", "808" },
        { "input changed mark", "SETD^i.3.eq.prmod^1", input(3)->preset(), ".eq.prmod", "1" },
        { "line input preset name", "SETD^l.0.eq.prname^Piano", model->lineInChannel()->preset(), ".eq.prname",
            "Piano" },
        { "return preset name", "SETD^f.1.eq.prname^Air", model->fxChannelAt(1)->preset(), ".eq.prname", "Air" },
    };
    for (const auto& c : cases) {
        fromMixer({ c.line });
        // The value may reach the preset some time after the report, so the check polls. On
        // failure the value is wrapped in an array, because a JSON document takes only an object
        // or an array at its top.
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.preset->presetJson().value(QLatin1String(c.key)) == c.value; }))
            << c.what << ": "
            << QJsonDocument(QJsonArray { c.preset->presetJson().value(QLatin1String(c.key)) })
                   .toJson(QJsonDocument::Compact)
                   .constData();
    }
}

TEST_F(PresetRecallTest, TheListsSplitByKindAndFollowTheInstrument)
{
    Preset* preset = input(0)->preset();
    EXPECT_EQ(preset->factoryPresetList().size(), 25);
    // Instrument type 0 filters nothing, so both lists are equal.
    EXPECT_EQ(preset->filteredFactoryPresetList(), preset->factoryPresetList());
    // From here on the mixer reports a single factory name and a single user name, which makes it
    // visible below whether a list comes from the report or from the fixed instrument row.
    model->onPresetNameList(QStringLiteral("ch"), { QStringLiteral("f:Kick Drum"), QStringLiteral("u:Mine") });
    preset->setInstrumentType(1);
    // The row is offered whether or not the mixer reported its names.
    EXPECT_EQ(preset->filteredFactoryPresetList(), drumNames);
    EXPECT_EQ(preset->presetNameList(), drumNames + QStringList { QStringLiteral("Mine") });
    // The drum names take positions 0 to 5 of the joined list, so the first user name gets 6.
    EXPECT_EQ(preset->userPresetIndex(QStringLiteral("Mine")), 6);
    // An instrument type with no factory names of its own. The user names are not filtered and
    // stay on offer.
    preset->setInstrumentType(12);
    EXPECT_EQ(preset->presetNameList(), QStringList { QStringLiteral("Mine") });
    // Back without a filter, the factory names are again those the mixer reported, here just one.
    preset->setInstrumentType(0);
    EXPECT_EQ(preset->presetNameList(), (QStringList { QStringLiteral("Kick Drum"), QStringLiteral("Mine") }));

    // Another type's lists leave these lists as they are but announce them again, once per list.
    QSignalSpy names(preset, &Preset::presetNameListChanged);
    QSignalSpy factory(preset, &Preset::factoryPresetListChanged);
    model->onPresetNameList(QStringLiteral("fxrev"), { QStringLiteral("f:Hall") });
    // Two signals for one report, one for the factory list and one for the user list.
    EXPECT_EQ(names.count(), 2);
    EXPECT_EQ(factory.count(), 0);
    // Assigning the list keeps it the offered names followed by the user names.
    preset->setPresetNameList({ QStringLiteral("Other") });
    EXPECT_EQ(preset->presetNameList(), (QStringList { QStringLiteral("Kick Drum"), QStringLiteral("Mine") }));
}

TEST_F(PresetRecallTest, AnEffectSwitchRecallsTheNewEffectsDefault)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    // The user chose to send the application's state: the mixer's effects
    // are the application's to set.
    model->setFinishSendingInterval(0);
    model->sendSystemData(QString());
    // The effect may be switched only after the sending is over, so that its lines do not mix with
    // those of the recall.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->busy(); }));
    // The first argument selects the effect and the second the slot, counted from 0: slot 1 is
    // fxModel2 and sends to f.1. Effect 1 uses the type fxdel and effect 2 the type fxcho.
    model->onUpdateFxModel(1, 1);
    // The recall started by this first switch has to finish, so that the following sent() removes
    // all its lines and only the chorus lines remain.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->fxModel2()->presetFx()->loadPending(); }));
    sent();
    model->onUpdateFxModel(2, 1);
    // Fetched after the switch, as the test is about the preset the slot has from then on.
    PresetFx* slot = model->fxModel2()->presetFx();
    EXPECT_EQ(slot->type(), QStringLiteral("fxcho"));
    const QList<QByteArray> lines = sentWhenApplied(*slot);
    EXPECT_TRUE(lines.contains("READPRESET^fxcho^f:Default Chorus"));
    const QList<QByteArray> values = linesWith(lines, "SETD^f.1.par");
    // Stops the test before the read at index 5 if fewer than six values were sent.
    ASSERT_GE(values.size(), 6);
    // Puts the line together again from its own value, so only path and key are checked: whatever
    // number follows the last '^', the first line must be about par1.
    EXPECT_EQ(values.first(), "SETD^f.1.par1^" + values.first().mid(values.first().lastIndexOf('^') + 1));
    EXPECT_TRUE(values.at(5).startsWith("SETD^f.1.par6^"));
}

TEST_F(PresetRecallTest, AnEffectSwitchOffersTheNewEffectsNamesAtOnce)
{
    // Both lists are set while the slot shows neither effect. The names are filed by type, which
    // lets a later switch find them without asking the mixer again.
    model->onPresetNameList(QStringLiteral("fxdel"), { QStringLiteral("f:PA Default"), QStringLiteral("u:Slap") });
    model->onPresetNameList(QStringLiteral("fxcho"), { QStringLiteral("f:Default Chorus") });
    model->onUpdateFxModel(1, 1);
    PresetFx* slot = model->fxModel2()->presetFx();
    EXPECT_EQ(slot->factoryPresetList(), QStringList { QStringLiteral("PA Default") });
    EXPECT_EQ(slot->userPresetList(), QStringList { QStringLiteral("Slap") });
    // The slot's new effect starts as a reverb preset and takes the chorus names at once.
    model->onUpdateFxModel(2, 1);
    // The empty user list checked below matters too: "Slap" belongs to the former effect and must
    // not be carried over.
    PresetFx* chorus = model->fxModel2()->presetFx();
    EXPECT_EQ(chorus->type(), QStringLiteral("fxcho"));
    EXPECT_EQ(chorus->factoryPresetList(), QStringList { QStringLiteral("Default Chorus") });
    EXPECT_TRUE(chorus->userPresetList().isEmpty());
    // The names are kept for every preset of the process: leave none behind.
    model->onPresetNameList(QStringLiteral("fxdel"), {});
    model->onPresetNameList(QStringLiteral("fxcho"), {});
}

TEST_F(PresetRecallTest, APresetFromTheMixerHoldingMoreThanFlatValuesIsRefusedWholeAndSendsNothing)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    Preset* preset = input(3)->preset();
    preset->loadPreset(QStringLiteral("Kick Drum"));
    sentWhenApplied(*preset);
    // The state after a good recall. Every refused preset has to leave exactly this behind.
    const QJsonObject before = preset->presetJson();
    // Most rows pair the bad value with a valid bass of 0.2, so taking only the good part would
    // show up as a SETD line. The bad values cover text in place of a number, nesting, numbers too
    // large or negative, input that is not JSON and a switch set to 7. "Flat" is the valid one and
    // has to stay last, because it changes the preset and the later comparisons with the state
    // before would fail.
    const struct
    {
        const char* name;
        QByteArray json;
    } cases[] = {
        { "Text", R"({".eq.bass":0.2,".dyn.ratio":"<img src=x>"})" },
        // Anything after a nested value was left out before; now nothing is taken.
        { "Nested", R"({".eq.bass":0.2,".eq.mid":{"a":1},".eq.treble":0.3})" },
        { "Array", R"({".eq.bass":[0.2]})" },
        { "Huge", R"({".eq.bass":0.2,".eq.b1.gain":1e308})" },
        { "Overflow", R"({".eq.bass":0.2,".eq.b1.gain":1e999})" },
        { "Negative", R"({".dyn.threshold":-0.5})" },
        { "NotANumber", R"({".eq.bass":nan})" },
        { "Switch", R"({".dyn.softknee":7})" },
        { "Flat", R"({".eq.bass":0.2,".eq.prname":"Kick"})" },
    };
    for (const auto& c : cases)
        model->mixerLink()->appendCommand("WRITEPRESET^ch^u:" + QByteArray(c.name) + '^' + c.json);
    // The presets were written to the mixer directly, so the preset learns their names only by
    // asking for the list. The wait for all nine names comes first because a recall depends on the
    // name being known as a user preset.
    preset->presetList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return preset->userPresetList().size() == static_cast<int>(std::size(cases)); }));
    sent();
    QSignalSpy refused(model.get(), &MixerModel::presetRefused);
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // Cleared for each case, so that a count of 1 means exactly one message for this preset.
        refused.clear();
        preset->loadPreset(name);
        // A refusal also ends the waiting. If it left the recall pending, this wait would time
        // out.
        const QList<QByteArray> lines = sentWhenApplied(*preset);
        if (name == QLatin1String("Flat")) {
            EXPECT_TRUE(lines.contains("SETD^i.3.eq.bass^0.2"));
            EXPECT_TRUE(refused.isEmpty());
            continue;
        }
        // The whole list is compared, so besides the request nothing may go out, not even the
        // lines that turn the blocks on.
        EXPECT_EQ(lines, QList<QByteArray>({ "READPRESET^ch^u:" + QByteArray(c.name) })) << c.name;
        ASSERT_EQ(refused.count(), 1) << c.name;
        EXPECT_EQ(refused.at(0).at(0).toString(),
            QStringLiteral("The preset \"%1\" is damaged and was not loaded.").arg(name));
        EXPECT_EQ(preset->presetJson(), before) << c.name;
        // The strip shows the preset it holds, not the refused one.
        EXPECT_EQ(input(3)->presetName(), QStringLiteral("Kick Drum")) << c.name;
    }
    // What a user saves next holds only values the mixer reported as such.
    EXPECT_EQ(preset->savePreset(QStringLiteral("Mine")), QString());
    // Saving also leaves a local copy, named after the preset, in the folder for the mixer model
    // and the preset type.
    QFile saved(presetFolder(QStringLiteral("ch")) + QStringLiteral("/Mine.json"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QJsonObject savedObject = QJsonDocument::fromJson(saved.readAll()).object();
    // Comes from "Flat", the only preset in the table that was taken.
    EXPECT_EQ(savedObject.value(QStringLiteral(".eq.bass")), QJsonValue(0.2));
    // These are keys the refused presets tried to set. They must still have their values from the
    // "Kick Drum" recall, and a key that was absent then must be absent now, since both sides give
    // an undefined value.
    for (const char* key : { ".dyn.ratio", ".eq.b1.gain", ".dyn.threshold", ".dyn.softknee", ".eq.mid" })
        EXPECT_EQ(savedObject.value(QLatin1String(key)), before.value(QLatin1String(key))) << key;
}

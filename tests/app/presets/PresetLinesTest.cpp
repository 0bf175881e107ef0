/*
 * Checks the text of the lines that presets send to a simulated wm16 mixer and the channel paths
 * those lines carry. Values reach a preset in two ways: loadPreset() sends a READPRESET line and
 * waits for the mixer's answer, while loadPresetFromJsonData() hands the values over directly.
 * Either way they leave as SETD lines, which the tests read back with sent(). Each call to sent()
 * yields what came since the call before, so a test has to read after every step or the lines of
 * two steps mix.
 */
#include "PresetFixture.h"
#include "QtCommaDecimalLocale.h"

#include "mixer/GlobalFXModel.h"
#include "mixer/LineInChannel.h"
#include "presets/PresetChM.h"
#include "presets/PresetDynCh.h"
#include "presets/PresetEqCh.h"
#include "presets/PresetFx.h"
#include "presets/PresetGateCh.h"

#include <QtCore/QJsonArray>
#include <QtTest/QSignalSpy>

#include <functional>
#include <memory>

using namespace Vorp;
using namespace PresetsTest;
using MixerChannelsTest::linesWith;

namespace {

class PresetLinesTest : public PresetFixture
{
protected:
    // Every test starts connected, because the expected lines are read from what the simulated
    // mixer received.
    void SetUp() override
    {
        PresetFixture::SetUp();
        connectTo(QStringLiteral("wm16"));
    }

    // The mixer has answered the recall line (with nothing the link takes).
    void answerRecall(const QByteArray& line)
    {
        // The answer may go out only after the recall has arrived. A failed ASSERT here leaves
        // just this helper, not the calling test, which then goes on to its own checks.
        ASSERT_TRUE(mixer.waitForLine(line));
        mixer.sendLine("READPRESET^none");
    }
};

} // namespace

TEST_F(PresetLinesTest, ValuesAreWrittenAsTheMixerReadsThem)
{
    // The expected texts all use a decimal point, so the numbers must be written the same way
    // whatever separator the locale prefers.
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    // Numbers are cut to six significant digits, so 0.1334760885082084 becomes 0.133476 and
    // 1234567 needs an exponent. Booleans become 1 or 0, and text passes unchanged.
    const struct
    {
        QJsonValue value;
        QString text;
    } cases[] = {
        { 0.5, QStringLiteral("0.5") },
        { 0.1334760885082084, QStringLiteral("0.133476") },
        { 1.0, QStringLiteral("1") },
        { 1234567.0, QStringLiteral("1.23457e+06") },
        { true, QStringLiteral("1") },
        { false, QStringLiteral("0") },
        { QStringLiteral("Vox 1"), QStringLiteral("Vox 1") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(presetValueText(c.value), c.text) << c.text.toStdString();

    // Nulls are skipped; a preset holding an array sends nothing at all; a
    // later null replaces a value.
    PresetChM master(fileWriter, model.get());
    master.loadPresetFromJsonData(
        QStringLiteral("A"), json({ { ".dyn.attack", 0.1334760885082084 }, { ".dyn.ratio", true } }), false);
    EXPECT_EQ(linesWith(sent(), "SETD^m"), QList<QByteArray>({ "SETD^m.dyn.attack^0.133476", "SETD^m.dyn.ratio^1" }));
    master.loadPresetFromJsonData(
        QStringLiteral("N"), json({ { ".dyn.attack", 0.5 }, { ".dyn.gain", QJsonArray { 1 } } }), false);
    // The attack value is valid and sorts before the gain array, yet it is not sent either: the
    // whole object is judged before the first line goes out.
    EXPECT_TRUE(linesWith(sent(), "SETD^m").isEmpty());
    master.loadPresetFromJsonData(QStringLiteral("B"),
        json({ { ".dyn.gain", QJsonValue::Null }, { ".dyn.prname", "Vox 1" }, { ".tempo", 0.5 } }), false);
    // Loads add to what the preset already holds, so attack and ratio from load A are sent again
    // beside the new values. Attack is still 0.133476 and not 0.5, which shows that the refused
    // load N left nothing behind. The lines follow the sorted keys, not the order in which the
    // values were written above.
    EXPECT_EQ(linesWith(sent(), "SETD^m"),
        QList<QByteArray>(
            { "SETD^m.dyn.attack^0.133476", "SETD^m.dyn.prname^Vox 1", "SETD^m.dyn.ratio^1", "SETD^m.tempo^0.5" }));
}

TEST_F(PresetLinesTest, EachOperationSendsOneLineWithTheTypeAndPrefix)
{
    PresetEqCh eq(fileWriter, model.get(), nullptr);
    PresetDynCh dyn(fileWriter, model.get(), nullptr);
    PresetGateCh gate(fileWriter, model.get());
    PresetFx fx(fileWriter, model.get());
    // The tag is the type name that every preset line carries after its command. The same steps
    // run for each type, so a new preset type needs only a row here.
    const struct
    {
        QString tag;
        Preset* preset;
    } presets[] = {
        { QStringLiteral("ch"), input(0)->preset() },
        { QStringLiteral("eqch"), &eq },
        { QStringLiteral("dynch"), &dyn },
        { QStringLiteral("gate"), &gate },
        { QStringLiteral("fxrev"), &fx },
    };
    for (const auto& p : presets) {
        const QByteArray tag = p.tag.toUtf8();
        QSignalSpy answered(model.get(), &MixerModel::userPresetNameList);
        p.preset->presetList();
        EXPECT_EQ(sent(), QList<QByteArray>({ "PRESETLIST^" + tag }));
        // The mixer's own answer to the list request has to be in before the names below are set,
        // or it could arrive later and replace them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answered.isEmpty(); }));
        // The prefix tells the kinds apart: "f:" marks a factory preset and "u:" a user preset.
        // "Both" is given once as each.
        model->onPresetNameList(p.tag,
            { QStringLiteral("f:Fact"), QStringLiteral("f:Both"), QStringLiteral("u:Mine"), QStringLiteral("u:Both") });

        const struct
        {
            QString name;
            QByteArray line;
            // The position among the names of the same kind, not in a joined list: "Mine" is the
            // first user name and so has 0, just as "Fact" has 0 among the factory names.
            int index;
        } recalls[] = {
            { QStringLiteral("Fact"), "READPRESET^" + tag + "^f:Fact", 0 },
            { QStringLiteral("Mine"), "READPRESET^" + tag + "^u:Mine", 0 },
            // A name that is both counts as a factory preset.
            { QStringLiteral("Both"), "READPRESET^" + tag + "^f:Both", 1 },
        };
        for (const auto& r : recalls) {
            p.preset->loadPreset(r.name);
            answerRecall(r.line);
            EXPECT_EQ(linesWith(sent(), "READPRESET"), QList<QByteArray>({ r.line })) << r.line.constData();
            EXPECT_EQ(p.preset->presetName(), r.name);
            EXPECT_EQ(p.preset->currentPresetIndex(), r.index) << r.line.constData();
        }

        p.preset->savePreset(QStringLiteral("Mine"));
        p.preset->renamePreset(QStringLiteral("Mine"), QStringLiteral("Yours"));
        p.preset->deletePreset(QStringLiteral("Yours"));
        // Only the write line carries the "u:" prefix, along with the current values as compact
        // JSON. Rename and delete send the bare name.
        EXPECT_EQ(sent(),
            QList<QByteArray>({ "WRITEPRESET^" + tag + "^u:Mine^" + json(p.preset->presetJson()).toUtf8(),
                "RENAMEPRESET^" + tag + "^Mine^Yours", "DELETEPRESET^" + tag + "^Yours" }))
            << tag.constData();
    }
}

TEST_F(PresetLinesTest, RecalledValuesGoToTheChannelsThePresetAddresses)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    // Each preset starts on channel 4, so the lines show what the further setter does. The stereo
    // index adds a neighbour (0 gives 4 and 5, 1 gives 4 and 3), while a sub-group, line-in or
    // player replaces channel 4.
    auto eq = [this](std::function<void(PresetEqCh&)> address) {
        auto* preset = new PresetEqCh(fileWriter, model.get(), model.get());
        preset->setSelectedChannelIndex(4);
        address(*preset);
        return preset;
    };
    PresetFx engine1(fileWriter, model.get());
    engine1.setFxIndex(1);
    // Left without setFxIndex() on purpose: a preset with no engine has nowhere to send its values
    // and must stay silent.
    PresetFx noEngine(fileWriter, model.get());
    PresetGateCh gate(fileWriter, model.get());
    gate.setSelectedChannelIndex(2);
    PresetChM master(fileWriter, model.get());
    const struct
    {
        const char* what;
        Preset* preset;
        QString key;
        QList<QByteArray> lines;
        // Only the master applies whatever it is given, awaited or not.
        bool awaits = true;
    } cases[] = {
        { "input", input(3)->preset(), ".eq.bass", { "SETD^i.3.eq.bass^0.5" } },
        { "line input", model->lineInChannel()->preset(), ".eq.bass",
            { "SETD^l.0.eq.bass^0.5", "SETD^l.1.eq.bass^0.5" } },
        { "effect return", model->fxChannelAt(2)->preset(), ".eq.bass", { "SETD^f.2.eq.bass^0.5" } },
        { "equaliser", input(6)->eqPreset(), ".eq.b1.gain", { "SETD^i.6.eq.b1.gain^0.5" } },
        { "first of a pair", eq([](PresetEqCh& p) { p.setSelectedChannelStereoIndex(0); }), ".eq.b1.gain",
            { "SETD^i.4.eq.b1.gain^0.5", "SETD^i.5.eq.b1.gain^0.5" } },
        { "second of a pair", eq([](PresetEqCh& p) { p.setSelectedChannelStereoIndex(1); }), ".eq.b1.gain",
            { "SETD^i.4.eq.b1.gain^0.5", "SETD^i.3.eq.b1.gain^0.5" } },
        { "sub-group", eq([](PresetEqCh& p) {
             // The channels are given out of numeric order because the lines have to follow the
             // order of this list, 9 before 7.
             p.setSelectedSubGroup(1);
             p.setSelectedSubGroupChannels({ 9, 7 });
         }),
            ".eq.b1.gain", { "SETD^i.9.eq.b1.gain^0.5", "SETD^i.7.eq.b1.gain^0.5" } },
        { "empty sub-group", eq([](PresetEqCh& p) { p.setSelectedSubGroup(1); }), ".eq.b1.gain", {} },
        { "line-in number", eq([](PresetEqCh& p) { p.setSelectedLineIn(2); }), ".eq.b1.gain",
            { "SETD^i.2.eq.b1.gain^0.5" } },
        { "player number", eq([](PresetEqCh& p) { p.setSelectedPlayer(3); }), ".eq.b1.gain",
            { "SETD^i.3.eq.b1.gain^0.5" } },
        { "dynamics", input(6)->dynPreset(), ".dyn.attack", { "SETD^i.6.dyn.attack^0.5" } },
        // The line input and the effect returns have channel numbers past
        // the inputs, but paths of their own.
        { "line input's equaliser", model->lineInChannel()->eqPreset(), ".eq.b1.gain",
            { "SETD^l.0.eq.b1.gain^0.5", "SETD^l.1.eq.b1.gain^0.5" } },
        { "line input's dynamics", model->lineInChannel()->dynPreset(), ".dyn.attack",
            { "SETD^l.0.dyn.attack^0.5", "SETD^l.1.dyn.attack^0.5" } },
        { "effect return's equaliser", model->fxChannelAt(2)->eqPreset(), ".eq.b1.gain",
            { "SETD^f.2.eq.b1.gain^0.5" } },
        { "effect return's dynamics", model->fxChannelAt(3)->dynPreset(), ".dyn.attack",
            { "SETD^f.3.dyn.attack^0.5" } },
        { "gate", &gate, ".gate.thresh", { "SETD^i.2.gate.thresh^0.5" } },
        { "master", &master, ".dyn.threshold", { "SETD^m.dyn.threshold^0.5" }, false },
        { "effect engine", &engine1, ".par1", { "SETD^f.1.par1^0.5" } },
        { "no effect engine", &noEngine, ".par1", {} },
    };
    for (const auto& c : cases) {
        c.preset->loadPresetFromJsonData(QStringLiteral("Test"), json({ { c.key, 0.5 } }), false);
        // A direct load normally leaves nothing pending. The master is the exception: with awaits
        // false the check demands that loadPending() is still true after the load.
        EXPECT_EQ(c.preset->loadPending(), !c.awaits) << c.what;
        // Filtering by key alone, without a path, makes a line to a wrong channel show up as a
        // surplus, while other lines of a channel preset, such as its bypass switches, stay out of
        // the comparison.
        EXPECT_EQ(linesWith(sent(), c.key.toUtf8() + '^'), c.lines) << c.what;
    }
    // Lines of one key to several channels come before the next key.
    PresetEqCh* pair = eq([](PresetEqCh& p) { p.setSelectedChannelStereoIndex(0); });
    pair->loadPresetFromJsonData(
        QStringLiteral("Pair"), json({ { ".eq.b1.gain", 0.25 }, { ".eq.b1.q", 0.75 } }), false);
    EXPECT_EQ(linesWith(sent(), ".eq.b1."),
        QList<QByteArray>({ "SETD^i.4.eq.b1.gain^0.25", "SETD^i.5.eq.b1.gain^0.25", "SETD^i.4.eq.b1.q^0.75",
            "SETD^i.5.eq.b1.q^0.75" }));
}

TEST_F(PresetLinesTest, TheDefaultReverbOnEngineZeroSendsItsSixValues)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    PresetFx preset(fileWriter, model.get());
    // The engine must be chosen before the recall, since without one the answer would produce no
    // SETD lines.
    preset.setFxIndex(0);
    preset.loadPreset(QStringLiteral("Default Reverb"));
    const QList<QByteArray> lines = sentWhenApplied(preset);
    EXPECT_EQ(lines.value(0), "READPRESET^fxrev^f:Default Reverb");
    // Presets of the engine's slot and return that still await the same name apply it too.
    EXPECT_EQ(linesWith(lines, "SETD^f.0.par").mid(0, 6),
        QList<QByteArray>({ "SETD^f.0.par1^0.5", "SETD^f.0.par2^0.4", "SETD^f.0.par3^0.5", "SETD^f.0.par4^1",
            "SETD^f.0.par5^0", "SETD^f.0.par6^0" }));
    // The values are not only passed on: the preset keeps them, and later saves or loads start
    // from them.
    EXPECT_EQ(preset.presetJson().value(QStringLiteral(".par2")).toDouble(), 0.4);
}

/*
 * Two neighbouring inputs are joined into a pair on a connected root model, and the tests check
 * both the legs' values and the lines that reach the mixer. User actions go through the model or
 * the pair, are passed to the legs and appear in what sent() returns; reports of the mixer must
 * change the models without being answered. Since sent() hands over what arrived since its last
 * call, the tests call it first to drop setup traffic and again after the action they examine.
 */
#include "MixerRootFixture.h"

#include "mixer/InstrumentCluster.h"
#include "mixer/PairModel.h"
#include "presets/PresetCh.h"

#include <QtTest/QAbstractItemModelTester>

using namespace Vorp;
using namespace MixerChannelsTest;

namespace {

// Inputs 4 and 5 of a root model connected to a simulated wm24 mixer.
class PairModelTest : public MixerRootFixture
{
protected:
    void SetUp() override
    {
        MixerRootFixture::SetUp();
        connectTo(QStringLiteral("wm24"));
    }

    MixerChModel* input(int i) const { return model->channelModelAt(i); }

    // Pairs inputs 4 and 5 as the user does; the lines sent meanwhile.
    QList<QByteArray> pairFourAndFive()
    {
        // The left leg comes first: input 4 gives its settings to input 5.
        model->pair(4, 5);
        // The pair stays null when pairing made none, which is why tests assert on it before use.
        // The root model owns it, so the pointer must not be used after unpairing.
        pair = model->pairs().value(0, nullptr);
        return sent();
    }

    InstrumentCluster cluster;
    PairModel* pair = nullptr;
};

} // namespace

TEST_F(PairModelTest, PairingTellsTheMixerTheLegsAndGivesTheRightLegTheLeftLegsSettings)
{
    // The left leg gets values that differ from a fresh input's, so that finding them on input 5
    // later proves they were copied.
    input(4)->setInstrument(InstrumentBase::Female, InstrumentBase::Vocal);
    input(4)->setGain(0.3);
    input(4)->setMute(true);
    input(4)->setSolo(true);
    input(4)->setInputGain(0.5);
    input(4)->setPhantom(true);
    input(4)->setInputName(QStringLiteral("Keys"));
    // This drops the lines of the setup above, leaving only those of the pairing in the list
    // checked next.
    sent();

    const QList<QByteArray> lines = pairFourAndFive();
    ASSERT_NE(pair, nullptr);
    // In fatal mode the tester aborts as soon as the pair breaks a rule of Qt's item models.
    QAbstractItemModelTester tester(pair, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(
        linesWith(lines, ".stereoIndex^"), QList<QByteArray>({ "SETD^i.4.stereoIndex^0", "SETD^i.5.stereoIndex^1" }));
    EXPECT_TRUE(lines.contains("SETD^i.5.mix^0.3"));
    EXPECT_TRUE(lines.contains("SETD^i.5.mute^1"));
    MixerChModel* right = input(5);
    EXPECT_DOUBLE_EQ(right->gain(), 0.3);
    EXPECT_TRUE(right->mute());
    EXPECT_TRUE(right->solo());
    EXPECT_DOUBLE_EQ(right->inputGain(), 0.5);
    EXPECT_TRUE(right->phantom());
    EXPECT_EQ(right->inputName(), QStringLiteral("Keys"));
    EXPECT_EQ(right->presetName(), input(4)->presetName());
    EXPECT_FALSE(right->presetName().isEmpty());
    EXPECT_EQ(pair->presetText(), input(4)->presetName());
    EXPECT_EQ(pair->inputGainInDB(), input(4)->inputGaininDb());
    EXPECT_EQ(pair->inputName(), QStringLiteral("Keys"));
    // Fully spread.
    EXPECT_DOUBLE_EQ(pair->pan(), 0.5);
    // The middle balance of 0.5 puts the left leg hard left at 0 and the right leg hard right at
    // 1.
    EXPECT_DOUBLE_EQ(input(4)->pan(), 0);
    EXPECT_DOUBLE_EQ(right->pan(), 1);
    EXPECT_EQ(pair->rowCount(), 2);
    EXPECT_EQ(pair->data(pair->index(1), 1).value<QObject*>(), right);
    EXPECT_FALSE(pair->data(pair->index(1), 0).isValid());
    EXPECT_EQ(pair->roleNames().value(0), QByteArray("pairedModel"));
}

TEST_F(PairModelTest, BalanceMovesOneLegAtATime)
{
    pairFourAndFive();
    ASSERT_NE(pair, nullptr);
    // The left leg's pan is 2 * balance - 1, held at 0 or above, and the right leg's is 2 *
    // balance, held at 1 or below. For 0.75 that gives 0.5 and 1.5, which is held at 1; for 0.25
    // it gives -0.5, held at 0, and 0.5.
    const struct
    {
        double balance;
        double left;
        double right;
    } cases[] = {
        { 0.75, 0.5, 1 },
        { 0.25, 0, 0.5 },
        { 0, 0, 0 },
        { 1, 1, 1 },
        { 0.5, 0, 1 },
    };
    for (const auto& c : cases) {
        pair->setPan(c.balance);
        EXPECT_DOUBLE_EQ(input(4)->pan(), c.left) << c.balance;
        EXPECT_DOUBLE_EQ(input(5)->pan(), c.right) << c.balance;
    }
    const QList<QByteArray> lines = sent();
    // The two lines come from different steps: the left leg reaches 0.5 at balance 0.75, the right
    // leg at 0.25.
    EXPECT_TRUE(lines.contains("SETD^i.4.pan^0.5"));
    EXPECT_TRUE(lines.contains("SETD^i.5.pan^0.5"));
}

TEST_F(PairModelTest, ThePairsControlsActOnBothLegs)
{
    pairFourAndFive();
    ASSERT_NE(pair, nullptr);
    pair->setInputGain(0.6);
    EXPECT_DOUBLE_EQ(input(4)->inputGain(), 0.6);
    EXPECT_DOUBLE_EQ(input(5)->inputGain(), 0.6);
    EXPECT_EQ(pair->inputGainInDB(), input(4)->inputGaininDb());
    pair->setGain(0.45);
    pair->setMute(true);
    pair->setPhantom(true);
    pair->setInputName(QStringLiteral("Piano"));
    for (int i : { 4, 5 }) {
        EXPECT_DOUBLE_EQ(input(i)->gain(), 0.45) << i;
        EXPECT_TRUE(input(i)->mute()) << i;
        EXPECT_TRUE(input(i)->phantom()) << i;
        EXPECT_EQ(input(i)->inputName(), QStringLiteral("Piano")) << i;
    }
    // A report of the mixer moves the pair alone.
    pair->setMute(false, true);
    // The leg still holds the mute set through the pair above; a report for the leg itself would
    // have to come on its own path.
    EXPECT_TRUE(input(4)->mute());
    EXPECT_FALSE(pair->mute());
}

TEST_F(PairModelTest, UnpairingSendsTheLegsFreeOnlyWhenTheUserAsks)
{
    pairFourAndFive();
    // A pair is addressed by its own id, here 504, and not by the channel index of a leg.
    model->unPair(504);
    EXPECT_EQ(linesWith(sent(), ".stereoIndex^"),
        QList<QByteArray>({ "SETD^i.4.stereoIndex^-1", "SETD^i.5.stereoIndex^-1" }));

    // The mixer reports the pair and then its end: nothing goes back.
    model->handleStereoCommand(4, 0);
    // Index 0 marks input 4 as a left leg, and that one report is enough to make the pair with its
    // right neighbour.
    ASSERT_EQ(model->pairs().size(), 1);
    // Lines caused by making the pair are dropped here, so the last check covers the report of its
    // end alone.
    sent();
    model->handleStereoCommand(4, -1);
    EXPECT_TRUE(model->pairs().isEmpty());
    EXPECT_EQ(input(4)->stereoIndex(), -1);
    EXPECT_TRUE(linesWith(sent(), ".stereoIndex^").isEmpty());
}

TEST_F(PairModelTest, APresetNeedsBothLegs)
{
    // This pair was given no legs, so loading a preset must neither change its text nor send a
    // request.
    PairModel alone(model.get());
    alone.loadPreset(QStringLiteral("Piano"));
    EXPECT_TRUE(alone.presetText().isEmpty());
    EXPECT_TRUE(sent().isEmpty());

    pairFourAndFive();
    pair->loadPreset(QStringLiteral("Piano"));
    EXPECT_EQ(pair->presetText(), QStringLiteral("Piano"));
    // Both legs wait for the preset; one recall on the wire answers both.
    for (int leg : { 4, 5 })
        EXPECT_EQ(input(leg)->channelPreset()->presetName(), QStringLiteral("Piano")) << leg;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !input(4)->channelPreset()->loadPending() && !input(5)->channelPreset()->loadPending(); }));
}

// Inputs without an instrument take one when paired, and with it a preset
// whose values are still on their way: the right leg holds them too once
// they come, never an empty value in their place.
TEST_F(PairModelTest, TheRightLegTakesThePresetTheLeftLegStillAwaits)
{
    pairFourAndFive();
    ASSERT_NE(pair, nullptr);
    const PresetCh* left = input(4)->channelPreset();
    const PresetCh* right = input(5)->channelPreset();
    // Pairing may leave preset requests open, and the values can be compared only once both legs
    // have theirs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !left->loadPending() && !right->loadPending(); }));
    sent();
    EXPECT_FALSE(left->presetName().isEmpty());
    EXPECT_EQ(right->presetName(), left->presetName());
    const QJsonObject values = left->presetJson();
    for (const QString& key : { QStringLiteral(".eq.b1.gain"), QStringLiteral(".dyn.threshold") }) {
        // A missing key reads as undefined, and two undefined values would compare equal below;
        // asking for a number first rules that out.
        EXPECT_TRUE(values.value(key).isDouble()) << key.toStdString();
        EXPECT_EQ(right->presetJson().value(key), values.value(key)) << key.toStdString();
    }
}

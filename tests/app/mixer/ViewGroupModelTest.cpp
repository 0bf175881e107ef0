/*
 * Checks how a group fader and the gains of its member inputs drive each other. The group fader
 * takes the level of its loudest member, and the members keep offsets, fader minus gain, by which
 * later fader moves place them. While the group fader is held, members do not move it. Further
 * tests cover member order and numbering, pushing mute and solo to the members, and a group saved
 * to a system folder and read back by a second model.
 */
#include "mixer/ViewGroupModel.h"
#include "core/SystemFileWriter.h"
#include "mixer/InstrumentBase.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vorp;

namespace {

// Group 0 of a wm24 root model without a mixer.
class ViewGroupModelTest : public ::testing::Test
{
protected:
    void SetUp() override { model.finishLoading(QString(), MixerModel::WM24); }

    MixerChModel* input(int i) const { return model.channelModelAt(i); }

    // Inputs with these gains join the group, in the order given.
    void members(const QList<QPair<int, double>>& gains)
    {
        for (const auto& [channel, gain] : gains) {
            // The gain is set before the input joins, so the group fader and the offsets can be
            // checked as soon as the last member is in.
            input(channel)->setGain(gain);
            group->addChannel(input(channel), false);
        }
    }

    // The model is built on the writer, so modelFiles has to be declared first and destroyed last.
    // The group pointer and the tester are taken before SetUp loads the mixer type, so this same
    // group object must survive finishLoading.
    SystemFileWriter modelFiles;
    MixerModel model { modelFiles };
    ViewGroupModel* group = model.groupAt(0);
    QAbstractItemModelTester tester { group, QAbstractItemModelTester::FailureReportingMode::Fatal };
};

} // namespace

TEST_F(ViewGroupModelTest, TheGroupFaderMovesMembersByTheirOffsets)
{
    members({ { 7, 0.8 }, { 2, 0.5 } });
    // The louder input sets the fader to 0.8, which makes the offsets 0.8 - 0.8 = 0 and 0.8 - 0.5
    // = 0.3.
    EXPECT_DOUBLE_EQ(group->vcaFader(), 0.8);
    EXPECT_DOUBLE_EQ(input(7)->gRatio(), 0);
    EXPECT_NEAR(input(2)->gRatio(), 0.3, 1e-12);

    const struct
    {
        // Each row starts from where the one before left the fader. A gain is the fader minus its
        // offset, so 0.6 gives 0.6 and 0.3, and 1.0 gives 1.0 and 0.7.
        double fader;
        double first;
        double second;
    } moves[] = {
        { 0.6, 0.6, 0.3 },
        // Clamped at 0, the offset stays.
        { 0.2, 0.2, 0.0 },
        { 0.8, 0.8, 0.5 },
        // Below the threshold: nothing moves.
        { 0.8005, 0.8, 0.5 },
        { 1.0, 1.0, 0.7 },
    };
    // Held as the screen holds it, and moved without holding.
    for (bool held : { true, false }) {
        group->setVcaPressed(held);
        for (const auto& m : moves) {
            group->setVcaFader(m.fader);
            EXPECT_NEAR(input(7)->gain(), m.first, 1e-12) << m.fader << held;
            EXPECT_NEAR(input(2)->gain(), m.second, 1e-12) << m.fader << held;
        }
        EXPECT_DOUBLE_EQ(group->vcaFader(), 1.0);
        // Puts the fader back to its first level, so that the pass without holding starts where
        // the held one did.
        group->setVcaFader(0.8);
    }
}

TEST_F(ViewGroupModelTest, AMemberFaderMovesTheGroupFaderUnlessTheGroupFaderIsHeld)
{
    members({ { 3, 0.4 }, { 4, 0.6 } });
    // Input 3 is now the loudest and pulls the fader to 0.9; input 4 stays at 0.6, so its offset
    // becomes 0.3.
    input(3)->setGain(0.9);
    EXPECT_DOUBLE_EQ(group->vcaFader(), 0.9);
    EXPECT_NEAR(group->gainRatios().value(4), 0.3, 1e-12);

    group->setVcaPressed(true);
    // The held fader keeps 0.9 although no member is that loud any more. After the release the
    // next change brings it to the louder of 0.1 and 0.7.
    input(3)->setGain(0.1);
    EXPECT_DOUBLE_EQ(group->vcaFader(), 0.9);
    group->setVcaPressed(false);
    // Reports of the mixer count too.
    input(4)->setGain(0.7, true);
    EXPECT_DOUBLE_EQ(group->vcaFader(), 0.7);

    // Left members no longer move it.
    group->removeChannel(input(4));
    input(4)->setGain(0.95);
    EXPECT_DOUBLE_EQ(group->vcaFader(), 0.1);
    group->removeChannel(input(3));
    // With no member left there is no level to take, and the fader reads -1.
    group->recalculateGRatio();
    EXPECT_DOUBLE_EQ(group->vcaFader(), -1);
}

TEST_F(ViewGroupModelTest, MembersKeepChannelOrderAndTakeTheGroupNumber)
{
    members({ { 7, 0 }, { 2, 0 }, { 4, 0 } });
    // Input 4 is already a member, so adding it again must not give a second row.
    group->addChannel(input(4), false);
    EXPECT_EQ(group->rowCount(), 3);
    EXPECT_EQ(group->channelIndexes(), QList<int>({ 2, 4, 7 }));
    EXPECT_EQ(group->data(group->index(1), 1).value<QObject*>(), input(4));
    EXPECT_FALSE(group->data(group->index(1), 0).isValid());
    EXPECT_EQ(group->toJsonObject().value(QStringLiteral("indices")).toArray(), QJsonArray({ 2, 4, 7 }));
    EXPECT_EQ(input(7)->group(), 0);

    group->setGroupIndex(3);
    EXPECT_EQ(input(2)->group(), 3);
    // The former members are handed back to the caller, with their group number already reset to
    // -1.
    const QList<MixerChModel*> former = group->clearGroup();
    EXPECT_EQ(former.size(), 3);
    EXPECT_EQ(input(2)->group(), -1);
    EXPECT_EQ(group->rowCount(), 0);
    EXPECT_TRUE(group->isTooSmall());
}

TEST_F(ViewGroupModelTest, ASavedMuteIsPushedAgainButASavedSoloIsNot)
{
    members({ { 1, 0.5 }, { 2, 0.5 } });
    group->setMute(true);
    group->setSolo(true);
    EXPECT_TRUE(input(1)->mute());
    EXPECT_TRUE(input(2)->solo());

    input(1)->setMute(false);
    input(1)->setSolo(false);
    // The spies are made after the inputs were changed by hand, so they count just the two calls
    // that follow.
    QSignalSpy muted(group, &ViewGroupModel::muteChanged);
    QSignalSpy soloed(group, &ViewGroupModel::soloChanged);
    group->setMute(true, false, true);
    group->setSolo(true, false, true);
    EXPECT_TRUE(input(1)->mute());
    EXPECT_FALSE(input(1)->solo());
    EXPECT_EQ(muted.count(), 1);
    EXPECT_EQ(soloed.count(), 0);
}

// A group fader held while the mixer reported its loudest member at its own
// step stands apart from that member; saved and reopened it stands where it
// was, and moves the members by the offsets it had.
TEST(ViewGroupModelFileTest, AReopenedGroupFaderStandsWhereItWasSaved)
{
    QTemporaryDir data;
    const QString system = data.path() + QStringLiteral("/Show");
    ASSERT_TRUE(QDir().mkpath(system));
    {
        SystemFileWriter savedFiles;
        MixerModel saved { savedFiles };
        saved.setWmModelString(QStringLiteral("wm24"));
        saved.finishLoading(system, MixerModel::WM24);
        for (int i : { 2, 7 })
            saved.channelModelAt(i)->setInstrument(InstrumentBase::Female, InstrumentBase::Vocal);
        saved.channelModelAt(2)->setGain(0.4);
        saved.channelModelAt(7)->setGain(0.6);
        saved.group(2, 7);
        ViewGroupModel* group = saved.groupAt(saved.channelModelAt(2)->group());
        ASSERT_NE(group, nullptr);
        group->setVcaPressed(true);
        // The fader goes from 0.6 to 0.63, which takes input 7 to 0.63 and input 2, with its
        // offset of 0.2, to 0.43.
        group->setVcaFader(0.63);
        // The report lifts input 7 above the held fader, leaving it an offset of 0.63 - 0.68 =
        // -0.05.
        saved.channelModelAt(7)->setGain(0.68, true);
        group->setVcaPressed(false);
        ASSERT_DOUBLE_EQ(group->vcaFader(), 0.63);
        saved.saveSystemData();
    }
    ASSERT_TRUE(QFile::exists(system + QStringLiteral("/groupAndPair")));

    SystemFileWriter reopenedFiles;
    MixerModel reopened { reopenedFiles };
    reopened.setWmModelString(QStringLiteral("wm24"));
    reopened.loadSystemData(system);
    MixerChModel* loudest = reopened.channelModelAt(7);
    MixerChModel* other = reopened.channelModelAt(2);
    ASSERT_NE(loudest->group(), -1);
    ViewGroupModel* group = reopened.groupAt(loudest->group());
    ASSERT_NE(group, nullptr);
    // Working the fader out from the loudest member would give 0.68 here, so the saved position
    // has to win over it.
    EXPECT_DOUBLE_EQ(group->vcaFader(), 0.63);
    EXPECT_NEAR(loudest->gain(), 0.68, 1e-9);
    EXPECT_NEAR(other->gain(), 0.43, 1e-9);

    // The mixer's echo of the gains sent, rounded on the way, moves nothing.
    loudest->setGain(0.680001, true);
    EXPECT_DOUBLE_EQ(group->vcaFader(), 0.63);

    group->setVcaFader(0.53);
    // The negative offset still applies: 0.53 + 0.05 = 0.58, and 0.53 - 0.2 = 0.33. The wider
    // tolerance leaves room for the rounding in the echo.
    EXPECT_NEAR(loudest->gain(), 0.58, 1e-6);
    EXPECT_NEAR(other->gain(), 0.33, 1e-9);
    // A member moved by the user moves the group fader to the loudest again.
    other->setGain(0.9);
    EXPECT_DOUBLE_EQ(group->vcaFader(), 0.9);
}

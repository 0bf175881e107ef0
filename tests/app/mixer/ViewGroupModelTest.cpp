#include "mixer/ViewGroupModel.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"

#include <QtCore/QJsonArray>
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
            input(channel)->setGain(gain);
            group->addChannel(input(channel), false);
        }
    }

    MixerModel model;
    ViewGroupModel* group = model.groupAt(0);
    QAbstractItemModelTester tester { group, QAbstractItemModelTester::FailureReportingMode::Fatal };
};

} // namespace

TEST_F(ViewGroupModelTest, TheGroupFaderMovesMembersByTheirOffsets)
{
    members({ { 7, 0.8 }, { 2, 0.5 } });
    EXPECT_DOUBLE_EQ(group->vcaFader(), 0.8);
    EXPECT_DOUBLE_EQ(input(7)->gRatio(), 0);
    EXPECT_NEAR(input(2)->gRatio(), 0.3, 1e-12);

    const struct
    {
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
        group->setVcaFader(0.8);
    }
}

TEST_F(ViewGroupModelTest, AMemberFaderMovesTheGroupFaderUnlessTheGroupFaderIsHeld)
{
    members({ { 3, 0.4 }, { 4, 0.6 } });
    input(3)->setGain(0.9);
    EXPECT_DOUBLE_EQ(group->vcaFader(), 0.9);
    EXPECT_NEAR(group->gainRatios().value(4), 0.3, 1e-12);

    group->setVcaPressed(true);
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
    group->recalculateGRatio();
    EXPECT_DOUBLE_EQ(group->vcaFader(), -1);
}

TEST_F(ViewGroupModelTest, MembersKeepChannelOrderAndTakeTheGroupNumber)
{
    members({ { 7, 0 }, { 2, 0 }, { 4, 0 } });
    group->addChannel(input(4), false);
    EXPECT_EQ(group->rowCount(), 3);
    EXPECT_EQ(group->channelIndexes(), QList<int>({ 2, 4, 7 }));
    EXPECT_EQ(group->data(group->index(1), 1).value<QObject*>(), input(4));
    EXPECT_FALSE(group->data(group->index(1), 0).isValid());
    EXPECT_EQ(group->toJsonObject().value(QStringLiteral("indices")).toArray(), QJsonArray({ 2, 4, 7 }));
    EXPECT_EQ(input(7)->group(), 0);

    group->setGroupIndex(3);
    EXPECT_EQ(input(2)->group(), 3);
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
    QSignalSpy muted(group, &ViewGroupModel::muteChanged);
    QSignalSpy soloed(group, &ViewGroupModel::soloChanged);
    group->setMute(true, false, true);
    group->setSolo(true, false, true);
    EXPECT_TRUE(input(1)->mute());
    EXPECT_FALSE(input(1)->solo());
    EXPECT_EQ(muted.count(), 1);
    EXPECT_EQ(soloed.count(), 0);
}

/*
 * Checks how a loudspeaker group derives its fader, mute, meter, match labels and shared delay
 * from its members. Each test places loudspeakers with planned(), acts on the Group or on the
 * venue-wide speakers object, and reads the result back from the members. The delay test is the
 * exception: it brings the devices online and compares the recorded SendSet calls, connection by
 * connection. The gain tests rely on the order of the member list, because expected values are
 * matched by position.
 */
#include "SpeakerSystemFixture.h"

#include "loudspeakers/GroupDelayModel.h"

#include <QtTest/QSignalSpy>

namespace QuillonAppTest {
namespace {

using Vorp::QmlEnums;
using Vorp::SpeakerModel;

class GroupModelTest : public SpeakerSystemFixture
{
protected:
    // Planned loudspeakers at these gains in a group.
    QList<Speaker*> membersAt(int groupType, Speaker::DeviceType type, std::initializer_list<double> gains)
    {
        // The list keeps the order of the gains, so members[i] started at the i-th gain.
        QList<Speaker*> made;
        for (double gain : gains) {
            Speaker* speaker = planned(type, groupType);
            speaker->setGain(gain);
            made.append(speaker);
        }
        return made;
    }
    static std::vector<double> gainsOf(const QList<Speaker*>& members)
    {
        std::vector<double> gains;
        for (const Speaker* member : members)
            gains.push_back(member->gain());
        return gains;
    }
    static void expectGains(const QList<Speaker*>& members, const std::vector<double>& expected)
    {
        const std::vector<double> gains = gainsOf(members);
        // ASSERT_EQ leaves only this helper, not the calling test, but that stops the loop from
        // indexing past a shorter expected vector.
        ASSERT_EQ(gains.size(), expected.size());
        for (std::size_t i = 0; i < gains.size(); ++i)
            EXPECT_NEAR(gains[i], expected[i], 0.01) << "member " << i;
    }
};

TEST_F(GroupModelTest, TheFaderKeepsTheMeasuredProportions)
{
    const QList<Speaker*> members = membersAt(QmlEnums::LeftMain, SpeakerModel::KWD312, { 0.8, 0.79, 0.4 });
    Group* mains = group(QmlEnums::LeftMain);
    // Measuring takes the loudest member, 0.8, as the master gain and the others as ratios of it:
    // 0.4 / 0.8 = 0.5. The 0.79 is only 0.01 below, less than 10/448 (about 0.022), so it counts
    // as equal.
    mains->setInitialGainVals();
    EXPECT_NEAR(mains->getMasterGain(), 0.8, 0.01);
    EXPECT_EQ(mains->gainRatio(members[0]), 1.0);
    EXPECT_EQ(mains->gainRatio(members[1]), 1.0) << "within 10/448 of the loudest";
    EXPECT_NEAR(mains->gainRatio(members[2]), 0.5, 0.02);
    // The ratios 1, 1 and 0.5 give 0.6, 0.6 and 0.3, so the second member's 0.01 offset is gone
    // after the move.
    mains->setGain(0.6);
    expectGains(members, { 0.6, 0.6, 0.3 });
    // The fader stops at 1.0.
    mains->setGain(1.3);
    EXPECT_EQ(mains->gain(), 1.0);
}

TEST_F(GroupModelTest, AFaderMoveBeforeMeasuringSilencesNobody)
{
    const QList<Speaker*> members = membersAt(QmlEnums::LeftMain, SpeakerModel::KWD312, { 0.8, 0.4 });
    // Without setInitialGainVals the first move has to work out the ratios itself: 0.4 / 0.8 =
    // 0.5, so 0.6 gives 0.6 and 0.3. A ratio left at zero would silence a member.
    group(QmlEnums::LeftMain)->setGain(0.6);
    for (const Speaker* member : members)
        EXPECT_GT(member->gain(), 0.1);
    expectGains(members, { 0.6, 0.3 });
}

TEST_F(GroupModelTest, AMemberThatJoinsOrMovesAfterMeasuringKeepsItsOwnLevel)
{
    QList<Speaker*> members = membersAt(QmlEnums::LeftMain, SpeakerModel::KWD312, { 0.8, 0.4 });
    Group* mains = group(QmlEnums::LeftMain);
    mains->setInitialGainVals();
    Speaker* late = planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
    late->setGain(0.2);
    // The ratio has to follow the loudspeaker and not its row. The late one has 0.2 / 0.8 = 0.25,
    // so a fader at 0.4 gives it 0.1 even though it now sits in the first row.
    mains->moveSpeaker(late, 0);
    mains->setGain(0.4);
    expectGains({ late, members[0], members[1] }, { 0.1, 0.4, 0.2 });
}

TEST_F(GroupModelTest, MuteMeterAndLinkedGroups)
{
    Group* left = group(QmlEnums::LeftMain);
    EXPECT_FALSE(left->mute());
    // An empty group is not muted, yet all of its members are: with nobody in it, allMuted holds
    // trivially.
    EXPECT_TRUE(left->allMuted());
    EXPECT_EQ(left->rmsMeter(), 0.0);

    Speaker* right = planned(SpeakerModel::KWD312, QmlEnums::RightMain);
    Speaker* leftSpeaker = planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
    right->setMute(true);
    EXPECT_TRUE(left->mute()) << "the linked right side counts";
    EXPECT_FALSE(left->allMuted());
    // Asked through speakers, LeftMain covers its own side only, while MainsLR covers both.
    EXPECT_FALSE(speakers.mute(QmlEnums::LeftMain));
    EXPECT_TRUE(speakers.mute(QmlEnums::MainsLR));
    left->setMute(true);
    EXPECT_TRUE(leftSpeaker->mute());
    EXPECT_TRUE(left->allMuted());

    // The meter is the loudest amplifier output of either side.
    leftSpeaker->setAmpOut(0.25);
    right->setAmpOut(0.5);
    EXPECT_NEAR(left->rmsMeter(), right->ampOut(), 1e-9);
    // Shows that the right side really is the louder one, so the equality above proves a maximum
    // across the sides.
    EXPECT_GT(right->ampOut(), leftSpeaker->ampOut());
}

TEST_F(GroupModelTest, AJoiningLoudspeakerTakesTheSystemsEqualiserAndTheMainsDelay)
{
    Speaker* first = planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
    first->eqModel()->setBandGain(0, 0.8);
    first->setDelayAmount(0.25);
    first->setDelayBypass(false);
    Speaker* second = planned(SpeakerModel::KWD315, QmlEnums::RightMain);
    EXPECT_NEAR(second->eqModel()->getBandGain(0), 0.8, 0.01);
    EXPECT_NEAR(second->delayAmount(), first->delayAmount(), 1e-6);
    EXPECT_FALSE(second->delayBypass());
    // Monitors do not share the mains delay, so this one keeps the default amount.
    Speaker* monitor = planned(SpeakerModel::KWD312, QmlEnums::Monitor1);
    EXPECT_NEAR(monitor->delayAmount(), monitor->deviceSV("\\\\Node\\Delay\\SV\\Amount")->defaultValue(), 1e-6);
}

TEST_F(GroupModelTest, MatchLabelsNameTheSlotAndTheLoudspeaker)
{
    Speaker* named = planned(SpeakerModel::KWD312, QmlEnums::Monitor2);
    named->setEditableName(QStringLiteral("Drums"));
    Speaker* matched = planned(SpeakerModel::KWD312, QmlEnums::Monitor2);
    matched->setWasMatched(true);
    const auto labels = group(QmlEnums::Monitor2)->matchLabels(nullptr);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first, QStringLiteral("Match to MONITOR 2 1 (Drums)"));
    EXPECT_EQ(labels[0].second, named->idString());
    // A matched loudspeaker is left out of the labels unless it is the one passed in, so the count
    // goes from 1 to 2.
    EXPECT_EQ(group(QmlEnums::Monitor2)->matchLabels(matched).size(), 2);
}

TEST_F(GroupModelTest, TheDelayReachesEachDistinctMemberOnce)
{
    const QList<Speaker*> members = { planned(SpeakerModel::KWD312, QmlEnums::LeftMain),
        planned(SpeakerModel::KWD312, QmlEnums::RightMain), planned(SpeakerModel::KWD312, QmlEnums::RightMain) };
    std::vector<Vexlink3::ConnectionHandle> lines;
    for (Speaker* member : members)
        lines.push_back(goOnline(member->device()));
    speakers.setSelectedGroupType(QmlEnums::MainsLR);
    QSignalSpy delayChanged(speakers.mainsDelayModel(), &Vorp::GroupDelayModel::delayChanged);
    // Setup may mark the state dirty and record calls, so both are cleared just before the delay
    // is set.
    state.clearDirty();
    clearCalls();
    speakers.mainsDelayModel()->setDelay(0.5);
    std::vector<Vexlink3::ConnectionHandle> written;
    for (const RecordedCall& call : callsOf("SendSet", "Node/Delay/Amount"))
        written.push_back(call.connection);
    // Comparing whole vectors checks the order too, and a second write to a member would make the
    // list longer.
    EXPECT_EQ(written, lines);
    EXPECT_GE(delayChanged.count(), 3);
    EXPECT_TRUE(state.modelDirty());
}

} // namespace
} // namespace QuillonAppTest

/*
 * Checks how the loudspeaker system model handles selection, group gain, mute displays, move
 * positions, linked equalisers, edit mode, subscriptions and gain measuring. The cases place
 * planned loudspeakers in groups through the fixture, drive the model by its setters, and read the
 * outcome from the loudspeakers, from signal spies or from the calls the facade recorded. Where
 * calls are counted, the loudspeakers go online first and the record is cleared just before the
 * step under test, so calls made during setup do not count.
 */
#include "SpeakerSystemFixture.h"

#include <QtTest/QSignalSpy>

namespace QuillonAppTest {
namespace {

using Vorp::QmlEnums;
using Vorp::SpeakerModel;
using Vorp::SpeakersModeModel;

class SpeakersModeModelTest : public SpeakerSystemFixture
{
};

TEST_F(SpeakersModeModelTest, ALoudspeakerAndAGroupAreNeverSelectedTogether)
{
    Speaker* speaker = planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
    speakers.setSelectedGroupType(QmlEnums::Monitor1);
    speakers.setSelectedSpeaker(speaker);
    // Selecting the loudspeaker has dropped Monitor1, not switched to the loudspeaker's own group
    // LeftMain.
    EXPECT_EQ(speakers.selectedGroupType(), int(QmlEnums::None));

    // The spies start after the real selection, so they count only what the two repeated settings
    // below emit, which must be nothing.
    QSignalSpy speakerChanged(&speakers, &SpeakersModeModel::selectedSpeakerChanged);
    QSignalSpy typeChanged(&speakers, &SpeakersModeModel::selectedGroupTypeChanged);
    speakers.setSelectedSpeaker(speaker);
    speakers.setSelectedGroupType(QmlEnums::None);
    EXPECT_EQ(speakerChanged.count(), 0);
    EXPECT_EQ(typeChanged.count(), 0);

    speakers.setSelectedGroupType(QmlEnums::MainsLR);
    EXPECT_EQ(speakers.selectedSpeaker(), nullptr);
    // MainsLR covers two groups, and the left one stands for the pair as the current group.
    EXPECT_EQ(speakers.currentGroup(), speakers.mainsLeftGroup());
}

TEST_F(SpeakersModeModelTest, GroupGainGoesThroughTheCombinedGroupsOnly)
{
    Speaker* left = planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
    Speaker* right = planned(SpeakerModel::KWD312, QmlEnums::RightMain);
    Speaker* sub = planned(SpeakerModel::KWD318SB_W, QmlEnums::LeftSubs);
    // All three start at the same gain, so the one that moves at each step can be told from those
    // left alone.
    for (Speaker* speaker : { left, right, sub })
        speaker->setGain(0.8);
    speakers.setSelectedGroupType(QmlEnums::MainsLR);
    // RightMain is a single group, so its member stays at 0.8 even though the selected MainsLR
    // includes it.
    speakers.setGroupGain(QmlEnums::RightMain, 0.4);
    EXPECT_NEAR(right->gain(), 0.8, 0.01);
    // The combined type reaches left and right but not the sub, which moves only with SystemGroup
    // below.
    speakers.setGroupGain(QmlEnums::MainsLR, 0.4);
    EXPECT_NEAR(left->gain(), 0.4, 0.01);
    EXPECT_NEAR(right->gain(), 0.4, 0.01);
    EXPECT_NEAR(sub->gain(), 0.8, 0.01);
    speakers.setGroupGain(QmlEnums::SystemGroup, 0.2);
    EXPECT_NEAR(sub->gain(), 0.2, 0.01);
}

TEST_F(SpeakersModeModelTest, MutingTheFirstMemberRefreshesTheGroupsDisplays)
{
    Speaker* first = planned(SpeakerModel::KWD312, QmlEnums::Monitor1);
    Speaker* second = planned(SpeakerModel::KWD312, QmlEnums::Monitor1);
    speakers.setSelectedGroupType(QmlEnums::Monitor1);
    QSignalSpy groupMute(group(QmlEnums::Monitor1), &Vorp::GroupModel::grpMuteChanged);
    QSignalSpy secondMute(second, &SpeakerModel::muteChanged);
    speakers.setSpeakerMute(first, true);
    EXPECT_TRUE(first->mute());
    EXPECT_FALSE(second->mute());
    // The group announces the member's own change and then a refresh on top, hence at least two.
    // The second loudspeaker also announces once, although its mute stays false, so a muteChanged
    // signal does not prove that the value changed.
    EXPECT_GE(groupMute.count(), 2);
    EXPECT_EQ(secondMute.count(), 1);
    groupMute.clear();
    speakers.setSpeakerMute(second, true);
    EXPECT_EQ(groupMute.count(), 1) << "only its own change, through the loudspeaker";
}

TEST_F(SpeakersModeModelTest, PossiblePositionsLeaveOutTheOwnSlot)
{
    Speaker* alone = planned(SpeakerModel::KWD312, QmlEnums::Monitor4);
    speakers.setSelectedSpeaker(alone);
    // A sole member has no other slot to move to, so the list is empty.
    EXPECT_EQ(speakers.possiblePositions()->count(), 0);

    planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
    Speaker* middle = planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
    planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
    speakers.setSelectedSpeaker(middle);
    const auto pairs = speakers.possiblePositions()->pairs();
    ASSERT_EQ(pairs.size(), 2);
    // The text counts positions from 1 while the value is the index from 0. The middle one of
    // three sits at index 1, which leaves index 0 as position 1 and index 2 as position 3.
    EXPECT_EQ(pairs[0], qMakePair(QStringLiteral("Move to position 1"), QStringLiteral("0")));
    EXPECT_EQ(pairs[1], qMakePair(QStringLiteral("Move to position 3"), QStringLiteral("2")));
}

TEST_F(SpeakersModeModelTest, TheEqualiserLinkMirrorsBandEditsAndFollowsMembership)
{
    Speaker* right = planned(SpeakerModel::KWD312, QmlEnums::RightMain);
    Speaker* other = planned(SpeakerModel::KWD312, QmlEnums::RightMain);
    speakers.setSelectedGroupType(QmlEnums::MainsLR);
    EXPECT_EQ(speakers.eqModel(), right->eqModel()) << "LeftMain is empty";
    // The edit is made on the equaliser the selection shows, that of the first member, and is
    // copied to the other member.
    right->eqModel()->setBandGain(1, 0.9);
    EXPECT_NEAR(other->eqModel()->getBandGain(1), 0.9, 0.01);

    QSignalSpy eqChanged(&speakers, &SpeakersModeModel::eqModelChanged);
    // Filling the empty LeftMain while MainsLR is selected makes the new loudspeaker the first
    // member, so the shown equaliser and the source of the mirroring both move to it.
    Speaker* left = planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
    EXPECT_GE(eqChanged.count(), 1);
    EXPECT_EQ(speakers.eqModel(), left->eqModel());
    left->eqModel()->setBandGain(2, 0.2);
    EXPECT_NEAR(right->eqModel()->getBandGain(2), 0.2, 0.01);
    right->eqModel()->setBandGain(3, 0.1);
    // The bound shows that the 0.1 set on the right one did not arrive; it does not fix the band's
    // starting value.
    EXPECT_GT(left->eqModel()->getBandGain(3), 0.15) << "the old first member no longer mirrors";
}

TEST_F(SpeakersModeModelTest, LeavingEditModeSendsOrFetchesByTheRecordedDirection)
{
    speakers.setEditSpeakers(true);
    Speaker* send = planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
    Speaker* fetch = planned(SpeakerModel::KWD312, QmlEnums::RightMain);
    // Built by hand and added straight to the venue devices, this one skips the placing step and
    // so has no recorded direction.
    auto* unmarked = new SpeakerModel(&speakers, &state, SpeakerModel::KWD312);
    unmarked->bindOwnDevice(QString(), false);
    speakers.venueDevices()->add(unmarked);
    // Placing recorded direction 0, send; refreshing from the device turns it into 1, fetch.
    // Without a record the answer is -1.
    fetch->refreshFromDevice();
    EXPECT_EQ(speakers.runShowDirection(send), 0);
    EXPECT_EQ(speakers.runShowDirection(fetch), 1);
    EXPECT_EQ(speakers.runShowDirection(unmarked), -1);
    const auto sendLine = goOnline(send->device());
    const auto fetchLine = goOnline(fetch->device());
    const auto unmarkedLine = goOnline(unmarked->device());
    // Drops the calls made while going online, so the counts below belong to leaving edit mode
    // alone.
    clearCalls();

    speakers.setEditSpeakers(false);
    std::size_t setsToSend = 0;
    for (const RecordedCall& call : callsOf("SendSet"))
        setsToSend += call.connection == sendLine ? 1 : 0;
    // A lower bound shows that a whole set of settings went out without tying the test to its
    // exact length.
    EXPECT_GT(setsToSend, 10U);
    std::vector<Vexlink3::ConnectionHandle> synced;
    for (const RecordedCall& call : callsOf("SendSync"))
        synced.push_back(call.connection);
    // The unmarked loudspeaker is synced just like the one marked to fetch, so a missing direction
    // means fetch. The order of the calls is checked too.
    EXPECT_EQ(synced, (std::vector<Vexlink3::ConnectionHandle> { fetchLine, unmarkedLine }));
    // Leaving edit mode uses up the recorded direction.
    EXPECT_EQ(speakers.runShowDirection(send), -1);
}

TEST_F(SpeakersModeModelTest, OutsideEditModeExactlyTheLoudspeakersOnScreenAreSubscribed)
{
    Speaker* left = planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
    Speaker* right = planned(SpeakerModel::KWD312, QmlEnums::RightMain);
    Speaker* monitor = planned(SpeakerModel::KWD312, QmlEnums::Monitor1);
    speakers.setSelectedGroupType(QmlEnums::MainsLR);
    EXPECT_EQ(speakers.subscribedSpeakers(), (QList<Speaker*> { left, right }));
    EXPECT_EQ(left->subscriptionFlags(), 17);
    // The new selection replaces the subscribed set, and a loudspeaker that leaves it falls back
    // to flags 0.
    speakers.setSelectedSpeaker(monitor);
    EXPECT_EQ(speakers.subscribedSpeakers(), QList<Speaker*> { monitor });
    EXPECT_EQ(left->subscriptionFlags(), 0);
    // Edit mode ends the subscription although the monitor is still the selected loudspeaker.
    speakers.setEditSpeakers(true);
    EXPECT_TRUE(speakers.subscribedSpeakers().isEmpty());
    EXPECT_EQ(monitor->subscriptionFlags(), 0);
}

TEST_F(SpeakersModeModelTest, MeasuringAnyGroupClearsBothTouchedFlags)
{
    Speaker* main = planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
    planned(SpeakerModel::KWD318SB_W, QmlEnums::LeftSubs);
    speakers.setSelectedSpeaker(main);
    speakers.setSpeakerGain(main, 0.5);
    // The group's gainChanged signal serves as the sign that the mains were measured.
    QSignalSpy mainsMeasured(speakers.mainsLeftGroup(), &Vorp::GroupModel::gainChanged);
    // The subs are measured first, and their measuring clears the mains flag
    // too: leaving the loudspeaker then measures nothing more.
    speakers.setSelectedGroupType(QmlEnums::SubsLR);
    EXPECT_EQ(mainsMeasured.count(), 0);

    speakers.setSelectedSpeaker(main);
    speakers.setSpeakerGain(main, 0.6);
    // No subs are measured this time, so the flag set by the gain change is still there when the
    // selection is cleared.
    speakers.setSelectedSpeaker(nullptr);
    EXPECT_EQ(mainsMeasured.count(), 1) << "a touched main is measured when the selection moves on";
}

TEST_F(SpeakersModeModelTest, ASingleSettingsPushKeepsTheRecordedDirections)
{
    speakers.setEditSpeakers(true);
    Speaker* send = planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
    const auto line = goOnline(send->device());
    clearCalls();
    // Leaves edit mode and sends the settings as setEditSpeakers(false) does, but the direction
    // read at the end is still 0 instead of -1.
    speakers.refreshSpeakerSetting(false);
    EXPECT_FALSE(speakers.editSpeakers());
    std::size_t sets = 0;
    for (const RecordedCall& call : callsOf("SendSet"))
        sets += call.connection == line ? 1 : 0;
    EXPECT_GT(sets, 10U);
    EXPECT_EQ(speakers.runShowDirection(send), 0);
}

} // namespace
} // namespace QuillonAppTest

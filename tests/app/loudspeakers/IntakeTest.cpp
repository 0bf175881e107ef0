/*
 * Follows loudspeakers through a venue: found, matched to a planned place by key, dropped into a
 * group, unmatched, moved, lost, found again and disposed. A unit arrives through found() or the
 * speaker directory, and the tests compare the found, firmware and venue lists with the group
 * slots. The match mode decides whose settings survive: Push sends the place's to the unit, Pull
 * accepts the unit's, and without either the place waits for an answer. Recorded calls count from
 * the last clearCalls, so it comes after the setup. Where a loss or handover may leave objects to
 * delete, deleteDisposed runs before the final state is read.
 */
#include "SpeakerSystemFixture.h"

#include "loudspeakerlink/WaypostInformation.h"
#include "shell/ApplicationState.h"

#include <QtTest/QSignalSpy>

#include <algorithm>

namespace QuillonAppTest {
namespace {

using Vorp::QmlEnums;
using Vorp::SpeakerModel;
using Vorp::SpeakersModeModel;

class IntakeTest : public SpeakerSystemFixture
{
};

TEST_F(IntakeTest, DiscoveredLoudspeakersOfOneModelAreNumbered)
{
    EXPECT_EQ(SpeakersModeModel::numberedName(QStringLiteral("KWD312"), 0), QStringLiteral("KWD312"));
    QStringList names;
    // Each name depends on how many of the model came before: none gives the bare name, one gives
    // (2), two give (3).
    for (int i = 0; i < 3; ++i)
        names << found("KWD312")->name();
    EXPECT_EQ(
        names, (QStringList { QStringLiteral("KWD312"), QStringLiteral("KWD312(2)"), QStringLiteral("KWD312(3)") }));
    EXPECT_EQ(speakers.foundSpeakers()->count(), 3);
    EXPECT_EQ(speakers.firmwareSpeakers()->count(), 3);
    // The test never sets the online state itself; finding units has brought it to Online.
    EXPECT_EQ(state.onlineState(), Vorp::ApplicationState::Online);
}

// The user answered for this venue to keep the units' settings.
TEST_F(IntakeTest, ADiscoveredLoudspeakerTakesThePlannedPlaceOfItsKey)
{
    // Adoption has to leave the changed mark as it was, so both starting values are tried.
    for (bool dirty : { false, true }) {
        SCOPED_TRACE(dirty);
        // This one stays ahead of the place, so the unit must land at index 1 in both the venue
        // and the group, not at the front.
        Speaker* first = planned(SpeakerModel::KWD315, QmlEnums::RightMain);
        Speaker* place = planned(SpeakerModel::KWD315, QmlEnums::RightMain);
        place->setEditableName(QStringLiteral("Stage right"));
        const QUuid key = QUuid::createUuid();
        place->setKey(key);
        // Set after the planning and renaming above, so that only the adoption can alter the mark.
        state.setDirty(dirty);
        // Set in each pass, because clearVenue at the end of the loop puts the mode back to
        // Unknown.
        speakers.setMatchMode(SpeakersModeModel::Pull);

        // With Pull the discovered object takes the slot, the venue row and the name, and the
        // planned object goes back to the device pool. With Push, in the next test, the planned
        // object stays.
        Speaker* discovered = found("KWD315", false, key);
        EXPECT_EQ(speakers.venueDevices()->indexOfItem(discovered), speakers.venueDevices()->indexOfItem(first) + 1);
        EXPECT_FALSE(speakers.venueDevices()->contains(place));
        EXPECT_EQ(group(QmlEnums::RightMain)->speakers()->deviceList(), (QList<Speaker*> { first, discovered }));
        EXPECT_EQ(discovered->name(), QStringLiteral("Stage right"));
        EXPECT_EQ(discovered->group(), int(QmlEnums::RightMain));
        EXPECT_EQ(place->group(), int(QmlEnums::DevicePool));
        EXPECT_TRUE(discovered->wasMatched());
        EXPECT_EQ(state.modelDirty(), dirty);
        speakers.clearVenue();
    }
}

// A unit found at a saved place's key: before the user has answered which
// settings stay, the place keeps its own and automatic matching is offered;
// with the answer to send them the place takes the unit and its settings go
// out at once, although the page is being edited.
TEST_F(IntakeTest, ASavedPlaceWaitsForTheAnswerOfItsVenue)
{
    const auto placeWithKey = [this] {
        Speaker* place = planned(SpeakerModel::KWD315, QmlEnums::LeftMain);
        place->setKey(QUuid::createUuid());
        // Bypass off is the value that shows whose settings won: the place must still have it, and
        // with Push it must reach the unit as "Off".
        place->setDelayBypass(false);
        return place;
    };
    // No match mode is set yet, so the place keeps its slot and the unit stays out of the venue.
    Speaker* waiting = placeWithKey();
    Speaker* unit = found("KWD315", true, waiting->getKey());
    EXPECT_EQ(group(QmlEnums::LeftMain)->groupDeviceAt(0), waiting);
    EXPECT_FALSE(speakers.venueDevices()->contains(unit));
    EXPECT_FALSE(waiting->delayBypass());
    EXPECT_FALSE(waiting->wasMatched());
    EXPECT_TRUE(speakers.canAutomatch());

    speakers.clearVenue();
    speakers.setEditSpeakers(true);
    Speaker* sending = placeWithKey();
    speakers.setMatchMode(SpeakersModeModel::Push);
    clearCalls();
    found("KWD315", true, sending->getKey());
    deleteDisposed();
    EXPECT_EQ(group(QmlEnums::LeftMain)->groupDeviceAt(0), sending);
    // With Push the planned object survives and takes the discovered one's entry in the found
    // list.
    EXPECT_TRUE(speakers.foundSpeakers()->contains(sending));
    // The device came with the unit, so the place uses it without owning it.
    EXPECT_FALSE(sending->ownsDevice(sending->device()));
    EXPECT_TRUE(sending->wasMatched());
    const std::vector<RecordedCall> delaySet = callsOf("SendSet", "Node/Delay/Bypass");
    // Exactly one write: the handover must not send the same setting twice.
    ASSERT_EQ(delaySet.size(), 1U);
    EXPECT_EQ(delaySet[0].arguments.at(1).value_or(""), "Off");

    // A venue opened next asks again.
    speakers.clearVenue();
    EXPECT_EQ(speakers.matchMode(), SpeakersModeModel::Unknown);
}

TEST_F(IntakeTest, AKeyOfAnotherModelIsNotAdopted)
{
    Speaker* place = planned(SpeakerModel::KWD315, QmlEnums::RightMain);
    const QUuid key = QUuid::createUuid();
    place->setKey(key);
    // The key is the same but the models differ, so the place keeps its row and the unit stays out
    // of the venue.
    Speaker* discovered = found("KWD312", false, key);
    EXPECT_TRUE(speakers.venueDevices()->contains(place));
    EXPECT_FALSE(speakers.venueDevices()->contains(discovered));
}

TEST_F(IntakeTest, ALostLoudspeakerStaysWhenPlacedAndGoesWhenNot)
{
    state.setOnlineState(Vorp::ApplicationState::Online);
    Speaker* placed = found("KWD312");
    speakers.dropFoundSpeaker(placed, group(QmlEnums::LeftMain), 0);
    Speaker* unplaced = found("KWD312");
    // The spy has to exist before the loss, because the unplaced object is gone after
    // deleteDisposed. The spy keeps its count and can still be read then.
    QSignalSpy unplacedGoing(unplaced, &SpeakerModel::deletingModel);
    EXPECT_TRUE(placed->isNodeOnline());

    speakers.speakerDirectory()->lost(placed->getKey());
    speakers.speakerDirectory()->lost(unplaced->getKey());
    deleteDisposed();
    // A placed loudspeaker outlives its unit: it keeps its venue row and only turns offline, while
    // the found and firmware lists let go of both.
    EXPECT_TRUE(speakers.venueDevices()->contains(placed));
    EXPECT_FALSE(placed->isNodeOnline());
    EXPECT_FALSE(placed->deviceStatus());
    EXPECT_EQ(speakers.foundSpeakers()->count(), 0);
    EXPECT_EQ(speakers.firmwareSpeakers()->count(), 0);
    EXPECT_EQ(unplacedGoing.count(), 1);
}

TEST_F(IntakeTest, ALoudspeakerLostDuringAnUpdateLeavesAnOfflineCopy)
{
    QObject firmware;
    // A plain QObject is enough here, since the count is passed as a property looked up by name.
    speakers.setCheckCountHolder(&firmware);
    QSignalSpy checkCount(&speakers, &SpeakersModeModel::checkCountChanged);
    // With 2 ticked, the loss reports 1. With 0 there is nothing to take off, so no signal may
    // come and the count cannot go below zero.
    for (int ticked : { 2, 0 }) {
        SCOPED_TRACE(ticked);
        firmware.setProperty("checkCount", ticked);
        checkCount.clear();
        Speaker* updating = found("KWD312");
        updating->setFwVersion(QStringLiteral("1.0.4"));
        // This mark, set before the loss, is what makes the firmware list keep an offline copy.
        // The loss at the end of the loop happens without it and leaves no copy.
        updating->setFrmUpdateOfflineSpkStatus(true);
        speakers.lostSpeaker(updating);
        ASSERT_EQ(speakers.firmwareSpeakers()->count(), 1);
        // The copy is a new object with the same key and version. The original can still be read
        // here because deleteDisposed has not run yet.
        Speaker* copy = speakers.firmwareSpeakers()->deviceAt(0);
        EXPECT_NE(copy, updating);
        EXPECT_EQ(copy->getKey(), updating->getKey());
        EXPECT_TRUE(copy->frmUpdateOfflineSpkStatus());
        EXPECT_FALSE(copy->updateChecked());
        EXPECT_EQ(copy->fwVersion(), QStringLiteral("1.0.4"));
        EXPECT_EQ(updating->spkFirmStatus(), 3);
        if (ticked > 0) {
            ASSERT_EQ(checkCount.count(), 1);
            EXPECT_EQ(checkCount.at(0).at(0).toInt(), ticked - 1);
        } else {
            EXPECT_EQ(checkCount.count(), 0);
        }
        // Found again, the loudspeaker replaces its copy.
        found("KWD312", false, updating->getKey());
        // The original's key is read in the line above, before this call may delete it.
        deleteDisposed();
        ASSERT_EQ(speakers.firmwareSpeakers()->count(), 1);
        EXPECT_FALSE(speakers.firmwareSpeakers()->deviceAt(0)->frmUpdateOfflineSpkStatus());
        speakers.firmwareSpeakerList()->removeAllFirmwareSpeakers();
        EXPECT_EQ(speakers.foundSpeakers()->count(), 1);
        // The next pass expects exactly one firmware entry, so the loudspeaker found again must be
        // gone by then.
        speakers.lostSpeaker(speakers.foundSpeakers()->deviceAt(0));
    }
}

TEST_F(IntakeTest, DroppingSwitchesTuningOfTheSmallFullRangeModelsByGroup)
{
    struct Case
    {
        const char* product;
        int group;
        bool tuningBefore;
        bool tuningAfter;
    };
    // KWD315 and KWD312 get tuning on in a monitor group, and KWD315 gets it off in the mains;
    // those rows start from the opposite value so that a change is visible. KWD325 keeps what it
    // had, so it is tried with both values.
    const Case cases[] = { { "KWD315", QmlEnums::Monitor3, false, true }, { "KWD315", QmlEnums::LeftMain, true, false },
        { "KWD312", QmlEnums::Monitor1, false, true }, { "KWD325", QmlEnums::LeftMain, true, true },
        { "KWD325", QmlEnums::RightMain, false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.product << " into " << c.group);
        Speaker* speaker = found(c.product);
        speaker->setTuning(c.tuningBefore);
        // Confirms that the starting value took hold; otherwise the check after the drop could
        // pass without any switch.
        EXPECT_EQ(speaker->tuning(), c.tuningBefore);
        speakers.dropFoundSpeaker(speaker, group(c.group), 0);
        EXPECT_EQ(speaker->tuning(), c.tuningAfter);
        EXPECT_TRUE(speaker->wasMatched());
    }
}

TEST_F(IntakeTest, AnOnlineLoudspeakerAsksBeforeTakingTheGroupsSettings)
{
    state.setOnlineState(Vorp::ApplicationState::Online);
    // The third argument of the signal tells whether the system has nobody else whose settings
    // could be taken.
    QSignalSpy asked(&speakers, &SpeakersModeModel::pushGroupSpeaker);
    Speaker* first = found("KWD315SBW");
    speakers.dropFoundSpeaker(first, group(QmlEnums::LeftSubs), 0);
    ASSERT_EQ(asked.count(), 1);
    // takeFirst also empties the spy, so each later count of 1 stands for one new question.
    EXPECT_TRUE(asked.takeFirst().at(2).toBool()) << "nobody else in the system";

    // The system now holds the first subwoofer and this main loudspeaker, so the next subwoofer is
    // told that there are others.
    planned(SpeakerModel::KWD312, QmlEnums::RightMain);
    Speaker* second = found("KWD318SBW");
    speakers.dropFoundSpeaker(second, group(QmlEnums::RightSubs), 0);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_FALSE(asked.takeFirst().at(2).toBool());

    Speaker* monitor = found("KWD312");
    speakers.dropFoundSpeaker(monitor, group(QmlEnums::Monitor1), 0);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_TRUE(asked.takeFirst().at(2).toBool()) << "monitors are not in the system group";

    Speaker* offlinePlanned = planned(SpeakerModel::KWD312, QmlEnums::Monitor2);
    EXPECT_EQ(asked.count(), 0) << offlinePlanned->name().toStdString() << " takes the settings directly";
}

TEST_F(IntakeTest, UnmatchingLeavesAPlannedStandInAtThePlace)
{
    Speaker* discovered = found("KWD312");
    discovered->setEditableName(QStringLiteral("Wedge"));
    speakers.dropFoundSpeaker(discovered, group(QmlEnums::Monitor1), 0);
    // The row is noted first, because after unmatching the discovered loudspeaker is no longer in
    // the venue to be looked up.
    const int row = speakers.venueDevices()->indexOfItem(discovered);

    speakers.unmatch(discovered, group(QmlEnums::Monitor1));
    Speaker* standIn = speakers.venueDevices()->deviceAt(row);
    ASSERT_NE(standIn, discovered);
    EXPECT_EQ(group(QmlEnums::Monitor1)->groupDeviceAt(0), standIn);
    EXPECT_EQ(standIn->getKey(), discovered->getKey());
    EXPECT_EQ(standIn->name(), QStringLiteral("Wedge"));
    EXPECT_NE(standIn->idString(), discovered->idString());
    EXPECT_NE(standIn->device(), discovered->device());
    EXPECT_EQ(discovered->group(), int(QmlEnums::DevicePool));
    EXPECT_FALSE(discovered->wasMatched());
    EXPECT_TRUE(speakers.foundSpeakers()->contains(discovered));

    // Losing the discovered one later leaves the stand-in in its place.
    speakers.lostSpeaker(discovered);
    deleteDisposed();
    EXPECT_EQ(group(QmlEnums::Monitor1)->groupDeviceAt(0), standIn);

    const int venue = speakers.venueDevices()->count();
    speakers.unmatch(standIn, group(QmlEnums::Monitor1));
    EXPECT_EQ(speakers.venueDevices()->count(), venue) << "a planned-only loudspeaker is not unmatched";
}

TEST_F(IntakeTest, ALoudspeakerWithNoPlaceLeavesNoStandInWhenPlaced)
{
    Speaker* discovered = found("KWD312");
    // Without a group the loudspeaker gets a venue row but no slot.
    speakers.addToVenue(discovered, nullptr, 0);
    speakers.dropFoundSpeaker(discovered, group(QmlEnums::LeftMain), 0);
    EXPECT_EQ(speakers.venueDevices()->deviceList(), QList<Speaker*> { discovered });
    EXPECT_EQ(group(QmlEnums::LeftMain)->count(), 1);
}

TEST_F(IntakeTest, TakenOutOfItsGroupsByIdALoudspeakerStaysInTheVenueDeletedFromItsSlotItGoes)
{
    Speaker* discovered = found("KWD312");
    speakers.dropFoundSpeaker(discovered, group(QmlEnums::LeftMain), 0);
    Speaker* plannedOne = planned(SpeakerModel::KWD315, QmlEnums::RightMain);
    // Removal by id empties the slot but keeps the venue row and its order, for discovered and
    // planned loudspeakers alike.
    speakers.removeDeviceFromDropGroups(discovered->idString());
    speakers.removeDeviceFromDropGroups(plannedOne->idString());
    EXPECT_EQ(group(QmlEnums::LeftMain)->count(), 0);
    EXPECT_EQ(group(QmlEnums::RightMain)->count(), 0);
    EXPECT_EQ(speakers.venueDevices()->deviceList(), (QList<Speaker*> { discovered, plannedOne }));

    // Placed again from there, it leaves no stand-in behind.
    speakers.dropFoundSpeaker(discovered, group(QmlEnums::RightMain), 0);
    EXPECT_EQ(speakers.venueDevices()->deviceList(), (QList<Speaker*> { discovered, plannedOne }));
    EXPECT_EQ(group(QmlEnums::RightMain)->groupDeviceAt(0), discovered);

    // The slot's delete button takes it out of the venue.
    group(QmlEnums::RightMain)->removeSpeaker(discovered);
    EXPECT_EQ(speakers.venueDevices()->deviceList(), QList<Speaker*> { plannedOne });
}

TEST_F(IntakeTest, MovingAPlacedLoudspeakerToAnotherGroupLeavesAStandIn)
{
    Speaker* discovered = found("KWD312");
    speakers.dropFoundSpeaker(discovered, group(QmlEnums::LeftMain), 0);
    speakers.addToVenue(discovered, group(QmlEnums::RightMain), 0);
    EXPECT_EQ(speakers.venueDevices()->count(), 2);
    EXPECT_EQ(group(QmlEnums::RightMain)->groupDeviceAt(0), discovered);
    // The count is asserted first, so that slot 0 exists when the next line reads it.
    ASSERT_EQ(group(QmlEnums::LeftMain)->count(), 1);
    EXPECT_NE(group(QmlEnums::LeftMain)->groupDeviceAt(0), discovered);
}

TEST_F(IntakeTest, DisposingAHandedOverLoudspeakerKeepsWhatTheOtherHolds)
{
    state.setOnlineState(Vorp::ApplicationState::Online);
    Speaker* discovered = found("KWD312", true);
    // Kept apart from the loudspeaker, since it is needed for the lookup after the disposal.
    TQ2::Device* device = discovered->device();
    Speaker* place = planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
    // A push hands the unit over: the planned loudspeaker takes the device
    // and key and the discovered one's row.
    place->setKey(discovered->getKey());
    place->setDevice(device, true);
    speakers.foundSpeakers()->replaceItem(discovered, place);
    // Cleared after the handover, so that whatever is recorded next comes from dispose alone.
    clearCalls();
    link.polling.clear();

    // The planned loudspeaker now holds the same device. Letting go of it here would cut the
    // subscriptions, polling and stored information that the other still needs.
    discovered->dispose();
    EXPECT_TRUE(callsOf("SendUnsubscribe").empty());
    EXPECT_TRUE(link.polling.empty());
    EXPECT_NE(information.waypostDevice(device), nullptr);

    // Nobody else holds them: everything is let go.
    Speaker* alone = found("KWD312", true);
    TQ2::Device* aloneDevice = alone->device();
    clearCalls();
    link.polling.clear();
    speakers.lostSpeaker(alone);
    EXPECT_EQ(callsOf("SendUnsubscribe").size(), 4U);
    ASSERT_FALSE(link.polling.empty());
    EXPECT_FALSE(link.polling.back().first);
    // The saved pointer serves only as a lookup key here; the loudspeaker it came from has been
    // lost.
    EXPECT_EQ(information.waypostDevice(aloneDevice), nullptr);
}

TEST_F(IntakeTest, ListsDropLoudspeakersThatAreDisposedOrDestroyed)
{
    Vorp::SpeakerListModel list;
    Speaker* disposed = found("KWD312");
    auto* destroyed = new SpeakerModel(&speakers, &state, SpeakerModel::KWD315);
    list.add(disposed);
    list.insert(0, destroyed);
    // The same loudspeaker is put in twice, so disposing it must leave no entry behind, not just
    // remove the first.
    list.insert(0, disposed);
    disposed->dispose();
    EXPECT_EQ(list.deviceList(), QList<Speaker*> { destroyed });
    EXPECT_FALSE(speakers.firmwareSpeakers()->contains(disposed));
    // Deleted without dispose, so the list has to notice the destruction itself or it would keep a
    // dangling pointer.
    delete destroyed;
    EXPECT_EQ(list.count(), 0);
}

TEST_F(IntakeTest, NamesAreUniqueCaseSensitively)
{
    found("KWD312")->setEditableName(QStringLiteral("Stage"));
    EXPECT_FALSE(speakers.isUniqueName(QStringLiteral("Stage")));
    // Only an exact match counts as taken: "stage" is free although "Stage" is in use.
    EXPECT_TRUE(speakers.isUniqueName(QStringLiteral("stage")));
    EXPECT_FALSE(speakers.matches(speakers.foundSpeakers()->deviceAt(0), product(SpeakerModel::KWD312)));
}

TEST_F(IntakeTest, TheLiveLinkFindsAndRefindsThroughTheDirectory)
{
    Vexlink3::SpeakerDirectory* directory = speakers.speakerDirectory();
    const QUuid key = QUuid::createUuid();
    TQ2::Device* device = createDevice("KWD325");
    directory->addFound(device, QStringLiteral("KWD325"), key,
        { QStringLiteral("10.0.0.5"), QStringLiteral("1.2.0"), QStringLiteral("00:11:22:33:44:55") });
    Speaker* speaker = speakers.foundSpeakers()->findKey(key);
    ASSERT_NE(speaker, nullptr);
    EXPECT_TRUE(directory->isFound(key));
    EXPECT_EQ(directory->countOfModel(QStringLiteral("KWD325")), 1);
    EXPECT_EQ(speaker->ipString(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(speaker->fwVersion(), QStringLiteral("1.2.0"));
    // The id joins the model and the last three bytes of the hardware address without colons:
    // 33:44:55 gives KWD325_334455.
    EXPECT_EQ(speaker->lanbusId(), QStringLiteral("KWD325_334455"));
    EXPECT_FALSE(directory->matchedName(key)) << "not placed";

    speakers.dropFoundSpeaker(speaker, group(QmlEnums::LeftMain), 0);
    speaker->setEditableName(QStringLiteral("Left"));
    directory->lost(key);
    EXPECT_FALSE(directory->isFound(key));
    // The name outlives the connection because the place is still in the venue. It is asserted
    // before the next line dereferences it.
    ASSERT_TRUE(directory->matchedName(key));
    EXPECT_EQ(*directory->matchedName(key), QStringLiteral("Left"));

    TQ2::Device* again = createDevice("KWD325", "Left");
    speakers.setMatchMode(SpeakersModeModel::Pull);
    directory->refound(key, again, { QStringLiteral("10.0.0.6"), QString(), QString() });
    // The same loudspeaker object is bound to the new device, so its slot and name carry over.
    EXPECT_EQ(speaker->device(), again);
    EXPECT_TRUE(speakers.foundSpeakers()->contains(speaker));
    EXPECT_EQ(speaker->ipString(), QStringLiteral("10.0.0.6"));
}

// A placed unit drops and comes back on a new device at its defaults (a
// power cut): the answer given for the venue says which way the settings go.
// Sent: the place's values go to the unit, before its folders are
// subscribed and also while editing, and are read back; the system keeps
// them and is not marked changed. Received: a unit reporting the settings
// the place holds is bound again; one reporting others (its defaults) would
// replace the user's edits made since, so it is asked about like a unit
// back before any answer: the place lets go of the unit with its values,
// and the user is asked again, as when the venue opened.
TEST_F(IntakeTest, AUnitBackOnANewDeviceFollowsTheVenuesAnswer)
{
    const struct
    {
        SpeakersModeModel::MatchMode answer;
        bool editing;
        // Whether the returning unit already reports the values the place holds. With Pull this
        // decides between binding it again and asking.
        bool atThePlacesSettings;
    } cases[] = { { SpeakersModeModel::Push, false, false }, { SpeakersModeModel::Push, true, false },
        { SpeakersModeModel::Pull, false, true }, { SpeakersModeModel::Pull, false, false },
        { SpeakersModeModel::Unknown, false, false }, { SpeakersModeModel::None, false, false } };
    Vexlink3::SpeakerDirectory* directory = speakers.speakerDirectory();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << (c.editing ? ", editing" : "")
                                        << (c.atThePlacesSettings ? ", at the place's settings" : ""));
        speakers.setEditSpeakers(c.editing);
        const QUuid key = QUuid::createUuid();
        // Set while it has no connection: its own values, not yet reported back.
        Speaker* place = found("KWD312", false, key);
        speakers.dropFoundSpeaker(place, group(QmlEnums::LeftMain), 0);
        place->setEditableName(QStringLiteral("Left"));
        place->setDelayBypass(false);
        place->setGain(0.4);
        // The gain is read back because the stored value may differ slightly from 0.4, and the
        // checks below compare exactly.
        const double gain = place->gain();
        speakers.setMatchMode(c.answer);
        directory->lost(key);

        TQ2::Device* again = createDevice("KWD312", "Left");
        if (c.atThePlacesSettings) {
            // Gives the new device the place's values through temporary DeviceSV objects. This
            // comes before goOnline, so the unit already has them when it connects.
            for (const QString& path : place->svLookup().settingPaths()) {
                const Vorp::DeviceSV* shown = place->deviceSV(path.toStdString());
                Vorp::DeviceSV unitValue(shown->svPath(), shown->name(), true, nullptr);
                unitValue.setDevice(again, false);
                unitValue.holdText(shown->valueText());
            }
        }
        const Vexlink3::ConnectionHandle connection = goOnline(again);
        state.clearDirty();
        QSignalSpy asked(&speakers, &SpeakersModeModel::answerNeeded);
        clearCalls();
        directory->refound(key, again, { QStringLiteral("10.0.0.6"), QString(), QString() });
        // Looked up by key, because the result is either the place itself or a separate new
        // loudspeaker, depending on the case.
        Speaker* unit = speakers.foundSpeakers()->findKey(key);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->device(), again);
        EXPECT_EQ(unit->ipString(), QStringLiteral("10.0.0.6"));
        // The calls to the unit, by method, in order.
        std::vector<std::string> sent;
        for (const RecordedCall& call : commands.calls())
            if (call.connection == connection)
                sent.push_back(call.method + " " + call.arguments.at(0).value_or(""));
        // Finds the first call that starts with the prefix, or end() if there is none; rfind from
        // position 0 tests only the start of the line. The iterators can be compared for order.
        const auto first = [&](const std::string& prefix) {
            return std::find_if(
                sent.begin(), sent.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
        };
        const std::vector<RecordedCall> delaySet = callsOf("SendSet", "Node/Delay/Bypass");

        // Push binds in every case, Pull only when the settings agree. Whatever is not bound is
        // sent to the default branch through Unknown, for example Pull with a unit at its
        // defaults.
        const bool bound
            = c.answer == SpeakersModeModel::Push || (c.answer == SpeakersModeModel::Pull && c.atThePlacesSettings);
        switch (bound ? c.answer : SpeakersModeModel::Unknown) {
        case SpeakersModeModel::Push:
            EXPECT_EQ(unit, place);
            EXPECT_FALSE(place->delayBypass());
            EXPECT_EQ(place->gain(), gain);
            ASSERT_EQ(delaySet.size(), 1U);
            EXPECT_EQ(delaySet[0].arguments.at(1).value_or(""), "Off");
            EXPECT_EQ(delaySet[0].connection, connection);
            // The settings must go out before the subscription. The other way round, the unit's
            // own defaults could be reported into the place first.
            EXPECT_LT(first("SendSet "), first("SendSubscribe //Node/Output Gain"));
            EXPECT_LT(first("SendSubscribe //Node/Output Gain"), first("SendSync "));
            EXPECT_NE(first("SendSubscribe //Node/Output Gain"), sent.end());
            // Without a SendSync the search gives end(), which would still pass the order check
            // above, so its presence is checked separately.
            EXPECT_NE(first("SendSync "), sent.end());
            EXPECT_FALSE(state.modelDirty());
            break;
        case SpeakersModeModel::Pull:
            EXPECT_EQ(unit, place);
            EXPECT_FALSE(place->delayBypass());
            EXPECT_EQ(place->gain(), gain);
            // With Pull nothing is written; the place only synchronises and reads.
            EXPECT_TRUE(delaySet.empty());
            EXPECT_NE(first("SendSync "), sent.end());
            EXPECT_NE(first("SendGet //Node/Back Panel/LanBusXLR1"), sent.end());
            break;
        default:
            // The unit stands apart as a new loudspeaker, while the place keeps its slot and
            // values on a device of its own again.
            EXPECT_NE(unit, place);
            EXPECT_EQ(group(QmlEnums::LeftMain)->groupDeviceAt(0), place);
            EXPECT_FALSE(speakers.venueDevices()->contains(unit));
            EXPECT_TRUE(place->ownsDevice(place->device()));
            EXPECT_FALSE(place->wasMatched());
            EXPECT_FALSE(place->delayBypass());
            EXPECT_EQ(place->gain(), gain);
            EXPECT_EQ(unit->name(), QStringLiteral("Left"));
            EXPECT_TRUE(delaySet.empty());
            EXPECT_FALSE(state.modelDirty());
            EXPECT_TRUE(speakers.canAutomatch());
            EXPECT_EQ(asked.count(), 1);
            // Pull no longer stands: the user is asked again.
            EXPECT_EQ(
                speakers.matchMode(), c.answer == SpeakersModeModel::Pull ? SpeakersModeModel::Unknown : c.answer);
            // The answer then puts the unit in its place with the place's values.
            speakers.setMatchMode(SpeakersModeModel::Push);
            speakers.doAutomatch(true);
            EXPECT_EQ(place->device(), again);
            EXPECT_FALSE(place->delayBypass());
            // No bypass write had gone out before the answer, so this single one comes from the
            // automatic match.
            EXPECT_EQ(callsOf("SendSet", "Node/Delay/Bypass").size(), 1U);
            break;
        }
        if (bound) {
            EXPECT_EQ(asked.count(), 0);
        }
        // Clears the places and the answer, so the next case starts without them.
        speakers.clearVenue();
        deleteDisposed();
    }
}

// The LanBus switch is the unit's own, never sent with the settings. A
// placed unit that comes back reporting another switch (its default after a
// power cut) leaves the system's in the place and its file when the answer
// was to send the system's settings; received, the unit's is taken. Once the
// user sets the switch, it goes to the unit and the unit's reports are the
// switch again.
TEST_F(IntakeTest, AReturningUnitsLanBusSwitchStaysOutOfASentSystem)
{
    Vexlink3::SpeakerDirectory* directory = speakers.speakerDirectory();
    for (const SpeakersModeModel::MatchMode answer : { SpeakersModeModel::Push, SpeakersModeModel::Pull }) {
        SCOPED_TRACE(testing::Message() << "answer " << answer);
        const QUuid key = QUuid::createUuid();
        Speaker* place = found("KWD312", false, key);
        speakers.dropFoundSpeaker(place, group(QmlEnums::LeftMain), 0);
        // Off in the place while the unit will report On, so the two can be told apart.
        place->setLanBusEnable(false);
        speakers.setMatchMode(answer);
        directory->lost(key);

        TQ2::Device* again = createDevice("KWD312", "Left");
        goOnline(again);
        clearCalls();
        directory->refound(key, again, { QStringLiteral("10.0.0.6"), QString(), QString() });
        // With both answers the unit is bound to the same loudspeaker object. The switch is the
        // only value this test has changed in the place.
        ASSERT_EQ(speakers.foundSpeakers()->findKey(key), place);
        TQ2::SVBase& unitSwitch = sv(again, "Back Panel", "LanBusEnable");
        // Acts as a value arriving from the unit rather than one set by the user; saved() reads
        // what the place would write to its file.
        const auto report = [&](const char* text) { unitSwitch.setText(text, TQ2::internalRequester, true); };
        const auto saved = [&] { return place->toVariant().toMap().value(QStringLiteral("lanBusEnable")).toBool(); };
        report("On");
        EXPECT_TRUE(callsOf("SendSet", "Node/Back Panel/LanBusEnable").empty());
        // After the unit reports On, the place shows off with Push and on with Pull, and the saved
        // value agrees.
        EXPECT_EQ(place->lanBusEnable(), answer == SpeakersModeModel::Pull);
        EXPECT_EQ(saved(), answer == SpeakersModeModel::Pull);

        // The unit already stands at On, so setting true sends nothing and only the following Off
        // goes out. That makes one write with either answer.
        place->setLanBusEnable(true);
        place->setLanBusEnable(false);
        const std::vector<RecordedCall> sent = callsOf("SendSet", "Node/Back Panel/LanBusEnable");
        ASSERT_EQ(sent.size(), 1U);
        EXPECT_EQ(sent[0].arguments.at(1).value_or(""), "Off");
        report("Off");
        EXPECT_FALSE(place->lanBusEnable());
        // Now that the user has set the switch, a report of On is followed with Push as well, and
        // it is saved.
        report("On");
        EXPECT_TRUE(place->lanBusEnable());
        EXPECT_TRUE(saved());
        speakers.clearVenue();
        deleteDisposed();
    }
}

TEST_F(IntakeTest, AfterARestoreTheLaterRowIsAdoptedFirst)
{
    const QUuid firstKey = QUuid::createUuid();
    const QUuid secondKey = QUuid::createUuid();
    // Both units arrive before any place has their key, so nothing is adopted until
    // adoptKnownSpeakers runs.
    Speaker* firstFound = found("KWD312", false, firstKey);
    Speaker* secondFound = found("KWD312", false, secondKey);
    Speaker* firstPlace = planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
    Speaker* secondPlace = planned(SpeakerModel::KWD312, QmlEnums::RightMain);
    firstPlace->setKey(firstKey);
    secondPlace->setKey(secondKey);
    QList<Speaker*> adopted;
    // Each lambda keeps its own speaker by value, so the list records who was matched and in what
    // order.
    for (Speaker* speaker : { firstFound, secondFound })
        QObject::connect(
            speaker, &SpeakerModel::wasMatchedChanged, &speakers, [&adopted, speaker] { adopted << speaker; });

    speakers.setMatchMode(SpeakersModeModel::Pull);
    speakers.adoptKnownSpeakers();
    // Adoption runs from the last row to the first, yet each unit takes its own place's row, so
    // the venue order stays first, second.
    EXPECT_EQ(adopted, (QList<Speaker*> { secondFound, firstFound }));
    EXPECT_EQ(speakers.venueDevices()->deviceList(), (QList<Speaker*> { firstFound, secondFound }));
    EXPECT_EQ(group(QmlEnums::RightMain)->groupDeviceAt(0), secondFound);
}

TEST_F(IntakeTest, FoundLoudspeakersFollowTheMeterSwitch)
{
    Speaker* first = found("KWD312");
    Speaker* second = found("KWD315SBW");
    EXPECT_EQ(first->subscriptionFlags(), 17);
    state.setSubscribeMeters(false);
    // Changing the state switch comes first; this call then applies it to the units already found.
    speakers.toggleAllDeviceSubscriptions();
    EXPECT_EQ(first->subscriptionFlags(), 0);
    EXPECT_EQ(second->subscriptionFlags(), 0);
    // Passing true subscribes the firmware list's loudspeakers even though the meter switch is
    // still off.
    speakers.firmwareSpeakerList()->changeSubscriptions(true);
    EXPECT_EQ(second->subscriptionFlags(), 17);
    EXPECT_TRUE(speakers.subscribedSpeakers().isEmpty());
}

TEST_F(IntakeTest, GoingOfflineLosesEveryFoundLoudspeaker)
{
    state.setOnlineState(Vorp::ApplicationState::Online);
    Speaker* placed = found("KWD312");
    speakers.dropFoundSpeaker(placed, group(QmlEnums::LeftMain), 0);
    found("KWD315");
    // Going offline has to lose the units by itself: no single loss is reported to the directory.
    // The placed one stays in the venue as offline, the other disappears.
    state.setOnlineState(Vorp::ApplicationState::Offline);
    deleteDisposed();
    EXPECT_EQ(speakers.foundSpeakers()->count(), 0);
    EXPECT_EQ(speakers.venueDevices()->deviceList(), QList<Speaker*> { placed });
    EXPECT_FALSE(placed->isNodeOnline());
}

} // namespace
} // namespace QuillonAppTest

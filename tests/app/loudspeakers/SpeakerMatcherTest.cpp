/*
 * Checks how a discovered loudspeaker and a planned one with the same key and model become one.
 * The rules for a valid pair are tested on the matcher directly, while the two directions go
 * through the speakers model: push keeps the planned object and gives it the device, pull puts the
 * discovered object in the planned place. In both, the other object announces its disposal, and
 * the dirty state of the venue must stay as it was. The rest covers edit mode, ids that lead
 * nowhere, units already placed in a group and automatic matching.
 */
#include "SpeakerSystemFixture.h"

#include "loudspeakerlink/WaypostInformation.h"
#include "loudspeakers/SpeakerMatcher.h"
#include "shell/ApplicationState.h"

#include <QtTest/QSignalSpy>

#include <functional>

namespace QuillonAppTest {
namespace {

using Vorp::QmlEnums;
using Vorp::SpeakerModel;

class SpeakerMatcherTest : public SpeakerSystemFixture
{
protected:
    // A discovered unit and a planned place in RightMain that names its key
    // afterwards, so no silent adoption pairs them first.
    struct Pair
    {
        Speaker* found;
        Speaker* planned;
    };
    // The two arguments must describe the same model, or the pair cannot match. The planned name
    // differs from the model name so that the tests can tell whose name survived the match.
    Pair pairable(const char* productClass = "KWD315", Speaker::DeviceType type = SpeakerModel::KWD315)
    {
        Speaker* unit = found(productClass, true);
        Speaker* place = planned(type, QmlEnums::RightMain);
        place->setEditableName(QStringLiteral("Stage right"));
        place->setKey(unit->getKey());
        return { unit, place };
    }

    Vorp::SpeakerMatcher matcher { &speakers };
};

TEST_F(SpeakerMatcherTest, PairingNeedsBoundUnmatchedDistinctLoudspeakersOfOneKeyAndModel)
{
    const struct
    {
        const char* what;
        // The pointers are passed by reference so that a case can swap the object itself, as "one
        // object" does, and not just change its properties. a is the planned loudspeaker and b the
        // found one.
        std::function<void(Speaker*& a, Speaker*& b)> change;
        bool pairs;
    } cases[] = {
        { "same key and model", [](Speaker*&, Speaker*&) {}, true },
        { "other key", [](Speaker*& a, Speaker*&) { a->setKey(QUuid::createUuid()); }, false },
        { "null key", [](Speaker*& a, Speaker*& b) { a->setKey(QUuid()), b->setKey(QUuid()); }, false },
        { "other model", [](Speaker*&, Speaker*& b) { b->setModelName(QStringLiteral("KWD312")); }, false },
        { "planned was matched", [](Speaker*& a, Speaker*&) { a->setWasMatched(true); }, false },
        { "found was matched", [](Speaker*&, Speaker*& b) { b->setWasMatched(true); }, false },
        { "one object", [](Speaker*& a, Speaker*& b) { b = a; }, false },
        { "unbound", [](Speaker*& a, Speaker*&) { a->setDevice(nullptr, false); }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Pair pair = pairable();
        Speaker* a = pair.planned;
        Speaker* b = pair.found;
        c.change(a, b);
        EXPECT_EQ(matcher.canMatch(a, b), c.pairs);
        // The search through the found list must agree with canMatch(). In the "one object" case b
        // points to the planned loudspeaker, so even if the search returns the untouched found
        // unit, the comparison is false as expected.
        EXPECT_EQ(matcher.findMatch(a, speakers.foundSpeakers()) == b, c.pairs);
        // Takes this case's planned place out of the venue before the next pair is built.
        speakers.clearVenue();
    }
    // The list that holds the loudspeaker offers it no partner.
    const Pair pair = pairable();
    EXPECT_EQ(matcher.findMatch(pair.found, speakers.foundSpeakers()), nullptr);
}

TEST_F(SpeakerMatcherTest, PushHandsTheDeviceToThePlannedLoudspeaker)
{
    // Run with both values, since a match must neither set the dirty flag nor clear one that was
    // already set.
    for (bool dirty : { false, true }) {
        SCOPED_TRACE(dirty);
        const Pair pair = pairable();
        // Device, row and venue order are noted before the push because the found loudspeaker
        // gives up the first two, and the venue order has to stay the same.
        TQ2::Device* device = pair.found->device();
        const int foundRow = speakers.foundSpeakers()->indexOfItem(pair.found);
        const QList<Speaker*> venue = speakers.venueDevices()->deviceList();
        QSignalSpy disposed(pair.found, &SpeakerModel::deletingModel);
        state.setDirty(dirty);
        // Building the pair may already have recorded calls; from here on only the push counts.
        clearCalls();
        link.polling.clear();

        speakers.matchPushSpeaker(pair.found, pair.planned->idString());
        EXPECT_EQ(disposed.count(), 1);
        EXPECT_EQ(speakers.foundSpeakers()->deviceAt(foundRow), pair.planned);
        EXPECT_TRUE(speakers.firmwareSpeakers()->contains(pair.planned));
        EXPECT_EQ(speakers.venueDevices()->deviceList(), venue);
        EXPECT_TRUE(group(QmlEnums::RightMain)->speakers()->contains(pair.planned));
        EXPECT_EQ(pair.planned->device(), device);
        EXPECT_TRUE(pair.planned->wasMatched());
        EXPECT_EQ(pair.planned->name(), QStringLiteral("Stage right"));
        EXPECT_EQ(pair.planned->group(), int(QmlEnums::RightMain));
        // The planned settings go out to the device. The device only changes its owner, so no
        // folder is unsubscribed and polling may be started but not stopped.
        EXPECT_FALSE(callsOf("SendSet").empty());
        EXPECT_TRUE(callsOf("SendUnsubscribe").empty());
        for (const auto& polling : link.polling)
            EXPECT_TRUE(polling.first);
        EXPECT_NE(information.waypostDevice(device), nullptr);
        EXPECT_EQ(state.modelDirty(), dirty);
        EXPECT_EQ(speakers.selectedSpeaker(), nullptr);
        // The found object has only announced its deletion so far; pair.found must not be used
        // after this point.
        deleteDisposed();
        speakers.clearVenue();
    }
}

TEST_F(SpeakerMatcherTest, PullPutsTheDiscoveredLoudspeakerInThePlannedPlace)
{
    for (bool dirty : { false, true }) {
        SCOPED_TRACE(dirty);
        // Fills the first position of the group, so that the later comparison proves the
        // discovered loudspeaker took the second position and was not put in front.
        Speaker* first = planned(SpeakerModel::KWD315, QmlEnums::RightMain);
        const Pair pair = pairable();
        const int venueRow = speakers.venueDevices()->indexOfItem(pair.planned);
        QSignalSpy disposed(pair.planned, &SpeakerModel::deletingModel);
        state.setDirty(dirty);
        clearCalls();
        link.polling.clear();

        speakers.matchPullSpeaker(pair.found, pair.planned->idString());
        EXPECT_EQ(disposed.count(), 1);
        EXPECT_EQ(speakers.venueDevices()->deviceAt(venueRow), pair.found);
        EXPECT_FALSE(speakers.venueDevices()->contains(pair.planned));
        EXPECT_EQ(group(QmlEnums::RightMain)->speakers()->deviceList(), (QList<Speaker*> { first, pair.found }));
        EXPECT_EQ(pair.found->name(), QStringLiteral("Stage right"));
        EXPECT_EQ(pair.found->group(), int(QmlEnums::RightMain));
        EXPECT_TRUE(pair.found->wasMatched());
        // Pull keeps the discovered object, so it stays in the found list and is now in the venue
        // as well; push instead puts the planned object in its found row.
        EXPECT_TRUE(speakers.foundSpeakers()->contains(pair.found));
        EXPECT_TRUE(callsOf("SendUnsubscribe").empty());
        // The device stays with the object it was bound to, so polling is neither started nor
        // stopped.
        EXPECT_TRUE(link.polling.empty());
        EXPECT_EQ(state.modelDirty(), dirty);
        deleteDisposed();
        speakers.clearVenue();
    }
}

TEST_F(SpeakerMatcherTest, InEditModePushOnlyRecordsTheDirection)
{
    const Pair pair = pairable();
    speakers.setEditSpeakers(true);
    clearCalls();
    speakers.matchPushSpeaker(pair.found, pair.planned->idString());
    // Direction 0 stands for the push. It is kept for the planned loudspeaker while nothing is
    // sent to the device.
    EXPECT_EQ(speakers.runShowDirection(pair.planned), 0);
    EXPECT_TRUE(callsOf("SendSet").empty());
}

TEST_F(SpeakerMatcherTest, AnUnknownPlaceOrTheSameLoudspeakerMatchesNothing)
{
    const Pair pair = pairable();
    // A fresh id belongs to no loudspeaker, and an empty one names none; neither may disturb the
    // pair.
    for (const QString& id : { QUuid::createUuid().toString(), QString() })
        speakers.matchPushSpeaker(pair.found, id);
    // Dropping the unit into a group puts it in the venue, so the pull below is given the id of a
    // loudspeaker that is really placed: its own.
    speakers.dropFoundSpeaker(pair.found, group(QmlEnums::LeftMain), 0);
    speakers.matchPullSpeaker(pair.found, pair.found->idString());
    EXPECT_TRUE(speakers.venueDevices()->contains(pair.planned));
    EXPECT_EQ(group(QmlEnums::LeftMain)->groupDeviceAt(0), pair.found);
    EXPECT_FALSE(pair.planned->wasMatched());
}

TEST_F(SpeakerMatcherTest, APlacedLoudspeakerMatchedElsewhereLeavesAStandIn)
{
    const Pair pair = pairable();
    speakers.dropFoundSpeaker(pair.found, group(QmlEnums::LeftMain), 0);
    // A loudspeaker that was matched before is refused by canMatch(), so the flag has to be off
    // for this second match.
    pair.found->setWasMatched(false);
    speakers.matchPullSpeaker(pair.found, pair.planned->idString());
    deleteDisposed();
    // The unit moves to the right group, and its old position is filled by another object, so the
    // left group keeps its place.
    Speaker* standIn = group(QmlEnums::LeftMain)->groupDeviceAt(0);
    ASSERT_NE(standIn, nullptr);
    EXPECT_NE(standIn, pair.found);
    EXPECT_EQ(group(QmlEnums::RightMain)->groupDeviceAt(0), pair.found);
}

TEST_F(SpeakerMatcherTest, AutomaticMatchingFollowsThePairableSet)
{
    // With nothing to pair, automatic matching must create no venue entries.
    speakers.doAutomatch(true);
    EXPECT_EQ(speakers.venueDevices()->count(), 0);
    EXPECT_FALSE(speakers.canAutomatch());

    QSignalSpy canAutomatch(&speakers, &Vorp::SpeakersModeModel::canAutomatchChanged);
    const Pair push = pairable();
    const Pair pull = pairable("KWD312", SpeakerModel::KWD312);
    // Its key belongs to no found unit, so it must be left out of the matchable set and still be
    // in the venue after the matching.
    Speaker* other = planned(SpeakerModel::KWD315, QmlEnums::LeftMain);
    other->setKey(QUuid::createUuid());
    speakers.recheckAutomatch();
    EXPECT_EQ(speakers.matchableSpeakers(), (QSet<QUuid> { push.found->getKey(), pull.found->getKey() }));
    EXPECT_TRUE(speakers.canAutomatch());
    ASSERT_FALSE(canAutomatch.isEmpty());
    EXPECT_TRUE(canAutomatch.last().at(0).toBool());

    // False selects the pull direction for every pair: both discovered objects end up in the
    // venue, including the one from the pair called push.
    speakers.doAutomatch(false);
    deleteDisposed();
    EXPECT_TRUE(speakers.venueDevices()->contains(push.found));
    EXPECT_TRUE(speakers.venueDevices()->contains(pull.found));
    EXPECT_TRUE(speakers.venueDevices()->contains(other));
    EXPECT_TRUE(speakers.matchableSpeakers().isEmpty());
    EXPECT_FALSE(speakers.canAutomatch());
}

} // namespace
} // namespace QuillonAppTest

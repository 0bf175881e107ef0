/*
 * Checks one loudspeaker object from binding its device values to saving and restoring it. A type
 * or model name decides which value paths are bound; after that, setters either change the local
 * value or send a command, depending on range, connection and edit mode. The fixture records
 * commands and polling requests, and most tests clear these records just before the step they
 * check, so the order of setup, clear and action matters. Later tests follow LanBus sources to a
 * mixer output, which decides the group, and rebuild a planned loudspeaker from its map.
 */
#include "SpeakerSystemFixture.h"

#include "loudspeakerlink/WaypostInformation.h"
#include "shell/ApplicationState.h"

#include <QtTest/QSignalSpy>

namespace QuillonAppTest {
namespace {

using Vorp::QmlEnums;
using Vorp::SpeakerModel;

class SpeakerModelTest : public SpeakerSystemFixture
{
protected:
    // A loudspeaker of the product bound to a device of its own design.
    SpeakerModel* bound(SpeakerModel::DeviceType type)
    {
        auto* speaker = new SpeakerModel(&speakers, &state, type);
        // The temporary byte array lives until the end of the whole statement, so the pointer from
        // constData() is valid during createDevice(), but must not be kept.
        speaker->setDevice(createDevice(SpeakerModel::modelNameOf(type).toLatin1().constData()), false);
        return speaker;
    }
};

// Thirty candidate paths, more than any one type binds: the full-range models take 27 and the SB
// models 21. A row added to or lost from a type's table therefore shows up as a wrong count. The
// Peq path is not in here and is checked by itself.
const char* const allPaths[] = { "\\\\Node\\Output Gain\\SV\\Channel_1_Gain",
    "\\\\Node\\Output Gain\\SV\\Channel_1_Mute", "\\\\Node\\Delay\\SV\\Bypass", "\\\\Node\\Delay\\SV\\Amount",
    "\\\\Node\\Crossover\\SV\\Bypass", "\\\\Node\\Output Meters\\SV\\XLR_In1", "\\\\Node\\Output Meters\\SV\\XLR_In2",
    "\\\\Node\\Output Meters\\SV\\RCA_In", "\\\\Node\\Output Meters\\SV\\Amp_Out",
    "\\\\Node\\Output Meters\\SV\\XLR_In1_Clip", "\\\\Node\\Output Meters\\SV\\XLR_In2_Clip",
    "\\\\Node\\Output Meters\\SV\\RCA_In_Clip", "\\\\Node\\Output Meters\\SV\\Amp_Out_Clip",
    "\\\\Node\\Back Panel\\SV\\FrontLED", "\\\\Node\\Back Panel\\SV\\Tuning", "\\\\Node\\Back Panel\\SV\\MicLineInput1",
    "\\\\Node\\Back Panel\\SV\\MicLineInput2", "\\\\Node\\Back Panel\\SV\\Line1Mode", "\\\\Node\\Back Panel\\SV\\Mix",
    "\\\\Node\\Back Panel\\SV\\XLR1InputGain", "\\\\Node\\Back Panel\\SV\\XLR2RCAInputGain",
    "\\\\Node\\Back Panel\\SV\\XLRInputGains", "\\\\Node\\Back Panel\\SV\\Polarity",
    "\\\\Node\\Back Panel\\SV\\ThruHighpassOnOff", "\\\\Node\\Back Panel\\SV\\WiFiProvisioning",
    "\\\\Node\\Back Panel\\SV\\LocateSweep", "\\\\Node\\Back Panel\\SV\\LanBusEnable",
    "\\\\Node\\Back Panel\\SV\\LanBusXLR1", "\\\\Node\\Back Panel\\SV\\LanBusXLR2",
    "\\\\Node\\Back Panel\\SV\\LanBusRCA" };

TEST_F(SpeakerModelTest, TheFirstKnownTypeBindsItsRowsOnce)
{
    struct Case
    {
        SpeakerModel::DeviceType type;
        int bound;
        int lanbusPaths;
        bool crossover;
        bool subRows;
    };
    const Case cases[] = { { SpeakerModel::KWD312, 27, 4, true, false }, { SpeakerModel::KWD315, 27, 4, true, false },
        { SpeakerModel::KWD325, 27, 4, true, false }, { SpeakerModel::KWD335, 27, 4, true, false },
        { SpeakerModel::KWD315SB_W, 21, 3, false, true }, { SpeakerModel::KWD318SB_W, 21, 3, false, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Built without a type, because only the first known type binds rows; passing one here
        // would leave setType() nothing to bind.
        SpeakerModel speaker(&speakers, &state);
        speaker.setType(c.type);
        int count = 0;
        for (const char* path : allPaths)
            count += speaker.deviceSV(path) != nullptr ? 1 : 0;
        EXPECT_EQ(count, c.bound);
        EXPECT_EQ(speaker.lanbusPaths().size(), c.lanbusPaths);
        EXPECT_EQ(speaker.deviceSV("\\\\Node\\Crossover\\SV\\Bypass") != nullptr, c.crossover);
        EXPECT_EQ(speaker.deviceSV("\\\\Node\\Back Panel\\SV\\Polarity") != nullptr, c.subRows);
        // The SB models have Polarity but no LanBusRCA, and the others the reverse, so one flag
        // covers both checks.
        EXPECT_EQ(speaker.deviceSV("\\\\Node\\Back Panel\\SV\\LanBusRCA") == nullptr, c.subRows);
        EXPECT_NE(speaker.deviceSV("\\\\Node\\Peq\\SV\\Bypass"), nullptr);
    }
}

TEST_F(SpeakerModelTest, ASecondTypeBindsNothing)
{
    SpeakerModel speaker(&speakers, &state);
    speaker.setType(SpeakerModel::KWD312);
    speaker.setType(SpeakerModel::KWD318SB_W);
    // The reported type changes, but the rows stay those of the KWD312: XLRInputGains is still
    // missing and Tuning is still there.
    EXPECT_EQ(speaker.type(), SpeakerModel::KWD318SB_W);
    EXPECT_EQ(speaker.deviceSV("\\\\Node\\Back Panel\\SV\\XLRInputGains"), nullptr);
    EXPECT_NE(speaker.deviceSV("\\\\Node\\Back Panel\\SV\\Tuning"), nullptr);
}

TEST_F(SpeakerModelTest, GainGoesOutAsSetOnlyOutsideEditModeAndWhenConnected)
{
    // Nothing means that neither the value nor the device is touched. Local changes only the value
    // held here. Sent passes a command on and leaves the local value as it was.
    enum Outcome
    {
        Nothing,
        Local,
        Sent
    };
    struct Case
    {
        double value; // negative 1000 stands for the current value
        bool edit;
        bool connected;
        Outcome outcome;
    };
    const double current = -1000;
    // Out-of-range and unchanged values are dropped in either mode. A valid 0.3 is sent only when
    // connected and not editing; each other combination keeps it local.
    const Case cases[]
        = { { -0.1, false, true, Nothing }, { 1.5, false, true, Nothing }, { current, false, true, Nothing },
              { 0.3, false, true, Sent }, { 0.3, false, false, Local }, { 0.3, true, true, Local },
              { 0.3, true, false, Local }, { 1.5, true, false, Nothing }, { current, true, false, Nothing } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " edit " << c.edit << " connected " << c.connected);
        SpeakerModel* speaker = bound(SpeakerModel::KWD312);
        if (c.connected)
            goOnline(speaker->device());
        speakers.setEditSpeakers(c.edit);
        // Has to follow the connection and the mode change, so that only calls caused by setGain()
        // are counted.
        clearCalls();
        const double before = speaker->gain();
        speaker->setGain(c.value == current ? before : c.value);
        // Recorded calls name the value with forward slashes and without the SV part, unlike the
        // paths given to deviceSV().
        const auto sent = callsOf("SendSet", "Node/Output Gain/Channel_1_Gain");
        EXPECT_EQ(sent.size(), c.outcome == Sent ? 1U : 0U);
        // Sent falls into the second branch: setGain() does not take over the new gain itself, so
        // the old one is still read back right after the command.
        if (c.outcome == Local)
            EXPECT_NEAR(speaker->gain(), c.value, 0.01);
        else
            EXPECT_EQ(speaker->gain(), before);
    }
}

TEST_F(SpeakerModelTest, EditModeLetsOnlyLanBusAndLocateSweepThrough)
{
    struct Case
    {
        const char* path;
        bool editing;
        bool allowed;
    };
    // The empty path is refused in both modes. Gain is an ordinary path that editing blocks, while
    // LocateSweep and LanBusXLR1 still pass during editing.
    const Case cases[] = { { "", true, false }, { "", false, false }, { gainPath, true, false },
        { gainPath, false, true }, { "\\\\Node\\Back Panel\\SV\\LocateSweep", true, true },
        { "\\\\Node\\Back Panel\\SV\\LanBusXLR1", true, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        speakers.setEditSpeakers(c.editing);
        EXPECT_EQ(speakers.allowsDeviceValue(QString::fromLatin1(c.path)), c.allowed);
    }
}

TEST_F(SpeakerModelTest, SubscriptionFlagsSwitchFoldersAndMeterPollingOnline)
{
    SpeakerModel* speaker = bound(SpeakerModel::KWD312);
    goOnline(speaker->device());
    const QUuid key = QUuid::createUuid();
    speaker->setKey(key);

    // The folders are subscribed as soon as the device is connected, but meter polling also waits
    // for the application's online state, so no polling entry may appear yet.
    speaker->setSubscriptionFlags(17);
    EXPECT_TRUE(link.polling.empty()) << "not online yet";
    const std::vector<std::string> folders
        = { "//Node/Output Gain", "//Node/Peq", "//Node/Delay", "//Node/Back Panel" };
    std::vector<std::string> subscribed;
    for (const RecordedCall& call : callsOf("SendSubscribe"))
        subscribed.push_back(call.arguments.at(0).value_or(""));
    // Compares the order as well as the names of the four folders.
    EXPECT_EQ(subscribed, folders);

    state.setOnlineState(Vorp::ApplicationState::Online);
    clearCalls();
    // Now that the application is online, clearing the flags gives back all four folders and stops
    // polling under the loudspeaker's own key.
    speaker->setSubscriptionFlags(0);
    EXPECT_EQ(callsOf("SendUnsubscribe").size(), 4U);
    ASSERT_EQ(link.polling.size(), 1U);
    EXPECT_FALSE(link.polling.front().first);
    EXPECT_EQ(link.polling.front().second, speaker->keyGuid());

    speaker->setSubscriptionFlags(17);
    ASSERT_EQ(link.polling.size(), 2U);
    EXPECT_TRUE(link.polling.back().first);

    link.polling.clear();
    // The key is cleared while polling is on. The one entry expected after the next two flag
    // changes is the stop for the old key.
    speaker->setKey(QUuid());
    speaker->setSubscriptionFlags(17);
    speaker->setSubscriptionFlags(0);
    EXPECT_EQ(link.polling.size(), 1U) << "only the old key stops; the all-zero GUID is never polled";
}

TEST_F(SpeakerModelTest, LocateSweepIsTriggeredAgainUntilLocateGoesOff)
{
    state.setAudibleLocate(true);
    // Edit mode is on deliberately: LocateSweep is among the paths that pass during editing, so
    // the sweep must still go out.
    speakers.setEditSpeakers(true);
    SpeakerModel* speaker = bound(SpeakerModel::KWD312);
    goOnline(speaker->device());
    clearCalls();
    const std::string sweep = "Node/Back Panel/LocateSweep";

    speaker->setLocateOn(true);
    EXPECT_EQ(callsOf("SendLocate").size(), 1U);
    EXPECT_EQ(callsOf("SendSet", sweep).size(), 1U);
    EXPECT_TRUE(speaker->locateSweepTimer().isActive());
    EXPECT_EQ(speaker->locateSweepTimer().interval(), 2000);
    // Fires the timer's signal by hand instead of waiting two seconds for each tick. One set from
    // switching on and one for each of the two ticks make three.
    for (int tick = 0; tick < 2; ++tick)
        QMetaObject::invokeMethod(&speaker->locateSweepTimer(), "timeout");
    EXPECT_EQ(callsOf("SendSet", sweep).size(), 3U);

    speaker->setLocateOn(false);
    EXPECT_EQ(callsOf("SendLocate").size(), 2U);
    // The second locate command carries false, which switches the locate off at the device.
    EXPECT_EQ(callsOf("SendLocate").back().arguments.at(0), recordedText(false));
    EXPECT_FALSE(speaker->locateSweepTimer().isActive());
}

TEST_F(SpeakerModelTest, ASweepTheLoudspeakerReportsRunningIsNotStartedAgainAndEndsWithTheLocate)
{
    state.setAudibleLocate(true);
    SpeakerModel* speaker = bound(SpeakerModel::KWD312);
    goOnline(speaker->device());
    const std::string sweep = "Node/Back Panel/LocateSweep";
    // This is the device's side of the value. Setting its position plays the part of a loudspeaker
    // that reports its sweep state.
    TQ2::SVBase* reported = speaker->deviceSV("\\\\Node\\Back Panel\\SV\\LocateSweep")->boundSV();
    ASSERT_NE(reported, nullptr);
    const auto report = [&](bool running) { reported->setPosition(running ? 1.0 : 0.0, TQ2::internalRequester, true); };
    const auto tick = [&] { QMetaObject::invokeMethod(&speaker->locateSweepTimer(), "timeout"); };
    speaker->setLocateOn(true);
    // Reported before the records are cleared, so the ticks below meet a sweep that is already
    // running and must not restart it.
    report(true);
    clearCalls();

    tick();
    tick();
    EXPECT_TRUE(callsOf("SendSet", sweep).empty()) << "the sweep still runs";
    EXPECT_TRUE(callsOf("SendLocate").empty());
    // Once the loudspeaker reports the end of its sweep, the next tick starts a new one with "On".
    report(false);
    tick();
    ASSERT_EQ(callsOf("SendSet", sweep).size(), 1U);
    EXPECT_EQ(callsOf("SendSet", sweep).front().arguments.at(1), "On");

    // Here the sweep runs when the locate goes off, so one explicit "Off" has to go out; stopping
    // the timer alone would let the sweep finish.
    report(true);
    clearCalls();
    speaker->setLocateOn(false);
    ASSERT_EQ(callsOf("SendSet", sweep).size(), 1U);
    EXPECT_EQ(callsOf("SendSet", sweep).front().arguments.at(1), "Off");
    EXPECT_FALSE(speaker->locateSweepTimer().isActive());
}

TEST_F(SpeakerModelTest, WithoutAConnectionLocateStaysOffAndNoSweepStarts)
{
    state.setAudibleLocate(true);
    // Bound but not connected: the device exists, yet goOnline() has not been called for it.
    SpeakerModel* speaker = bound(SpeakerModel::KWD312);
    clearCalls();
    speaker->setLocateOn(true);
    EXPECT_FALSE(speaker->locateOn());
    EXPECT_FALSE(speaker->locateSweepOn());
    EXPECT_FALSE(speaker->locateSweepTimer().isActive());
    EXPECT_TRUE(commands.calls().empty());

    // Once connected, the next "on" goes out.
    goOnline(speaker->device());
    // The refused attempt must leave nothing behind that would make this call look like a repeat.
    speaker->setLocateOn(true);
    EXPECT_TRUE(speaker->locateOn());
    EXPECT_EQ(callsOf("SendLocate").size(), 1U);
    EXPECT_TRUE(speaker->locateSweepTimer().isActive());
}

TEST_F(SpeakerModelTest, NamesAndLanBusIdentity)
{
    SpeakerModel speaker(&speakers, &state);
    // Setting the model name also sets the type. The model name serves as the display name
    // whenever the editable name is empty, as the steps below show.
    speaker.setModelName(QStringLiteral("KWD312"));
    EXPECT_EQ(speaker.type(), SpeakerModel::KWD312);
    EXPECT_EQ(speaker.name(), QStringLiteral("KWD312"));
    speaker.setEditableName(QStringLiteral("Stage left"));
    EXPECT_EQ(speaker.name(), QStringLiteral("Stage left"));
    speaker.setEditableName(QString());
    EXPECT_EQ(speaker.name(), QStringLiteral("KWD312"));
    speaker.setMacString(QStringLiteral("00:11:22:aa:bb:cc"));
    // The id is the model name, an underscore and the last three parts of the MAC address in
    // capitals, so aa:bb:cc gives AABBCC.
    EXPECT_EQ(speaker.lanbusId(), QStringLiteral("KWD312_AABBCC"));
    // An address with too few parts adds nothing after the underscore.
    speaker.setMacString(QStringLiteral("00:11"));
    EXPECT_EQ(speaker.lanbusId(), QStringLiteral("KWD312_"));
}

TEST_F(SpeakerModelTest, LanBusInputsPlaceByMixerOutput)
{
    struct Case
    {
        const char* product;
        const char* xlr1;
        int group; // 0: placed nowhere
        int auxPort;
    };
    // The number after the colon is the mixer output. Output 0 means left, subs or main depending
    // on the model, 1 means right, and from 2 to 9 the monitor number is one less: 3 gives
    // Monitor2 and 9 gives Monitor8. Output 10 has no group, but the port is still kept. Text
    // after a semicolon is ignored, and a source without a usable number, or one that names an
    // unknown loudspeaker, counts as port 0 and places nothing.
    const Case cases[] = { { "KWD315SBW", "Wm12:0", QmlEnums::LeftSubs, 0 },
        { "KWD312", "Wm12:0", QmlEnums::LeftMain, 0 }, { "KWD312", "Wm16:1;x", QmlEnums::RightMain, 1 },
        { "KWD312", "Wm24:3", QmlEnums::Monitor2, 3 }, { "KWD312", "Wm24:9", QmlEnums::Monitor8, 9 },
        { "KWD312", "Wm24:10", 0, 10 }, { "KWD312", "", 0, 0 }, { "KWD312", ";;", 0, 0 }, { "KWD312", "Wm", 0, 0 },
        { "KWD312", "Wm:x", 0, 0 }, { "KWD312", "KWD315_000000:1", 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xlr1);
        Speaker* speaker = found(c.product);
        speaker->setLanBusXLR1(QString::fromLatin1(c.xlr1));
        // The sources are refreshed from the new text first, because the assignment works on them.
        speaker->updateLanbusSources();
        speaker->assignLanbusInputs();
        EXPECT_EQ(speaker->group(), c.group == 0 ? int(QmlEnums::DevicePool) : c.group);
        EXPECT_EQ(speaker->auxPort(), c.auxPort);
        // Empties the group again, so the next case does not meet a loudspeaker left over from
        // this one.
        speakers.removeDeviceFromDropGroups(speaker->idString());
    }
}

TEST_F(SpeakerModelTest, AnUpstreamChainEndsAtAMixerOutputOrAtALoop)
{
    Speaker* first = found("KWD312");
    // Gives the first loudspeaker the id KWD312_AA0001, which the second one names as its source
    // below.
    first->setMacString(QStringLiteral("00:00:00:aa:00:01"));
    first->setLanBusXLR1(QStringLiteral("Wm12:4"));
    first->updateLanbusSources();
    Speaker* second = found("KWD312");
    second->setMacString(QStringLiteral("00:00:00:aa:00:02"));
    second->setLanBusXLR1(QStringLiteral("KWD312_AA0001:1"));
    second->updateLanbusSources();
    // The second loudspeaker's own text says port 1, but the answer is 4: the lookup goes on
    // through the first loudspeaker to the mixer output that feeds it, and 4 leads to Monitor3.
    EXPECT_EQ(second->lanbusPortOf(second->lanBusXLR1()), 4);
    second->assignLanbusInputs();
    EXPECT_EQ(second->group(), int(QmlEnums::Monitor3));

    // Two loudspeakers that name each other.
    first->setLanBusXLR1(QStringLiteral("KWD312_AA0002:1"));
    first->updateLanbusSources();
    // The lookup has to notice the circle and give -1; following the names without a check would
    // never end.
    EXPECT_EQ(second->lanbusPortOf(second->lanBusXLR1()), -1);
}

TEST_F(SpeakerModelTest, AFullGroupGivesUpOnePlannedLoudspeakerOfTheSameModelFirst)
{
    // Placed first on purpose: giving up simply the first member would remove this KWD315 instead
    // of the loudspeaker of the same model.
    Speaker* other = planned(SpeakerModel::KWD315, QmlEnums::Monitor1);
    Speaker* same = planned(SpeakerModel::KWD312, QmlEnums::Monitor1);
    Speaker* incoming = found("KWD312");
    // Port 2 leads to Monitor1, which the two planned loudspeakers already fill.
    incoming->setLanBusXLR1(QStringLiteral("Wm12:2"));
    incoming->updateLanbusSources();
    incoming->assignLanbusInputs();
    const QList<Speaker*> members = group(QmlEnums::Monitor1)->speakers()->deviceList();
    EXPECT_EQ(members, (QList<Speaker*> { other, incoming }));
    // The newcomer counts as matched, since it takes over a planned place, and the one it replaces
    // goes back to the pool.
    EXPECT_TRUE(incoming->wasMatched());
    EXPECT_EQ(same->group(), int(QmlEnums::DevicePool));
}

TEST_F(SpeakerModelTest, TheMapRestoresAPlannedLoudspeaker)
{
    Speaker* original = planned(SpeakerModel::KWD315, QmlEnums::LeftMain);
    original->setEditableName(QStringLiteral("Stage left"));
    original->setGain(0.4);
    original->setMute(true);
    original->setKeyString(QUuid::createUuid().toString());
    const QVariantMap map = original->toVariant().toMap();
    EXPECT_EQ(map.value(QStringLiteral("modelname")), QStringLiteral("KWD315"));
    // The address is written only when it is not zero, so the key's presence must agree with the
    // address.
    EXPECT_TRUE(map.contains(QStringLiteral("vexlinkAddress")) == (original->address() != 0));
    for (const char* key : { "gain", "mute", "keyString", "lanBusXLR1", "eqModel", "spkWidth" })
        EXPECT_TRUE(map.contains(QString::fromLatin1(key))) << key;
    // Meter readings, online state and a running sweep belong to the moment and are not saved. The
    // editable name has no key of its own either, though the name is back after restoring.
    for (const char* key : { "in1Meter", "isNodeOnline", "editableName", "locateSweepOn" })
        EXPECT_FALSE(map.contains(QString::fromLatin1(key))) << key;

    // The original leaves its group first, because the restored loudspeaker has the same id and
    // claims the same place.
    speakers.removeDeviceFromDropGroups(original->idString());
    auto* restored = new SpeakerModel(&speakers, &state);
    // Restoring does more than copy values: it also puts the loudspeaker back in its group and
    // gives it a device.
    restored->fromVariant(map);
    EXPECT_EQ(restored->idString(), original->idString());
    EXPECT_EQ(restored->name(), QStringLiteral("Stage left"));
    EXPECT_EQ(restored->group(), int(QmlEnums::LeftMain));
    EXPECT_TRUE(group(QmlEnums::LeftMain)->speakers()->contains(restored));
    EXPECT_NEAR(restored->gain(), original->gain(), 1e-6);
    EXPECT_TRUE(restored->mute());
    EXPECT_EQ(restored->getKey(), original->getKey());
    EXPECT_NE(restored->device(), nullptr);
}

TEST_F(SpeakerModelTest, MissingMapKeys)
{
    SpeakerModel unbound(&speakers, &state, SpeakerModel::KWD312);
    EXPECT_FALSE(unbound.toVariant().toMap().contains(QStringLiteral("vexlinkAddress")));

    auto* restored = new SpeakerModel(&speakers, &state);
    // Without an id and a group the loudspeaker keeps a null id, stays in the pool and does not
    // enter the venue.
    restored->fromVariant(
        QVariantMap { { QStringLiteral("modelname"), QStringLiteral("KWD312") }, { QStringLiteral("type"), 1 } });
    EXPECT_EQ(restored->group(), int(QmlEnums::DevicePool));
    EXPECT_TRUE(restored->id().isNull());
    EXPECT_FALSE(speakers.venueDevices()->contains(restored));
}

TEST_F(SpeakerModelTest, AnUnknownModelMakesNoDevice)
{
    const auto heldDevices = [this] {
        // count is a function pointer that takes the address of the property, so the property has
        // to be a named local variable.
        QQmlListProperty<Vorp::WaypostDevice> list = information.devices();
        return list.count(&list);
    };
    const int held = heldDevices();
    auto* restored = new SpeakerModel(&speakers, &state);
    // The map asks for a real group, but an unknown model gets neither a device nor a place, and
    // the number of held devices stays the same.
    restored->fromVariant(QVariantMap { { QStringLiteral("modelname"), QStringLiteral("KWD999") },
        { QStringLiteral("group"), int(QmlEnums::LeftMain) } });
    EXPECT_EQ(restored->device(), nullptr);
    EXPECT_EQ(heldDevices(), held);
    EXPECT_EQ(group(QmlEnums::LeftMain)->count(), 0);
}

} // namespace
} // namespace QuillonAppTest

/*
 * Pins down how the lobby system list opens, leaves and stores the current system, by comparing
 * the calls it makes on the mixer and loudspeaker models with expected lists of strings. The
 * fixture's models record these calls in order in models.calls. A test typically puts the models
 * into a mixer state, clears the record, triggers a step on the list or emits a signal, and
 * compares. Record, mixer state and list are shared by the passes of a table loop, so a pass first
 * sets again what it depends on, except where the order of the rows is itself under test. Values
 * that must survive a restart are read back from the stored index.
 */
#include "SavedSystemsFixture.h"
#include "core/AtomicFile.h"

#include <QtTest/QSignalSpy>

#include <cstdlib>

namespace {

using SyncAction = Vorp::LobbySystemListModel::SyncAction;

// Row 1 is a Wm12 system, row 2 a loudspeakers-only one; promptSendReceive
// is recorded among the models' calls.
class CurrentSystemTest : public QuillonAppTest::SavedSystemsFixture
{
protected:
    // The order of the two addSystem calls fixes the row numbers used throughout: M becomes row 1
    // with type 1, S row 2 with type 0. The prompt is a signal of the list, not a call on a model,
    // so it is appended to the same record to have its place among the calls checked too.
    void SetUp() override
    {
        SavedSystemsFixture::SetUp();
        list = makeList();
        addSystem(*list, "M", 1);
        addSystem(*list, "S", 0);
        QObject::connect(list.get(), &List::promptSendReceive, [this] { models.calls.append("promptSendReceive"); });
    }

    // Changing the action can itself record a mixer.syncSend call, so the record is cleared
    // afterwards and holds just what the test does next.
    void startWith(SyncAction action)
    {
        list->setSyncAction(action);
        models.calls.clear();
    }

    // Owned here so that a test can destroy it and build another from a changed index.
    std::unique_ptr<List> list;
};

// The values index the names in mixerName, so both must keep the same order.
enum class Mixer
{
    Disconnected,
    OfflineSameType,
    OfflineOtherType,
    Connected
};

const char* mixerName(Mixer mixer)
{
    static const char* const names[] = { "disconnected", "offline same type", "offline other type", "connected" };
    return names[static_cast<int>(mixer)];
}

} // namespace

// Runs each row of the table under the four sync actions, 6 more than the ten states a reader
// might expect from the offline cases: those repeat one list four times to show that the action
// has no effect there.
TEST_F(CurrentSystemTest, OpeningASystemLoadsSendsOrAsksByMixerStateAndSyncAction)
{
    const QString m = folder("M");
    const QString s = folder("S");
    // Same order as the columns of byAction, since the loop uses one index for both.
    const SyncAction actions[] = { List::SyncPrompt, List::SyncSend, List::SyncReceive, List::SyncNew };
    // Without a connected mixer the sync action does not matter.
    const auto anyAction = [](QStringList calls) { return std::vector<QStringList>(4, calls); };
    // A system of type 1 met by another simulated type records simulateWmType alone: its data is
    // loaded once the new type is announced. The loudspeakers-only system does not wait; it loads
    // its speakers in the same step, after simulateWmType(0) if the type has to change.
    const struct
    {
        int row;
        Mixer mixer;
        std::vector<QStringList> byAction; // Prompt, Send, Receive, New
    } cases[] = {
        { 1, Mixer::Disconnected, anyAction({ "mixer.simulateWmType(1)" }) },
        { 1, Mixer::OfflineSameType,
            anyAction({ "mixer.loadSystemData(" + m + ")", "speakers.loadSystemData(" + m + ")" }) },
        { 1, Mixer::OfflineOtherType, anyAction({ "mixer.simulateWmType(1)" }) },
        { 1, Mixer::Connected,
            {
                { "mixer.finishLoading(" + m + ", 1, false)", "promptSendReceive" },
                { "mixer.loadSystemData(" + m + ")", "speakers.loadSystemData(" + m + ")" },
                // No connection is to bring the mixer's state: the user chooses.
                { "mixer.finishLoading(" + m + ", 1, false)", "promptSendReceive" },
                { "mixer.finishLoading(" + m + ", 1, true)", "speakers.finishLoading(" + m + ")",
                    "mixer.loadSystemData(" + m + ")", "speakers.loadSystemData(" + m + ")" },
            } },
        { 2, Mixer::Disconnected,
            anyAction({ "mixer.simulateWmType(0)", "speakers.loadSystemData(" + s + ")",
                "mixer.connectToLastDeviceConnected()" }) },
        { 2, Mixer::OfflineSameType,
            anyAction({ "speakers.loadSystemData(" + s + ")", "mixer.connectToLastDeviceConnected()" }) },
        { 2, Mixer::OfflineOtherType,
            anyAction({ "mixer.simulateWmType(0)", "speakers.loadSystemData(" + s + ")",
                "mixer.connectToLastDeviceConnected()" }) },
        { 2, Mixer::Connected,
            {
                { "mixer.finishLoading(" + s + ", 0, false)", "promptSendReceive" },
                { "speakers.loadSystemData(" + s + ")" },
                { "mixer.finishLoading(" + s + ", 0, false)" },
                { "mixer.finishLoading(" + s + ", 0, true)", "speakers.finishLoading(" + s + ")",
                    "speakers.loadSystemData(" + s + ")" },
            } },
    };
    for (const auto& c : cases) {
        for (int a = 0; a < 4; ++a) {
            // Closing the previous system while disconnected keeps its saving and its state out of
            // this pass. Without it, opening the same row again would record nothing.
            models.setDisconnected();
            list->setCurrentLobbySystem(nullptr);
            startWith(actions[a]);
            const int type = c.row == 1 ? 1 : 0;
            switch (c.mixer) {
            case Mixer::Disconnected:
                models.setDisconnected();
                break;
            case Mixer::OfflineSameType:
                models.setOffline(type);
                break;
            case Mixer::OfflineOtherType:
                // Type 2 belongs to neither row, which are of types 1 and 0, so it is the other
                // type for both.
                models.setOffline(2);
                break;
            case Mixer::Connected:
                models.setConnected(1);
                break;
            }
            // Drops whatever setting the mixer state recorded, leaving the calls of the opening
            // alone to be compared.
            models.calls.clear();
            list->setCurrentLobbySystem(c.row);
            EXPECT_EQ(models.calls, c.byAction[static_cast<std::size_t>(a)])
                << "row " << c.row << ", " << mixerName(c.mixer) << ", action " << a;
        }
    }
}

// The counterpart of the connected Send case in the table: there setConnected(1) leads to two
// loadSystemData calls for row 1, here setConnected(0) leads to none, yet the row still becomes
// current.
TEST_F(CurrentSystemTest, ConnectedMixerWithoutModelWordLoadsNothingOnSend)
{
    startWith(List::SyncSend);
    models.setConnected(0);
    list->setCurrentLobbySystem(1);
    EXPECT_TRUE(models.calls.isEmpty()) << models.calls.join('\n').toStdString();
    EXPECT_EQ(list->currentSystemIndex(), 1);
}

TEST_F(CurrentSystemTest, LeavingASystemSavesItAndReopeningChangesNothing)
{
    models.setConnected(1);
    list->setCurrentLobbySystem(1);
    models.calls.clear();
    // Passing the system that is already current must neither save nor load it again.
    list->setCurrentLobbySystem(list->currentLobbySystem());
    EXPECT_TRUE(models.calls.isEmpty());

    list->setCurrentLobbySystem(2);
    ASSERT_GE(models.calls.size(), 2);
    // The old system is saved before anything is done for the new one, or the new data could be
    // stored in the old folder. Just the first two calls are compared, as those after them belong
    // to opening row 2.
    EXPECT_EQ(models.calls.mid(0, 2), (QStringList { "mixer.saveSystemData()", "speakers.saveSystemData()" }));
    EXPECT_EQ(list->currentSystemName(), QStringLiteral("S"));
    EXPECT_EQ(list->currentSystemTypeIndex(), 0);
    // The last row is remembered overall and per type: opening row 2 moves the overall and the
    // loudspeaker value to 2, while the Wm12 value stays at row 1.
    EXPECT_EQ(list->lastLobbySystem(), 2);
    EXPECT_EQ(list->lastLobbySystemSpeaker(), 2);
    EXPECT_EQ(list->lastLobbySystemWm12(), 1);
    EXPECT_EQ(index().value("lastLobbySystem").toInt(), 2);
}

// Opening takes two steps when the simulated type differs. With type 2 offline, asking for row 1
// of type 1 remembers the row and requests the simulation, but no system is current and the type
// index is -1. Announcing type 1 then looks up the remembered row, makes it current and loads its
// data.
TEST_F(CurrentSystemTest, SimulatedTypeOpensTheRememberedRowOnceAnnounced)
{
    models.setOffline(2);
    list->setCurrentLobbySystem(1);
    EXPECT_EQ(list->currentLobbySystem(), nullptr);
    EXPECT_EQ(list->currentSystemTypeIndex(), -1);
    EXPECT_EQ(list->lastLobbySystemWm12(), 1);
    EXPECT_EQ(models.calls, QStringList { "mixer.simulateWmType(1)" });

    models.calls.clear();
    models.announce(1);
    EXPECT_EQ(list->currentSystemIndex(), 1);
    EXPECT_EQ(models.calls,
        (QStringList { "mixer.loadSystemData(" + folder("M") + ")", "speakers.loadSystemData(" + folder("M") + ")" }));
}

// Two mixer systems asked for in a row: the first switch's type, announced
// while the second switch is on its way, opens nothing; the second's opens
// the system asked for last.
TEST_F(CurrentSystemTest, OnlyTheLastSwitchAskedForOpensItsSystem)
{
    // Becomes row 3, after the two rows from SetUp. Its type 2 is remembered apart from type 1, so
    // the later request for row 1 does not overwrite it.
    addSystem(*list, "L", 2);
    list->setCurrentLobbySystem(3);
    list->setCurrentLobbySystem(1);
    EXPECT_EQ(models.calls, (QStringList { "mixer.simulateWmType(2)", "mixer.simulateWmType(1)" }));

    models.calls.clear();
    models.setOffline(0);
    // Marks the announcement as belonging to a switch that a newer one has replaced. Row 3 is
    // remembered for type 2, so without this check announce(2) would open it.
    models.superseded = true;
    models.announce(2);
    EXPECT_EQ(list->currentLobbySystem(), nullptr);
    EXPECT_TRUE(models.calls.isEmpty());

    models.superseded = false;
    models.announce(1);
    EXPECT_EQ(list->currentSystemIndex(), 1);
    EXPECT_EQ(list->lastLobbySystem(), 1);
    // Still 3 although row 3 was never opened: the row is remembered when it is asked for, not
    // when it opens.
    EXPECT_EQ(list->lastLobbySystemWm16(), 3);
}

TEST_F(CurrentSystemTest, AnnouncedWordOpensTheRowRememberedForIt)
{
    const struct
    {
        int announced;
        bool offline;
        // With -1 no system is current when the word is announced; with 0 the loudspeakers-only
        // row 2 is opened first.
        int currentType;
        int expected;
    } cases[] = {
        { 1, true, -1, 1 },
        // A type without a remembered row leaves no system current.
        { 3, true, -1, -1 },
        { 1, false, -1, -1 },
        // A loudspeakers-only system stays.
        { 1, true, 0, 2 },
    };
    for (const auto& c : cases) {
        models.setDisconnected();
        list->setCurrentLobbySystem(nullptr);
        // While disconnected this remembers row 1 for type 1 and requests the simulation, but
        // leaves no system current. That is why the third case, still disconnected when type 1 is
        // announced, ends at -1.
        list->setCurrentLobbySystem(1);
        if (c.currentType == 0)
            list->setCurrentLobbySystem(2);
        c.offline ? models.setOffline(0) : models.setDisconnected();
        models.announce(c.announced);
        EXPECT_EQ(list->currentSystemIndex(), c.expected) << c.announced << c.offline << c.currentType;
    }
}

TEST_F(CurrentSystemTest, ChosenMixerIsConnectedOnceTheSystemIsOpen)
{
    models.setConnected(1);
    list->setSelectedIpAddress("192.168.1.20");
    list->setSelectedWmModel("wm12");
    list->setCurrentLobbySystem(2);
    // The connection has to come last, after the calls that open the system. The chosen address
    // and model are used up by it, so a later opening does not connect to the same mixer again.
    EXPECT_EQ(models.calls.last(), QStringLiteral("mixer.connectToDevice(192.168.1.20, wm12)"));
    EXPECT_TRUE(list->selectedIpAddress().isEmpty());
    EXPECT_TRUE(list->selectedWmModel().isEmpty());
}

// The mixer selection's Receive: the mixer's state comes with the connection
// made once the system is open, and nothing is asked.
TEST_F(CurrentSystemTest, AMixerSystemReceivedFromAChosenMixerWaitsForItsConnection)
{
    models.setConnected(1);
    startWith(List::SyncReceive);
    list->setSelectedIpAddress("192.168.1.20");
    list->setSelectedWmModel("wm12");
    list->setCurrentLobbySystem(1);
    // In the table test the same state ends in promptSendReceive; here the chosen address puts
    // connectToDevice in its place.
    EXPECT_EQ(models.calls,
        QStringList(
            { "mixer.finishLoading(" + folder("M") + ", 1, false)", "mixer.connectToDevice(192.168.1.20, wm12)" }));
}

TEST_F(CurrentSystemTest, FirstActivationOpensTheLastSystemOnlyAboveRowZero)
{
    for (const int last : { 2, 0, -1 }) {
        // The old list is destroyed before the index is read and rewritten, so it cannot store its
        // own value over the changed one.
        list.reset();
        QJsonObject stored = index();
        stored["lastLobbySystem"] = last;
        writeFile(indexPath(), QJsonDocument(stored).toJson());
        // The connection made in SetUp went with the old list, so a prompt from this one would not
        // be recorded. The mixer stays disconnected here, where no prompt is expected.
        list = makeList();
        models.setDisconnected();
        models.calls.clear();
        // Becoming inactive before the first activation must not open anything.
        list->onApplicationStateChanged(Qt::ApplicationInactive);
        EXPECT_EQ(list->currentSystemIndex(), -1);
        list->onApplicationStateChanged(Qt::ApplicationActive);
        // A stored 2 opens row 2, while 0 and -1 both leave no system current.
        EXPECT_EQ(list->currentSystemIndex(), last > 0 ? last : -1) << last;
        if (last > 0) {
            models.calls.clear();
            list->onApplicationStateChanged(Qt::ApplicationInactive);
            // Going inactive saves the open system. Row 2 has loudspeakers only, so the mixer is
            // not asked to save, unlike when a mixer system is left.
            EXPECT_EQ(models.calls, QStringList { "speakers.saveSystemData()" });
        }
    }
}

// The last loudspeaker system opens when three things hold: the application has been active, mixer
// mode has just ended and no system is current. The steps take these away one at a time.
TEST_F(CurrentSystemTest, LeavingMixerModeOpensTheLastLoudspeakerSystem)
{
    models.setConnected(1);
    list->setCurrentLobbySystem(2);
    list->setCurrentLobbySystem(nullptr);
    ASSERT_EQ(list->lastLobbySystemSpeaker(), 2);

    list->onInMixerModeChanged(false);
    EXPECT_EQ(list->currentLobbySystem(), nullptr) << "before activation";
    list->onApplicationStateChanged(Qt::ApplicationActive);
    // The first activation may open the last system by itself, so the current one is cleared again
    // before mixer mode changes.
    list->setCurrentLobbySystem(nullptr);
    list->onInMixerModeChanged(true);
    EXPECT_EQ(list->currentLobbySystem(), nullptr);
    list->onInMixerModeChanged(false);
    EXPECT_EQ(list->currentSystemIndex(), 2);

    // With a mixer system open, leaving mixer mode does not replace it by the loudspeaker system.
    list->setCurrentLobbySystem(1);
    list->onInMixerModeChanged(false);
    EXPECT_EQ(list->currentSystemIndex(), 1);
}

// For a mixer system the data is saved first, then sent or asked about. Send and Prompt then end
// in Receive, and that change is what records the closing syncSend(false). Starting at Receive
// there is no change, so saving is the single call. The loudspeakers-only row records nothing and
// keeps its action.
TEST_F(CurrentSystemTest, AllCommandsReceivedSavesThenSendsOrAsks)
{
    const struct
    {
        int row;
        SyncAction action;
        QStringList calls;
    } cases[] = {
        { 2, List::SyncSend, {} },
        { 1, List::SyncSend,
            { "mixer.saveSystemData()", "mixer.sendSystemData(" + folder("M") + ")", "mixer.syncSend(false)" } },
        { 1, List::SyncPrompt, { "mixer.saveSystemData()", "promptSendReceive", "mixer.syncSend(false)" } },
        { 1, List::SyncReceive, { "mixer.saveSystemData()" } },
    };
    for (const auto& c : cases) {
        models.setConnected(1);
        list->setCurrentLobbySystem(c.row);
        // Comes after the opening, whose calls it clears, so the lists hold the calls caused by
        // the signal alone.
        startWith(c.action);
        emit models.allCommandsReceived();
        EXPECT_EQ(models.calls, c.calls) << c.row << " " << c.action;
        EXPECT_EQ(list->syncAction(), c.row == 2 ? c.action : List::SyncReceive);
    }
}

// The rows build on each other and must keep their order. The first expects nothing because a new
// list already stands at SyncSend. The flag is true for Send and Prompt, false for Receive and
// New. Going from Receive to New relays false once more, since the action changed even though the
// flag did not, while repeating New relays nothing.
TEST_F(CurrentSystemTest, SyncActionSignalsOnlyChangesAndRelaysTheSendFlag)
{
    QSignalSpy changed(list.get(), &List::syncActionChanged);
    const struct
    {
        SyncAction action;
        QStringList relayed;
    } cases[] = {
        { List::SyncSend, {} },
        { List::SyncPrompt, { "mixer.syncSend(true)" } },
        { List::SyncReceive, { "mixer.syncSend(false)" } },
        { List::SyncNew, { "mixer.syncSend(false)" } },
        { List::SyncNew, {} },
        { List::SyncSend, { "mixer.syncSend(true)" } },
    };
    for (const auto& c : cases) {
        changed.clear();
        models.calls.clear();
        list->setSyncAction(c.action);
        EXPECT_EQ(models.calls, c.relayed) << c.action;
        // One signal goes with each relayed call, so the length of the list doubles as the
        // expected count.
        EXPECT_EQ(changed.size(), c.relayed.size()) << c.action;
    }
    // The answer to the prompt sets the action: true gives Receive, false returns to Prompt. Once
    // data is sent the action is Receive again.
    emit models.receiveFromMixer(true);
    EXPECT_EQ(list->syncAction(), List::SyncReceive);
    emit models.receiveFromMixer(false);
    EXPECT_EQ(list->syncAction(), List::SyncPrompt);
    emit models.dataSent();
    EXPECT_EQ(list->syncAction(), List::SyncReceive);
    models.calls.clear();
    emit list->disconnectTimeElapsed();
    EXPECT_EQ(models.calls, QStringList { "mixer.disconnectTimeElapsed()" });
}

// Receiving a live mixer's settings, the venue's reverb recall overwrote its effects.
TEST_F(CurrentSystemTest, AMixerWhoseSettingsAreReceivedKeepsItsEffects)
{
    // Gives row 1 venue type 2, the number looked for in setFxVenueType(2) below.
    list->setIndexData(1, 2, List::VenueTypeIndexRole);
    const struct
    {
        List::SyncAction action;
        bool live;
        bool recalled;
    } cases[] = {
        { List::SyncReceive, true, false },
        { List::SyncNew, true, false },
        { List::SyncSend, true, true },
        { List::SyncPrompt, true, true },
        // The simulation of a system opened offline takes its venue's effect.
        { List::SyncReceive, false, true },
    };
    for (const auto& c : cases) {
        if (c.live)
            models.setConnected(1);
        else
            models.setOffline(1);
        list->setCurrentLobbySystem(1);
        list->setSyncAction(c.action);
        // An earlier pass has marked the venue as loaded, and a system so marked is not recalled
        // again; without this reset the Send and Prompt cases would fail.
        list->currentLobbySystem()->setVenueLoaded(false);
        models.calls.clear();
        emit models.fxModelChanged();
        // Looks for the recall alone, as other calls may be recorded beside it.
        EXPECT_EQ(models.calls.contains(QStringLiteral("mixer.setFxVenueType(2)")), c.recalled) << c.action;
        // Either way the system has its effect: a later change does not recall.
        EXPECT_TRUE(list->currentLobbySystem()->venueLoaded()) << c.action;
    }
}

TEST_F(CurrentSystemTest, VenueEffectIsAppliedOncePerMixerSystem)
{
    models.setConnected(1);
    list->setIndexData(1, 2, List::VenueTypeIndexRole);
    list->setCurrentLobbySystem(1);
    models.calls.clear();
    // Emitted twice, yet a single setFxVenueType(2) is expected: the first marks the system as
    // loaded and the second finds the mark. The stored array counts from 0, so row 1 is its first
    // entry.
    emit models.fxModelChanged();
    emit models.fxModelChanged();
    EXPECT_EQ(models.calls, QStringList { "mixer.setFxVenueType(2)" });
    // On the disk at once: after a crash the venue's effect is not recalled
    // over the user's.
    EXPECT_EQ(index().value("lobbySystems").toArray().at(0).toObject().value("venueLoaded"), QJsonValue(true));

    // A venue change of the current system applies its effect at once.
    models.calls.clear();
    EXPECT_TRUE(list->setIndexData(1, 3, List::VenueTypeIndexRole));
    EXPECT_EQ(models.calls, QStringList { "mixer.setFxVenueType(3)" });
    EXPECT_EQ(list->currentVenueTypeIndex(), 3);

    // A loudspeakers-only system has no mixer effect to apply, so the same signal records nothing.
    list->setCurrentLobbySystem(2);
    models.calls.clear();
    emit models.fxModelChanged();
    EXPECT_TRUE(models.calls.isEmpty());
}

// A system the lobby has just made opens at once without a connected mixer;
// with one, the mixer-selection flow opens it.
TEST_F(CurrentSystemTest, CreatedSystemOpensOnlyWithoutAConnectedMixer)
{
    const struct
    {
        Mixer mixer;
        int current;
    } cases[] = { { Mixer::Disconnected, 2 }, { Mixer::OfflineSameType, 2 }, { Mixer::Connected, -1 } };
    for (const auto& c : cases) {
        models.setDisconnected();
        list->setCurrentLobbySystem(nullptr);
        if (c.mixer == Mixer::Connected)
            models.setConnected(1);
        else if (c.mixer == Mixer::OfflineSameType)
            models.setOffline(0);
        // Row 2 has type 0 and so becomes current within this call, without waiting for a type to
        // be announced. With a connected mixer the list is left as it was, with no current system.
        list->systemCreated(2);
        EXPECT_EQ(list->currentSystemIndex(), c.current) << mixerName(c.mixer);
    }
}

namespace {

// A save of path killed after its first bytes, as a crash or kill -9 leaves it.
void killSaveOf(const QString& path)
{
    // The statement runs in a child process, so the test itself goes on. _Exit skips destructors,
    // which keeps AtomicFile from tidying up or completing the save, and flush makes sure that the
    // bytes have left its buffer. Exit code 0 stands for open, write and flush having all
    // succeeded; any other result fails the expectation.
    EXPECT_EXIT(
        {
            Vorp::AtomicFile file(path);
            std::_Exit(file.open() && file.write("{\"unfinished\": ") > 0 && file.flush() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << path.toStdString();
}

} // namespace

// A save killed mid-write leaves its temporary beside the whole file; the
// next opening of the system removes what such saves left and nothing else:
// the user's own copies stay whatever their names, those shaped exactly as
// the temporaries of other programs (a name, a dot, six letters) included.
TEST_F(CurrentSystemTest, OpeningASystemRemovesWhatAKilledSaveLeftAndNoFileOfTheUsers)
{
    // Matches the type of row 1, so the system opens at once and no announcement is needed.
    models.setOffline(1);
    // Besides ordinary copies this holds near misses: suffixes of five or seven characters,
    // suffixes with a hyphen, a .quillon-save- name without a suffix and one lacking the leading
    // dot. A looser match in the cleaning would delete one of them.
    const QStringList users = { "speakers.json.backup", "ch0.backup", "fxPreset.v2copy", "auxAndMaster.before",
        "lineInData.abc123", "mixerSync.Zz9Zz9", "fxChannelData.aB3dE9", "speakers.json.Zx81Qa", "ch3.000000",
        "ch12.q1W2e3", "mixerSync.AAAAAA", "groupAndPair.zzzzzz", "auxAndMaster.Q9q9Q9", "fxPreset.x0x0x0",
        "speakers.json.damaged", "speakers.json.1", "notes.txt", "notes.backup", "setlist.lyrics", "photo.jpeg2",
        "keep.txt", "chorus.a1b2c3", "ch3x.a1b2c3", "speakers.json.a1b2c", "fxPreset.a1b2c3d", "fxPreset.a1-2c3",
        ".speakers.json.swp", ".ch0.Ab12Cd", "quillon-save-ch0.Ab12Cd", ".quillon-save-notes",
        ".quillon-save-ch0.Ab12C", ".quillon-save-ch0.Ab-2Cd", "ch0~", "#ch0#" };
    const QStringList saved = { "fxChannelData", "speakers.json", "ch3", "fxPreset", "mixerSync" };
    ASSERT_TRUE(QDir().mkpath(folder("M")));
    for (const QString& name : users + saved)
        writeFile(folder("M") + '/' + name, "{}");
    // ch3 is killed twice, so two temporaries of one file must exist side by side and both be
    // removed. That makes five in all, the 5 added to the count below.
    for (const char* name : { "speakers.json", "ch3", "fxPreset", "mixerSync", "ch3" })
        killSaveOf(folder("M") + '/' + name);
    // Names that start with a dot are hidden on Unix and would be missing from the listing without
    // this filter.
    const QDir::Filters files = QDir::Files | QDir::Hidden;
    // Proves that the killed saves did leave files; otherwise the final comparison could succeed
    // with nothing removed.
    ASSERT_EQ(QDir(folder("M")).entryList(files).size(), users.size() + saved.size() + 5)
        << "no temporary was left to remove";

    list->setCurrentLobbySystem(1);
    QStringList expected = users + saved;
    expected.sort();
    // Both sides are sorted by name and joined, so a missing or surplus file shows up by name in
    // the failure message.
    EXPECT_EQ(QDir(folder("M")).entryList(files, QDir::Name).join(' ').toStdString(), expected.join(' ').toStdString());
}

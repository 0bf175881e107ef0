/*
 * Tests the player strip and its USB stick handling through the lines exchanged with a simulated
 * mixer. Transport calls, faders and list requests are checked by what sent() returns, which
 * empties with each call; replies, variables and meter values are fed in and read back from the
 * player. The stick is the state that ties much of it together: a mount message leads to a
 * question, its answer to requests for the lists, and a lost stick empties them. Because requests
 * stay open until answered, what one step leaves unanswered changes what the next one sends.
 */
#include "CapturedLog.h"
#include "MixerRootFixture.h"
#include "QtCommaDecimalLocale.h"

#include "mixer/MediaPlayer.h"

#include <QtTest/QSignalSpy>

using namespace Vorp;
using namespace MixerChannelsTest;

namespace {

class MediaPlayerTest : public MixerRootFixture
{
protected:
    void SetUp() override
    {
        MixerRootFixture::SetUp();
        // It talks through the link that exists when it is made.
        player = std::make_unique<MediaPlayer>();
        // Connects only after the player exists, so that the question it asks on a new connection
        // is among the opening lines.
        connectTo(QStringLiteral("wm16"));
    }

    void TearDown() override
    {
        // Released before the base teardown takes down what the player talks through.
        player.reset();
        MixerRootFixture::TearDown();
    }

    std::unique_ptr<MediaPlayer> player;
};

} // namespace

TEST_F(MediaPlayerTest, StartValues)
{
    // A new player, since the fixture's has already been through a connection. It starts with the
    // pan in the centre and with -1, no aux selected.
    MediaPlayer fresh;
    EXPECT_EQ(fresh.gain(), 0);
    EXPECT_EQ(fresh.pan(), 0.5);
    EXPECT_EQ(fresh.vuPostFaderL(), 0);
    EXPECT_EQ(fresh.auxSendVuPostR(), 0);
    EXPECT_EQ(fresh.selectedAuxIndex(), -1);
    EXPECT_EQ(fresh.playerState(), MediaPlayer::STOP);
    EXPECT_FALSE(fresh.isUSBPresent());
}

// play() sends a bare MEDIA_PLAY unless the track was changed locally since the last switch; then
// the switch goes out first.
TEST_F(MediaPlayerTest, TransportSwitchesTrackOnlyWhenTheSelectionChanged)
{
    player->play();
    player->pause();
    player->play();
    player->switchTrack(QStringLiteral("Gig"), QStringLiteral("Song 2"));
    player->play();
    player->stop();
    // Sends nothing by itself. It only marks the selection as changed, and the next play() turns
    // that into a switch to Song 3 in the current playlist.
    player->setCurrentTrack(QStringLiteral("Song 3"));
    player->play();
    player->next();
    player->prev();
    // Adds no line to the list below: the mixer has not yet reported that recording is free.
    player->recordToggle();
    player->getPlaylist();
    player->getTracks();
    player->getTracksForPlayList(QStringLiteral("Gig"));
    // A caret separates fields and a line break ends a line, so this name and the next one would
    // break the message and are not sent.
    player->getTracksForPlayList(QStringLiteral("a^b"));
    player->switchTrack(QStringLiteral("Gig"), QStringLiteral("x\ny"));
    EXPECT_EQ(sent(),
        QList<QByteArray>({ "MEDIA_PLAY", "MEDIA_PAUSE", "MEDIA_PLAY", "MEDIA_SWITCH_TRACK^Gig^Song 2", "MEDIA_PLAY",
            "MEDIA_STOP", "MEDIA_SWITCH_TRACK^Gig^Song 3", "MEDIA_PLAY", "MEDIA_NEXT", "MEDIA_PREV", "MEDIA_GET_PLISTS",
            "MEDIA_GET_PLIST_TRACKS^~all~", "MEDIA_GET_PLIST_TRACKS^Gig" }));
    EXPECT_EQ(player->currentPlayList(), QStringLiteral("Gig"));
}

// A playlist reply loses its first word. A track reply also loses the playlist name after it, so
// PLIST_TRACKS^Gig^Song 1^Song 2 leaves two tracks and PLIST_TRACKS^Gig leaves none.
TEST_F(MediaPlayerTest, PlaylistAndTrackRepliesLoseTheirReplyWords)
{
    QSignalSpy lists(player.get(), &MediaPlayer::playListChanged);
    const struct
    {
        QByteArray line;
        QStringList playList;
        QStringList tracks;
    } replies[] = {
        { "PLISTS^Gig^Rehearsal", { "Gig", "Rehearsal" }, {} },
        { "PLIST_TRACKS^Gig^Song 1^Song 2", { "Gig", "Rehearsal" }, { "Song 1", "Song 2" } },
        { "PLIST_TRACKS^Gig", { "Gig", "Rehearsal" }, {} },
        { "PLIST_TRACKS^Gig^Intro", { "Gig", "Rehearsal" }, { "Intro" } },
        { "PLISTS^Gig^Rehearsal", { "Gig", "Rehearsal" }, { "Intro" } },
    };
    // Each reply changes only its own list, so the expected values carry over from row to row.
    for (const auto& r : replies) {
        fromMixer({ r.line });
        EXPECT_EQ(player->playList(), r.playList) << r.line.constData();
        EXPECT_EQ(player->tracks(), r.tracks) << r.line.constData();
    }
    // The second PLISTS line repeats the list already held and is not announced.
    EXPECT_EQ(lists.count(), 1);
    // The reply word alone is no track, nor a playlist.
    player->setTracks({ QStringLiteral("PLIST_TRACKS") });
    EXPECT_TRUE(player->tracks().isEmpty());
    player->setPlayList({ QStringLiteral("PLISTS") });
    EXPECT_TRUE(player->playList().isEmpty());
}

TEST_F(MediaPlayerTest, TheStickFollowsMountsAndTheirAnswers)
{
    // Fills both lists and, with the switch below, the selection, so that there is something to
    // lose when the stick goes.
    fromMixer({ "PLISTS^Gig", "PLIST_TRACKS^Gig^Song" });
    player->switchTrack(QStringLiteral("Gig"), QStringLiteral("Song"));
    sent();
    // The message alone does not settle anything; it makes the player ask, and the answer decides.
    fromMixer({ "MSG^$MOUNT /media/usb0" });
    EXPECT_EQ(sent(), QList<QByteArray>({ "USBMOUNTS" }));
    fromMixer({ "USBMOUNTS^/media/usb0" });
    EXPECT_TRUE(player->isUSBPresent());
    EXPECT_EQ(sent(), QList<QByteArray>({ "MEDIA_GET_PLISTS", "MEDIA_GET_PLIST_TRACKS^~all~" }));
    fromMixer({ "MSG^$UNMOUNT /media/usb0" });
    EXPECT_EQ(sent(), QList<QByteArray>({ "USBMOUNTS" }));
    QSignalSpy present(player.get(), &MediaPlayer::isUSBPresentChanged);
    // An answer without a path means that no stick is mounted.
    fromMixer({ "USBMOUNTS" });
    EXPECT_FALSE(player->isUSBPresent());
    EXPECT_EQ(present.count(), 1);
    EXPECT_TRUE(player->playList().isEmpty());
    EXPECT_TRUE(player->tracks().isEmpty());
    EXPECT_TRUE(player->currentPlayList().isEmpty());
    EXPECT_TRUE(player->currentTrack().isEmpty());

    // The stick marked gone by hand drops what it held all the same.
    fromMixer({ "PLISTS^Gig", "PLIST_TRACKS^Gig^Song" });
    player->switchTrack(QStringLiteral("Gig"), QStringLiteral("Song"));
    sent();
    // The flag is already false from the last answer, so the clearing must not depend on the flag
    // changing.
    player->setIsUSBPresent(false);
    EXPECT_TRUE(player->playList().isEmpty());
    EXPECT_TRUE(player->tracks().isEmpty());
    EXPECT_TRUE(player->currentPlayList().isEmpty());
    EXPECT_TRUE(player->currentTrack().isEmpty());

    // With true nothing is asked; the question goes out only with false.
    player->reQueryMediaStatus(true);
    EXPECT_TRUE(sent().isEmpty());
    player->reQueryMediaStatus(false);
    EXPECT_EQ(sent(), QList<QByteArray>({ "USBMOUNTS" }));
}

// The question went out as the socket opened, before the mixer's header,
// and was dropped: a reconnected player kept the stick it had, and the first
// connection never asked.
TEST_F(MediaPlayerTest, EachConnectionAsksForTheStickOnceAfterTheMixersOpening)
{
    EXPECT_EQ(openingLines.count("USBMOUNTS"), 1);
    using Stick = QList<SimMixer::SimulatedMixer::PlayList>;
    const struct
    {
        const char* what;
        QByteArray mount;
        Stick stick;
        QStringList playList;
        QStringList tracks;
    } connections[] = {
        { "a stick", "/media/usb0", { { "Gig", { "Song 1", "Song 2" } }, { "Rehearsal", { "Intro" } }, { "Demo", {} } },
            { "Gig", "Rehearsal", "Demo" }, { "Song 1", "Song 2", "Intro" } },
        { "no stick", "", {}, {}, {} },
        { "another stick", "/media/usb1", { { "Set", { "Opener" } } }, { "Set" }, { "Opener" } },
        { "the stick pulled meanwhile", "", {}, {}, {} },
    };
    for (const auto& c : connections) {
        SCOPED_TRACE(c.what);
        // Set before the connection is closed, so that the mixer has the new stick ready when the
        // player asks again.
        mixer.setUsbStick(c.mount, c.stick);
        // A selection left over from before. It has to be gone after a connection that finds no
        // stick.
        player->setCurrentPlayList(QStringLiteral("Gig"));
        player->setCurrentTrack(QStringLiteral("Song 1"));
        // Cleared first, so that the wait below sees this disconnect and not an earlier one.
        recorder.clear();
        mixer.closeConnections();
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 1")));
        // Comes after the disconnect, so that the counts below hold lines of the new connection
        // only.
        mixer.clearLines();
        // The delays are fired by hand instead of waited for, in the order in which a reconnect
        // goes through them.
        fire(QStringLiteral("reconnect delay"));
        fire(QStringLiteral("handshake delay"));
        const bool present = !c.mount.isEmpty();
        // The answers come over the connection one after another, so the wait is for presence and
        // both lists together. The tracks are those of all playlists in order; Demo has none and
        // adds nothing.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return player->isUSBPresent() == present && player->playList() == c.playList
                && player->tracks() == c.tracks;
        }));
        const QList<QByteArray> lines = sent();
        EXPECT_EQ(lines.count("USBMOUNTS"), 1);
        // A question sent ahead of the opening line would be dropped by the mixer.
        EXPECT_GT(lines.indexOf("USBMOUNTS"), lines.indexOf("GET /raw HTTP1.1"));
        // The lists are requested only when the answer names a mount.
        EXPECT_EQ(lines.count("MEDIA_GET_PLISTS"), present ? 1 : 0);
        EXPECT_EQ(lines.count("MEDIA_GET_PLIST_TRACKS^~all~"), present ? 1 : 0);
        if (!present) {
            EXPECT_TRUE(player->currentPlayList().isEmpty());
            EXPECT_TRUE(player->currentTrack().isEmpty());
        }
    }
}

TEST_F(MediaPlayerTest, EveryAskForTheListsGoesOutOnceUntilItsAnswer)
{
    // A stick comes: the mount, two lists of mounts and a playlist update each ask.
    fromMixer({ "MSG^$MOUNT /media/usb0", "USBMOUNTS^/media/usb0", "USBMOUNTS^/media/usb0", "UPDATE_PLAYLIST" });
    // The mount sends the question and the first answer sends both list requests. The second
    // answer and the playlist update find those requests still open and add nothing.
    EXPECT_EQ(sent(), QList<QByteArray>({ "USBMOUNTS", "MEDIA_GET_PLISTS", "MEDIA_GET_PLIST_TRACKS^~all~" }));
    // The replies close both requests, so the next update may ask again.
    fromMixer({ "PLISTS^Gig", "PLIST_TRACKS^Gig^Song" });
    fromMixer({ "UPDATE_PLAYLIST" });
    EXPECT_EQ(sent(), QList<QByteArray>({ "MEDIA_GET_PLISTS", "MEDIA_GET_PLIST_TRACKS^~all~" }));
    // A new connection asks again, whatever was left unanswered.
    player->reQueryMediaStatus(false);
    // The two requests from the update were never answered; without being forgotten on the new
    // query they would hold back the ones expected here.
    fromMixer({ "USBMOUNTS^/media/usb0" });
    EXPECT_EQ(sent(), QList<QByteArray>({ "USBMOUNTS", "MEDIA_GET_PLISTS", "MEDIA_GET_PLIST_TRACKS^~all~" }));

    // A track switched to while playing is not switched to again by the next play.
    fromMixer({ "SETD^var.currentState^3" });
    // State 3 is playing. The switch already sent the selection, so play() adds only its own line.
    player->switchTrack(QStringLiteral("Gig"), QStringLiteral("Song"));
    player->play();
    EXPECT_EQ(sent(), QList<QByteArray>({ "MEDIA_SWITCH_TRACK^Gig^Song", "MEDIA_PLAY" }));
}

TEST_F(MediaPlayerTest, MixerVariablesSetTrackStateAndRecording)
{
    QSignalSpy state(player.get(), &MediaPlayer::playerStateChanged);
    // The recording flag is inverted: recBusy 0 makes recording available, recBusy 1 blocks the
    // toggle.
    fromMixer({ "SETD^var.currentTrack^Song 9", "SETD^var.currentPlaylist^Gig", "SETD^var.currentState^3",
        "SETD^var.currentTrackPos^12", "SETD^var.recBusy^0" });
    EXPECT_EQ(player->currentTrack(), QStringLiteral("Song 9"));
    EXPECT_EQ(player->currentPlayList(), QStringLiteral("Gig"));
    EXPECT_EQ(player->playerState(), MediaPlayer::PLAY);
    EXPECT_TRUE(player->recEnabled());
    player->recordToggle();
    EXPECT_EQ(sent(), QList<QByteArray>({ "RECTOGGLE" }));
    fromMixer({ "SETD^var.recBusy^1" });
    player->recordToggle();
    EXPECT_TRUE(sent().isEmpty());

    // An unknown state is kept as STOP but announced as given.
    player->setPlayerState(5);
    EXPECT_EQ(player->playerState(), MediaPlayer::STOP);
    // The signal carries the raw 5 while the property reads STOP, so a listener must not take the
    // argument for the stored state.
    EXPECT_EQ(state.last().at(0).toInt(), 5);
    player->setPlayerState(2);
    EXPECT_EQ(player->playerState(), MediaPlayer::PAUSE);

    // While recording, playlist updates wait; the end of the recording asks again.
    fromMixer({ "SETD^var.isRecording^1", "UPDATE_PLAYLIST" });
    EXPECT_TRUE(player->isRecordingActive());
    EXPECT_TRUE(sent().isEmpty());
    fromMixer({ "SETD^var.isRecording^0" });
    // The end of the recording asks for the playlists only, not for the tracks.
    EXPECT_EQ(sent(), QList<QByteArray>({ "MEDIA_GET_PLISTS" }));
    // The playlists were asked for and not answered yet.
    fromMixer({ "UPDATE_PLAYLIST" });
    // An update wants both lists, but the playlist request is still open, so only the one for the
    // tracks goes out.
    EXPECT_EQ(sent(), QList<QByteArray>({ "MEDIA_GET_PLIST_TRACKS^~all~" }));

    // Lines missing a field the step reads are skipped.
    MixerLinkTest::CapturedLog log;
    // Handed straight to the handlers, past the dispatcher, so they have to check the number of
    // fields themselves. They do it silently, as the empty log below shows.
    for (const QByteArray& line : QList<QByteArray>({ "SETD^var", "SETD^var^1", "SETD^var.currentTrack", "SETD" }))
        player->handleVarCommands(line);
    for (const QByteArray& line : QList<QByteArray>({ "SETD^p.0^1", "SETD^p^1", "SETD^p.0.mix", "SETD^p.0.aux.1^1" }))
        player->handlePlayerCommands(line);
    EXPECT_EQ(player->currentTrack(), QStringLiteral("Song 9"));
    EXPECT_EQ(player->gain(), 0);
    // The line dispatcher hands over none of them: it logs such lines from
    // the mixer through its limiter, a line a minute.
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
    fromMixer({ "SETD^var^1", "SETD^p.0^1", "SETD^p^1", "SETD^p.0.aux.1^1", "SETD^var^1" });
    // Five bad lines give one message, because the limiter holds back the rest.
    EXPECT_EQ(log.messages().filter(QStringLiteral("Mixer line not applied")).size(), 1)
        << log.messages().join('\n').toStdString();
    EXPECT_EQ(player->gain(), 0);
}

TEST_F(MediaPlayerTest, PlayerLinesReachTheStripAndTheRightFaderIsIgnored)
{
    // The fader is taken from channel 0 only, while mute, solo and the send values are accepted
    // from either channel. Aux 3 gets a different value to show that sends are kept apart by
    // index.
    fromMixer({ "SETD^p.0.mix^0.6", "SETD^p.1.mix^0.2", "SETD^p.0.mute^1", "SETD^p.1.solo^1", "SETD^p.0.pan^0.1",
        "SETD^p.1.aux.2.value^0.4", "SETD^p.0.aux.2.mute^1", "SETD^p.0.aux.2.post^1", "SETD^p.0.aux.25.value^0.9",
        "SETD^p.0.aux.3.value^0.3" });
    EXPECT_EQ(player->gain(), 0.6);
    EXPECT_TRUE(player->mute());
    EXPECT_TRUE(player->solo());
    // A reported pan does not move the balance, which stays in the centre.
    EXPECT_EQ(player->pan(), 0.5);
    EXPECT_TRUE(sent().isEmpty());
    QSignalSpy gain(player.get(), &MediaPlayer::auxSendGainChanged);
    // Selecting an aux brings up the values stored for it, here those that arrived while none was
    // selected.
    player->setSelectedAuxIndex(2);
    EXPECT_EQ(player->auxSendGain(), 0.4);
    EXPECT_TRUE(player->auxSendMute());
    EXPECT_TRUE(player->auxSendPrePost());
    EXPECT_EQ(gain.count(), 1);
    // The value reported for index 25 was not kept, so selecting it shows 0.
    player->setSelectedAuxIndex(25);
    EXPECT_EQ(player->auxSendGain(), 0);
}

TEST_F(MediaPlayerTest, EveryChangeGoesToBothChannelsAndThePanIsABalance)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    player->setGain(0.8);
    // The repeat sends nothing, so each channel gets a single mix line.
    player->setGain(0.8);
    player->setMute(true);
    player->setSolo(true);
    EXPECT_EQ(sent(),
        QList<QByteArray>({ "SETD^p.0.mix^0.8", "SETD^p.1.mix^0.8", "SETD^p.0.mute^1", "SETD^p.1.mute^1",
            "SETD^p.0.solo^1", "SETD^p.1.solo^1" }));
    EXPECT_EQ(player->gain(), 0.8);
    // The left channel gets 2 * pan - 1, not below 0, and the right one 2 * pan, not above 1. So
    // 0.75 gives 0.5 and 1, and 0.25 gives 0 and 0.5.
    const struct
    {
        double pan;
        QList<QByteArray> lines;
    } balances[] = {
        { 0.75, { "SETD^p.0.pan^0.5", "SETD^p.1.pan^1" } },
        { 0.25, { "SETD^p.0.pan^0", "SETD^p.1.pan^0.5" } },
        { 0.5, { "SETD^p.0.pan^0", "SETD^p.1.pan^1", "SETD^p.0.pan^0", "SETD^p.1.pan^1" } },
        { 0.5, {} },
    };
    // The rows run in order on one player: the last one repeats 0.5 and sends nothing because the
    // pan is already there.
    for (const auto& b : balances) {
        player->setPan(b.pan);
        EXPECT_EQ(sent(), b.lines) << b.pan;
        EXPECT_EQ(player->pan(), b.pan);
    }
}

TEST_F(MediaPlayerTest, AuxSendsNeedASelectedAux)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    QSignalSpy gain(player.get(), &MediaPlayer::auxSendGainChanged);
    QSignalSpy mute(player.get(), &MediaPlayer::auxSendMuteChanged);
    // With no aux selected there is no path to send to. The gain is dropped without a signal,
    // while the mute still changes its flag and announces it.
    player->setAuxSendGain(0.4);
    player->setAuxSendMute(true);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(gain.count(), 0);
    EXPECT_EQ(mute.count(), 1);
    EXPECT_TRUE(player->auxSendMute());

    player->setSelectedAuxIndex(1);
    player->setAuxSendGain(0.4);
    player->setAuxSendMute(true);
    player->setAuxSendPrePost(true);
    // Each setter writes the same value to both player channels, on the path of the selected aux.
    EXPECT_EQ(sent(),
        QList<QByteArray>({ "SETD^p.0.aux.1.value^0.4", "SETD^p.1.aux.1.value^0.4", "SETD^p.0.aux.1.mute^1",
            "SETD^p.1.aux.1.mute^1", "SETD^p.0.aux.1.post^1", "SETD^p.1.aux.1.post^1" }));
    EXPECT_EQ(player->auxSendGain(), 0.4);
    player->setAuxSendGain(0.4);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(MediaPlayerTest, MetersFollowTheSelectedSend)
{
    player->setSelectedAuxIndex(1);
    player->setAuxSendGain(1, 0.7);
    // The third argument feeds the send meter and the fourth the post-fader meter; the first picks
    // the left or right side.
    player->updateVuMeters(0, 0.1, 0.8, 0.6, 0, 0, 0, false);
    player->updateVuMeters(1, 0.1, 0.5, 0.4, 0, 0, 0, false);
    EXPECT_EQ(player->vuPostFaderL(), 0.6);
    EXPECT_EQ(player->vuPostFaderR(), 0.4);
    // The send meter depends on the send's gain as well, so 0.8 is passed through the law with the
    // 0.7 set above.
    EXPECT_DOUBLE_EQ(player->auxSendVuPostL(), ChModel::sendMeterLevel(0.8, 0.7));
    EXPECT_DOUBLE_EQ(player->auxSendVuPostR(), ChModel::sendMeterLevel(0.5, 0.7));
    // The law: nothing below 0.001 of level or gain, held to 0..2.
    EXPECT_EQ(ChModel::sendMeterLevel(0.0005, 0.7), 0);
    EXPECT_EQ(ChModel::sendMeterLevel(0.8, 0.0005), 0);
    // A level of 2.5 at full gain is cut to the upper limit.
    EXPECT_EQ(ChModel::sendMeterLevel(2.5, 1), 2);
    EXPECT_GT(ChModel::sendMeterLevel(0.8, 0.05), 0);
    player->setAuxSendMute(1, true);
    // The muted send gets the same levels as before, so the 0 comes from the mute alone.
    player->updateVuMeters(0, 0.1, 0.8, 0.6, 0, 0, 0, false);
    EXPECT_EQ(player->auxSendVuPostL(), 0);
}

/*
 * The player's strip is driven as a user would drive it, by clicks and drags in the loaded scene,
 * while the simulated mixer supplies sticks, playlists and player states. Each test follows the
 * same path: a report from the mixer changes the player model and with it the strip, then a click
 * on the strip must put an exact list of commands on the wire. The strip under test is held in one
 * member that the lookup helpers search in, so a test that changes to the aux-send list has to
 * replace it first. Calls to sent() separate one step's commands from the next.
 */
#include "StripSceneFixture.h"

#include "mixer/MixerChModel.h"

#include <QtTest/QTest>

using namespace Vorp;
using namespace MixerChannelsTest;

namespace {

// The player's strip at the end of the channel list, on the player of the
// simulated mixer's link.
class PlayerStripTest : public StripSceneFixture
{
protected:
    void SetUp() override
    {
        StripSceneFixture::SetUp();
        ASSERT_TRUE(load());
        playback = playerIn("chList");
        ASSERT_NE(playback, nullptr);
        // Without a resize animation the width has its final value right after a click, so the
        // tests can compare it at once.
        playback->setProperty("resizeDuration", 0);
    }

    // The list shown in aux-send mode has a strip of its own.
    QQuickItem* playerIn(const char* list)
    {
        QQuickItem* view = item(list);
        // A list view creates rows only near its visible part, so the player's row at the end may
        // not exist until the view has moved there.
        QMetaObject::invokeMethod(view, "positionViewAtEnd");
        settle();
        // The row's object name counts from 1 while the channel index counts from 0, hence the
        // added one.
        const QByteArray name = "channelStrip" + QByteArray::number(model->playerChannel()->channelIndex() + 1);
        QQuickItem* row = within(view, name.constData());
        // A row that was not found gives null, which SetUp turns into a failure before any part is
        // looked up.
        return row ? row->property("strip").value<QQuickItem*>() : nullptr;
    }

    // The search starts at the current strip, so the same part name finds the other strip's
    // control once playback has been replaced.
    QQuickItem* part(const char* name) const { return within(playback, name); }
    QQuickItem* row(const char* list, int i) const
    {
        // Rows count from 0: the second track is found as playerTracksRow1.
        return part((QByteArray(list) + "Row" + QByteArray::number(i)).constData());
    }
    bool expanded() const { return playback->property("expanded").toBool(); }
    // The mount comes first and the playlists after it, Gig as row 0 and Rehearsal as row 1. Both
    // have been taken by the models when the call returns.
    void insertStick() { fromMixer({ "USBMOUNTS^/media/usb0", "PLISTS^Gig^Rehearsal" }); }
    // This clicks the edit control without checking the outcome, so a test can also use it to show
    // that the click does nothing.
    void expand()
    {
        click(part("playerEdit"));
        settle();
    }

    QQuickItem* playback = nullptr;
};

} // namespace

TEST_F(PlayerStripTest, OnlyAStickOpensTheListsAndLosingItClosesThem)
{
    // The connection asked for the stick once; the strip, made later, asks
    // nothing again.
    EXPECT_EQ(linesWith(openingLines, "USBMOUNTS").size(), 1);
    EXPECT_TRUE(linesWith(sent(), "USBMOUNTS").isEmpty());
    // A mouse area's own switch, not the item's.
    EXPECT_FALSE(part("editShortcut")->property("enabled").toBool());
    // With no stick the click must leave the strip closed at its narrow width.
    expand();
    EXPECT_FALSE(expanded());
    EXPECT_EQ(playback->width(), 137);

    insertStick();
    EXPECT_TRUE(part("editShortcut")->property("enabled").toBool());
    expand();
    EXPECT_TRUE(expanded());
    EXPECT_EQ(playback->width(), 600);
    EXPECT_TRUE(part("playerPlayLists")->isVisible());
    EXPECT_NE(row("playerPlayLists", 1), nullptr);

    // The line without a mount path reports that the stick is gone.
    fromMixer({ "USBMOUNTS" });
    EXPECT_FALSE(expanded());
    EXPECT_EQ(playback->width(), 137);
    EXPECT_FALSE(part("playerPlayLists")->isVisible());

    // Closing by hand works the same way.
    insertStick();
    expand();
    click(part("closeButton"));
    EXPECT_FALSE(expanded());
}

TEST_F(PlayerStripTest, TheTransportFollowsThePlayerState)
{
    insertStick();
    const struct
    {
        QByteArray state; // as the mixer reports it
        const char* button;
        bool recEnabled;
        QList<QByteArray> lines;
        const char* playImage;
    } cases[] = {
        { "3", "playerPlay", false, { "MEDIA_PAUSE" }, "Icon_Pause.png" },
        { "2", "playerPlay", false, { "MEDIA_PLAY" }, "Icon_Play.png" },
        { "0", "playerPlay", false, { "MEDIA_PLAY" }, "Icon_Play.png" },
        { "0", "playerPrev", false, { "MEDIA_PREV" }, "Icon_Play.png" },
        { "0", "playerNext", false, { "MEDIA_NEXT" }, "Icon_Play.png" },
        { "0", "playerRecord", false, {}, "Icon_Play.png" },
        { "0", "playerRecord", true, { "RECTOGGLE" }, "Icon_Play.png" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.button + (" in state " + c.state)).constData());
        // The report says whether recording is busy, the inverse of recEnabled: a case with true
        // sends 0.
        fromMixer({ "SETD^var.currentState^" + c.state, QByteArray("SETD^var.recBusy^") + (c.recEnabled ? "0" : "1") });
        QQuickItem* button = part(c.button);
        // Play's icon and the record button's state are checked in every case, whichever button
        // the case clicks, because both follow the reports and not the click.
        EXPECT_EQ(part("playerRecord")->isEnabled(), c.recEnabled);
        EXPECT_TRUE(part("playerPlay")
                        ->property("backgroundImage")
                        .value<QObject*>()
                        ->property("source")
                        .toString()
                        .endsWith(c.playImage));
        sent();
        click(button);
        // The whole list is compared, so a click on the disabled record button must send nothing
        // at all.
        EXPECT_EQ(sent(), c.lines);
    }
}

TEST_F(PlayerStripTest, ATrackChosenWhilePausedWaitsForPlay)
{
    insertStick();
    expand();
    sent();
    click(row("playerPlayLists", 0));
    EXPECT_EQ(linesWith(sent(), "MEDIA_GET_PLIST_TRACKS"), QList<QByteArray>({ "MEDIA_GET_PLIST_TRACKS^Gig" }));
    // The simulated mixer's track list is supplied by hand here; its two songs become rows 0 and
    // 1.
    fromMixer({ "PLIST_TRACKS^Gig^Song 1^Song 2" });
    settle();

    fromMixer({ "SETD^var.currentState^2" });
    sent();
    click(row("playerTracks", 1));
    // In state 2 the choice is kept in the player alone: its current track changes while the mixer
    // hears nothing.
    EXPECT_EQ(sent(), QList<QByteArray>());
    EXPECT_EQ(player->currentPlayList(), QStringLiteral("Gig"));
    EXPECT_EQ(player->currentTrack(), QStringLiteral("Song 2"));
    click(part("playerPlay"));
    // The switch has to precede the play command, or the mixer would start the track it had
    // before.
    EXPECT_EQ(sent(), QList<QByteArray>({ "MEDIA_SWITCH_TRACK^Gig^Song 2", "MEDIA_PLAY" }));

    // Stopped it waits too; playing it switches at once.
    const struct
    {
        QByteArray state;
        QList<QByteArray> lines;
    } cases[] = {
        { "0", {} },
        { "3", { "MEDIA_SWITCH_TRACK^Gig^Song 1" } },
    };
    // Both cases click row 0, so the second one also shows that a track already named as current
    // is still sent when the state is 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state.constData());
        fromMixer({ "SETD^var.currentState^" + c.state });
        sent();
        click(row("playerTracks", 0));
        EXPECT_EQ(sent(), c.lines);
        EXPECT_EQ(player->currentTrack(), QStringLiteral("Song 1"));
    }
}

TEST_F(PlayerStripTest, ATrackWithNoPlaylistRowIsOfTheCurrentPlaylistAndNoneWithoutOne)
{
    insertStick();
    expand();
    // State 3 is chosen because a track picked in it is sent at once; silence below then comes
    // from the missing playlist and not from a choice waiting for play.
    fromMixer({ "SETD^var.currentState^3", "PLIST_TRACKS^~all~^Song 1^Song 2" });
    settle();
    sent();
    // No playlist is known: the tracks cannot be chosen, and nothing names an empty one.
    EXPECT_FALSE(part("playerTracks")->isEnabled());
    click(row("playerTracks", 1));
    // The direct call passes by the disabled list and checks that the player itself refuses an
    // empty playlist name.
    player->switchTrack(QString(), QStringLiteral("Song 2"));
    EXPECT_EQ(sent(), QList<QByteArray>());

    player->setCurrentPlayList(QStringLiteral("Rehearsal"));
    EXPECT_TRUE(part("playerTracks")->isEnabled());
    click(row("playerTracks", 1));
    EXPECT_EQ(sent(), QList<QByteArray>({ "MEDIA_SWITCH_TRACK^Rehearsal^Song 2" }));
}

TEST_F(PlayerStripTest, ThePlaylistRowAsksForItsTracks)
{
    insertStick();
    expand();
    sent();
    // Each call empties the record of sent lines, so a step sees just the requests made since the
    // previous one.
    const auto asked = [&] { return linesWith(sent(), "MEDIA_GET_PLIST_TRACKS"); };
    const struct
    {
        const char* arrow;
        QList<QByteArray> asks;
    } steps[] = {
        { "playerPlayListsUp", {} }, // from no row
        { "playerPlayListsDown", { "MEDIA_GET_PLIST_TRACKS^Gig" } },
        { "playerPlayListsDown", { "MEDIA_GET_PLIST_TRACKS^Rehearsal" } },
        { "playerPlayListsDown", {} }, // past the last
        { "playerPlayListsUp", { "MEDIA_GET_PLIST_TRACKS^Gig" } }, { "playerPlayListsUp", {} }, // above the first
    };
    // The steps build on each other: the selection goes from none to row 0, to row 1, stays there,
    // returns to row 0 and stays again. A request goes out only when the row changes.
    for (const auto& s : steps) {
        click(part(s.arrow));
        EXPECT_EQ(asked(), s.asks) << s.arrow;
    }

    // The selected row's text changes with a new list; a recording that ends
    // asks again for the selected playlist.
    fromMixer({ "PLISTS^Live^Rehearsal" });
    // Row 0 stays selected while its text turns from Gig into Live, and the changed text alone
    // causes the request.
    EXPECT_EQ(asked(), QList<QByteArray>({ "MEDIA_GET_PLIST_TRACKS^Live" }));
    fromMixer({ "SETD^var.isRecording^1" });
    fromMixer({ "SETD^var.isRecording^0" });
    // The two recording reports are checked together: one request in all means that the start of
    // the recording adds none.
    EXPECT_EQ(asked(), QList<QByteArray>({ "MEDIA_GET_PLIST_TRACKS^Live" }));

    // A new track list has no current row.
    fromMixer({ "PLIST_TRACKS^Live^One^Two" });
    click(part("playerTracksDown"));
    // From no row, the down arrow selects the first track, which gives the next report a selection
    // to clear.
    EXPECT_EQ(part("playerTracks")->property("row").toInt(), 0);
    fromMixer({ "PLIST_TRACKS^Live^One^Two^Three" });
    EXPECT_EQ(part("playerTracks")->property("row").toInt(), -1);
}

TEST_F(PlayerStripTest, TheFaderWritesPacedAndLandsItsFinalPositionOnBothChannels)
{
    QQuickItem* fader = part("playerFader");
    QObject* writer = fader->findChild<QObject*>(QStringLiteral("playerFaderPacer"));
    ASSERT_NE(writer, nullptr);
    // A period of one minute keeps the timer from firing by itself during the test, so a write
    // happens only when the test triggers it or the fader is released.
    writer->setProperty("interval", 60000);
    sent();

    const QPoint at = holdAndMove(fader, 3);
    EXPECT_EQ(sent(), QList<QByteArray>()) << "nothing before the period ends";
    // Raising the timer's signal by hand stands for the end of one period, with the fader still
    // held.
    QMetaObject::invokeMethod(writer, "triggered");
    const double held = fader->property("value").toDouble();
    EXPECT_GT(held, 0);
    EXPECT_NEAR(player->gain(), held, 1e-6);
    EXPECT_EQ(linesWith(sent(), ".mix^").size(), 2) << "p.0 and p.1";

    // Moving up by 30 pixels raises the value. The timer is not triggered again, so the write
    // found below must come from the release, and two lines mean one write for each player
    // channel.
    moveHeld(at - QPoint(0, 30));
    release(at - QPoint(0, 30));
    const double final = fader->property("value").toDouble();
    EXPECT_GT(final, held);
    EXPECT_NEAR(player->gain(), final, 1e-6);
    EXPECT_EQ(linesWith(sent(), ".mix^").size(), 2);

    // A report moves the fader and writes nothing.
    fromMixer({ "SETD^p.0.mix^0.2" });
    EXPECT_DOUBLE_EQ(fader->property("value").toDouble(), 0.2);
    // A write still waiting for the timer would not show among the sent lines within this test, so
    // the timer itself is checked to be idle.
    EXPECT_FALSE(writer->property("running").toBool());
}

TEST_F(PlayerStripTest, InAuxSendModeTheStripWorksOnTheSelectedSend)
{
    // The fader and meter values of the two modes all differ, 0.7 and 0.3 against 0.4 and 0.6, so
    // a strip reading from the wrong source cannot pass.
    player->setVuPostFaderL(0.3);
    player->setAuxSendVuPostL(0.6);
    fromMixer({ "SETD^p.0.aux.1.value^0.4", "SETD^p.0.mix^0.7" });
    model->setSelectedAuxIndex(1);
    const struct
    {
        bool auxSendMode;
        double fader, meter;
        bool balance, prePost;
        QByteArray muteLine;
    } cases[] = {
        { false, 0.7, 0.3, true, false, "SETD^p.0.mute^1" },
        { true, 0.4, 0.6, false, true, "SETD^p.0.aux.1.mute^1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.auxSendMode);
        model->setAuxSendMode(c.auxSendMode);
        // The mode is set before the lookup, and the checks after it then read the strip of the
        // list belonging to that mode.
        playback = playerIn(c.auxSendMode ? "chList1" : "chList");
        EXPECT_DOUBLE_EQ(part("playerFader")->property("value").toDouble(), c.fader);
        EXPECT_DOUBLE_EQ(part("playerMeterL")->property("level").toDouble(), c.meter);
        EXPECT_EQ(part("playerBalance")->isVisible(), c.balance);
        // The balance names itself, with no pan name drawn under it.
        const QStringList texts = QuillonAppTest::shownTexts(playback);
        EXPECT_EQ(texts.contains(QStringLiteral("Balance")), c.balance) << texts.join('|').toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral("Pan"))) << texts.join('|').toStdString();
        EXPECT_EQ(part("playerPrePost")->isVisible(), c.prePost);
        sent();
        click(part("playerMute"));
        // The mutes of the channel and of its send are separate: the second click still switches
        // on, although the first has already muted the player.
        EXPECT_EQ(linesWith(sent(), "mute^").value(0), c.muteLine);
    }
    // The strip is still the aux-send one, whose meter stood at 0.6; going offline has to bring it
    // to zero without a new level.
    model->setInOfflineMode(true);
    EXPECT_DOUBLE_EQ(part("playerMeterL")->property("level").toDouble(), 0);
}

TEST_F(PlayerStripTest, BalanceSoloAndPrePostWriteBothPlayerChannels)
{
    model->setSelectedAuxIndex(1);
    const struct
    {
        bool auxSendMode;
        const char* control;
        QList<QByteArray> lines;
    } cases[] = {
        { false, "playerBalance", { "SETD^p.0.pan^0.5", "SETD^p.1.pan^1" } },
        { false, "playerSolo", { "SETD^p.0.solo^1", "SETD^p.1.solo^1" } },
        { true, "playerPrePost", { "SETD^p.0.aux.1.post^1", "SETD^p.1.aux.1.post^1" } },
    };
    for (const auto& c : cases) {
        model->setAuxSendMode(c.auxSendMode);
        // The aux-send list makes a strip of its own, which asks for the stick.
        playback = playerIn(c.auxSendMode ? "chList1" : "chList");
        sent();
        // The balance is set through its value property, while the two switches are clicked.
        if (QByteArray(c.control) == "playerBalance")
            part(c.control)->setProperty("value", 0.75);
        else
            click(part(c.control));
        EXPECT_EQ(sent(), c.lines) << c.control;
    }
}

TEST_F(PlayerStripTest, PlaylistAndTrackNamesFromTheStickShowAsTheyAre)
{
    const QStringList names = markupNames();
    // Carets separate the fields of a line, so no test name may hold one, or the rows would no
    // longer match the names by index.
    fromMixer({ "USBMOUNTS^/media/usb0", "PLISTS^" + names.join(QLatin1Char('^')).toUtf8() });
    expand();
    click(row("playerPlayLists", 0));
    fromMixer({ "PLIST_TRACKS^<b>Bold</b>^" + names.join(QLatin1Char('^')).toUtf8() });
    settle();
    // Both lists were given the same names in the same order, so one index serves for the playlist
    // row and the track row.
    for (int i = 0; i < names.size(); ++i) {
        expectShownLiterally(row("playerPlayLists", i), names.at(i));
        expectShownLiterally(row("playerTracks", i), names.at(i));
    }
}

/*
 * Turns calls from the interface into text lines for the mixer, and the mixer's report lines back
 * into properties. Requests leave through send(). Replies and reports arrive as signals of the
 * link, are split at "^" and ".", and end in the same setters the interface uses, with fromDevice
 * set so that a report is not sent back. A handshake asks for the USB mounts, and a mount in the
 * answer leads to the playlist and track questions. Two "asked" flags hold back repeated questions
 * until a reply, a removed stick or a new connection clears them.
 */
#include "MediaPlayer.h"

#include "ChModel.h"
#include "core/PeerText.h"
#include "core/PropertyConventions.h"
#include "mixer/MixerLineDispatcher.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerLine.h"
#include "mixerlink/MixerValue.h"

#include <QtCore/QDebug>

namespace Vorp {

namespace {

// The aux buses a send report may name, whatever the mixer.
constexpr int lastAuxIndex = 19;

// A track's or a playlist's name, which may read like a number, is shown as
// the name it is.
QString text(const QByteArray& bytes)
{
    return PeerText::shown(QString::fromUtf8(bytes));
}

} // namespace

// The link is looked up once, here. A player made while there is none stays unconnected for good:
// it receives no reports and send() drops its lines.
MediaPlayer::MediaPlayer(QObject* parent)
    : QObject(parent)
    , m_link(MixerConnect::instance())
{
    MixerConnect* link = m_link.data();
    if (link == nullptr)
        return;
    connect(link, &MixerConnect::PlayListUpdated, this, &MediaPlayer::setPlayList);
    connect(link, &MixerConnect::TracksUpdated, this, &MediaPlayer::setTracks);
    connect(link, &MixerConnect::PlayerMetersUpdated, this, &MediaPlayer::updateVuMeters);
    connect(link, &MixerConnect::playerCommandRecieved, this, &MediaPlayer::handlePlayerCommands);
    connect(link, &MixerConnect::VarCmdReceived, this, &MediaPlayer::handleVarCommands);
    // The three stick signals share one handler, which tells their lines apart by the text they
    // start with.
    connect(link, &MixerConnect::usbMounted, this, &MediaPlayer::handleUSBCommands);
    connect(link, &MixerConnect::usbUnMounted, this, &MediaPlayer::handleUSBCommands);
    connect(link, &MixerConnect::usbMounts, this, &MediaPlayer::handleUSBCommands);
    connect(link, &MixerConnect::UpdatePlayList, this, &MediaPlayer::updatePlayList);
    // Only once the mixer's header and model line have come does the link
    // take commands: a question asked as the socket opens is dropped. One
    // question a connection; the strip asks nothing of its own.
    connect(link, &MixerConnect::connectingToMixer, this, [this](bool connecting) {
        if (connecting)
            reQueryMediaStatus(false);
    });
}

void MediaPlayer::send(const QByteArray& line) const
{
    // The QPointer turns null when the link is destroyed, so a request made after that is dropped
    // instead of reaching a dead object.
    if (m_link != nullptr)
        m_link->appendCommand(line);
}

void MediaPlayer::sendCommand(const QByteArray& word, const QStringList& fields) const
{
    if (const std::optional<QByteArray> line = MixerLine::command(word, fields))
        send(*line);
}

// The suffix carries its own leading dot: ".mute" with "1" gives "SETD^p.0.mute^1" and then
// "SETD^p.1.mute^1".
void MediaPlayer::sendBoth(const QByteArray& suffix, const QByteArray& value) const
{
    send("SETD^p.0" + suffix + "^" + value);
    send("SETD^p.1" + suffix + "^" + value);
}

// Requests --------------------------------------------------------------------

void MediaPlayer::play()
{
    // MEDIA_PLAY names no track, so a track that became current without being loaded is switched
    // to first. When both names agree, as after pause() or stop(), the play line goes out alone.
    if (m_loadedTrack != m_currentTrack)
        switchTrack(m_currentPlayList, m_currentTrack);
    send("MEDIA_PLAY");
}

void MediaPlayer::pause()
{
    // The mixer may have moved on by itself: with A loaded and B reported as current, pausing
    // takes B as the loaded track, so the next play() resumes it without another switch.
    m_loadedTrack = m_currentTrack;
    send("MEDIA_PAUSE");
}

void MediaPlayer::stop()
{
    m_loadedTrack = m_currentTrack;
    send("MEDIA_STOP");
}

void MediaPlayer::next()
{
    send("MEDIA_NEXT");
}

void MediaPlayer::prev()
{
    send("MEDIA_PREV");
}

void MediaPlayer::recordToggle()
{
    if (m_recEnabled)
        send("RECTOGGLE");
}

// The flag is set whether or not a link exists; setPlayList() clears it with the answer and
// reQueryMediaStatus() clears it on a new connection.
void MediaPlayer::getPlaylist()
{
    // A mount, its list of mounts and a playlist update each ask; one
    // question until its answer.
    if (m_playListsAsked)
        return;
    m_playListsAsked = true;
    send("MEDIA_GET_PLISTS");
}

void MediaPlayer::getTracks()
{
    if (m_allTracksAsked)
        return;
    m_allTracksAsked = true;
    send("MEDIA_GET_PLIST_TRACKS^~all~");
}

// Not held back by m_allTracksAsked, so choosing one playlist after another asks for each of them.
void MediaPlayer::getTracksForPlayList(const QString& playList)
{
    sendCommand("MEDIA_GET_PLIST_TRACKS", { playList });
}

void MediaPlayer::switchTrack(const QString& playListName, const QString& trackName)
{
    // The mixer finds a track by its playlist: without one the line names none.
    if (playListName.isEmpty()) {
        qWarning() << "Track not switched: no playlist is chosen";
        return;
    }
    // The choice is shown at once, without waiting for the mixer's own currentPlaylist and
    // currentTrack reports.
    setCurrentPlayList(playListName);
    setCurrentTrack(trackName);
    // Marks the track as loaded, so that a following play() does not switch to it a second time.
    m_loadedTrack = trackName;
    sendCommand("MEDIA_SWITCH_TRACK", { playListName, trackName });
}

void MediaPlayer::usbMounts()
{
    send("USBMOUNTS");
}

// What the mixer reports -------------------------------------------------------

void MediaPlayer::setPlayList(const QStringList& playList)
{
    // Cleared before the names are compared, because a reply with the same playlists as before
    // still answers the question.
    m_playListsAsked = false;
    // A reply of the word, "Rock" and "Jazz" leaves "Rock" and "Jazz". An empty list stays empty,
    // which forgetStick() relies on.
    const QStringList names = playList.mid(1);
    compareAndStore(this, m_playList, names, &MediaPlayer::playListChanged);
}

// A reply of the word, the playlist "Rock" and the tracks "a" and "b" leaves "a" and "b"; a list
// of two entries or fewer leaves no tracks.
void MediaPlayer::setTracks(const QStringList& tracks)
{
    m_allTracksAsked = false;
    // The reply word alone is no track either.
    const QStringList names = tracks.mid(2);
    compareAndStore(this, m_tracks, names, &MediaPlayer::tracksChanged);
}

void MediaPlayer::setCurrentTrack(const QString& currentTrack)
{
    m_currentTrack = currentTrack;
    emit currentTrackChanged(currentTrack);
}

void MediaPlayer::setCurrentPlayList(const QString& currentPlayList)
{
    m_currentPlayList = currentPlayList;
    emit currentPlayListChanged(currentPlayList);
}

void MediaPlayer::setRecEnabled(bool recEnabled)
{
    compareAndStore(this, m_recEnabled, recEnabled, &MediaPlayer::recEnabledChanged);
}

// Repeated reports of the same state stop at the comparison, so the playlists are asked for only
// when a running recording ends, not on each report that none is running.
void MediaPlayer::setIsRecordingActive(bool isRecordingActive)
{
    if (isRecordingActive == m_isRecordingActive)
        return;
    m_isRecordingActive = isRecordingActive;
    // The recording may have added to the stick.
    if (!isRecordingActive)
        getPlaylist();
    emit isRecordingActiveChanged(isRecordingActive);
}

void MediaPlayer::setIsUSBPresent(bool isUSBPresent)
{
    if (!isUSBPresent)
        forgetStick();
    compareAndStore(this, m_isUSBPresent, isUSBPresent, &MediaPlayer::isUSBPresentChanged);
}

// Without a stick there is nothing to list or to play: a strip showing "USB
// Not Present" names no playlist or track either.
void MediaPlayer::forgetStick()
{
    // Going through the two reply setters also clears the "asked" flags, so the next stick is
    // asked about even if this one was removed before it answered.
    setPlayList({});
    setTracks({});
    setCurrentPlayList(QString());
    setCurrentTrack(QString());
}

void MediaPlayer::setPlayerState(int playerState)
{
    // A report of 1 is stored as 0, STOP, while the signal below still carries 1; a listener that
    // wants the cleaned state has to read playerState().
    m_playerState = playerState == PAUSE || playerState == PLAY ? playerState : STOP;
    emit playerStateChanged(playerState);
}

void MediaPlayer::setVuPostFaderR(double vuPostFaderR)
{
    compareAndStore(this, m_vuPostFaderR, vuPostFaderR, &MediaPlayer::vuPostFaderRChanged);
}

void MediaPlayer::setVuPostFaderL(double vuPostFaderL)
{
    compareAndStore(this, m_vuPostFaderL, vuPostFaderL, &MediaPlayer::vuPostFaderLChanged);
}

// Updates that come during a recording are passed over; setIsRecordingActive() asks for the
// playlists once it ends.
void MediaPlayer::updatePlayList()
{
    if (m_isRecordingActive)
        return;
    getPlaylist();
    getTracks();
}

void MediaPlayer::handleUSBCommands(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split('^');
    if (line.startsWith("MSG^")) {
        // The message only tells that something was plugged in or pulled out. The mounts are asked
        // for again, and the presence changes when the USBMOUNTS answer comes back through this
        // handler.
        if (fields.value(1).startsWith("$MOUNT") || fields.value(1).startsWith("$UNMOUNT"))
            usbMounts();
        return;
    }
    if (!line.startsWith("USBMOUNTS"))
        return;
    // The reply word without a field after it means that nothing is mounted. The lists are emptied
    // before the absence is announced, so a listener to that signal no longer finds the old names.
    if (fields.size() < 2) {
        forgetStick();
        m_isUSBPresent = false;
        emit isUSBPresentChanged(false);
        return;
    }
    getPlaylist();
    getTracks();
    m_isUSBPresent = true;
    emit isUSBPresentChanged(true);
}

// Were the flags left set, getPlaylist() and getTracks() would return early on the new connection.
// Only the mounts are asked for here, since their answer sets off the other two questions.
void MediaPlayer::reQueryMediaStatus(bool offline)
{
    // A question of the last connection has no answer coming.
    m_playListsAsked = false;
    m_allTracksAsked = false;
    if (!offline)
        usbMounts();
}

// The second part of the path picks the property and the third field is its value; other names are
// ignored.
void MediaPlayer::handleVarCommands(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split('^');
    const QList<QByteArray> path = fields.value(1).split('.');
    // The line dispatcher hands over no shorter line; it logs them.
    if (fields.size() < 3 || path.size() < 2)
        return;
    const QByteArray& name = path.at(1);
    const QByteArray& value = fields.at(2);
    if (name == "currentTrack")
        setCurrentTrack(text(value));
    else if (name == "currentState")
        setPlayerState(MixerLineDispatcher::toInt(value));
    else if (name == "currentPlaylist")
        setCurrentPlayList(text(value));
    else if (name == "recBusy") {
        // The report is the reverse of the property: 1 means busy and blocks recordToggle(), any
        // other value allows it. Unlike setRecEnabled(), this announces each report.
        m_recEnabled = MixerValue::integer(value) != 1;
        emit recEnabledChanged(m_recEnabled);
    } else if (name == "isRecording")
        setIsRecordingActive(MixerValue::integer(value) == 1);
}

// In a path such as "p.0.aux.3.value", part 1 is the channel, part 2 the parameter, part 3 the aux
// bus and part 4 what is set on it. Shorter paths such as "p.0.mute" end at the parameter.
void MediaPlayer::handlePlayerCommands(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split('^');
    const QList<QByteArray> path = fields.value(1).split('.');
    // The line dispatcher hands over no shorter line; it logs them.
    if (fields.size() < 3 || path.size() < 3)
        return;
    const QByteArray& name = path.at(2);
    const QByteArray& value = fields.at(2);
    if (name == "mix") {
        // Both channels follow one fader: the left one's report stands for it.
        if (path.at(1) == "0")
            setGain(MixerValue::real(value), true);
    } else if (name == "pan") {
        // Marked as a device report, the value is ignored by setPan(), and the strip keeps its own
        // balance.
        setPan(MixerValue::real(value), true);
    } else if (name == "mute") {
        // Either channel's report sets the one flag of the strip; the second channel's equal
        // report then changes nothing.
        setMute(MixerValue::flag(value), true);
    } else if (name == "solo") {
        setSolo(MixerValue::flag(value), true);
    } else if (name == "aux") {
        if (path.size() < 5)
            return;
        // The int as first argument selects the setter overloads for reports, which check the bus
        // range and send nothing.
        const int aux = MixerLineDispatcher::toInt(path.at(3));
        const QByteArray& what = path.at(4);
        if (what == "value")
            setAuxSendGain(aux, MixerValue::real(value));
        else if (what == "mute")
            setAuxSendMute(aux, MixerValue::integer(value) == 1);
        else if (what == "post")
            setAuxSendPrePost(aux, MixerValue::integer(value) == 1);
    }
}

// The strip ---------------------------------------------------------------------

void MediaPlayer::setMute(bool mute, bool fromDevice)
{
    if (mute == m_mute)
        return;
    m_mute = mute;
    emit muteChanged(mute);
    if (!fromDevice)
        sendBoth(".mute", mute ? "1" : "0");
}

void MediaPlayer::setSolo(bool solo, bool fromDevice)
{
    if (solo == m_solo)
        return;
    if (!fromDevice)
        sendBoth(".solo", solo ? "1" : "0");
    m_solo = solo;
    emit soloChanged(solo);
}

void MediaPlayer::setGain(double gain, bool fromDevice)
{
    if (qFuzzyCompare(gain, m_gain))
        return;
    m_gain = gain;
    emit gainChanged(gain);
    if (!fromDevice)
        sendBoth(".mix", MixerLine::real(gain));
}

// The balance runs from 0 to 1 with the middle at 0.5, and each half moves one channel while the
// other stays at its end. 0.75 sends 0.5 to p.0 and 1 to p.1; 0.25 sends 0 to p.0 and 0.5 to p.1.
// At exactly 0.5 both branches run and send the same pair, 0 and 1.
void MediaPlayer::setPan(double pan, bool fromDevice)
{
    if (pan == m_pan || fromDevice)
        return;
    if (pan >= 0.5) {
        send(MixerLine::setdReal("p.0.pan", (pan - 0.5) * 2));
        send(MixerLine::setdInteger("p.1.pan", 1));
    }
    if (pan <= 0.5) {
        send(MixerLine::setdInteger("p.0.pan", 0));
        send(MixerLine::setdReal("p.1.pan", pan * 2));
    }
    m_pan = pan;
    emit panChanged(pan);
}

// Acts on the selected aux and does nothing when none is selected. An aux without an entry is
// compared with the initial value, so setting that value first sends nothing.
void MediaPlayer::setAuxSendGain(double auxSendGain, bool fromDevice)
{
    const int aux = m_selectedAuxIndex;
    if (aux == -1)
        return;
    if (qFuzzyCompare(auxSendGain, m_auxSendGains.value(aux, MixerValueTable::initial("auxSendGain"))))
        return;
    if (!fromDevice)
        sendBoth(".aux." + QByteArray::number(aux) + ".value", MixerLine::real(auxSendGain));
    m_auxSendGains.insert(aux, auxSendGain);
    emit auxSendGainChanged(auxSendGain);
}

// With no aux selected the value is kept under -1, where auxSendMute() reads it, and is announced
// but not sent.
void MediaPlayer::setAuxSendMute(bool auxSendMute, bool fromDevice)
{
    const int aux = m_selectedAuxIndex;
    if (aux != -1 && auxSendMute == m_auxSendMutes.value(aux, MixerValueTable::initiallyOn("auxSendMute")))
        return;
    m_auxSendMutes.insert(aux, auxSendMute);
    emit auxSendMuteChanged(auxSendMute);
    if (!fromDevice && aux != -1)
        sendBoth(".aux." + QByteArray::number(aux) + ".mute", auxSendMute ? "1" : "0");
}

void MediaPlayer::setAuxSendPrePost(bool auxSendPrePost, bool fromDevice)
{
    const int aux = m_selectedAuxIndex;
    if (aux != -1 && auxSendPrePost == m_auxSendPrePosts.value(aux, MixerValueTable::initiallyOn("auxSendPrePost")))
        return;
    m_auxSendPrePosts.insert(aux, auxSendPrePost);
    emit auxSendPrePostChanged(auxSendPrePost);
    if (!fromDevice && aux != -1)
        sendBoth(".aux." + QByteArray::number(aux) + ".post", auxSendPrePost ? "1" : "0");
}

// Keeps the report of any valid bus, selected or not, so that its value is there when the bus is
// selected later. Only the selected bus is announced, because the property shows that one alone.
void MediaPlayer::setAuxSendGain(int auxIndex, double value)
{
    if (auxIndex < 0 || auxIndex > lastAuxIndex)
        return;
    m_auxSendGains.insert(auxIndex, value);
    if (auxIndex == m_selectedAuxIndex)
        emit auxSendGainChanged(value);
}

void MediaPlayer::setAuxSendMute(int auxIndex, bool value)
{
    if (auxIndex < 0 || auxIndex > lastAuxIndex)
        return;
    m_auxSendMutes.insert(auxIndex, value);
    if (auxIndex == m_selectedAuxIndex)
        emit auxSendMuteChanged(value);
}

void MediaPlayer::setAuxSendPrePost(int auxIndex, bool value)
{
    if (auxIndex < 0 || auxIndex > lastAuxIndex)
        return;
    m_auxSendPrePosts.insert(auxIndex, value);
    if (auxIndex == m_selectedAuxIndex)
        emit auxSendPrePostChanged(value);
}

void MediaPlayer::setAuxSendVuPostL(double auxSendVuPostL)
{
    compareAndStore(this, m_auxSendVuPostL, auxSendVuPostL, &MediaPlayer::auxSendVuPostLChanged);
}

void MediaPlayer::setAuxSendVuPostR(double auxSendVuPostR)
{
    compareAndStore(this, m_auxSendVuPostR, auxSendVuPostR, &MediaPlayer::auxSendVuPostRChanged);
}

void MediaPlayer::setSelectedAuxIndex(int selectedAuxIndex)
{
    // Stored before the signals, because the three getters below look up their values by this
    // index.
    m_selectedAuxIndex = selectedAuxIndex;
    emit selectedAuxIndexChanged(selectedAuxIndex);
    emit auxSendGainChanged(auxSendGain());
    emit auxSendMuteChanged(auxSendMute());
    emit auxSendPrePostChanged(auxSendPrePost());
}

// Uses the mute and gain of the selected aux, so a change to either shows on the send meters with
// the next meter report.
double MediaPlayer::sendLevel(double vuPost) const
{
    return auxSendMute() ? 0.0 : ChModel::sendMeterLevel(vuPost, auxSendGain());
}

// The send meters are worked out from vuPost, the strip's own meters from vuPostFader; the unnamed
// values are not used.
void MediaPlayer::updateVuMeters(int LR, double, double vuPost, double vuPostFader, double, double, double, bool)
{
    if (LR == 0) {
        setVuPostFaderL(vuPostFader);
        setAuxSendVuPostL(sendLevel(vuPost));
    } else {
        setVuPostFaderR(vuPostFader);
        setAuxSendVuPostR(sendLevel(vuPost));
    }
}

} // namespace Vorp

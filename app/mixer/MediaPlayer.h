#pragma once

#include "mixerlink/MixerValueTable.h"
#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

namespace Vorp {

class MixerConnect;

// The mixer's player and recorder on its USB stick, and the one stereo strip
// of its two player channels "p.0" and "p.1": transport and playlist
// requests, what the mixer reports of the stick, its playlists, the track
// and the player state, and mute, solo, fader, balance, aux sends and
// meters, every change sent to both channels. It talks through the mixer
// link that exists when it is made.
class MediaPlayer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList playList READ playList WRITE setPlayList NOTIFY playListChanged)
    Q_PROPERTY(QStringList tracks READ tracks WRITE setTracks NOTIFY tracksChanged)
    Q_PROPERTY(QString currentTrack READ currentTrack WRITE setCurrentTrack NOTIFY currentTrackChanged)
    Q_PROPERTY(QString currentPlayList READ currentPlayList WRITE setCurrentPlayList NOTIFY currentPlayListChanged)
    Q_PROPERTY(bool recEnabled READ recEnabled WRITE setRecEnabled NOTIFY recEnabledChanged)
    Q_PROPERTY(bool isRecordingActive READ isRecordingActive WRITE setIsRecordingActive NOTIFY isRecordingActiveChanged)
    Q_PROPERTY(bool isUSBPresent READ isUSBPresent WRITE setIsUSBPresent NOTIFY isUSBPresentChanged)
    Q_PROPERTY(int playerState READ playerState WRITE setPlayerState NOTIFY playerStateChanged)
    Q_PROPERTY(double vuPostFaderR READ vuPostFaderR WRITE setVuPostFaderR NOTIFY vuPostFaderRChanged)
    Q_PROPERTY(double vuPostFaderL READ vuPostFaderL WRITE setVuPostFaderL NOTIFY vuPostFaderLChanged)
    Q_PROPERTY(bool mute READ mute WRITE setMute NOTIFY muteChanged)
    Q_PROPERTY(bool solo READ solo WRITE setSolo NOTIFY soloChanged)
    Q_PROPERTY(double gain READ gain WRITE setGain NOTIFY gainChanged)
    Q_PROPERTY(double pan READ pan WRITE setPan NOTIFY panChanged)
    Q_PROPERTY(double auxSendGain READ auxSendGain WRITE setAuxSendGain NOTIFY auxSendGainChanged)
    Q_PROPERTY(bool auxSendMute READ auxSendMute WRITE setAuxSendMute NOTIFY auxSendMuteChanged)
    Q_PROPERTY(bool auxSendPrePost READ auxSendPrePost WRITE setAuxSendPrePost NOTIFY auxSendPrePostChanged)
    Q_PROPERTY(double auxSendVuPostL READ auxSendVuPostL WRITE setAuxSendVuPostL NOTIFY auxSendVuPostLChanged)
    Q_PROPERTY(double auxSendVuPostR READ auxSendVuPostR WRITE setAuxSendVuPostR NOTIFY auxSendVuPostRChanged)
    Q_PROPERTY(int selectedAuxIndex READ selectedAuxIndex WRITE setSelectedAuxIndex NOTIFY selectedAuxIndexChanged)

public:
    enum PlayerStates
    {
        STOP = 0,
        PAUSE = 2,
        PLAY = 3
    };
    Q_ENUM(PlayerStates)

    explicit MediaPlayer(QObject* parent = nullptr);

    QStringList playList() const { return m_playList; }
    QStringList tracks() const { return m_tracks; }
    QString currentTrack() const { return m_currentTrack; }
    QString currentPlayList() const { return m_currentPlayList; }
    bool recEnabled() const { return m_recEnabled; }
    bool isRecordingActive() const { return m_isRecordingActive; }
    bool isUSBPresent() const { return m_isUSBPresent; }
    int playerState() const { return m_playerState; }
    double vuPostFaderR() const { return m_vuPostFaderR; }
    double vuPostFaderL() const { return m_vuPostFaderL; }
    bool mute() const { return m_mute; }
    bool solo() const { return m_solo; }
    double gain() const { return m_gain; }
    double pan() const { return m_pan; }
    // The entries of the selected aux; the initial values when none is stored.
    double auxSendGain() const
    {
        return m_auxSendGains.value(m_selectedAuxIndex, MixerValueTable::initial("auxSendGain"));
    }
    bool auxSendMute() const
    {
        return m_auxSendMutes.value(m_selectedAuxIndex, MixerValueTable::initiallyOn("auxSendMute"));
    }
    bool auxSendPrePost() const
    {
        return m_auxSendPrePosts.value(m_selectedAuxIndex, MixerValueTable::initiallyOn("auxSendPrePost"));
    }
    double auxSendVuPostL() const { return m_auxSendVuPostL; }
    double auxSendVuPostR() const { return m_auxSendVuPostR; }
    int selectedAuxIndex() const { return m_selectedAuxIndex; }

    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void next();
    Q_INVOKABLE void prev();
    // Only while the mixer accepts a recording.
    Q_INVOKABLE void recordToggle();
    Q_INVOKABLE void getPlaylist();
    Q_INVOKABLE void getTracks();
    Q_INVOKABLE void getTracksForPlayList(const QString& playList);
    // Nothing without a playlist name.
    Q_INVOKABLE void switchTrack(const QString& playListName, const QString& trackName);
    Q_INVOKABLE void usbMounts();

public slots:
    // The reply's fields: the reply word goes (and, for tracks, the playlist named).
    void setPlayList(const QStringList& playList);
    void setTracks(const QStringList& tracks);
    // Announce every call.
    void setCurrentTrack(const QString& currentTrack);
    void setCurrentPlayList(const QString& currentPlayList);
    void setRecEnabled(bool recEnabled);
    // When a recording ends the playlists are asked for again.
    void setIsRecordingActive(bool isRecordingActive);
    void setIsUSBPresent(bool isUSBPresent);
    // An unknown state is kept as STOP; the argument is announced as given.
    void setPlayerState(int playerState);
    void setVuPostFaderR(double vuPostFaderR);
    void setVuPostFaderL(double vuPostFaderL);

    void setMute(bool mute, bool fromDevice = false);
    void setSolo(bool solo, bool fromDevice = false);
    void setGain(double gain, bool fromDevice = false);
    // A balance over the two channels; the mixer's channel pans are not
    // turned back into one.
    void setPan(double pan, bool fromDevice = false);
    void setAuxSendGain(double auxSendGain, bool fromDevice = false);
    void setAuxSendMute(bool auxSendMute, bool fromDevice = false);
    void setAuxSendPrePost(bool auxSendPrePost, bool fromDevice = false);
    // The mixer's reports for aux buses 0 to 19.
    void setAuxSendGain(int auxIndex, double value);
    void setAuxSendMute(int auxIndex, bool value);
    void setAuxSendPrePost(int auxIndex, bool value);
    void setAuxSendVuPostL(double auxSendVuPostL);
    void setAuxSendVuPostR(double auxSendVuPostR);
    // Announces the index and the aux's send values every call.
    void setSelectedAuxIndex(int selectedAuxIndex);

    void updatePlayList();
    void handleUSBCommands(const QByteArray& line);
    void handleVarCommands(const QByteArray& line);
    void handlePlayerCommands(const QByteArray& line);
    // One player channel's meters: LR 0 is p.0, any other p.1.
    void updateVuMeters(int LR, double vuPre, double vuPost, double vuPostFader, double vuGateIn, double vuCompOut,
        double vuCompMeter, bool gated);
    // Asks for the stick unless offline; each handshake with a mixer calls it.
    void reQueryMediaStatus(bool offline);

signals:
    void playListChanged(const QStringList& playList);
    void tracksChanged(const QStringList& tracks);
    void currentTrackChanged(const QString& currentTrack);
    void currentPlayListChanged(const QString& currentPlayList);
    void recEnabledChanged(bool recEnabled);
    void isRecordingActiveChanged(bool isRecordingActive);
    void isUSBPresentChanged(bool isUSBPresent);
    void playerStateChanged(int playerState);
    void vuPostFaderRChanged(double vuPostFaderR);
    void vuPostFaderLChanged(double vuPostFaderL);
    void muteChanged(bool mute);
    void soloChanged(bool solo);
    void gainChanged(double gain);
    void panChanged(double pan);
    void auxSendGainChanged(double auxSendGain);
    void auxSendMuteChanged(bool auxSendMute);
    void auxSendPrePostChanged(bool auxSendPrePost);
    void auxSendVuPostLChanged(double auxSendVuPostL);
    void auxSendVuPostRChanged(double auxSendVuPostR);
    void selectedAuxIndexChanged(int selectedAuxIndex);

private:
    void send(const QByteArray& line) const;
    // A request word with text fields; refused when a field would split the line.
    void sendCommand(const QByteArray& word, const QStringList& fields) const;
    // The same parameter line to p.0, then p.1.
    void sendBoth(const QByteArray& suffix, const QByteArray& value) const;
    double sendLevel(double vuPost) const;
    void forgetStick();

    QPointer<MixerConnect> m_link;
    QStringList m_playList;
    QStringList m_tracks;
    QString m_loadedTrack;
    QString m_currentPlayList;
    QString m_currentTrack;
    int m_playerState = STOP;
    // Asked for and not yet answered.
    bool m_playListsAsked = false;
    bool m_allTracksAsked = false;
    bool m_recEnabled = false;
    bool m_isRecordingActive = false;
    bool m_isUSBPresent = false;
    bool m_mute = MixerValueTable::initiallyOn("mute");
    bool m_solo = MixerValueTable::initiallyOn("solo");
    double m_gain = MixerValueTable::initial("gain");
    double m_pan = MixerValueTable::initial("pan");
    double m_vuPostFaderL = 0;
    double m_vuPostFaderR = 0;
    int m_selectedAuxIndex = -1;
    QMap<int, double> m_auxSendGains;
    QMap<int, bool> m_auxSendMutes;
    QMap<int, bool> m_auxSendPrePosts;
    double m_auxSendVuPostL = 0;
    double m_auxSendVuPostR = 0;
};

} // namespace Vorp

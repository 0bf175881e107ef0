#pragma once

#include "ChModel.h"

#include <QtCore/QUuid>

namespace Vorp {

// One strip of the mixer: an input, the player, an effect return or a group
// or pair master. So far its key, the drum-kit parent link, its channel
// number, mute and solo, the preamp (input gain, phantom power, hi-Z,
// polarity), the user's name, the mute groups and the pre-fader meter.
class MixerChModel : public ChModel
{
    Q_OBJECT
    Q_PROPERTY(double inputGain READ inputGain WRITE setInputGain NOTIFY inputGainChanged)
    Q_PROPERTY(bool phantom READ phantom WRITE setPhantom NOTIFY phantomChanged)
    Q_PROPERTY(bool hiZ READ hiZ WRITE setHiZ NOTIFY hiZChanged)
    Q_PROPERTY(bool invert READ invert WRITE setInvert NOTIFY invertChanged)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userNameChanged)
    Q_PROPERTY(quint64 muteGroups READ muteGroups WRITE setMuteGroupVal NOTIFY muteGroupsChanged)
    Q_PROPERTY(double vuPre READ vuPre WRITE setVuPre NOTIFY vuPreChanged)

public:
    // With a new key.
    explicit MixerChModel(MixerModel* parent);
    MixerChModel(const QUuid& key, MixerModel* parent);

    QUuid key() const { return m_key; }
    // The strip this one belongs to as a drum-kit child; null when none.
    QUuid parentKey() const { return m_parentKey; }
    void setParentKey(const QUuid& key) { m_parentKey = key; }
    // That strip of the same mixer; null when the key is null or no strip has it.
    MixerChModel* parentChannel() const;

    double inputGain() const { return m_inputGain; }
    bool phantom() const { return m_phantom; }
    bool hiZ() const { return m_hiZ; }
    bool invert() const { return m_invert; }
    QString userName() const { return m_userName; }
    quint64 muteGroups() const { return m_muteGroups; }
    double vuPre() const { return m_vuPre; }

public slots:
    void setChannelIndex(int channelIndex) override;
    void setMute(bool mute, bool fromDevice = false, bool fromCache = false) override;
    void setSolo(bool solo, bool fromDevice = false, bool fromCache = false) override;
    // The input's and the preamp's path; nothing is sent while LanBus
    // discovery owns the preamps.
    void setInputGain(double inputGain, bool fromDevice = false, bool fromCache = false);
    void setPhantom(bool phantom, bool fromDevice = false, bool fromCache = false);
    void setHiZ(bool hiZ, bool fromDevice = false);
    void setInvert(bool invert, bool fromDevice = false);
    // A name that cannot travel in one line field changes nothing.
    virtual void setUserName(const QString& userName, bool fromDevice = false, bool fromCache = false);
    void setMuteGroupVal(quint64 muteGroups, bool fromDevice = false);
    void setVuPre(double vuPre);

signals:
    void inputGainChanged();
    void inputGainInDb(double val);
    void phantomChanged();
    void hiZChanged();
    void invertChanged();
    void userNameChanged();
    void muteGroupsChanged();
    void vuPreChanged(double vuPre);

private:
    bool inLanBusMode() const;

    QUuid m_key;
    QUuid m_parentKey;
    double m_inputGain = 0;
    bool m_phantom = false;
    bool m_hiZ = false;
    bool m_invert = false;
    QString m_userName;
    quint64 m_muteGroups = 0;
    double m_vuPre = 0;
};

} // namespace Vorp

#pragma once

#include "ChModel.h"
#include "mixerlink/InstrumentBase.h"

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
    Q_PROPERTY(Vorp::InstrumentBase::Instrument instrument READ instrument NOTIFY instrumentChanged)
    Q_PROPERTY(QString typeName READ typeName WRITE setTypeName NOTIFY typeNameChanged)
    Q_PROPERTY(QString inputName READ inputName WRITE setInputName NOTIFY inputNameChanged)
    Q_PROPERTY(QString presetName READ presetName WRITE setPresetName NOTIFY presetNameChanged)
    Q_PROPERTY(QString inputGaininDb READ inputGaininDb NOTIFY inputGaininDbChanged)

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
    InstrumentBase::Instrument instrument() const { return m_instrument; }
    InstrumentBase::InstrumentType instrumentType() const { return m_instrumentType; }
    QString typeName() const { return m_typeName; }
    QString inputName() const { return m_inputName; }
    QString presetName() const { return m_presetName; }
    // The input gain in dB as the strip shows it ("+0 dB", "-40.0 dB").
    QString inputGaininDb() const { return m_inputGaininDb; }

    // Gives the strip an instrument of the catalogue: its name, image and
    // colour; with no stored preset of the strip's LanBus device, an input
    // name and the instrument's default preset. An instrument the catalogue
    // lacks changes nothing but the values and is not sent.
    void setInstrument(int instrument, int instrumentType, bool fromDevice = false, bool fromCache = false);
    // Back to a strip without instrument; sending and files are the caller's.
    void clearChannel();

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
    void setTypeName(const QString& typeName);
    // A name that cannot travel in one line field changes nothing.
    void setInputName(const QString& inputName, bool fromDevice = false, bool fromCache = false);
    void setPresetName(const QString& presetName, bool fromCache = false);
    void setInputGainInDb(double val);
    // The mixer type word the dB text follows.
    void getWMType(const QString& wmType);
    // The mixer's instrument word ("Vocal:Female") for the input of that number.
    void onSetInstrumentTextFromDevice(int index, const QString& instrumentText);
    // Tells the mixer the strip has no instrument.
    void resetInstrumentInDevice();
    // Back to an empty input strip, as the strip list is rebuilt.
    void resetStrip();

signals:
    void inputGainChanged();
    void inputGainInDb(double val);
    void phantomChanged();
    void hiZChanged();
    void invertChanged();
    void userNameChanged();
    void muteGroupsChanged();
    void vuPreChanged(double vuPre);
    void instrumentChanged();
    void typeNameChanged(const QString& typeName);
    void inputNameChanged(const QString& inputName);
    void presetNameChanged(const QString& presetName);
    void inputGaininDbChanged();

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
    InstrumentBase::Instrument m_instrument = InstrumentBase::UnKnown;
    InstrumentBase::InstrumentType m_instrumentType = InstrumentBase::InstrNone;
    QString m_typeName;
    QString m_inputName;
    QString m_presetName;
    QString m_inputGaininDb;
    QString m_deviceId;
    QString m_mixerTypeWord;
};

} // namespace Vorp

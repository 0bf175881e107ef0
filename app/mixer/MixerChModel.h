#pragma once

#include "ChModel.h"
#include "FXChannel.h"
#include "mixer/InstrumentBase.h"

#include "mixerlink/MixerValueTable.h"
#include <QtCore/QJsonObject>
#include <QtCore/QUuid>
#include <QtGui/QColor>

namespace Vorp {

class PresetCh;

// One strip of the mixer: an input, the player, an effect return or a group
// or pair master. Adds to the channel its key and drum-kit parent, the
// instrument from the catalogue, the preamp (input gain, phantom power,
// hi-Z, polarity) with its dB text, the input's and the user's names, the
// pair, group and mute-group fields, the loaded preset, the LanBus device
// feeding the input, the strip's look, and the effect type of a return.
class MixerChModel : public ChModel
{
    Q_OBJECT
    Q_PROPERTY(
        Vorp::InstrumentBase::Instrument instrument READ instrument WRITE setInstrumentValue NOTIFY instrumentChanged)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userNameChanged)
    Q_PROPERTY(QString typeName READ typeName WRITE setTypeName NOTIFY typeNameChanged)
    Q_PROPERTY(bool hasMonitor READ hasMonitor WRITE setHasMonitor NOTIFY hasMonitorChanged)
    Q_PROPERTY(bool showControls READ showControls WRITE setShowControls NOTIFY showControlsChanged)
    Q_PROPERTY(bool isVisible READ isVisible WRITE setIsVisible NOTIFY isVisibleChanged)
    Q_PROPERTY(bool auxSendPost READ auxSendPost WRITE setAuxSendPost NOTIFY auxSendPostChanged)
    Q_PROPERTY(bool isDrumKit READ isDrumKit STORED false)
    Q_PROPERTY(bool isChild READ isChild STORED false)
    Q_PROPERTY(bool isParent READ isParent STORED false)
    Q_PROPERTY(bool isInDrumKit READ isInDrumKit STORED false)
    Q_PROPERTY(int group READ group WRITE setGroup NOTIFY groupChanged)
    Q_PROPERTY(int stereoIndex READ stereoIndex WRITE setStereoIndex NOTIFY stereoIndexChanged)
    Q_PROPERTY(bool muteGroup1 READ muteGroup1 NOTIFY muteGroupsChanged)
    Q_PROPERTY(bool muteGroup2 READ muteGroup2 NOTIFY muteGroupsChanged)
    Q_PROPERTY(bool muteGroup3 READ muteGroup3 NOTIFY muteGroupsChanged)
    Q_PROPERTY(bool muteGroup4 READ muteGroup4 NOTIFY muteGroupsChanged)
    Q_PROPERTY(bool muteGroup5 READ muteGroup5 NOTIFY muteGroupsChanged)
    Q_PROPERTY(bool muteGroup6 READ muteGroup6 NOTIFY muteGroupsChanged)
    Q_PROPERTY(QColor bgndColor READ bgndColor NOTIFY bgndColorChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY borderColorChanged)
    Q_PROPERTY(bool auxVisible READ auxVisible NOTIFY auxVisibleChanged)
    Q_PROPERTY(bool userNameVisible READ userNameVisible NOTIFY userNameVisibleChanged)
    Q_PROPERTY(bool showFader READ showFader NOTIFY showFaderChanged)
    Q_PROPERTY(bool parentSelected READ parentSelected NOTIFY parentSelectedChanged)
    Q_PROPERTY(double inputGain READ inputGain WRITE setInputGain NOTIFY inputGainChanged)
    Q_PROPERTY(QString inputGaininDb READ inputGaininDb NOTIFY inputGaininDbChanged)
    Q_PROPERTY(double vuPre READ vuPre WRITE setVuPre NOTIFY vuPreChanged)
    Q_PROPERTY(bool hiZ READ hiZ WRITE setHiZ NOTIFY hiZChanged)
    Q_PROPERTY(bool phantom READ phantom WRITE setPhantom NOTIFY phantomChanged)
    Q_PROPERTY(bool invert READ invert WRITE setInvert NOTIFY invertChanged)
    Q_PROPERTY(QString deviceId READ deviceId WRITE setDeviceId NOTIFY deviceIdChanged)
    Q_PROPERTY(QString presetName READ presetNameText WRITE setPresetName NOTIFY presetNameChanged)
    Q_PROPERTY(QString inputName READ inputNameText WRITE setInputName NOTIFY inputNameChanged)
    Q_PROPERTY(bool isFactoryPreset READ isFactoryPreset WRITE setIsFactoryPreset NOTIFY isFactoryPresetChanged)
    Q_PROPERTY(
        int selectedPresetIndex READ selectedPresetIndex WRITE setSelectedPresetIndex NOTIFY selectedPresetIndexChanged)
    Q_PROPERTY(bool selectedforGrouping READ selectedforGrouping WRITE setSelectedforGrouping NOTIFY
            selectedforGroupingChanged)
    Q_PROPERTY(bool lanBusDevice READ lanBusDevice WRITE setLanBusDevice NOTIFY lanBusDeviceChanged)
    Q_PROPERTY(double gRatio READ gRatio WRITE setGRatio NOTIFY gRatioChanged)
    Q_PROPERTY(double vuPreL READ vuPreL WRITE setVuPreL NOTIFY vuPreLChanged)
    Q_PROPERTY(double vuPostL READ vuPostL WRITE setVuPostL NOTIFY vuPostLChanged)
    Q_PROPERTY(double vuPostFaderL READ vuPostFaderL WRITE setVuPostFaderL NOTIFY vuPostFaderLChanged)
    Q_PROPERTY(double vuPreR READ vuPreR WRITE setVuPreR NOTIFY vuPreRChanged)
    Q_PROPERTY(double vuPostR READ vuPostR WRITE setVuPostR NOTIFY vuPostRChanged)
    Q_PROPERTY(double vuPostFaderR READ vuPostFaderR WRITE setVuPostFaderR NOTIFY vuPostFaderRChanged)
    Q_PROPERTY(int fxChannelIndex READ fxChannelIndex WRITE setFxChannelIndex NOTIFY fxChannelIndexChanged)
    Q_PROPERTY(Vorp::FXChannel::FXChType fxType READ fxType WRITE setFxType NOTIFY fxTypeChanged)

public:
    enum ProcMode
    {
        MChNone = 0,
        MChFX = 1,
        MChDynamics = 2,
        MChDelay = 3,
        MChInput = 4
    };
    Q_ENUM(ProcMode)

    // With a new key.
    explicit MixerChModel(MixerModel* parent);
    MixerChModel(const QUuid& key, MixerModel* parent);

    QUuid key() const { return m_key; }
    // The strip this one belongs to as a drum-kit child; null when none.
    QUuid parentKey() const { return m_parentKey; }
    void setParentKey(const QUuid& key) { m_parentKey = key; }
    // That strip of the same mixer, in channel order; null when the key is
    // null or no strip has it.
    MixerChModel* parentChannel() const;
    // The mixer's strips whose parent is this one, in channel order.
    QList<MixerChModel*> childChannels() const;
    bool isChild() const { return !m_parentKey.isNull(); }
    bool isInDrumKit() const { return parentChannel() != nullptr; }
    bool isParent() const;
    bool isDrumKit() const;

    double inputGain() const { return m_inputGain; }
    bool phantom() const { return m_phantom; }
    bool hiZ() const { return m_hiZ; }
    bool invert() const { return m_invert; }
    QString userName() const { return m_userName; }
    quint64 muteGroups() const { return m_muteGroups; }
    Q_INVOKABLE bool muteGroup(int group) const { return group >= 0 && group < 64 && (m_muteGroups >> group) & 1U; }
    bool muteGroup1() const { return muteGroup(0); }
    bool muteGroup2() const { return muteGroup(1); }
    bool muteGroup3() const { return muteGroup(2); }
    bool muteGroup4() const { return muteGroup(3); }
    bool muteGroup5() const { return muteGroup(4); }
    bool muteGroup6() const { return muteGroup(5); }
    double vuPre() const { return m_vuPre; }
    InstrumentBase::Instrument instrument() const { return m_instrument; }
    InstrumentBase::InstrumentType instrumentType() const { return m_instrumentType; }
    QString typeName() const { return m_typeName; }
    // The stored names; the properties show "None" and "No Preset" for none.
    QString inputName() const { return m_inputName; }
    QString presetName() const { return m_presetName; }
    QString inputNameText() const;
    QString presetNameText() const;
    // The input gain in dB as the strip shows it ("+0 dB", "-40.0 dB").
    QString inputGaininDb() const { return m_inputGaininDb; }
    bool hasMonitor() const { return m_hasMonitor; }
    bool showControls() const { return m_showControls; }
    bool isVisible() const { return m_isVisible; }
    bool auxSendPost() const { return m_auxSendPost; }
    int group() const { return m_group; }
    bool isInGroup() const { return m_group >= 0; }
    int stereoIndex() const { return m_stereoIndex; }
    Q_INVOKABLE bool isPaired() const { return m_stereoIndex != -1; }
    QString deviceId() const { return m_deviceId; }
    bool isFactoryPreset() const { return m_isFactoryPreset; }
    bool selectedforGrouping() const { return m_selectedforGrouping; }
    bool lanBusDevice() const { return m_lanBusDevice; }
    double gRatio() const { return m_gRatio; }
    double vuPreL() const { return m_vuPreL; }
    double vuPostL() const { return m_vuPostL; }
    double vuPostFaderL() const { return m_vuPostFaderL; }
    double vuPreR() const { return m_vuPreR; }
    double vuPostR() const { return m_vuPostR; }
    double vuPostFaderR() const { return m_vuPostFaderR; }
    int fxChannelIndex() const { return m_fxChannelIndex; }
    QString mixerTypeWord() const { return m_mixerTypeWord; }

    QColor bgndColor() const;
    QColor borderColor() const;
    bool auxVisible() const;
    bool userNameVisible() const;
    bool parentSelected() const;

    // The one count of ticked strips all strips share; never below 0.
    static int selectedChannelCount();
    // Sets the shared count to 0 (the root model's strips were all unticked
    // or went).
    static void forgetSelectedChannels();

    Preset* preset() const override;
    PresetCh* channelPreset() const { return m_channelPreset; }
    // "key" and, for a drum-kit child, "parent" besides the stored properties.
    QVariant toVariant() const override;
    void fromVariant(const QVariant& variant) override;

    // Gives the strip an instrument of the catalogue: its name, image and
    // colour; with no stored preset of the strip's LanBus device, an input
    // name and the instrument's default preset. An instrument the catalogue
    // lacks changes nothing but the values and is not sent.
    void setInstrument(int instrument, int instrumentType, bool fromDevice = false, bool fromCache = false);
    // Back to a strip without instrument, as a strip is removed. fromDevice:
    // the mixer reported the input empty; its name there is not the user's
    // to blank, so it is kept and not sent.
    void clearChannel(bool removeChannelPreset = false, bool removeChannelInstrument = false, bool fromDevice = false);
    // A saved channel preset to the strip's three channel presets, and its
    // name to the strip; a refused preset leaves the strip as it was.
    void restoreChannelPreset(const QString& presetName, const QJsonObject& data, bool factory);

public slots:
    void setSelected(bool selected) override;
    void setChannelIndex(int channelIndex) override;
    void setMute(bool mute, bool fromDevice = false, bool fromCache = false) override;
    void setSolo(bool solo, bool fromDevice = false, bool fromCache = false) override;
    // The input's and the preamp's path; nothing is sent while LanBus
    // discovery owns the preamps.
    void setInputGain(double inputGain, bool fromDevice = false, bool fromCache = false);
    void setPhantom(bool phantom, bool fromDevice = false, bool fromCache = false);
    // The preamp lines alone, for LanBus discovery: no test, nothing stored.
    void setLanBusInputGain(double inputGain);
    void sendPhantom(bool phantom);
    void setHiZ(bool hiZ, bool fromDevice = false);
    void setInvert(bool invert, bool fromDevice = false);
    // A name that cannot travel in one line field changes nothing.
    virtual void setUserName(const QString& userName, bool fromDevice = false, bool fromCache = false);
    void setMuteGroupVal(quint64 muteGroups, bool fromDevice = false);
    // Sets or clears one mute group (0-based) and sends the mask.
    void setMuteGroup(int group, bool on);
    // Tells the mixer unless fromDevice; a strip without instrument that
    // joins a group becomes a "Line In" strip.
    void setGroup(int group, bool fromDevice = false, bool fromCache = false);
    void setStereoIndex(int stereoIndex, bool fromDevice = false, bool fromCache = false);
    // A strip without instrument that joins a pair as its second leg becomes
    // a "Line In" strip.
    void setPairId(int pairId, bool isPairMaster = false);
    int getPairId() const { return m_pairId; }
    void setVuPre(double vuPre);
    void setTypeName(const QString& typeName);
    // A name that cannot travel in one line field changes nothing.
    void setInputName(const QString& inputName, bool fromDevice = false, bool fromCache = false);
    void setPresetName(const QString& presetName, bool fromCache = false);
    void setIsFactoryPreset(bool isFactoryPreset, bool fromCache = false);
    void setSelectedPresetIndex(int selectedPresetIndex, bool fromCache = false);
    int selectedPresetIndex() const { return m_selectedPresetIndex; }
    // The index of the strip's preset name in its channel preset's list.
    void setPresetIndex();
    void setPrevPreset() { }
    void setNextPreset() { }
    void setInputGainInDb(double val);
    // The mixer type word the dB text follows.
    void getWMType(const QString& wmType);
    // The mixer's instrument word ("Vocal:Female") for the input of that number.
    void onSetInstrumentTextFromDevice(int index, const QString& instrumentText);
    // Tells the mixer the strip has no instrument.
    void resetInstrumentInDevice();
    // Tells the mixer the strip's instrument again; nothing without one.
    void sendInstrument();
    // Back to an empty input strip, as the strip list is rebuilt.
    void resetStrip();
    void setDeviceId(const QString& deviceId);
    void setLanBusDevice(bool lanBusDevice);
    void setHasMonitor(bool hasMonitor);
    void setShowControls(bool showControls);
    void setIsVisible(bool isVisible);
    void setAuxSendPost(bool auxSendPost);
    void setSelectedforGrouping(bool selectedforGrouping);
    void setSelectedChannelCount(int count);
    void setGRatio(double gRatio);
    void setVuPreL(double meter);
    void setVuPostL(double meter);
    void setVuPostFaderL(double meter);
    void setVuPreR(double meter);
    void setVuPostR(double meter);
    void setVuPostFaderR(double meter);
    void setFxChannelIndex(int fxChannelIndex);
    // With an effect preset, the type's preset, default, colour, name and image.
    void setFxType(Vorp::FXChannel::FXChType fxType);
    // The type as setFxType takes it, but the effect preset only names the
    // type's default and recalls nothing: the effect's parameters stay.
    void followFxType(Vorp::FXChannel::FXChType fxType);
    Vorp::FXChannel::FXChType fxType() const { return m_fxType; }
    bool showFader() const;

signals:
    void instrumentChanged();
    void userNameChanged();
    void typeNameChanged(const QString& typeName);
    void hasMonitorChanged();
    void showControlsChanged();
    void isVisibleChanged();
    void auxSendPostChanged();
    void groupChanged();
    void stereoIndexChanged(int stereoIndex);
    void muteGroupsChanged();
    void devMuteGroupsChanged();
    void muteGroup1Changed();
    void muteGroup2Changed();
    void muteGroup3Changed();
    void muteGroup4Changed();
    void muteGroup5Changed();
    void muteGroup6Changed();
    void bgndColorChanged();
    void borderColorChanged();
    void auxVisibleChanged();
    void userNameVisibleChanged();
    void showFaderChanged();
    void parentSelectedChanged();
    void inputGainChanged();
    void inputGainInDb(double val);
    void inputGaininDbChanged();
    void vuPreChanged(double vuPre);
    void hiZChanged();
    void phantomChanged();
    void invertChanged();
    void deviceIdChanged(const QString& deviceId);
    void presetNameChanged(const QString& presetName);
    void inputNameChanged(const QString& inputName);
    void isFactoryPresetChanged(bool isFactoryPreset);
    void selectedPresetIndexChanged(int selectedPresetIndex);
    void selectedforGroupingChanged(bool selectedforGrouping);
    void lanBusDeviceChanged(bool lanBusDevice);
    void gRatioChanged(double gRatio);
    void vuPreLChanged(double vuPreL);
    void vuPostLChanged(double vuPostL);
    void vuPostFaderLChanged(double vuPostFaderL);
    void vuPreRChanged(double vuPreR);
    void vuPostRChanged(double vuPostR);
    void vuPostFaderRChanged(double vuPostFaderR);
    void fxChannelIndexChanged(int fxChannelIndex);
    void fxTypeChanged(Vorp::FXChannel::FXChType fxType);

private:
    // Stores the type, and for an effect its look and its preset's type;
    // the name of the type's default preset, empty for no effect.
    QString takeFxType(FXChannel::FXChType fxType);
    bool inLanBusMode() const;
    // The QML write of instrument: a user's choice without type.
    void setInstrumentValue(int instrument) { setInstrument(instrument, InstrumentBase::InstrNone, false, false); }
    // The preamp's channel-store step: in LanBus mode a strip with a device
    // records only the user's values, before storing them.
    bool recordsPreampBefore() const;
    void takeDefaultInstrument();
    void sendPreamp(const QByteArray& name, const QByteArray& value);

    QUuid m_key;
    QUuid m_parentKey;
    InstrumentBase::Instrument m_instrument = InstrumentBase::UnKnown;
    InstrumentBase::InstrumentType m_instrumentType = InstrumentBase::InstrNone;
    QString m_typeName;
    bool m_hasMonitor = false;
    bool m_showControls = false;
    bool m_isVisible = true;
    bool m_auxSendPost = false;
    int m_group = MixerValueTable::initialIndex("group");
    quint64 m_muteGroups = static_cast<quint64>(MixerValueTable::initial("muteGroups"));
    double m_inputGain = MixerValueTable::initial("inputGain");
    QString m_inputGaininDb;
    double m_vuPre = 0;
    bool m_hiZ = MixerValueTable::initiallyOn("hiZ");
    bool m_phantom = MixerValueTable::initiallyOn("phantom");
    bool m_invert = MixerValueTable::initiallyOn("invert");
    QString m_deviceId;
    QString m_presetName;
    QString m_inputName;
    bool m_isFactoryPreset = MixerValueTable::initiallyOn("isFactoryPreset");
    int m_selectedPresetIndex = MixerValueTable::initialIndex("selectedPresetIndex");
    bool m_selectedforGrouping = false;
    int m_stereoIndex = MixerValueTable::initialIndex("stereoIndex");
    int m_pairId = MixerValueTable::initialIndex("pairId");
    bool m_lanBusDevice = false;
    double m_gRatio = 0;
    QString m_mixerTypeWord;
    double m_vuPreL = 0;
    double m_vuPostL = 0;
    double m_vuPostFaderL = 0;
    double m_vuPreR = 0;
    double m_vuPostR = 0;
    double m_vuPostFaderR = 0;
    QString m_userName;
    int m_fxChannelIndex = -1;
    FXChannel::FXChType m_fxType = FXChannel::FXReverb;
    PresetCh* m_channelPreset = nullptr;
};

} // namespace Vorp

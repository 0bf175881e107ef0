#pragma once

#include "ChannelInfo.h"
#include "CompressorModel.h"
#include "core/Serializable.h"
#include "equaliser/EqModel.h"
#include "presets/PresetFx.h"

#include "mixerlink/MixerValueTable.h"
#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace Vorp {

class MixerModel;

// The base of every mixer channel model: the mix parameters every strip
// shows and the one pattern by which their setters decide what goes to the
// mixer. A setter set<X>(value, fromDevice, fromCache):
// - a user change (both false) is sent, stored, announced and recorded in the
//   channel's device file;
// - a mixer report (fromDevice) is stored, announced and recorded, never sent;
// - a push (fromCache) is sent even when unchanged, stored and announced, not
//   recorded.
// Doubles compare as qFuzzyCompare does, so nothing but 0 equals 0. No line is
// built while the channel number is still -1. Every model of the mixer lives
// on the user-interface thread; the link hands its lines over there.
class ChModel : public QObject, public Serializable
{
    Q_OBJECT
    Q_PROPERTY(double gain READ gain WRITE setGain NOTIFY gainChanged)
    Q_PROPERTY(double pan READ pan WRITE setPan NOTIFY panChanged)
    Q_PROPERTY(bool mute READ mute WRITE setMute NOTIFY muteChanged)
    Q_PROPERTY(bool solo READ solo WRITE setSolo NOTIFY soloChanged)
    Q_PROPERTY(double fxReverb READ fxReverb WRITE setFxReverb NOTIFY fxReverbChanged)
    Q_PROPERTY(bool fxReverbMute READ fxReverbMute WRITE setFxReverbMute NOTIFY fxReverbMuteChanged)
    Q_PROPERTY(double fxDelay READ fxDelay WRITE setFxDelay NOTIFY fxDelayChanged)
    Q_PROPERTY(bool fxDelayMute READ fxDelayMute WRITE setFxDelayMute NOTIFY fxDelayMuteChanged)
    Q_PROPERTY(double fxChorus READ fxChorus WRITE setFxChorus NOTIFY fxChorusChanged)
    Q_PROPERTY(bool fxChorusMute READ fxChorusMute WRITE setFxChorusMute NOTIFY fxChorusMuteChanged)
    Q_PROPERTY(double fxRoom READ fxRoom WRITE setFxRoom NOTIFY fxRoomChanged)
    Q_PROPERTY(bool fxRoomMute READ fxRoomMute WRITE setFxRoomMute NOTIFY fxRoomMuteChanged)
    Q_PROPERTY(bool gateBypass READ gateBypass WRITE setGateBypass NOTIFY gateBypassChanged)
    Q_PROPERTY(double gateThreshold READ gateThreshold WRITE setGateThreshold NOTIFY gateThresholdChanged)
    Q_PROPERTY(double gateDepth READ gateDepth WRITE setGateDepth NOTIFY gateDepthChanged)
    Q_PROPERTY(double gateAttack READ gateAttack WRITE setGateAttack NOTIFY gateAttackChanged)
    Q_PROPERTY(double gateRelease READ gateRelease WRITE setGateRelease NOTIFY gateReleaseChanged)
    Q_PROPERTY(double gateHold READ gateHold WRITE setGateHold NOTIFY gateHoldChanged)
    Q_PROPERTY(bool dynBypass READ dynBypass WRITE setDynBypass NOTIFY dynBypassChanged)
    Q_PROPERTY(double dynThreshold READ dynThreshold WRITE setDynThreshold NOTIFY dynThresholdChanged)
    Q_PROPERTY(double dynRatio READ dynRatio WRITE setDynRatio NOTIFY dynRatioChanged)
    Q_PROPERTY(double dynAttack READ dynAttack WRITE setDynAttack NOTIFY dynAttackChanged)
    Q_PROPERTY(double dynRelease READ dynRelease WRITE setDynRelease NOTIFY dynReleaseChanged)
    Q_PROPERTY(double dynGain READ dynGain WRITE setDynGain NOTIFY dynGainChanged)
    Q_PROPERTY(bool dynSoftKnee READ dynSoftKnee WRITE setDynSoftKnee NOTIFY dynSoftKneeChanged)
    Q_PROPERTY(double dynInMeter READ dynInMeter NOTIFY dynInMeterChanged)
    Q_PROPERTY(double dynOutMeter READ dynOutMeter NOTIFY dynOutMeterChanged)
    Q_PROPERTY(double dynCompMeter READ dynCompMeter NOTIFY dynCompMeterChanged)
    Q_PROPERTY(bool eqBypass READ eqBypass WRITE setEqBypass NOTIFY eqBypassChanged)
    Q_PROPERTY(bool dsEnabled READ dsEnabled WRITE setDSEnabled NOTIFY dsEnabledChanged)
    Q_PROPERTY(double auxSendGain READ auxSendGain WRITE setAuxSendGain NOTIFY auxSendGainChanged)
    Q_PROPERTY(bool auxSendMute READ auxSendMute WRITE setAuxSendMute NOTIFY auxSendMuteChanged)
    Q_PROPERTY(bool auxSendPrePost READ auxSendPrePost WRITE setAuxSendPrePost NOTIFY auxSendPrePostChanged)
    Q_PROPERTY(int selectedAuxIndex READ selectedAuxIndex WRITE setSelectedAuxIndex NOTIFY selectedAuxIndexChanged)
    Q_PROPERTY(double vuPost READ vuPost WRITE setVuPost NOTIFY vuPostChanged)
    Q_PROPERTY(double vuPostFader READ vuPostFader WRITE setVuPostFader NOTIFY vuPostFaderChanged)
    Q_PROPERTY(double auxSendVuPost READ auxSendVuPost WRITE setAuxSendVuPost NOTIFY auxSendVuPostChanged)
    Q_PROPERTY(double auxSendVuPostL READ auxSendVuPostL WRITE setAuxSendVuPostL NOTIFY auxSendVuPostLChanged)
    Q_PROPERTY(double auxSendVuPostR READ auxSendVuPostR WRITE setAuxSendVuPostR NOTIFY auxSendVuPostRChanged)
    Q_PROPERTY(
        Vorp::ChannelInfo::ChannelType channelType READ channelType WRITE setChannelType NOTIFY channelTypeChanged)
    Q_PROPERTY(
        Vorp::ChannelInfo::ChannelState channelState READ channelState WRITE setChannelState NOTIFY channelStateChanged)
    Q_PROPERTY(
        Vorp::ChannelInfo::ChannelView channelView READ channelView WRITE setChannelView NOTIFY channelViewChanged)
    Q_PROPERTY(int channelIndex READ channelIndex WRITE setChannelIndex NOTIFY channelIndexChanged)
    Q_PROPERTY(QString imageSource READ imageSource WRITE setImageSource NOTIFY imageSourceChanged)
    Q_PROPERTY(QString colorCoding READ colorCoding WRITE setColorCoding NOTIFY colorCodingChanged)
    Q_PROPERTY(Vorp::Preset* preset READ preset WRITE setPreset NOTIFY presetChanged)
    Q_PROPERTY(Vorp::Preset* eqPreset READ eqPreset WRITE setEqPreset NOTIFY eqPresetChanged)
    Q_PROPERTY(Vorp::Preset* dynPreset READ dynPreset WRITE setDynPreset NOTIFY dynPresetChanged)
    Q_PROPERTY(
        Vorp::PresetFx* fxReturnsPreset READ fxReturnsPreset WRITE setFxReturnsPreset NOTIFY fxReturnsPresetChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(bool channelSelectable READ channelSelectable WRITE setChannelSelectable NOTIFY channelSelectableChanged)
    Q_PROPERTY(bool dragEnabled READ dragEnabled WRITE setDragEnabled NOTIFY dragEnabledChanged)
    Q_PROPERTY(Vorp::CompressorModel* dynModel READ dynModel CONSTANT)
    Q_PROPERTY(Vorp::EqModel* eqModel READ eqModel CONSTANT)

public:
    // Bands 0 to 3 are the parametric bands, 4 the high-pass, 5 the low-pass filter.
    static constexpr int highPassBand = 4;
    static constexpr int lowPassBand = 5;

    // The mixer model is the channel's parent.
    explicit ChModel(MixerModel* mixer);

    MixerModel* mixerModel() const { return m_mixerModel; }
    CompressorModel* dynModel() const { return m_dynModel; }
    EqModel* eqModel() const { return m_eqModel; }

    // The send meter of a channel meter m through a send at level g: the
    // send's gain in dB by the fader law (0 dB at about 0.7647, +10 dB at 1)
    // over 96, added to m and held to 0..2; 0 below 0.001 of either.
    static double sendMeterLevel(double meter, double sendLevel);
    // "b1" to "b4", "hpf", "lpf"; empty for any other band.
    static QByteArray eqBandName(int band);

    double pan() const { return m_pan; }
    double fxReverb() const { return m_fxReverb; }
    bool fxReverbMute() const { return m_fxReverbMute; }
    double fxDelay() const { return m_fxDelay; }
    bool fxDelayMute() const { return m_fxDelayMute; }
    double fxChorus() const { return m_fxChorus; }
    bool fxChorusMute() const { return m_fxChorusMute; }
    double fxRoom() const { return m_fxRoom; }
    bool fxRoomMute() const { return m_fxRoomMute; }
    bool eqBypass() const { return m_eqBypass; }
    bool auxSendMute() const
    {
        return m_auxSendMuteMap.value(m_selectedAuxIndex, MixerValueTable::initiallyOn("auxSendMute"));
    }
    bool auxSendPrePost() const
    {
        return m_auxSendPrePostMap.value(m_selectedAuxIndex, MixerValueTable::initiallyOn("auxSendPrePost"));
    }
    // Per aux bus: the initial values (level 0, not muted, pre) when never
    // reported.
    double auxSendGainAt(int auxIndex) const
    {
        return m_auxSendGainMap.value(auxIndex, MixerValueTable::initial("auxSendGain"));
    }
    bool auxSendMuteAt(int auxIndex) const
    {
        return m_auxSendMuteMap.value(auxIndex, MixerValueTable::initiallyOn("auxSendMute"));
    }
    bool auxSendPrePostAt(int auxIndex) const
    {
        return m_auxSendPrePostMap.value(auxIndex, MixerValueTable::initiallyOn("auxSendPrePost"));
    }
    int selectedAuxIndex() const { return m_selectedAuxIndex; }
    ChannelInfo::ChannelType channelType() const { return m_channelType; }
    ChannelInfo::ChannelState channelState() const { return m_channelState; }
    ChannelInfo::ChannelView channelView() const { return m_channelView; }
    QString imageSource() const { return m_imageSource; }
    QString colorCoding() const { return m_colorCoding; }
    Preset* eqPreset() const { return m_eqPreset; }
    Preset* dynPreset() const { return m_dynPreset; }
    bool selected() const { return m_selected; }
    bool channelSelectable() const { return m_channelSelectable; }
    bool dragEnabled() const { return m_dragEnabled; }

    virtual bool isBefore(const ChModel* other) const;

    virtual bool isEmpty() const { return m_isEmpty; }
    virtual int channelIndex() const { return m_channelIndex; }
    virtual bool mute() const { return m_mute; }
    virtual bool solo() const { return m_solo; }
    virtual double gain() const { return m_gain; }
    virtual double vuPostFader() const { return m_vuPostFader; }
    virtual double vuPost() const { return m_vuPost; }
    virtual double auxSendGain() const
    {
        return m_auxSendGainMap.value(m_selectedAuxIndex, MixerValueTable::initial("auxSendGain"));
    }
    virtual double auxSendVuPost() const { return m_auxSendVuPost; }
    virtual double auxSendVuPostL() const { return m_auxSendVuPostL; }
    virtual double auxSendVuPostR() const { return m_auxSendVuPostR; }
    virtual bool dynBypass() const { return m_dynModel->isBypassed(); }
    virtual double dynThreshold() const { return m_dynModel->threshold(); }
    virtual double dynRatio() const { return m_dynModel->normRatio(); }
    virtual double dynAttack() const { return m_dynModel->attack(); }
    virtual double dynRelease() const { return m_dynModel->release(); }
    virtual double dynGain() const { return m_dynModel->gain(); }
    virtual bool dynSoftKnee() const { return m_dynModel->softKnee(); }
    virtual double dynInMeter() const { return m_dynModel->vuGateIn(); }
    virtual double dynOutMeter() const { return m_dynModel->vuCompOut(); }
    virtual double dynCompMeter() const { return m_dynModel->vuCompMeter(); }
    virtual bool gateBypass() const { return m_gateBypass; }
    virtual double gateThreshold() const { return m_gateThreshold; }
    virtual double gateDepth() const { return m_gateDepth; }
    virtual double gateAttack() const { return m_gateAttack; }
    virtual double gateRelease() const { return m_gateRelease; }
    virtual double gateHold() const { return m_gateHold; }
    virtual PresetFx* fxReturnsPreset() const { return m_fxReturnsPreset; }
    // The stored band value; the initial value (0) when never stored. The
    // equaliser panel reads these when it opens.
    Q_INVOKABLE virtual double eqGain(int band) const
    {
        return eqParam(band, "gain", MixerValueTable::initial("eqGain"));
    }
    Q_INVOKABLE virtual double eqFreq(int band) const
    {
        return eqParam(band, "freq", MixerValueTable::initial("eqFreq"));
    }
    Q_INVOKABLE virtual double eqQ(int band) const { return eqParam(band, "q", MixerValueTable::initial("eqQ")); }
    // The stored band value; when never stored 1 for "q", else 0.
    Q_INVOKABLE virtual double eqParams(int band, const QString& param) const;
    Q_INVOKABLE virtual double dsFreq() const { return m_dsFreq; }
    Q_INVOKABLE virtual double dsThreshold() const { return m_dsThreshold; }
    Q_INVOKABLE virtual double dsRatio() const { return m_dsRatio; }
    virtual bool dsEnabled() const { return m_dsEnabled; }
    virtual Preset* preset() const { return m_preset; }

    QVariant toVariant() const override;
    void fromVariant(const QVariant& variant) override;

public slots:
    // Announces every call, changed or not.
    virtual void setSelected(bool selected);
    // Stored without a signal.
    virtual void setIsEmpty(bool isEmpty) { m_isEmpty = isEmpty; }
    virtual void setChannelType(Vorp::ChannelInfo::ChannelType channelType);
    virtual void setImageSource(const QString& imageSource);
    virtual void setColorCoding(const QString& colorCoding);
    // The channel number exists only through a subclass: nothing here.
    virtual void setChannelIndex(int channelIndex);
    virtual void setChannelState(Vorp::ChannelInfo::ChannelState channelState);
    virtual void setChannelView(Vorp::ChannelInfo::ChannelView channelView);

    // Mute and solo exist only through a subclass: nothing here.
    virtual void setMute(bool mute, bool fromDevice = false, bool fromCache = false);
    virtual void setSolo(bool solo, bool fromDevice = false, bool fromCache = false);
    virtual void setGain(double gain, bool fromDevice = false, bool fromCache = false);
    virtual void setPan(double pan, bool fromDevice = false, bool fromCache = false);

    virtual void setVuPost(double vuPost);
    virtual void setVuPostFader(double vuPostFader);

    // The send to one aux bus: a user change or push only sends (the echo or
    // the mixer's report stores it); a report is kept for buses 0..19.
    virtual void setAuxSendMute(int auxIndex, bool value, bool fromDevice = false, bool fromCache = false);
    // The send to the selected aux bus.
    virtual void setAuxSendMute(bool value, bool fromDevice = false, bool fromCache = false);
    virtual void setAuxSendPrePost(bool value, bool fromDevice = false, bool fromCache = false);
    virtual void setAuxSendPrePost(int auxIndex, bool value, bool fromDevice = false, bool fromCache = false);

    virtual void setAuxSendVuPost(double meter);
    virtual void setAuxSendVuPostL(double meter);
    virtual void setAuxSendVuPostR(double meter);

    virtual void setAuxSendGain(double value, bool fromDevice = false, bool fromCache = false);
    // A report is kept for the mixer's aux buses only.
    virtual void setAuxSendGain(int auxIndex, double value, bool fromDevice = false, bool fromCache = false);

    virtual void setDynBypass(bool value, bool fromDevice = false, bool fromCache = false);
    virtual void setDynThreshold(double value, bool fromDevice = false, bool fromCache = false);
    virtual void setDynRatio(double value, bool fromDevice = false, bool fromCache = false);
    virtual void setDynGateLvl(double value, bool fromDevice = false, bool fromCache = false);
    virtual void setDynAttack(double value, bool fromDevice = false, bool fromCache = false);
    virtual void setDynRelease(double value, bool fromDevice = false, bool fromCache = false);
    virtual void setDynGain(double value, bool fromDevice = false, bool fromCache = false);
    virtual void setDynSoftKnee(bool value, bool fromDevice = false, bool fromCache = false);

    virtual void setGateBypass(bool value, bool fromDevice = false, bool fromCache = false);
    virtual void setGateThreshold(double value, bool fromDevice = false, bool fromCache = false);
    virtual void setGateDepth(double value, bool fromDevice = false, bool fromCache = false);
    virtual void setGateAttack(double value, bool fromDevice = false, bool fromCache = false);
    virtual void setGateRelease(double value, bool fromDevice = false, bool fromCache = false);
    virtual void setGateHold(double value, bool fromDevice = false, bool fromCache = false);

    virtual void setFxReturnsPreset(Vorp::PresetFx* fxReturnsPreset);

    // Compared exactly, whatever fromCache says.
    virtual void setEqBypass(bool value, bool fromDevice = false, bool fromCache = false);
    // A user change or push only sends; the echo or the mixer's report stores.
    virtual void setEqFreq(int band, double value, bool fromDevice = false, bool fromCache = false);
    virtual void setEqGain(int band, double value, bool fromDevice = false, bool fromCache = false);
    virtual void setEqQ(int band, double value, bool fromDevice = false, bool fromCache = false);

    virtual void setDSFreq(double value, bool fromDevice = false, bool fromCache = false);
    virtual void setDSThreshold(double value, bool fromDevice = false, bool fromCache = false);
    virtual void setDSRatio(double value, bool fromDevice = false, bool fromCache = false);
    virtual void setDSEnabled(bool value, bool fromDevice = false, bool fromCache = false);

    // The factory equaliser and dynamics (the value table's), each value as
    // a user change.
    virtual void resetEq();
    virtual void resetDynamics();

    void setFxReverb(double value, bool fromDevice = false, bool fromCache = false);
    void setFxReverbMute(bool value, bool fromDevice = false, bool fromCache = false);
    void setFxDelay(double value, bool fromDevice = false, bool fromCache = false);
    void setFxDelayMute(bool value, bool fromDevice = false, bool fromCache = false);
    void setFxChorus(double value, bool fromDevice = false, bool fromCache = false);
    void setFxChorusMute(bool value, bool fromDevice = false, bool fromCache = false);
    void setFxRoom(double value, bool fromDevice = false, bool fromCache = false);
    void setFxRoomMute(bool value, bool fromDevice = false, bool fromCache = false);
    void setSelectedAuxIndex(int selectedAuxIndex);
    void setChannelSelectable(bool channelSelectable);
    void setDragEnabled(bool dragEnabled);
    void setDragEnabled() { setDragEnabled(false); }
    void appModeChangedSlot() { setDragEnabled(false); }
    void setPreset(Vorp::Preset* preset);
    void setEqPreset(Vorp::Preset* eqPreset);
    void setDynPreset(Vorp::Preset* dynPreset);

signals:
    void gainChanged(double gain, bool fromDevice);
    void panChanged();
    void muteChanged(bool mute);
    void soloChanged(bool solo);
    void fxReverbChanged();
    void devFxReverbChanged();
    void fxReverbMuteChanged();
    void devFxReverbMuteChanged();
    void fxDelayChanged();
    void devFxDelayChanged();
    void fxDelayMuteChanged();
    void devFxDelayMuteChanged();
    void fxChorusChanged();
    void devFxChorusChanged();
    void fxChorusMuteChanged();
    void devFxChorusMuteChanged();
    void fxRoomChanged(double fxRoom);
    void fxRoomMuteChanged(bool fxRoomMute);
    void gateBypassChanged(bool gateBypass);
    void gateThresholdChanged(double gateThreshold);
    void gateDepthChanged(double gateDepth);
    void gateAttackChanged(double gateAttack);
    void gateReleaseChanged(double gateRelease);
    void gateHoldChanged(double gateHold);
    void dynBypassChanged(bool dynBypass);
    void dynThresholdChanged(double dynThreshold);
    void dynRatioChanged(double dynRatio);
    void dynAttackChanged(double dynAttack);
    void dynReleaseChanged(double dynRelease);
    void dynGainChanged(double dynGain);
    void dynSoftKneeChanged(bool dynSoftKnee);
    void dynInMeterChanged(double dynInMeter);
    void dynOutMeterChanged(double dynOutMeter);
    void dynCompMeterChanged(double dynCompMeter);
    void eqBypassChanged(bool eqBypass);
    void eqValueChanged(int band, QString param, double val, bool fromDevice);
    void dsEnabledChanged(bool dsEnabled);
    void dsValueChanged(QString param, double val, bool fromDevice);
    void auxSendGainChanged(double auxSendGain);
    void auxSendMuteChanged(bool auxSendMute);
    void auxSendPrePostChanged(bool auxSendPrePost);
    void selectedAuxIndexChanged(int selectedAuxIndex);
    void vuPostChanged(double vuPost);
    void vuPostFaderChanged(double vuPostFader);
    void auxSendVuPostChanged(double auxSendVuPost);
    void auxSendVuPostLChanged(double auxSendVuPostL);
    void auxSendVuPostRChanged(double auxSendVuPostR);
    void channelTypeChanged(Vorp::ChannelInfo::ChannelType channelType);
    void channelStateChanged(Vorp::ChannelInfo::ChannelState channelState);
    void channelViewChanged(Vorp::ChannelInfo::ChannelView channelView);
    void channelIndexChanged(int channelIndex);
    void imageSourceChanged(QString imageSource);
    void colorCodingChanged(QString colorCoding);
    void presetChanged(Vorp::Preset* preset);
    void eqPresetChanged(Vorp::Preset* eqPreset);
    void dynPresetChanged(Vorp::Preset* dynPreset);
    void fxReturnsPresetChanged(Vorp::PresetFx* fxReturnsPreset);
    void selectedChanged();
    void channelSelectableChanged(bool channelSelectable);
    void dragEnabledChanged(bool dragEnabled);

protected:
    // Hands "SETD^" path "^" value of this channel ("i." n suffix) to the
    // mixer link; nothing while the channel number is unknown or without link.
    void sendReal(const QByteArray& suffix, double value) const;
    void sendFlag(const QByteArray& suffix, bool flag) const;
    void sendInteger(const QByteArray& suffix, qint64 value) const;
    // Hands a whole command line to the mixer link (same conditions).
    virtual void sendLine(const QByteArray& line) const;
    // The path of one of this channel's parameters: "i." n suffix.
    virtual QByteArray channelPath(const QByteArray& suffix) const;
    // The channel-file step of the setter pattern; strips without a device
    // file of their own record nothing.
    virtual void recordProperty(const QString& key, const QVariant& value, bool fromCache) const;

    // Steps 1–3 of the setter pattern; false when the value is no change.
    bool takeReal(double& field, double value, bool fromDevice, bool fromCache, const QByteArray& suffix);
    bool takeFlag(bool& field, bool value, bool fromDevice, bool fromCache, const QByteArray& suffix);

    // Fields the subclasses set; mute and solo exist only through them.
    int m_channelIndex = -1;
    bool m_mute = MixerValueTable::initiallyOn("mute");
    bool m_solo = MixerValueTable::initiallyOn("solo");
    ChannelInfo::ChannelType m_channelType = ChannelInfo::InputChannel;
    ChannelInfo::ChannelState m_channelState = ChannelInfo::Normal;
    ChannelInfo::ChannelView m_channelView = ChannelInfo::EmptyView;
    Preset* m_preset = nullptr;
    Preset* m_eqPreset = nullptr;
    Preset* m_dynPreset = nullptr;
    PresetFx* m_fxReturnsPreset = nullptr;

private:
    using Notify = void (ChModel::*)();
    // The setter pattern of the sends to effects 0 to 2, which also announce reports apart.
    template <class T>
    void setEffectSend(T& field, T value, bool fromDevice, bool fromCache, const char* suffix, Notify changed,
        Notify devChanged, const char* key);
    double eqParam(int band, const char* key, double missing) const;
    void setEqValue(int band, const char* key, double value, bool fromDevice, bool fromCache);
    void setDsValue(double& field, const char* name, double value, bool fromDevice, bool fromCache);
    double sendMeter(double meter) const;
    // Whether a dynamics value differs from the dynamics model's (or is pushed).
    static bool dynamicsChange(double current, double value, bool fromCache);
    // The dynamics model's user changes go to the mixer, except those this
    // channel's setters pass on: they sent theirs already.
    void forwardReal(const QByteArray& suffix, double value) const;
    void forwardFlag(const QByteArray& suffix, bool flag) const;
    template <typename Pass> void passToDynamics(Pass pass)
    {
        m_passingToDynamics = true;
        pass();
        m_passingToDynamics = false;
    }

    MixerModel* m_mixerModel;
    CompressorModel* m_dynModel;
    bool m_passingToDynamics = false;
    EqModel* m_eqModel;

    double m_gain = MixerValueTable::initial("gain");
    double m_fxReverb = MixerValueTable::initial("fxReverb");
    double m_fxDelay = MixerValueTable::initial("fxDelay");
    double m_fxChorus = MixerValueTable::initial("fxChorus");
    double m_fxRoom = MixerValueTable::initial("fxRoom");
    bool m_fxReverbMute = MixerValueTable::initiallyOn("fxReverbMute");
    bool m_fxDelayMute = MixerValueTable::initiallyOn("fxDelayMute");
    bool m_fxChorusMute = MixerValueTable::initiallyOn("fxChorusMute");
    bool m_fxRoomMute = MixerValueTable::initiallyOn("fxRoomMute");
    bool m_selected = false;
    double m_pan = MixerValueTable::initial("pan");
    bool m_isEmpty = true;
    bool m_gateBypass = MixerValueTable::initiallyOn("gateBypass");
    double m_gateThreshold = MixerValueTable::initial("gateThreshold");
    double m_gateDepth = MixerValueTable::initial("gateDepth");
    double m_gateAttack = MixerValueTable::initial("gateAttack");
    double m_gateRelease = MixerValueTable::initial("gateRelease");
    double m_gateHold = MixerValueTable::initial("gateHold");
    bool m_dsEnabled = MixerValueTable::initiallyOn("dsEnabled");
    double m_dsFreq = MixerValueTable::initial("dsFreq");
    double m_dsThreshold = MixerValueTable::initial("dsThreshold");
    double m_dsRatio = MixerValueTable::initial("dsRatio");
    bool m_eqBypass = MixerValueTable::initiallyOn("eqBypass");
    QMap<int, double> m_auxSendGainMap;
    QMap<int, QMap<QString, double>> m_eqBandMap;
    int m_selectedAuxIndex = -1;
    bool m_channelSelectable = false;
    bool m_dragEnabled = false;
    QMap<int, bool> m_auxSendMuteMap;
    QMap<int, bool> m_auxSendPrePostMap;
    double m_auxSendVuPost = 0;
    double m_auxSendVuPostL = 0;
    double m_auxSendVuPostR = 0;
    double m_vuPostFader = 0;
    double m_vuPost = 0;
    QString m_imageSource;
    QString m_colorCoding;
};

} // namespace Vorp

#pragma once

#include "MixerChModel.h"

#include "mixerlink/MixerValueTable.h"
#include <QtCore/QJsonObject>

namespace Vorp {

// One effect return: the strip on which effect slot n (its effect channel
// index, 0 to 3) comes back into the mix, addressed as "f." n. Besides the
// setters of every strip on that path it carries the slot's effect type and
// the parameters of the four effects ("par1" … "par5", "bpm"), and its own
// effect preset. It follows the mixer through the link's effect parameters,
// channel lines and meter records, each return taking only its own slot's.
// Nothing of it goes to a channel file.
class GlobalFXModel : public MixerChModel
{
    Q_OBJECT
    Q_PROPERTY(double reverbTime READ reverbTime WRITE setReverbTime NOTIFY reverbTimeChanged)
    Q_PROPERTY(double reverbHF READ reverbHF WRITE setReverbHF NOTIFY reverbHFChanged)
    Q_PROPERTY(double reverbBass READ reverbBass WRITE setReverbBass NOTIFY reverbBassChanged)
    Q_PROPERTY(double reverbLPF READ reverbLPF WRITE setReverbLPF NOTIFY reverbLPFChanged)
    Q_PROPERTY(double reverbHPF READ reverbHPF WRITE setReverbHPF NOTIFY reverbHPFChanged)
    Q_PROPERTY(double delayLength READ delayLength WRITE setDelayLength NOTIFY delayLengthChanged)
    Q_PROPERTY(double delayDiv READ delayDiv WRITE setDelayDiv NOTIFY delayDivChanged)
    Q_PROPERTY(double delayFback READ delayFback WRITE setDelayFback NOTIFY delayFbackChanged)
    Q_PROPERTY(double delayLPF READ delayLPF WRITE setDelayLPF NOTIFY delayLPFChanged)
    Q_PROPERTY(int delayBPM READ delayBPM WRITE setDelayBPM NOTIFY delayBPMChanged)
    Q_PROPERTY(double chorusDetune READ chorusDetune WRITE setChorusDetune NOTIFY chorusDetuneChanged)
    Q_PROPERTY(double chorusDensity READ chorusDensity WRITE setChorusDensity NOTIFY chorusDensityChanged)
    Q_PROPERTY(double chorusLPF READ chorusLPF WRITE setChorusLPF NOTIFY chorusLPFChanged)
    Q_PROPERTY(double chorusTime READ chorusTime WRITE setChorusTime NOTIFY chorusTimeChanged)
    Q_PROPERTY(double chorusHF READ chorusHF WRITE setChorusHF NOTIFY chorusHFChanged)
    Q_PROPERTY(double chorusBass READ chorusBass WRITE setChorusBass NOTIFY chorusBassChanged)
    Q_PROPERTY(double chorusHPF READ chorusHPF WRITE setChorusHPF NOTIFY chorusHPFChanged)
    Q_PROPERTY(double roomTime READ roomTime WRITE setRoomTime NOTIFY roomTimeChanged)
    Q_PROPERTY(double roomHF READ roomHF WRITE setRoomHF NOTIFY roomHFChanged)
    Q_PROPERTY(double roomBass READ roomBass WRITE setRoomBass NOTIFY roomBassChanged)
    Q_PROPERTY(double roomLPF READ roomLPF WRITE setRoomLPF NOTIFY roomLPFChanged)
    Q_PROPERTY(double roomHPF READ roomHPF WRITE setRoomHPF NOTIFY roomHPFChanged)
    // The parameters of the effect the return runs, by property name, in the
    // order of its settings' rows.
    Q_PROPERTY(QStringList parameters READ parameters NOTIFY parametersChanged)

public:
    // Bytes of one return's record in the meter frame.
    static constexpr int meterRecordSize = 7;

    // The parent is the mixer model, whose link it follows.
    explicit GlobalFXModel(MixerModel* parent);

    double reverbTime() const { return m_reverbTime; }
    double reverbHF() const { return m_reverbHF; }
    double reverbBass() const { return m_reverbBass; }
    double reverbLPF() const { return m_reverbLPF; }
    double reverbHPF() const { return m_reverbHPF; }
    double delayLength() const { return m_delayLength; }
    double delayDiv() const { return m_delayDiv; }
    double delayFback() const { return m_delayFback; }
    double delayLPF() const { return m_delayLPF; }
    int delayBPM() const { return m_delayBPM; }
    double chorusDetune() const { return m_chorusDetune; }
    double chorusDensity() const { return m_chorusDensity; }
    double chorusLPF() const { return m_chorusLPF; }
    double chorusTime() const { return m_chorusTime; }
    double chorusHF() const { return m_chorusHF; }
    double chorusBass() const { return m_chorusBass; }
    double chorusHPF() const { return m_chorusHPF; }
    double roomTime() const { return m_roomTime; }
    double roomHF() const { return m_roomHF; }
    double roomBass() const { return m_roomBass; }
    double roomLPF() const { return m_roomLPF; }
    double roomHPF() const { return m_roomHPF; }
    QStringList parameters() const;

public slots:
    void setReverbTime(double val, bool fromDevice = false);
    void setReverbHF(double val, bool fromDevice = false);
    void setReverbBass(double val, bool fromDevice = false);
    void setReverbLPF(double val, bool fromDevice = false);
    void setReverbHPF(double val, bool fromDevice = false);
    void setDelayLength(double val, bool fromDevice = false);
    void setDelayDiv(double val, bool fromDevice = false);
    void setDelayFback(double val, bool fromDevice = false);
    void setDelayLPF(double val, bool fromDevice = false);
    void setDelayBPM(int val, bool fromDevice = false);
    void setChorusDetune(double val, bool fromDevice = false);
    void setChorusDensity(double val, bool fromDevice = false);
    void setChorusLPF(double val, bool fromDevice = false);
    void setChorusTime(double val, bool fromDevice = false);
    void setChorusHF(double val, bool fromDevice = false);
    void setChorusBass(double val, bool fromDevice = false);
    void setChorusHPF(double val, bool fromDevice = false);
    void setRoomTime(double val, bool fromDevice = false);
    void setRoomHF(double val, bool fromDevice = false);
    void setRoomBass(double val, bool fromDevice = false);
    void setRoomLPF(double val, bool fromDevice = false);
    void setRoomHPF(double val, bool fromDevice = false);

    // Sent only when the name differs, whatever fromCache says.
    void setUserName(const QString& userName, bool fromDevice = false, bool fromCache = false) override;
    // The low-pass band's frequency is the mixer's alone: a user's is neither
    // sent nor stored.
    void setEqFreq(int band, double value, bool fromDevice = false, bool fromCache = false) override;

    // An effect parameter of slot index, routed by the effect type.
    void updateFxParams(const QString& paramName, int index, double value);
    // A whole "SETD^f." line of slot fxChannelindex.
    void handleFxChannelParams(int fxChannelindex, const QByteArray& cmd);
    // The effect-return section of a meter frame: nFx records, slot order.
    void handleFxVuMeters(int nFx, const QByteArray& fxMetersData);
    void handleDynCommands(const QByteArray& dynParam, const QByteArray& value = QByteArray());
    void handleGateCommands(const QByteArray& gateParam, const QByteArray& value = QByteArray());
    void handleEqCommands(
        const QByteArray& band, const QByteArray& bandParam = QByteArray(), const QByteArray& value = QByteArray());

    // The record of the system's effect-return file.
    QJsonObject toJsonObject() const;
    // The strip's values and the effect's; an empty record changes nothing.
    void fromJsonObject(const QJsonObject& json);
    // The strip's values, sent again: fader, pan, mute, solo, name, the
    // channel preset (the effect sends are kept as reported).
    void restoreStrip(const QJsonObject& json);
    // The effect's type and its preset, whose values go to the slot: only
    // for a slot that runs that effect.
    void restoreEffect(const QJsonObject& json);

signals:
    // With the effect type.
    void parametersChanged();
    void reverbTimeChanged();
    void reverbHFChanged();
    void reverbBassChanged();
    void reverbLPFChanged();
    void reverbHPFChanged();
    void delayLengthChanged();
    void delayDivChanged();
    void delayFbackChanged();
    void delayLPFChanged();
    void delayBPMChanged();
    void chorusDetuneChanged(double chorusDetune);
    void chorusDensityChanged(double chorusDensity);
    void chorusLPFChanged();
    void chorusTimeChanged();
    void chorusHFChanged();
    void chorusBassChanged(double chorusBass);
    void chorusHPFChanged(double chorusHPF);
    void roomTimeChanged(double roomTime);
    void roomHFChanged(double roomHF);
    void roomBassChanged(double roomBass);
    void roomLPFChanged(double roomLPF);
    void roomHPFChanged(double roomHPF);

protected:
    QByteArray channelPath(const QByteArray& suffix) const override;
    void recordProperty(const QString&, const QVariant&, bool) const override { }

private:
    // The parameter setter's steps, the line as the property's description
    // says (EffectParameters): false when the value is no change.
    bool takeParameter(double& field, double value, bool fromDevice, const char* property);
    void handOnToPreset(const QString& param, const QByteArray& value);

    double m_reverbTime = MixerValueTable::initial("reverbTime");
    double m_reverbHF = MixerValueTable::initial("reverbHF");
    double m_reverbBass = MixerValueTable::initial("reverbBass");
    double m_reverbLPF = MixerValueTable::initial("reverbLPF");
    double m_reverbHPF = MixerValueTable::initial("reverbHPF");
    double m_delayLength = MixerValueTable::initial("delayLength");
    double m_delayDiv = MixerValueTable::initial("delayDiv");
    double m_delayFback = MixerValueTable::initial("delayFback");
    double m_delayLPF = MixerValueTable::initial("delayLPF");
    int m_delayBPM = MixerValueTable::initialIndex("delayBPM");
    double m_chorusDetune = MixerValueTable::initial("chorusDetune");
    double m_chorusDensity = MixerValueTable::initial("chorusDensity");
    double m_chorusLPF = MixerValueTable::initial("chorusLPF");
    double m_chorusTime = MixerValueTable::initial("chorusTime");
    double m_chorusHF = MixerValueTable::initial("chorusHF");
    double m_chorusBass = MixerValueTable::initial("chorusBass");
    double m_chorusHPF = MixerValueTable::initial("chorusHPF");
    double m_roomTime = MixerValueTable::initial("roomTime");
    double m_roomHF = MixerValueTable::initial("roomHF");
    double m_roomBass = MixerValueTable::initial("roomBass");
    double m_roomLPF = MixerValueTable::initial("roomLPF");
    double m_roomHPF = MixerValueTable::initial("roomHPF");
};

} // namespace Vorp

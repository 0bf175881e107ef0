#pragma once

#include "core/Serializable.h"

#include "mixerlink/MixerValueTable.h"
#include <QtCore/QObject>
#include <QtCore/QUuid>

namespace Vorp {

// The compressor and gate-level values and the dynamics meters of one mixer
// channel. It sends nothing itself: user changes announce through the plain
// change signals, which the owning channel forwards to the mixer, and
// reports from the mixer through the dev signals, which it does not.
class CompressorModel : public QObject, public Serializable
{
    Q_OBJECT
    // Declared in the order the stored map lists them.
    Q_PROPERTY(bool isBypassed READ isBypassed WRITE setIsBypassed NOTIFY bypassedChanged)
    Q_PROPERTY(double attack READ attack WRITE setAttack NOTIFY attackChanged)
    Q_PROPERTY(double release READ release WRITE setRelease NOTIFY releaseChanged)
    Q_PROPERTY(double gain READ gain WRITE setGain NOTIFY gainChanged)
    Q_PROPERTY(double threshold READ threshold WRITE setThreshold NOTIFY thresholdChanged)
    Q_PROPERTY(double normRatio READ normRatio WRITE setNormRatio NOTIFY normRatioChanged)
    Q_PROPERTY(double rmsMeter READ rmsMeter WRITE setRmsMeter NOTIFY rmsInputMeterChanged)
    Q_PROPERTY(double gainReduction READ gainReduction WRITE setGainReduction NOTIFY gainReductionChanged)
    Q_PROPERTY(double vuGateIn READ vuGateIn WRITE setVuGateIn NOTIFY vuGateInChanged)
    Q_PROPERTY(double vuCompOut READ vuCompOut WRITE setVuCompOut NOTIFY vuCompOutChanged)
    Q_PROPERTY(double vuCompMeter READ vuCompMeter WRITE setVuCompMeter NOTIFY vuCompMeterChanged)
    Q_PROPERTY(bool gated READ gated WRITE setGated NOTIFY gatedChanged)
    Q_PROPERTY(bool softKnee READ softKnee WRITE setSoftKnee NOTIFY softKneeChanged)
    Q_PROPERTY(double gateLvl READ gateLvl WRITE setGateLvl NOTIFY gateLvlChanged)
    Q_PROPERTY(double calculatedOutputMeter READ getCalculatedOutputMeter NOTIFY calculatedOutputMeterChanged)

public:
    explicit CompressorModel(QObject* parent = nullptr);

    bool isBypassed() const { return m_isBypassed; }
    double threshold() const { return m_threshold; }
    double normRatio() const { return m_normRatio; }
    double rmsMeter() const { return m_rmsMeter; }
    double gainReduction() const { return m_gainReduction; }
    double vuGateIn() const { return m_vuGateIn; }
    double vuCompOut() const { return m_vuCompOut; }
    double vuCompMeter() const { return m_vuCompMeter; }
    bool gated() const { return m_gated; }
    bool softKnee() const { return m_softKnee; }
    double gateLvl() const { return m_gateLvl; }
    double attack() const { return m_attack; }
    double release() const { return m_release; }
    double gain() const { return m_gain; }
    // Declared for the scene; nothing computes it.
    double getCalculatedOutputMeter() const { return 0; }

    QVariant toVariant() const override;
    void fromVariant(const QVariant& variant) override;

public slots:
    // Unused by this system; the key is kept and nothing reads it.
    void setParentModel(const QUuid& key) { m_parentModel = key; }

    // A change below 0.0001 is no change.
    void setThreshold(double value, bool fromDevice = false);
    void setNormRatio(double value, bool fromDevice = false);
    void setAttack(double value, bool fromDevice = false);
    void setRelease(double value, bool fromDevice = false);
    void setGain(double value, bool fromDevice = false);
    void setGateLvl(double value, bool fromDevice = false);
    void setSoftKnee(bool value, bool fromDevice = false);
    // Announces every call, changed or not.
    void setIsBypassed(bool value, bool fromDevice = false);

    // The meters announce every call.
    void setVuGateIn(double value);
    void setVuCompOut(double value);
    void setVuCompMeter(double value);
    // Gated when value is not 0.
    void setGated(double value);
    void setGainReduction(double value);
    // Stored only.
    void setRmsMeter(double value) { m_rmsMeter = value; }

signals:
    void thresholdChanged();
    void devThresholdChanged();
    void normRatioChanged();
    void devNormRatioChanged();
    void attackChanged();
    void devAttackChanged();
    void releaseChanged();
    void devReleaseChanged();
    void gainChanged();
    void devGainChanged();
    void gateLvlChanged();
    void devGateLvlChanged();
    void softKneeChanged();
    void devSoftKneeChanged();
    void bypassedChanged();
    void devDynBypassedChanged();
    void rmsInputMeterChanged();
    void gainReductionChanged();
    void vuGateInChanged(double vuGateIn);
    void vuCompOutChanged(double vuCompOut);
    void vuCompMeterChanged(double vuCompMeter);
    void gatedChanged();
    void calculatedOutputMeterChanged();

private:
    using Signal = void (CompressorModel::*)();
    void setValue(double& field, double value, bool fromDevice, Signal changed, Signal devChanged);

    QUuid m_parentModel;
    double m_threshold = MixerValueTable::initial("dynThreshold");
    double m_normRatio = MixerValueTable::initial("dynRatio");
    double m_rmsMeter = 0;
    double m_gainReduction = 0;
    bool m_isBypassed = MixerValueTable::initiallyOn("dynBypass");
    double m_vuGateIn = 0;
    double m_vuCompOut = 0;
    double m_vuCompMeter = 0;
    bool m_gated = false;
    bool m_softKnee = MixerValueTable::initiallyOn("dynSoftKnee");
    double m_gateLvl = MixerValueTable::initial("gateLvl");
    double m_attack = MixerValueTable::initial("dynAttack");
    double m_release = MixerValueTable::initial("dynRelease");
    double m_gain = MixerValueTable::initial("dynGain");
};

} // namespace Vorp

#pragma once

#include "core/Serializable.h"
#include "loudspeakerlink/DeviceSV.h"

#include <QtCore/QObject>

namespace Vorp {

class EqModel;
class SVLookup;

// One band of an equaliser. Its values live only in its proxies, as
// positions 0..1 of the loudspeaker's band variables; an unbound band reads 0.
class EqParams : public QObject, public Serializable
{
    Q_OBJECT
    Q_PROPERTY(float freq MEMBER m_freq NOTIFY freqChanged)
    Q_PROPERTY(float gain MEMBER m_gain NOTIFY gainChanged)
    Q_PROPERTY(float q MEMBER m_q NOTIFY qChanged)
    Q_PROPERTY(float slope MEMBER m_slope NOTIFY slopeChanged)
    Q_PROPERTY(double type MEMBER m_type NOTIFY typeChanged)

public:
    explicit EqParams(QObject* parent = nullptr);
    ~EqParams() override;

    // Files the proxies under band bandNumber (1-based) and announces their
    // device changes as the model's eqBandChanged.
    void bindToDevice(EqModel* model, SVLookup* lookup, int bandNumber);

    QVariant toVariant() const override;
    void fromVariant(const QVariant& variant) override;

    FloatDeviceSV& freqSV() { return m_freq; }
    FloatDeviceSV& gainSV() { return m_gain; }
    FloatDeviceSV& qSV() { return m_q; }
    FloatDeviceSV& slopeSV() { return m_slope; }
    RealDeviceSV& typeSV() { return m_type; }
    const FloatDeviceSV& freqSV() const { return m_freq; }
    const FloatDeviceSV& gainSV() const { return m_gain; }
    const FloatDeviceSV& qSV() const { return m_q; }
    const FloatDeviceSV& slopeSV() const { return m_slope; }
    const RealDeviceSV& typeSV() const { return m_type; }

signals:
    // The model and QML: a band value changed on the device side or here.
    void freqChanged();
    void gainChanged();
    void qChanged();
    void slopeChanged();
    void typeChanged();

private:
    // The model's setters pick a band's proxy by member.
    friend class EqModel;

    FloatDeviceSV m_freq { this };
    FloatDeviceSV m_gain { this };
    FloatDeviceSV m_q { this };
    FloatDeviceSV m_slope { this };
    RealDeviceSV m_type { this };
    bool m_announcing = false;
};

} // namespace Vorp

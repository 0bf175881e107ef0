#pragma once

#include "BandCoefficients.h"
#include "EqParams.h"
#include "core/Serializable.h"
#include "loudspeakerlink/DeviceSV.h"

#include <QtCore/QList>
#include <QtCore/QObject>

#include <array>
#include <vector>

namespace Vorp {

class SVLookup;

// The parametric equaliser of a loudspeaker (kind 4, eight bands), a mixer
// channel (kind 1, four bands and a high-pass) or a graph of its own (no
// kind, no bands). Values cross its interface normalised to 0..1; it turns
// them into hertz, decibels and Q only for the display response the graph
// draws. Band setters with fromDevice announce user edits as band… and
// device reports as dev… signals.
class EqModel : public QObject, public Serializable
{
    Q_OBJECT
    Q_PROPERTY(bool isBypassed MEMBER m_bypass NOTIFY bypassedChanged)
    Q_PROPERTY(bool isFlat READ isFlat NOTIFY eqParameterChanged)
    Q_PROPERTY(bool isFlattened MEMBER m_flatten NOTIFY flattenChanged)
    Q_PROPERTY(int selectedBand READ selectedBand WRITE setSelectedBand NOTIFY selectedBandChanged)
    Q_PROPERTY(double norm1kHz READ norm1kHz CONSTANT)
    Q_PROPERTY(double norm2kHz READ norm2kHz CONSTANT)
    Q_PROPERTY(double norm15kHz READ norm15kHz CONSTANT)
    Q_PROPERTY(double dsFreq READ getDSFreq WRITE setDSFreq NOTIFY dsFreqChanged)
    Q_PROPERTY(double dsThreshold READ getDSThreshold WRITE setDSThreshold NOTIFY dsThresholdChanged)
    Q_PROPERTY(double dsRatio READ getDSRatio WRITE setDSRatio NOTIFY dsRatioChanged)
    Q_PROPERTY(bool dsEnabled READ dsEnabled WRITE setDSEnabled NOTIFY dsEnabledChanged)
    Q_PROPERTY(int numKnobs READ numKnobs NOTIFY numKnobsChanged)
    Q_PROPERTY(int numBandpass READ numBandpass CONSTANT)
    Q_PROPERTY(double selectedFreq READ selectedFreq NOTIFY selectedFreqChanged)
    Q_PROPERTY(double selectedGain READ selectedGain NOTIFY selectedGainChanged)
    Q_PROPERTY(double minGain READ minGain CONSTANT)
    Q_PROPERTY(double maxGain READ maxGain CONSTANT)
    Q_PROPERTY(bool isMixerEq READ isMixerEq CONSTANT)

public:
    static constexpr int bandCount = 12;
    // Bands with a display response.
    static constexpr int responseBandCount = 8;

    explicit EqModel(QObject* parent = nullptr);
    EqModel(int kind, QObject* parent);
    ~EqModel() override;

    bool isFlat() const;
    double norm1kHz() const { return m_norm1kHz; }
    double norm2kHz() const { return m_norm2kHz; }
    double norm15kHz() const { return m_norm15kHz; }
    bool dsEnabled() const { return m_dsEnabled; }
    int numKnobs() const { return m_numKnobs; }
    int numBandpass() const { return m_eqKind == 1 ? m_numKnobs - 1 : m_numKnobs; }
    double selectedFreq() const;
    double selectedGain() const;
    double minGain() const { return m_minGain; }
    double maxGain() const { return m_maxGain; }
    bool isMixerEq() const { return m_eqKind == 1; }

    // Null outside 0 .. 11.
    EqParams* band(int index) const;
    int eqKind() const { return m_eqKind; }
    double defaultBandType(int band) const;
    void setNumKnobs(int n);
    void reloadBands();
    // Back to the loudspeaker's defaults, as user edits.
    void reloadBand(int i);
    // No selection, bypassed, every band in use at its defaults.
    void resetBands();
    void reset() { resetBands(); }
    void resetBandToFlat(int i);
    bool isBandFlat(int i) const;
    QString selectedQString() const;
    // A normalised frequency on the de-esser's 2 kHz .. 15 kHz span, 0..1.
    double deEsserPosition(double normFreq) const;
    // Files the bypass, flatten and twelve bands' proxies with lookup.
    void bindToDevice(SVLookup* lookup);
    DeviceSV* bypassSV() { return &m_bypass; }
    DeviceSV* flattenSV() { return &m_flatten; }

    // Fills band's display record from its current values.
    void prepareBandCoefficients(int band);
    // Refreshes the band levels at display column index of divs.
    void evaluateResponse(int index, int divs);
    // log10 of band's magnitude at the first columns of 0 .. divs, as
    // evaluateResponse gives them, into levels[column * stride]; flat for a
    // band without a display response.
    void evaluateBandResponse(int band, int divs, std::size_t columns, float* levels, std::size_t stride);
    // log10 of band's magnitude at the last evaluated column.
    float bandLevel(int band) const { return m_bandLevels.at(static_cast<std::size_t>(band)); }
    const BandCoefficients& bandCoefficients(int band) const
    {
        return m_coefficients.at(static_cast<std::size_t>(band));
    }

    QVariant toVariant() const override;
    void fromVariant(const QVariant& variant) override { fromVariant(variant, 0); }
    // Restores the first count bands of the stored list (all when count is
    // 0 or the list is shorter); the others go back to their defaults.
    void fromVariant(const QVariant& variant, int count);

public slots:
    void setBandFreq(int band, double freq, bool fromDevice = false);
    // Clamped from above only.
    void setBandGain(int band, double gain, bool fromDevice = false);
    void setBandQ(int band, double q, bool fromDevice = false);
    void setBandSlope(int band, double slope);
    // Filter-type numbers are the loudspeaker's type index / 10.
    void setBandFilterType(int band, double filterType);
    double getBandFreq(int band) const;
    double getBandGain(int band) const;
    double getBandQ(int band) const;
    double getBandSlope(int band) const;
    double getBandFilterType(int band) const;
    // The bands spread evenly over the frequency scale.
    float defaultBandFreq(int band) const;
    float defaultBandGain(int band) const;
    // Values outside −1 .. 11 are ignored.
    void setSelectedBand(int band);
    int selectedBand() const { return m_selectedBand; }
    void setIsBypassed(bool val, bool fromDevice = false);
    bool getIsBypassed() const;
    void setDSThreshold(double threshold, bool fromDevice = false);
    void setDSFreq(double freq, bool fromDevice = false);
    void setDSRatio(double ratio, bool fromDevice = false);
    void setDSEnabled(bool enabled, bool fromDevice = false);
    double getDSThreshold() const { return m_dsThreshold; }
    double getDSFreq() const { return m_dsFreq; }
    double getDSRatio() const { return m_dsRatio; }
    // Display columns 0 .. divs of the sampled high-pass band.
    void computeUiCoeff(int divs);
    void deviceBandGainChanged();
    void deviceBandFreqChanged();
    // Offline the model flattens itself: defaults, bypass on, flatAll.
    void updateOfflineFlatten();

signals:
    // The graph: a band variable changed.
    void eqBandChanged(int index, Vorp::DeviceSV* sv);
    void bypassedChanged();
    void flattenChanged();
    void selectedBandChanged();
    // The graph and panels: user edits of a band.
    void bandFreqChanged(int band);
    void bandGainChanged(int band);
    void bandQChanged(int band);
    void bandSlopeChanged(int band);
    void bandTypeChanged(int band);
    void bandBypassedChanged(int band);
    // The graph and QML: anything drawn may have changed.
    void eqParameterChanged();
    void eqGroupEnableChanged();
    void dsFreqChanged();
    void dsThresholdChanged();
    void dsRatioChanged();
    void dsEnabledChanged();
    void selectedFreqChanged();
    void selectedGainChanged();
    void selectedQChanged();
    // The graph and panels: values reported by the device.
    void devEqFreqChanged(int band);
    void devEqGainChanged(int band);
    void devEqQChanged(int band);
    void devDSThresholdChanged();
    void devDSFreqChanged();
    void devDSRatioChanged();
    void devDSEnabledChanged();
    void numKnobsChanged();
    // The graph: the model was flattened; flatten the knobs too.
    void flattenAll();

private:
    bool inUse(int band) const { return band >= 0 && band < m_numKnobs && band < bandCount; }
    // Assigns the band's proxy unless position is within 0.0001 of it, and
    // announces it as a user edit or a device report.
    void setBandValue(int band, FloatDeviceSV EqParams::*proxy, double position, bool fromDevice,
        void (EqModel::*user)(int), void (EqModel::*device)(int));
    void storeDeEsserValue(
        double& field, double value, bool fromDevice, void (EqModel::*user)(), void (EqModel::*device)());
    // A band's values converted for the display.
    float displayFreq(double position) const;
    float displayGain(double position) const;
    float displayQ(double position) const;
    // The sampled form of the mixer's high-pass band.
    bool isSampledBand(int band) const { return m_eqKind == 1 && band == 4; }
    BandCoefficients highPassCoefficients(float f) const;

    // Evaluation terms of an analog record, kept with it.
    struct AnalogTerms
    {
        float numeratorConstant, numeratorSquare, numeratorLinear;
        float denominatorConstant, denominatorSquare, denominatorLinear;
    };
    static AnalogTerms analogTerms(const BandCoefficients& record);
    // ω of display column index of divs, in radians per sample.
    static float columnOmega(int index, int divs);
    // log10 of an analog band's magnitude at ω.
    static float analogLevel(const AnalogTerms& terms, float omega);
    // log10 of the sampled high-pass band's magnitude at a display column.
    float sampledLevel(int index, int divs) const;

    const double m_norm1kHz = 0.566323334;
    const double m_norm2kHz = 0.666666667;
    const double m_norm15kHz = 0.958353754;
    std::array<BandCoefficients, responseBandCount> m_coefficients;
    std::array<AnalogTerms, responseBandCount> m_terms;
    std::array<float, responseBandCount> m_bandLevels {};
    int m_selectedBand = -1;
    int m_numKnobs = 0;
    int m_eqKind = 0;
    BoolDeviceSV m_bypass { this };
    BoolDeviceSV m_flatten { this };
    double m_minGain = -24.0;
    double m_maxGain = 24.0;
    double m_minFreq = 20.0;
    double m_maxFreq = 20000.0;
    double m_minQ = 0.1;
    double m_maxQ = 35.0;
    // cos ω and cos 2ω of columns 0 .. m_tableDivisions.
    std::vector<double> m_cos;
    std::vector<double> m_cos2;
    int m_tableDivisions = -1;
    // columnOmega of columns 0 .. m_omegaDivisions.
    std::vector<float> m_columnOmega;
    int m_omegaDivisions = -1;
    double m_dsFreq = 0.7733099817514842;
    double m_dsThreshold = 0.53125;
    double m_dsRatio = 0.4;
    bool m_dsEnabled = false;
    QList<EqParams*> m_bands;
    bool m_badBandLogged = false;
    // While fromVariant runs: the bands it reads are what a flatten left.
    bool m_restoring = false;
};

} // namespace Vorp

/*
 * Keeps the equaliser's bands as positions on normalised scales and turns them into curves for
 * display. The setters store a position and announce it as the user's or the device's change.
 * prepareBandCoefficients() converts a band's positions into filter coefficients, and
 * evaluateResponse() and evaluateBandResponse() read only those, so it must run after a band
 * changes and before its levels are evaluated. toVariant() and fromVariant() save and restore the
 * settings.
 */
#include "EqModel.h"

#include "FilterMath.h"
#include "core/Presets.h"
#include "loudspeakerlink/SVLookup.h"

#include <QtCore/QDebug>
#include <QtCore/QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace Vorp {

namespace {

// 2π / 48000, radians per sample of one hertz.
constexpr double radiansPerHertz = 0.0001308996938995747;
// Position changes smaller than this are dropped. They are measured from the stored value, so many
// tiny steps in one direction still add up to a change.
constexpr double bandTolerance = 0.0001;

// The switches fromVariant() sets by itself after the general property read.
const QStringList& storedBooleans()
{
    static const QStringList names { QStringLiteral("isBypassed"), QStringLiteral("isFlattened"),
        QStringLiteral("dsEnabled") };
    return names;
}

} // namespace

EqModel::EqModel(QObject* parent)
    : QObject(parent)
{
    m_coefficients.fill(BandCoefficients::analogIdentity());
    m_terms.fill(analogTerms(BandCoefficients::analogIdentity()));
    // All bandCount bands are made whatever the number of knobs, so an index below bandCount is
    // valid in m_bands. The model is their parent and deletes them.
    for (int i = 0; i < bandCount; ++i)
        m_bands.append(new EqParams(this));
    connect(this, &EqModel::flattenChanged, this, &EqModel::eqParameterChanged);
    connect(this, &EqModel::bypassedChanged, this, &EqModel::eqParameterChanged);
    connect(&m_flatten, &DeviceSV::offlineValueChanged, this, &EqModel::updateOfflineFlatten);
    connect(this, &EqModel::eqBandChanged, this, [this] { emit eqParameterChanged(); });
    m_bypass = false;
    m_selectedBand = -1;
}

EqModel::EqModel(int kind, QObject* parent)
    : EqModel(parent)
{
    m_eqKind = kind;
    // Kind 1 sets its knob count directly, so its bands are not reloaded here as setNumKnobs()
    // does for the other kinds. Its fifth band is drawn in the sampled form and therefore needs
    // the sampled identity to start flat.
    if (kind == 1) {
        m_numKnobs = 5;
        m_minGain = -20.0;
        m_maxGain = 20.0;
        m_minQ = 0.05;
        m_maxQ = 15.0;
        m_coefficients[4] = BandCoefficients::sampledIdentity();
    } else if (kind == 3) {
        setNumKnobs(4);
    } else {
        setNumKnobs(8);
    }
}

EqModel::~EqModel() = default;

// Looks at the gain alone: a band with another type, frequency or Q still counts as flat while its
// gain is exactly in the middle, 0.5.
bool EqModel::isFlat() const
{
    for (int i = 0; i < m_numKnobs && i < bandCount; ++i)
        if (m_bands[i]->gainSV().value() != 0.5)
            return false;
    return true;
}

double EqModel::selectedFreq() const
{
    return getBandFreq(m_selectedBand);
}

double EqModel::selectedGain() const
{
    return getBandGain(m_selectedBand);
}

// Null for an index outside the bands made, so the -1 that stands for no selection may be passed.
EqParams* EqModel::band(int index) const
{
    return index >= 0 && index < bandCount ? m_bands[index] : nullptr;
}

// The value 0.3 is type 3, the high-pass: setBandFilterType() stores it as 0.5,
// getBandFilterType() gives 0.3 back, and ten times that is the 3 prepareBandCoefficients() tests
// for.
double EqModel::defaultBandType(int band) const
{
    return m_eqKind == 1 && band == 4 ? 0.3 : 0.0;
}

// Overwrites the values of the bands counted by n with their defaults, so settings to be kept must
// be restored afterwards.
void EqModel::setNumKnobs(int n)
{
    m_numKnobs = n;
    reloadBands();
}

void EqModel::reloadBands()
{
    for (int i = 0; i < m_numKnobs && i < bandCount; ++i)
        reloadBand(i);
}

void EqModel::reloadBand(int i)
{
    EqParams* params = band(i);
    if (params == nullptr)
        return;
    setBandGain(i, params->gainSV().defaultValue());
    setBandFilterType(i, params->typeSV().defaultValue());
    setBandQ(i, params->qSV().defaultValue());
    setBandFreq(i, params->freqSV().defaultValue());
}

// Leaves the equaliser bypassed. Dropping the selection first also disconnects the selected band's
// device signals before the bands are reloaded.
void EqModel::resetBands()
{
    setSelectedBand(-1);
    m_bypass = true;
    reloadBands();
}

// Unlike reloadBand(), puts the frequency in the band's own slot and takes gain and type from this
// model's defaults, not from the device values' own.
void EqModel::resetBandToFlat(int i)
{
    EqParams* params = band(i);
    if (params == nullptr)
        return;
    setBandGain(i, defaultBandGain(i));
    setBandFilterType(i, defaultBandType(i));
    setBandQ(i, params->qSV().defaultValue());
    setBandFreq(i, defaultBandFreq(i));
}

// Stricter than isFlat(): type and Q must be at their defaults too. The frequency may be either
// its default or the band's own slot, where resetBandToFlat() and picking a flat band put it.
bool EqModel::isBandFlat(int i) const
{
    const EqParams* params = band(i);
    if (params == nullptr)
        return false;
    if (!params->gainSV().isDefault() || !params->typeSV().isDefault() || !params->qSV().isDefault())
        return false;
    return params->freqSV().isDefault() || std::fabs(params->freqSV().value() - defaultBandFreq(i)) <= 0.001;
}

QString EqModel::selectedQString() const
{
    return inUse(m_selectedBand) ? m_bands[m_selectedBand]->qSV().valueString() : QString();
}

double EqModel::deEsserPosition(double normFreq) const
{
    if (normFreq <= m_norm2kHz)
        return 0.0;
    if (normFreq >= m_norm15kHz)
        return 1.0;
    return (normFreq - m_norm2kHz) / (m_norm15kHz - m_norm2kHz);
}

// The unique connections keep a second binding from doubling the signals. Bands are numbered from
// 1 for the lookup but from 0 here.
void EqModel::bindToDevice(SVLookup* lookup)
{
    lookup->addSV(&m_bypass, "\\\\Node\\Peq\\SV\\Bypass");
    lookup->addSV(&m_flatten, "\\\\Node\\Peq\\SV\\Flatten");
    connect(&m_bypass, &DeviceSV::valueChanged, this, &EqModel::bypassedChanged, Qt::UniqueConnection);
    connect(&m_flatten, &DeviceSV::valueChanged, this, &EqModel::flattenChanged, Qt::UniqueConnection);
    for (int i = 0; i < bandCount; ++i)
        m_bands[i]->bindToDevice(this, lookup, i + 1);
}

// The shared path of the frequency, gain and Q setters; proxy picks the value within the band. The
// value is stored before the signal goes out, so a listener reads the new one, and just one of the
// two signals is sent, which lets listeners tell a user's move from a device's.
void EqModel::setBandValue(int band, FloatDeviceSV EqParams::*proxy, double position, bool fromDevice,
    void (EqModel::*user)(int), void (EqModel::*device)(int))
{
    if (!inUse(band))
        return;
    FloatDeviceSV& target = m_bands[band]->*proxy;
    if (std::fabs(position - target.value()) < bandTolerance)
        return;
    target = static_cast<float>(position);
    emit(this->*(fromDevice ? device : user))(band);
}

void EqModel::setBandFreq(int band, double freq, bool fromDevice)
{
    setBandValue(band, &EqParams::m_freq, freq, fromDevice, &EqModel::bandFreqChanged, &EqModel::devEqFreqChanged);
}

// The cap comes before the tolerance test, so asking for 1.3 on a band already at 1.0 changes and
// announces nothing.
void EqModel::setBandGain(int band, double gain, bool fromDevice)
{
    setBandValue(band, &EqParams::m_gain, std::min(gain, 1.0), fromDevice, &EqModel::bandGainChanged,
        &EqModel::devEqGainChanged);
}

void EqModel::setBandQ(int band, double q, bool fromDevice)
{
    setBandValue(band, &EqParams::m_q, q, fromDevice, &EqModel::bandQChanged, &EqModel::devEqQChanged);
}

void EqModel::setBandSlope(int, double) { }

// Scales a type in tenths to the stored position, 0.6 becoming 1.0; getBandFilterType() undoes it.
// There is no tolerance here, and none of the band signals is emitted directly.
void EqModel::setBandFilterType(int band, double filterType)
{
    if (inUse(band))
        m_bands[band]->typeSV() = filterType * 10.0 / 6.0;
}

double EqModel::getBandFreq(int band) const
{
    return inUse(band) ? m_bands[band]->freqSV().value() : 0.0;
}

double EqModel::getBandGain(int band) const
{
    return inUse(band) ? m_bands[band]->gainSV().value() : 0.0;
}

double EqModel::getBandQ(int band) const
{
    return inUse(band) ? m_bands[band]->qSV().value() : 0.0;
}

double EqModel::getBandSlope(int band) const
{
    return inUse(band) ? m_bands[band]->slopeSV().value() : 0.0;
}

double EqModel::getBandFilterType(int band) const
{
    return inUse(band) ? m_bands[band]->typeSV().value() * 6.0 / 10.0 : 0.0;
}

// The middle of the band's slot when the scale is split evenly among the knobs: with 8 knobs band
// 0 sits at 0.0625 and band 7 at 0.9375. Needs at least one knob.
float EqModel::defaultBandFreq(int band) const
{
    return (static_cast<float>(band) + 0.5f) / static_cast<float>(m_numKnobs);
}

float EqModel::defaultBandGain(int) const
{
    return 0.5f;
}

void EqModel::setSelectedBand(int band)
{
    if (band == m_selectedBand)
        return;
    // -1 is allowed and clears the selection. Other bad indexes leave the selection as it was, and
    // only the first is logged.
    if (band < -1 || band >= bandCount) {
        if (!m_badBandLogged)
            qWarning().noquote() << "Equaliser: no band" << band << "to select; kept band" << m_selectedBand;
        m_badBandLogged = true;
        return;
    }
    // The device slots report m_selectedBand, not the sender, so a band left connected would have
    // its changes announced under the new band's index.
    if (EqParams* old = this->band(m_selectedBand)) {
        disconnect(&old->gainSV(), &DeviceSV::valueFromDeviceChanged, this, &EqModel::deviceBandGainChanged);
        disconnect(&old->freqSV(), &DeviceSV::valueFromDeviceChanged, this, &EqModel::deviceBandFreqChanged);
    }
    m_selectedBand = band;
    if (EqParams* selected = this->band(band)) {
        connect(&selected->gainSV(), &DeviceSV::valueFromDeviceChanged, this, &EqModel::deviceBandGainChanged);
        connect(&selected->freqSV(), &DeviceSV::valueFromDeviceChanged, this, &EqModel::deviceBandFreqChanged);
        // A flat band jumps to its own slot on the scale when it is picked.
        if (selected->gainSV().value() == 0.5)
            selected->freqSV() = defaultBandFreq(band);
    }
    emit selectedBandChanged();
}

void EqModel::setIsBypassed(bool val, bool)
{
    m_bypass.setValueByBool(val);
}

bool EqModel::getIsBypassed() const
{
    return m_bypass.value() != 0.0;
}

void EqModel::storeDeEsserValue(
    double& field, double value, bool fromDevice, void (EqModel::*user)(), void (EqModel::*device)())
{
    // The comparison is relative, so when the field holds 0 only another 0 counts as the same
    // value.
    if (qFuzzyCompare(value, field))
        return;
    field = value;
    emit(this->*(fromDevice ? device : user))();
}

void EqModel::setDSThreshold(double threshold, bool fromDevice)
{
    storeDeEsserValue(
        m_dsThreshold, threshold, fromDevice, &EqModel::dsThresholdChanged, &EqModel::devDSThresholdChanged);
}

void EqModel::setDSFreq(double freq, bool fromDevice)
{
    storeDeEsserValue(m_dsFreq, freq, fromDevice, &EqModel::dsFreqChanged, &EqModel::devDSFreqChanged);
}

void EqModel::setDSRatio(double ratio, bool fromDevice)
{
    storeDeEsserValue(m_dsRatio, ratio, fromDevice, &EqModel::dsRatioChanged, &EqModel::devDSRatioChanged);
}

void EqModel::setDSEnabled(bool enabled, bool fromDevice)
{
    if (enabled == m_dsEnabled)
        return;
    m_dsEnabled = enabled;
    if (fromDevice)
        emit devDSEnabledChanged();
    else
        emit dsEnabledChanged();
}

void EqModel::computeUiCoeff(int divs)
{
    m_cos.clear();
    m_cos2.clear();
    // Marks the tables as unusable; sampledLevel() then works out the cosines itself.
    m_tableDivisions = -1;
    if (divs <= 0)
        return;
    // One entry per column 0 .. divs: any width draws.
    m_cos.reserve(static_cast<std::size_t>(divs) + 1);
    m_cos2.reserve(static_cast<std::size_t>(divs) + 1);
    for (int i = 0; i <= divs; ++i) {
        // Columns are evenly spaced in the logarithm from 20 Hz to 20 kHz: with 300 divisions,
        // column 100 is 200 Hz and column 200 is 2000 Hz.
        const double f = 20.0 * std::pow(1000.0, static_cast<double>(i) / divs);
        const double omega = f * radiansPerHertz;
        m_cos.push_back(std::cos(omega));
        m_cos2.push_back(std::cos(2.0 * omega));
    }
    m_tableDivisions = divs;
}

void EqModel::deviceBandGainChanged()
{
    emit devEqGainChanged(m_selectedBand);
}

void EqModel::deviceBandFreqChanged()
{
    emit devEqFreqChanged(m_selectedBand);
}

void EqModel::updateOfflineFlatten()
{
    // A restored switch keeps what it says: flattening again would reset
    // the bypass and the bands the same equaliser saved after it.
    if (m_restoring || !m_flatten.boolValue())
        return;
    // The switch acts as a push button: it resets the bands and then clears itself. Should
    // clearing it bring this slot round again, the test above ends it there.
    resetBands();
    m_flatten = false;
    emit flattenAll();
}

float EqModel::displayFreq(double position) const
{
    return FilterMath::logInterpolate(position, m_minFreq, m_maxFreq);
}

float EqModel::displayGain(double position) const
{
    return FilterMath::linearInterpolate(position, m_minGain, m_maxGain);
}

float EqModel::displayQ(double x) const
{
    // For kind 1 the polynomial below replaces the straight line: position 0.5 gives a Q of about
    // 1.0, where a line from 0.05 to 15 would give 7.525.
    if (m_eqKind != 1)
        return FilterMath::linearInterpolate(x, m_minQ, m_maxQ);
    // The mixer's Q curve: 0.05 at 0, 15 at 1.
    return static_cast<float>(0.05
        + x
            * (0.9214273306859617
                + x
                    * (-9.915015928801882
                        + x * (53.91910863672718 + x * (-90.72362436885778 + x * 60.74810433024653)))));
}

BandCoefficients EqModel::highPassCoefficients(float f) const
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    // Below 20.1 Hz the filter is off: b0 stays 1 and the rest 0, which yields the same
    // coefficients as sampledIdentity(). Above it this is a second-order high-pass with a Q of
    // 1/√2, all terms already divided by a0.
    if (f >= 20.1f) {
        const double omega = f * 2.0 * M_PI / FilterMath::sampleRate;
        const double alpha = std::sin(omega) / 1.4142135623730951;
        const double a0 = 1.0 + alpha;
        a1 = -2.0 * std::cos(omega) / a0;
        a2 = (1.0 - alpha) / a0;
        b0 = (1.0 + std::cos(omega)) / 2.0 / a0;
        b2 = b0;
        b1 = -(1.0 + std::cos(omega)) / a0;
    }
    // a0 is taken as 1 from here on.
    constexpr double a0 = 1.0;
    BandCoefficients record;
    // Squaring the magnitude of b0 + b1·z⁻¹ + b2·z⁻² on the unit circle leaves a constant, a cos ω
    // term and a cos 2ω term; the denominator works out likewise.
    record.c = { b0 * b0 + b1 * b1 + b2 * b2, 2.0 * b1 * (b0 + b2), 2.0 * b0 * b2, a0 * a0 + a1 * a1 + a2 * a2,
        2.0 * a1 * (a0 + a2), 2.0 * a0 * a2 };
    return record;
}

// Multiplies w0 into the coefficients once, so that analogLevel() needs only ω for each column.
// The values must stay in the order of the fields of AnalogTerms.
EqModel::AnalogTerms EqModel::analogTerms(const BandCoefficients& record)
{
    const float w0 = record.w0;
    const auto& c = record.c;
    return { static_cast<float>(c[2]) * w0 * w0, static_cast<float>(c[0]), static_cast<float>(c[1]) * w0,
        static_cast<float>(c[5]) * w0 * w0, static_cast<float>(c[3]), static_cast<float>(c[4]) * w0 };
}

void EqModel::prepareBandCoefficients(int band)
{
    if (m_numKnobs == 0 || !inUse(band) || band >= responseBandCount)
        return;
    const EqParams& params = *m_bands[band];
    // Type numbers are whole tenths; the guard keeps 0.3 from reading as 0.29999….
    const int type = static_cast<int>(getBandFilterType(band) * 10.0 + 1e-9);
    const auto slope = static_cast<float>(params.slopeSV().value());
    const float gain = displayGain(params.gainSV().value());
    const float freq = displayFreq(params.freqSV().value());
    const float q = displayQ(params.qSV().value());
    BandCoefficients& record = m_coefficients[static_cast<std::size_t>(band)];
    // A type the display does not draw shows flat rather than an old curve.
    if (isSampledBand(band)) {
        // Both sources return a w0 of 1. The sampled curve does not use w0, but the comparison of
        // records does, so the old one is kept.
        const float w0 = record.w0;
        record = type == 3 ? highPassCoefficients(freq) : BandCoefficients::sampledIdentity();
        record.w0 = w0;
        return;
    }
    if (type == 0)
        record = FilterMath::analogPrototype(gain, freq, q, 0);
    else if (type == 1 || type == 2)
        record = FilterMath::analogPrototype(gain, freq, FilterMath::shelfQFromSlope(slope, gain), type);
    else
        record = BandCoefficients::analogIdentity();
    // The analog levels are evaluated from these terms, not from the record, so the two must
    // change together.
    m_terms[static_cast<std::size_t>(band)] = analogTerms(record);
}

// The same columns as in computeUiCoeff(), with 1000 to the power i/divs written as 10 to the
// power 3i/divs. The callers make sure divs is above 0.
float EqModel::columnOmega(int index, int divs)
{
    const float fd = 20.0f * std::pow(10.0f, 3.0f * static_cast<float>(index) / static_cast<float>(divs));
    return FilterMath::angularFrequency(fd);
}

// With s = jω the squared term turns negative and joins the constant in the real part, while the
// linear term is the imaginary part. The result is log10 of the magnitude, a twentieth of the
// decibels: a gain of 10 gives a power ratio of 100 and a level of 1.0.
float EqModel::analogLevel(const AnalogTerms& t, float omega)
{
    const float omega2 = omega * omega;
    const float nr = t.numeratorConstant - t.numeratorSquare * omega2;
    const float ni = t.numeratorLinear * omega;
    const float dr = t.denominatorConstant - t.denominatorSquare * omega2;
    const float di = t.denominatorLinear * omega;
    // log10 of the quotient of the roots, with one logarithm.
    return 0.5f * std::log10((nr * nr + ni * ni) / (dr * dr + di * di));
}

float EqModel::sampledLevel(int index, int divs) const
{
    double c1;
    double c2;
    // The tables serve only the division count they were built for; any other is computed here by
    // the same formula.
    if (divs == m_tableDivisions && index >= 0 && index <= divs) {
        c1 = m_cos[static_cast<std::size_t>(index)];
        c2 = m_cos2[static_cast<std::size_t>(index)];
    } else {
        const double w = 20.0 * std::pow(1000.0, static_cast<double>(index) / divs) * radiansPerHertz;
        c1 = std::cos(w);
        c2 = std::cos(2.0 * w);
    }
    const auto& u = m_coefficients[4].c;
    return static_cast<float>(0.5 * std::log10((u[1] * c1 + u[0] + u[2] * c2) / (u[4] * c1 + u[3] + u[5] * c2)));
}

// Evaluates one column for all drawn bands into m_bandLevels. With divs at 0 or below, the earlier
// levels stay.
void EqModel::evaluateResponse(int index, int divs)
{
    if (divs <= 0)
        return;
    const float omega = columnOmega(index, divs);
    const int analogBands = std::min(numBandpass(), responseBandCount);
    for (int i = 0; i < analogBands; ++i)
        m_bandLevels[static_cast<std::size_t>(i)] = analogLevel(m_terms[static_cast<std::size_t>(i)], omega);
    if (m_eqKind == 1)
        m_bandLevels[4] = sampledLevel(index, divs);
}

// Evaluates one band over many columns. The stride lets several bands share a buffer: with a
// stride of 8 and levels pointing at element 2, columns 0, 1 and 2 go to elements 2, 10 and 18.
// The buffer must reach the last column written, and columns past divs are not written.
void EqModel::evaluateBandResponse(int band, int divs, std::size_t columns, float* levels, std::size_t stride)
{
    if (divs <= 0 || band < 0 || band >= responseBandCount)
        return;
    columns = std::min(columns, static_cast<std::size_t>(divs) + 1);
    if (isSampledBand(band)) {
        for (std::size_t c = 0; c < columns; ++c)
            levels[c * stride] = sampledLevel(static_cast<int>(c), divs);
        return;
    }
    // A band that is not drawn gets level 0, a gain of 1, so the buffer keeps no old levels for
    // it.
    if (band >= std::min(numBandpass(), responseBandCount)) {
        for (std::size_t c = 0; c < columns; ++c)
            levels[c * stride] = 0.0f;
        return;
    }
    // Built for the full width even when fewer columns are asked for, so a later call with the
    // same divs finds every column it may need.
    if (m_omegaDivisions != divs) {
        m_columnOmega.resize(static_cast<std::size_t>(divs) + 1);
        for (std::size_t c = 0; c < m_columnOmega.size(); ++c)
            m_columnOmega[c] = columnOmega(static_cast<int>(c), divs);
        m_omegaDivisions = divs;
    }
    const AnalogTerms& terms = m_terms[static_cast<std::size_t>(band)];
    for (std::size_t c = 0; c < columns; ++c)
        levels[c * stride] = analogLevel(terms, m_columnOmega[c]);
}

QVariant EqModel::toVariant() const
{
    QVariantMap map;
    Presets::writeProperties(this, map, Presets::storedPropertyNames(this, { QStringLiteral("objectName") }));
    QVariantList bands;
    // Only the bands with a knob are stored; fromVariant() sets the others to their defaults.
    for (int i = 0; i < m_numKnobs && i < bandCount; ++i)
        bands.append(m_bands[i]->toVariant());
    map.insert(QStringLiteral("Bands"), bands);
    return map;
}

void EqModel::fromVariant(const QVariant& variant, int count)
{
    // Starts from the defaults, so whatever the map lacks does not keep its earlier value; without
    // a stored bypass the equaliser stays bypassed.
    resetBands();
    // Holds updateOfflineFlatten() off until this function returns. It is set only after the reset
    // above.
    const QScopedValueRollback<bool> restoring(m_restoring, true);
    const QVariantMap map = variant.toMap();
    const QStringList names = Presets::storedPropertyNames(this, { QStringLiteral("objectName") });
    Presets::readProperties(map, this, names);
    // A stored false counts too: an active equaliser must not come back bypassed.
    for (const QString& name : storedBooleans())
        if (map.contains(name) && names.contains(name))
            setProperty(name.toLatin1().constData(), map.value(name).toBool());
    const QVariantList bands = map.value(QStringLiteral("Bands")).toList();
    // A count of 0 means all stored bands. Asking for 8 when 5 are stored restores 5, and the last
    // loop reloads bands 5 to 7.
    if (count == 0 || bands.size() < count)
        count = bands.size();
    count = std::min(count, bandCount);
    for (int i = 0; i < count; ++i) {
        EqParams& params = *m_bands[i];
        params.fromVariant(bands.at(i));
        // A frequency at the very top of the scale, such as 1.0, is not kept but replaced by the
        // band's default.
        if (params.freqSV().value() > 0.999)
            params.freqSV() = static_cast<float>(params.freqSV().defaultValue());
    }
    for (int j = count; j < bandCount; ++j)
        reloadBand(j);
}

} // namespace Vorp

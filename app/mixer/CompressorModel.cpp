/*
 * Takes compressor settings from the user or the mixer and tells listeners which of the two it
 * was. Threshold, ratio, attack, release, gain and gate level share setValue(); soft knee and
 * bypass choose their signal themselves. The meters have one signal each, with no split by origin.
 * Saving and restoring go through Presets with one shared list of excluded names.
 */
#include "CompressorModel.h"

#include "core/Presets.h"

namespace Vorp {

namespace {

// Names that toVariant() and fromVariant() both exclude, so the two agree on what a stored map
// covers. They are plain strings and must be changed along with the Q_PROPERTY they name.
const QStringList& notStored()
{
    static const QStringList names { QStringLiteral("objectName"), QStringLiteral("rmsMeter"),
        QStringLiteral("gainReduction") };
    return names;
}

} // namespace

CompressorModel::CompressorModel(QObject* parent)
    : QObject(parent)
{ }

void CompressorModel::setValue(double& field, double value, bool fromDevice, Signal changed, Signal devChanged)
{
    // Compares with the stored value, not the last one offered, so small steps add up: from 1.0,
    // 1.00006 is dropped, but 1.00012 is then taken because the field still holds 1.0.
    if (qAbs(value - field) < 0.0001)
        return;
    // Stored before the signal, which carries no value: a listener has to read the getter and must
    // find the new one there.
    field = value;
    emit(this->*(fromDevice ? devChanged : changed))();
}

void CompressorModel::setThreshold(double value, bool fromDevice)
{
    setValue(m_threshold, value, fromDevice, &CompressorModel::thresholdChanged, &CompressorModel::devThresholdChanged);
}

void CompressorModel::setNormRatio(double value, bool fromDevice)
{
    setValue(m_normRatio, value, fromDevice, &CompressorModel::normRatioChanged, &CompressorModel::devNormRatioChanged);
}

void CompressorModel::setAttack(double value, bool fromDevice)
{
    setValue(m_attack, value, fromDevice, &CompressorModel::attackChanged, &CompressorModel::devAttackChanged);
}

void CompressorModel::setRelease(double value, bool fromDevice)
{
    setValue(m_release, value, fromDevice, &CompressorModel::releaseChanged, &CompressorModel::devReleaseChanged);
}

void CompressorModel::setGain(double value, bool fromDevice)
{
    setValue(m_gain, value, fromDevice, &CompressorModel::gainChanged, &CompressorModel::devGainChanged);
}

void CompressorModel::setGateLvl(double value, bool fromDevice)
{
    setValue(m_gateLvl, value, fromDevice, &CompressorModel::gateLvlChanged, &CompressorModel::devGateLvlChanged);
}

void CompressorModel::setSoftKnee(bool value, bool fromDevice)
{
    if (m_softKnee == value)
        return;
    m_softKnee = value;
    if (fromDevice)
        emit devSoftKneeChanged();
    else
        emit softKneeChanged();
}

void CompressorModel::setIsBypassed(bool value, bool fromDevice)
{
    m_isBypassed = value;
    if (fromDevice)
        emit devDynBypassedChanged();
    else
        emit bypassedChanged();
}

void CompressorModel::setVuGateIn(double value)
{
    m_vuGateIn = value;
    emit vuGateInChanged(value);
}

void CompressorModel::setVuCompOut(double value)
{
    m_vuCompOut = value;
    emit vuCompOutChanged(value);
}

void CompressorModel::setVuCompMeter(double value)
{
    m_vuCompMeter = value;
    emit vuCompMeterChanged(value);
}

void CompressorModel::setGated(double value)
{
    m_gated = value != 0;
    emit gatedChanged();
}

void CompressorModel::setGainReduction(double value)
{
    m_gainReduction = value;
    emit gainReductionChanged();
}

QVariant CompressorModel::toVariant() const
{
    QVariantMap map;
    Presets::writeProperties(this, map, Presets::storedPropertyNames(this, notStored()));
    return map;
}

void CompressorModel::fromVariant(const QVariant& variant)
{
    // A variant that cannot be turned into a map arrives here as an empty one.
    Presets::readProperties(variant.toMap(), this, Presets::storedPropertyNames(this, notStored()));
}

} // namespace Vorp

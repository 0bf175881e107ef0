/*
 * Links one band's five proxies to the loudspeaker's variables and saves or restores them as a
 * property map. A change reported by a proxy raises the band's own signal, which in turn raises
 * the model's eqBandChanged.
 */
#include "EqParams.h"

#include "EqModel.h"
#include "core/Presets.h"
#include "loudspeakerlink/SVLookup.h"

namespace Vorp {

EqParams::EqParams(QObject* parent)
    : QObject(parent)
{ }

EqParams::~EqParams() = default;

void EqParams::bindToDevice(EqModel* model, SVLookup* lookup, int bandNumber)
{
    struct Binding
    {
        DeviceSV* proxy;
        const char* name;
        void (EqParams::*changed)();
    };
    const Binding bindings[] = { { &m_freq, "Freq", &EqParams::freqChanged },
        { &m_gain, "Gain", &EqParams::gainChanged }, { &m_q, "Q", &EqParams::qChanged },
        { &m_slope, "Slope", &EqParams::slopeChanged }, { &m_type, "Type", &EqParams::typeChanged } };
    for (const Binding& binding : bindings) {
        // Band 3's frequency is filed as \\Node\Peq\SV\B_3_Freq.
        const QByteArray path
            = QStringLiteral("\\\\Node\\Peq\\SV\\B_%1_%2").arg(bandNumber).arg(QLatin1String(binding.name)).toLatin1();
        lookup->addSV(binding.proxy, path.constData());
        // Bound again (another lookup), the band still announces each change once.
        if (m_announcing)
            continue;
        connect(binding.proxy, &DeviceSV::valueChanged, this, binding.changed);
        DeviceSV* proxy = binding.proxy;
        // Paths count bands from 1 but the model's signal counts from 0.
        const int index = bandNumber - 1;
        connect(this, binding.changed, model, [model, index, proxy] { emit model->eqBandChanged(index, proxy); });
    }
    // Set only after the loop, so that the first binding connects all five proxies.
    m_announcing = true;
}

QVariant EqParams::toVariant() const
{
    QVariantMap map;
    // Saving and restoring take their names from the same call, so the keys match.
    Presets::writeProperties(this, map, Presets::storedPropertyNames(this));
    return map;
}

void EqParams::fromVariant(const QVariant& variant)
{
    Presets::readProperties(
        variant.toMap(), this, Presets::storedPropertyNames(this));
}

} // namespace Vorp

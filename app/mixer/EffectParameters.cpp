/*
 * Translates between effect properties and the mixer's words, with MixerValueTable as the one
 * source for both directions. line() goes from a property to a command, apply() from a reported
 * word to a setter call.
 */
#include "EffectParameters.h"

#include "mixerlink/MixerLine.h"
#include "mixerlink/MixerValue.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>

#include <cctype>

namespace Vorp::EffectParameters {

QByteArray line(int slot, const char* property, double value)
{
    const MixerValueDescription* parameter = MixerValueTable::effectProperty(property);
    if (parameter == nullptr)
        return QByteArray();
    // In slot 2, a parameter whose word is "par1" gets the path "f.2.par1".
    const QByteArray path = "f." + QByteArray::number(slot) + '.' + parameter->word;
    switch (parameter->format) {
    case MixerValueFormat::TenDecimals:
        return MixerLine::setdFixed(path, value);
    case MixerValueFormat::Integer:
        return MixerLine::setdInteger(path, MixerValue::saturatedInt(value));
    case MixerValueFormat::Real:
        break;
    }
    return MixerLine::setdReal(path, value);
}

bool apply(QObject* model, MixerEffect effect, const QString& word, double value)
{
    // Kept in a variable because the string_view below points into its bytes.
    const QByteArray name = word.toLatin1();
    const MixerValueDescription* parameter
        = MixerValueTable::effectParameter(effect, std::string_view(name.constData(), name.size()));
    if (parameter == nullptr)
        return false;
    // Each property's setter, by Qt's naming, takes fromDevice after the value.
    QByteArray setter = parameter->property;
    // "delayBPM" becomes "DelayBPM", then "setDelayBPM". The cast is needed because toupper() is
    // undefined for negative char values.
    setter[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(setter[0])));
    setter.prepend("set");
    if (parameter->format == MixerValueFormat::Integer)
        return QMetaObject::invokeMethod(model, setter.constData(), Qt::DirectConnection,
            Q_ARG(int, MixerValue::saturatedInt(value)), Q_ARG(bool, true));
    // Also false when the model has no slot of that name and signature. The direct connection runs
    // the setter before this returns.
    return QMetaObject::invokeMethod(
        model, setter.constData(), Qt::DirectConnection, Q_ARG(double, value), Q_ARG(bool, true));
}

QStringList properties(MixerEffect effect)
{
    QStringList names;
    for (const MixerValueDescription* parameter : MixerValueTable::effectParameters(effect))
        names << QLatin1String(parameter->property);
    return names;
}

} // namespace Vorp::EffectParameters

/*
 * Does the work common to the effect models: slot number, type, preset and parameter traffic. A
 * setter of a derived class calls takeParameter(), which marks the property known, compares, sends
 * a user's change and stores it. Reports enter through applyParameter() and end in the same
 * setters, with sending turned off.
 */
#include "FxModel.h"

#include "EffectParameters.h"

#include "mixer/MixerModel.h"
#include "mixerlink/MixerConnect.h"
#include "presets/PresetFx.h"

#include <QtCore/QStringList>
#include <QtCore/QtMath>

#include <cmath>

namespace Vorp {

namespace {

struct TypeDefaults
{
    const char* presetType;
    const char* defaultPreset;
};

// By effect type.
const TypeDefaults typeDefaults[] = {
    { "fxrev", "Default Reverb" },
    { "fxdel", "PA Default" },
    { "fxcho", "Default Chorus" },
    { "fxroom", "Default Room" },
};

} // namespace

// The mixer must not be null, as its fileWriter() is asked for at once.
FxModel::FxModel(MixerModel* mixer, MixerEffect effect)
    : m_mixer(mixer)
    , m_effect(effect)
{
    // Owned: a child, so it goes with the model.
    setPresetFx(new PresetFx(mixer->fileWriter(), mixer, this));
}

FxModel::FxModel(QObject* parent)
    : QObject(parent)
{ }

QStringList FxModel::parameters() const
{
    return EffectParameters::properties(m_effect);
}

bool FxModel::applyParameter(const QString& name, double value)
{
    return EffectParameters::apply(this, m_effect, name, value);
}

// Tries the words of all four effects, not just this model's own.
bool FxModel::isParameterName(const QString& name)
{
    const QByteArray word = name.toLatin1();
    const std::string_view wanted(word.constData(), static_cast<std::size_t>(word.size()));
    for (const MixerEffect effect : { MixerEffect::Reverb, MixerEffect::Delay, MixerEffect::Chorus, MixerEffect::Room })
        if (MixerValueTable::effectParameter(effect, wanted) != nullptr)
            return true;
    return false;
}

void FxModel::setIndex(int index)
{
    m_index = index;
    if (m_presetFx != nullptr)
        m_presetFx->setFxIndex(index);
    emit indexChanged(index);
}

void FxModel::setType(int type)
{
    if (const char* defaultPreset = takeType(type))
        m_presetFx->loadPreset(QLatin1String(defaultPreset), false);
}

// Differs from setType() in one step: the default preset's name is selected, but the preset is not
// loaded.
void FxModel::followType(int type)
{
    if (const char* defaultPreset = takeType(type))
        m_presetFx->selectName(QLatin1String(defaultPreset));
}

const char* FxModel::takeType(int type)
{
    // Stored before the range check, so a type of 4 is kept although it has no defaults and yields
    // null. A result other than null also tells the callers that m_presetFx is set.
    m_type = type;
    if (type < 0 || type > 3 || m_presetFx == nullptr)
        return nullptr;
    const TypeDefaults& defaults = typeDefaults[type];
    m_presetFx->setPresetType(QLatin1String(defaults.presetType));
    return defaults.defaultPreset;
}

void FxModel::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged(name);
}

void FxModel::setPresetFx(PresetFx* presetFx)
{
    if (presetFx == m_presetFx)
        return;
    m_presetFx = presetFx;
    emit presetFxChanged(presetFx);
}

void FxModel::send(const QByteArray& line) const
{
    if (!line.isEmpty() && m_mixer != nullptr && m_mixer->mixerLink() != nullptr)
        m_mixer->mixerLink()->appendCommand(line);
}

void FxModel::markKnown(const char* property)
{
    const QString name = QLatin1String(property);
    if (m_knownValues.contains(name))
        return;
    m_knownValues.append(name);
    emit knownValuesChanged();
}

bool FxModel::takeParameter(
    double& field, double value, bool fromDevice, int slot, const char* property, double tolerance)
{
    // Comes before the comparison, so a report equal to the start value still makes the property
    // known.
    markKnown(property);
    // qFuzzyCompare() is relative and of little use near zero: 0 and 0.000005 differ for it, but a
    // tolerance of 0.00001 makes them equal.
    if (qFuzzyCompare(field, value) || std::abs(field - value) < tolerance)
        return false;
    if (!fromDevice)
        send(EffectParameters::line(slot, property, value));
    field = value;
    return true;
}

bool FxModel::takeParameter(int& field, int value, bool fromDevice, int slot, const char* property)
{
    markKnown(property);
    if (field == value)
        return false;
    if (!fromDevice)
        send(EffectParameters::line(slot, property, value));
    field = value;
    return true;
}

} // namespace Vorp

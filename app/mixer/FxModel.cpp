#include "FxModel.h"

#include "mixer/MixerModel.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerLine.h"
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

FxModel::FxModel(MixerModel* mixer)
    : m_mixer(mixer)
{
    // Owned: a child, so it goes with the model.
    setPresetFx(new PresetFx(mixer, this));
}

FxModel::FxModel(QObject* parent)
    : QObject(parent)
{ }

bool FxModel::applyParameter(const QString&, double)
{
    return false;
}

bool FxModel::isParameterName(const QString& name)
{
    static const QStringList names { "par1", "par2", "par3", "par4", "par5", "par6", "bpm" };
    return names.contains(name);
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

void FxModel::followType(int type)
{
    if (const char* defaultPreset = takeType(type))
        m_presetFx->selectName(QLatin1String(defaultPreset));
}

const char* FxModel::takeType(int type)
{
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
    if (m_mixer != nullptr && m_mixer->mixerLink() != nullptr)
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

bool FxModel::takeParameter(double& field, double value, bool fromDevice, int slot, const char* path,
    const char* property, Format format, double tolerance)
{
    markKnown(property);
    if (qFuzzyCompare(field, value) || std::abs(field - value) < tolerance)
        return false;
    if (!fromDevice) {
        const QByteArray target = "f." + QByteArray::number(slot) + path;
        send(format == TenDecimals ? MixerLine::setdFixed(target, value) : MixerLine::setdReal(target, value));
    }
    field = value;
    return true;
}

void FxModel::sendInteger(int slot, const char* path, int value) const
{
    send(MixerLine::setdInteger("f." + QByteArray::number(slot) + path, value));
}

} // namespace Vorp

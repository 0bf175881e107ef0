/*
 * Holds a delay and its bypass switch, signals only real changes, and saves and restores both ways
 * through one list of stored property names.
 */
#include "DelayModel.h"

#include "core/Presets.h"

namespace Vorp {

DelayModel::DelayModel(QObject* parent)
    : QObject(parent)
{
    m_bypass.setValueByBool(false);
    m_delay.setValue(0.0);
}

void DelayModel::setDelay(float delay)
{
    if (m_delay != delay) {
        m_delay = delay;
        emit delayChanged();
    }
}

void DelayModel::setBypassed(bool bypassed)
{
    if (m_bypass != bypassed) {
        m_bypass = bypassed;
        emit bypassedChanged();
    }
}

QVariant DelayModel::toVariant() const
{
    QVariantMap map;
    Presets::writeProperties(this, map, Presets::storedPropertyNames(this));
    return map;
}

void DelayModel::fromVariant(const QVariant& variant)
{
    // A variant that holds no map converts to an empty one, so there are then no values to read.
    Presets::readProperties(
        variant.toMap(), this, Presets::storedPropertyNames(this));
}

} // namespace Vorp

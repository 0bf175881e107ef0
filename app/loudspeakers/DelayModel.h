/*
 * Declares a delay and a bypass switch as Qt properties, kept in device values that are built with
 * this object. The setters notify on a change only, and the Serializable methods move the stored
 * properties to and from a variant map.
 */
#pragma once

#include "core/Serializable.h"
#include "loudspeakerlink/DeviceSV.h"

#include <QtCore/QObject>
#include <QtCore/QUuid>

namespace Vorp {

// The delay of one parent model, kept by the parent's key.
class DelayModel : public QObject, public Serializable
{
    Q_OBJECT
    Q_PROPERTY(float delay READ delay WRITE setDelay NOTIFY delayChanged)
    Q_PROPERTY(bool bypassed READ bypassed WRITE setBypassed NOTIFY bypassedChanged)

public:
    explicit DelayModel(QObject* parent = nullptr);

    float delay() const { return m_delay; }
    void setDelay(float delay);
    bool bypassed() const { return m_bypass; }
    void setBypassed(bool bypassed);
    void setParentModel(const QUuid& parentModelKey) { m_parentKey = parentModelKey; }
    QUuid parentModel() const { return m_parentKey; }
    void subscribeToNewDevices() { m_pendingDevice = false; }

    QVariant toVariant() const override;
    void fromVariant(const QVariant& variant) override;

signals:
    void delayChanged();
    void bypassedChanged();

private:
    // Not a property and without a change signal: setting it notifies nobody.
    QUuid m_parentKey;
    FloatDeviceSV m_delay { this };
    BoolDeviceSV m_bypass { this };
    bool m_pendingDevice = true;
};

} // namespace Vorp

#pragma once

#include "DeviceSV.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtQml/QQmlListProperty>

#include <string>

namespace TQ2 {
class Device;
class VexObject;
} // namespace TQ2

namespace Vorp {

// One framework device as QML sees it: its id, its name and one proxy per
// state variable of its processing objects, built once.
class WaypostDevice : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QQmlListProperty<Vorp::DeviceSV> properties READ properties NOTIFY propertiesChanged)

public:
    explicit WaypostDevice(QObject* parent = nullptr);
    // The device is not owned; name is shown when the device has none.
    WaypostDevice(TQ2::Device* device, const std::string& name, QObject* parent);

    QString id() const;
    QString name() const;
    QQmlListProperty<DeviceSV> properties();
    const QList<DeviceSV*>& propertyList() const { return m_properties; }
    TQ2::Device* device() const { return m_device; }

public slots:
    void changePropertyValue(Vorp::DeviceSV* property, const QString& val);

signals:
    // QML: the list is built once, at construction.
    void propertiesChanged();

private:
    void buildProperties();
    void addObjectProperties(TQ2::VexObject* object);

    TQ2::Device* m_device = nullptr;
    std::string m_name;
    QList<DeviceSV*> m_properties;
};

} // namespace Vorp

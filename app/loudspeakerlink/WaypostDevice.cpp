/*
 * Flattens a device's object tree into one list of property proxies that QML can show and edit.
 * The constructor that takes a device walks its node's VDs and their objects, and turns each state
 * variable into a string or number proxy bound to that variable. Without a device the list stays
 * empty and the id is a placeholder.
 */
#include "WaypostDevice.h"

#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "objects/VexObject.h"
#include "statevariables/SVBase.h"
#include "values/GlobalAddress.h"

#include <vector>

namespace Vorp {

namespace {

// The getType() value that selects a string proxy; any other type gets a number proxy.
constexpr int stringType = 9;

} // namespace

WaypostDevice::WaypostDevice(QObject* parent)
    : QObject(parent)
{ }

WaypostDevice::WaypostDevice(TQ2::Device* device, const std::string& name, QObject* parent)
    : QObject(parent)
    , m_device(device)
    , m_name(name)
{
    buildProperties();
}

QString WaypostDevice::id() const
{
    return m_device != nullptr ? QString::number(m_device->getDeviceId()) : QStringLiteral("<id>");
}

QString WaypostDevice::name() const
{
    // The device's own name wins; the one given to the constructor stands in while that is empty.
    if (m_device != nullptr && !m_device->getName().empty())
        return QString::fromStdString(m_device->getName());
    return QString::fromStdString(m_name);
}

QQmlListProperty<DeviceSV> WaypostDevice::properties()
{
    // Refers to the member list itself, not to a copy, so it is valid only as long as this object.
    return QQmlListProperty<DeviceSV>(this, &m_properties);
}

void WaypostDevice::changePropertyValue(DeviceSV* property, const QString& val)
{
    if (property != nullptr)
        property->setValueString(val);
}

void WaypostDevice::buildProperties()
{
    m_properties.clear();
    if (m_device == nullptr)
        return;
    TQ2::Node& node = m_device->getNode();
    std::vector<unsigned char> vdIds;
    node.getVDIds(vdIds, TQ2::internalRequester);
    for (const unsigned char vdId : vdIds) {
        TQ2::VD* vd = node.getVD(vdId, TQ2::internalRequester);
        std::vector<std::uint32_t> childIds;
        vd->getChildren(childIds, TQ2::internalRequester);
        // The walk starts at the VD's children, so state variables of the VD itself are not
        // listed.
        for (const std::uint32_t childId : childIds)
            addObjectProperties(vd->getChild(childId, TQ2::internalRequester));
    }
}

void WaypostDevice::addObjectProperties(TQ2::VexObject* object)
{
    // Children come before the object's own variables: object 3 with children 4 and 5 is listed as
    // 4, 5, 3. An object with id 0 adds only its own variables, and its children are not walked.
    if (object->getId() != 0) {
        std::vector<std::uint32_t> childIds;
        object->getChildren(childIds, TQ2::internalRequester);
        for (const std::uint32_t childId : childIds)
            addObjectProperties(object->getChild(childId, TQ2::internalRequester));
    }
    std::vector<std::uint16_t> svIds;
    object->getSVs(svIds, TQ2::internalRequester);
    for (const std::uint16_t svId : svIds) {
        const TQ2::SVBase* sv = object->getSV(svId, TQ2::internalRequester);
        const std::string path = TQ2::VexObject::getSvPath(object, svId);
        const QString name = QString::fromStdString(sv->getName());
        // Bound to the variable at hand: resolving each path again would cost
        // more than the whole walk.
        DeviceSV* proxy = sv->getType() == stringType
            ? static_cast<DeviceSV*>(new StringDeviceSV(path, name, sv->isEnabled(), nullptr, this))
            : new DoubleDeviceSV(path, name, sv->isEnabled(), nullptr, this);
        // Bound before it is appended, so the list holds no unbound proxy.
        proxy->bindFound(m_device, object, svId);
        m_properties.append(proxy);
    }
}

} // namespace Vorp

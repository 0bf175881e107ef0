#pragma once

#include "WaypostDevice.h"

#include "values/VexString.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtQml/QQmlListProperty>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace TQ2 {
class Device;
class DeviceAbstractionFactory;
} // namespace TQ2

namespace Vorp {

class DeviceFactory;

// Where the application meets the device descriptions: reads every embedded
// description into the framework's registries at start-up, makes devices for
// loudspeakers and lays designs onto them, and shows each device it holds to
// QML as a WaypostDevice.
class WaypostInformation : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<Vorp::WaypostDevice> devices READ devices NOTIFY devicesChanged)

public:
    // Draws the candidates for node addresses and device numbers.
    using RandomDraw = std::function<std::uint32_t()>;

    // The factory is not owned and may be null; then only the lookups work.
    explicit WaypostInformation(DeviceFactory* factory = nullptr, QObject* parent = nullptr);
    // Devices made through the factory must be gone first: they use the
    // device-abstraction registry that goes with this object.
    ~WaypostInformation() override;

    // Reads the descriptions under ":/Device Xml/". A file that does not
    // parse throws a TQ2Exception naming it.
    void loadDeviceDescriptions();

    // A new device with a free node address and device number and the
    // product's design, held here; the caller owns it. Never null.
    TQ2::Device* createDevice(const TQ2::VexString& name, const TQ2::VexString& productClass);
    // Holds the device unless it is null or a held one has its node address.
    void addDevice(TQ2::Device* device, const std::string& displayName);
    void instantiateDesign(TQ2::Device* device, const TQ2::VexString& designName);
    // The design device name of a product class; an unknown class is its own.
    static TQ2::VexString designNameFor(const TQ2::VexString& productClass);
    TQ2::Device* findDeviceByNodeAddress(std::uint16_t nodeAddress) const;
    TQ2::Device* findDeviceById(std::uint32_t deviceId) const;
    // Lets the device go, and its properties with it, without deleting the
    // device; the count removed.
    int removeDevice(TQ2::Device* device);

    QQmlListProperty<WaypostDevice> devices();
    WaypostDevice* waypostDevice(TQ2::Device* device) const;
    TQ2::DeviceAbstractionFactory* deviceAbstractionFactory() const { return m_daFactory.get(); }
    void setRandomDraw(RandomDraw draw) { m_draw = std::move(draw); }

signals:
    // QML: a device was added to the list.
    void devicesChanged();

private:
    // A 16-bit value the predicate does not hold; 0 stays possible.
    void refreshDeviceList();
    std::uint32_t drawFree(const std::function<bool(std::uint32_t)>& held) const;

    DeviceFactory* m_factory;
    std::map<TQ2::Device*, WaypostDevice*> m_devices;
    // The list QML reads, in the map's order.
    QList<WaypostDevice*> m_deviceList;
    std::unique_ptr<TQ2::DeviceAbstractionFactory> m_daFactory;
    RandomDraw m_draw;
};

} // namespace Vorp

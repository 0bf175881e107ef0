/*
 * Loads the embedded device descriptions into the framework's registries and keeps one QML proxy
 * for each device it holds. loadDeviceDescriptions comes first, since it hands the factory the
 * abstraction registry this object owns. createDevice then draws a free address and number, has
 * the factory build the device and passes it to addDevice. The lookups search m_devices;
 * m_deviceList copies its proxies for QML and is rebuilt after each change.
 */
#include "WaypostInformation.h"

#include "DeviceFactory.h"

#include "objects/Device.h"
#include "objects/DeviceAbstractionFactory.h"
#include "objects/Node.h"
#include "readers/CPOParser.h"
#include "readers/DeviceDescriptions.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>

#include <utility>
#include <vector>

namespace Vorp {

namespace {

// Folder names are appended as they are, so the closing slash has to stay.
const QString descriptionRoot = QStringLiteral(":/Device Xml/");

// Every ".xml" file below the folder (the extension in exactly that case),
// as bytes; a file that does not open is left out.
std::vector<TQ2::DescriptionFile> descriptionFiles(const QString& folder)
{
    std::vector<TQ2::DescriptionFile> files;
    QDirIterator entries(descriptionRoot + folder, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (!path.endsWith(QLatin1String(".xml"), Qt::CaseSensitive))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        files.push_back({ path.toStdString(), file.readAll().toStdString() });
    }
    return files;
}

const std::map<TQ2::VexString, TQ2::VexString>& designNames()
{
    static const std::map<TQ2::VexString, TQ2::VexString> names {
        { "KWD312", "My VKT KWD312" },
        { "KWD315", "My VKT KWD315" },
        { "KWD325", "My VKT KWD325" },
        { "KWD335", "My VKT KWD335" },
        { "KWD315SBW", "My VKT KWD315SBW" },
        { "KWD318SBW", "My VKT KWD318SBW" },
    };
    return names;
}

} // namespace

// The default draw takes 32 random bits from Qt's global generator; setRandomDraw can replace it
// to make the values predictable.
WaypostInformation::WaypostInformation(DeviceFactory* factory, QObject* parent)
    : QObject(parent)
    , m_factory(factory)
    , m_daFactory(std::make_unique<TQ2::DeviceAbstractionFactory>())
    , m_draw([] { return QRandomGenerator::global()->generate(); })
{ }

// Only the pointers are dropped here. The proxies are QObject children of this object, so the base
// destructor deletes them; the devices belong to their callers.
WaypostInformation::~WaypostInformation()
{
    m_devices.clear();
    m_deviceList.clear();
}

void WaypostInformation::loadDeviceDescriptions()
{
    TQ2::DeviceDescriptions files;
    files.abstractions = descriptionFiles(QStringLiteral("DeviceAbstractions"));
    files.classes = descriptionFiles(QStringLiteral("ProcessingObjects"));
    files.designs = descriptionFiles(QStringLiteral("ConfigurationFiles"));
    TQ2::CPOParser parser;
    // A parse error throws out of this call, so the factory is handed the registry only after the
    // whole load has succeeded.
    TQ2::loadDeviceDescriptions(files, *m_daFactory, parser, m_factory->designs());
    m_factory->setDeviceAbstractionFactory(m_daFactory.get());
}

// Draws until the predicate rejects a value, so the draw must be able to reach a free one. The
// remainder keeps values within 0 to 65535: a draw of 65537 becomes 1, and if 1 is held another is
// drawn.
std::uint32_t WaypostInformation::drawFree(const std::function<bool(std::uint32_t)>& held) const
{
    std::uint32_t value = 0;
    do
        value = m_draw() % 65536;
    while (held(value));
    return value;
}

TQ2::Device* WaypostInformation::createDevice(const TQ2::VexString& name, const TQ2::VexString& productClass)
{
    // A drawn 0 lets the factory's counters choose.
    const std::uint32_t nodeAddress = drawFree(
        [this](std::uint32_t value) { return findDeviceByNodeAddress(static_cast<std::uint16_t>(value)) != nullptr; });
    const std::uint32_t deviceNumber
        = drawFree([this](std::uint32_t value) { return findDeviceById(value) != nullptr; });
    TQ2::Device* device = m_factory->newDevice(
        static_cast<std::uint16_t>(nodeAddress), name, designNameFor(productClass), deviceNumber);
    // The product class is shown only for a device without a name of its own.
    addDevice(device, device->getName().empty() ? std::string(productClass) : std::string());
    return device;
}

// Adding a device already held is refused too, as its own node address is then found.
void WaypostInformation::addDevice(TQ2::Device* device, const std::string& displayName)
{
    if (device == nullptr || findDeviceByNodeAddress(device->getNode().getNodeAddress()) != nullptr)
        return;
    WaypostDevice*& held = m_devices[device];
    held = new WaypostDevice(device, displayName, this);
    refreshDeviceList();
    emit devicesChanged();
}

void WaypostInformation::instantiateDesign(TQ2::Device* device, const TQ2::VexString& designName)
{
    m_factory->instantiateDesign(device, designName);
}

// KWD312 gives "My VKT KWD312"; a class missing from the table, say KWD400, comes back unchanged.
TQ2::VexString WaypostInformation::designNameFor(const TQ2::VexString& productClass)
{
    const auto found = designNames().find(productClass);
    return found != designNames().end() ? found->second : productClass;
}

TQ2::Device* WaypostInformation::findDeviceByNodeAddress(std::uint16_t nodeAddress) const
{
    for (const auto& [device, waypost] : m_devices)
        if (device->getNode().getNodeAddress() == nodeAddress)
            return device;
    return nullptr;
}

TQ2::Device* WaypostInformation::findDeviceById(std::uint32_t deviceId) const
{
    for (const auto& [device, waypost] : m_devices)
        if (device->getDeviceId() == deviceId)
            return device;
    return nullptr;
}

int WaypostInformation::removeDevice(TQ2::Device* device)
{
    const auto found = m_devices.find(device);
    if (found == m_devices.end())
        return 0;
    // Its properties mirror the device's values: kept, every loudspeaker
    // ever found would stay in memory. Later, for a view that still shows it.
    found->second->deleteLater();
    // The entry goes before the list is rebuilt, so the list no longer holds the proxy when its
    // deferred deletion runs.
    m_devices.erase(found);
    refreshDeviceList();
    return 1;
}

void WaypostInformation::refreshDeviceList()
{
    m_deviceList.clear();
    for (const auto& [device, waypost] : m_devices)
        m_deviceList.append(waypost);
}

WaypostDevice* WaypostInformation::waypostDevice(TQ2::Device* device) const
{
    const auto found = m_devices.find(device);
    return found != m_devices.end() ? found->second : nullptr;
}

QQmlListProperty<WaypostDevice> WaypostInformation::devices()
{
    // The property points at m_deviceList itself, which therefore has to outlive the call as a
    // member.
    return QQmlListProperty<WaypostDevice>(this, &m_deviceList);
}

} // namespace Vorp

/*
 * Turns each discovery report into row changes. Reports come from the Network child, and
 * onDeviceList() compares them with m_devices, a map sorted by key, so a row number is a key's
 * distance from the map's start. Removals go first, then insertions, each framed by its begin and
 * end call so that attached views stay in step. The address list and the list of new mixers are
 * set last and notify only when they differ.
 */
#include "DiscoveredDeviceListModel.h"

#include "Network.h"

namespace Vorp {

DiscoveredDeviceListModel::DiscoveredDeviceListModel(MixerDiscoverySettings settings, QObject* parent)
    : QAbstractListModel(parent)
    , m_network(new Network(std::move(settings), this))
{
    // Slots run in the order they were connected, so with direct connections a listener to the
    // relayed signal hears of a cycle before the rows change.
    connect(m_network, &Network::deviceList, this, &DiscoveredDeviceListModel::deviceList);
    connect(m_network, &Network::deviceList, this, &DiscoveredDeviceListModel::onDeviceList);
}

DiscoveredDeviceListModel::~DiscoveredDeviceListModel() = default;

int DiscoveredDeviceListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_devices.size();
}

QVariant DiscoveredDeviceListModel::data(const QModelIndex& index, int role) const
{
    return data(index.row(), role);
}

QVariant DiscoveredDeviceListModel::data(int row, int role) const
{
    if (row < 0 || row >= m_devices.size())
        return QVariant();
    const DeviceInfo& device = *std::next(m_devices.cbegin(), row);
    switch (role) {
    case IPAddress:
        return device.ipAddress;
    case ModelName:
        return device.model;
    case SerialNumber:
        return device.serial;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> DiscoveredDeviceListModel::roleNames() const
{
    return { { IPAddress, "ipAddress" }, { ModelName, "modelName" }, { SerialNumber, "serialNumber" } };
}

void DiscoveredDeviceListModel::setIpAddresses(const QStringList& ipAddresses)
{
    if (ipAddresses == m_ipAddresses)
        return;
    m_ipAddresses = ipAddresses;
    emit ipAddressesChanged(m_ipAddresses);
}

void DiscoveredDeviceListModel::setMixerList(const QMap<QString, QString>& mixerList)
{
    if (mixerList == m_mixerList)
        return;
    m_mixerList = mixerList;
    emit mixerListChanged(m_mixerList);
}

void DiscoveredDeviceListModel::onDeviceList(QMap<QString, DeviceInfo> devices)
{
    for (auto listed = m_devices.begin(); listed != m_devices.end();) {
        const auto reported = devices.constFind(listed.key());
        // A known address that reports another serial number loses its row here and is inserted
        // again below as a new mixer.
        if (reported != devices.cend() && reported->serial == listed->serial) {
            ++listed;
            continue;
        }
        const int row = static_cast<int>(std::distance(m_devices.begin(), listed));
        beginRemoveRows(QModelIndex(), row, row);
        listed = m_devices.erase(listed);
        endRemoveRows();
    }
    QMap<QString, QString> newMixers;
    for (auto device = devices.cbegin(); device != devices.cend(); ++device) {
        if (m_devices.contains(device.key()))
            continue;
        // lowerBound() gives the place the key is about to take: with B missing between A and C,
        // row 1.
        const int row = static_cast<int>(std::distance(m_devices.begin(), m_devices.lowerBound(device.key())));
        beginInsertRows(QModelIndex(), row, row);
        m_devices.insert(device.key(), *device);
        endInsertRows();
        if (!device->serial.isEmpty())
            newMixers.insert(device->serial, device->model);
    }
    setIpAddresses(m_devices.keys());
    // Holds this cycle's additions only, so a cycle that adds none empties the list.
    setMixerList(newMixers);
}

} // namespace Vorp

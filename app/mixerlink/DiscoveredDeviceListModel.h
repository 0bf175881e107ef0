#pragma once

#include "DeviceInfo.h"
#include "MixerDiscoverySettings.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QStringList>

namespace Vorp {

class Network;

// The mixers found by discovery, one row each in address order, for the mixer
// selection screens and the lobby's device list.
class DiscoveredDeviceListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QStringList ipAddresses READ ipAddresses WRITE setIpAddresses NOTIFY ipAddressesChanged)
    Q_PROPERTY(QMap<QString, QString> mixerList READ mixerList WRITE setMixerList NOTIFY mixerListChanged)

public:
    enum deviceInfoRoles
    {
        IPAddress = Qt::UserRole + 1,
        ModelName,
        SerialNumber
    };
    Q_ENUM(deviceInfoRoles)

    explicit DiscoveredDeviceListModel(MixerDiscoverySettings settings = {}, QObject* parent = nullptr);
    ~DiscoveredDeviceListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    Q_INVOKABLE QVariant data(int row, int role = IPAddress) const;

    QStringList ipAddresses() const { return m_ipAddresses; }
    void setIpAddresses(const QStringList& ipAddresses);
    // Serial number to model word of the mixers that were new in the last cycle.
    QMap<QString, QString> mixerList() const { return m_mixerList; }
    void setMixerList(const QMap<QString, QString>& mixerList);

    Network* network() const { return m_network; }

public slots:
    void onDeviceList(QMap<QString, Vorp::DeviceInfo> devices);

signals:
    // Relays each discovery cycle's mixers; the lobby's device list connects.
    void deviceList(QMap<QString, Vorp::DeviceInfo> devices);
    void ipAddressesChanged(QStringList ipAddresses);
    // The top bar and the onboarding connect.
    void mixerListChanged(QMap<QString, QString> mixerList);

private:
    Network* m_network;
    DeviceInfoMap m_devices;
    QStringList m_ipAddresses;
    QMap<QString, QString> m_mixerList;
};

} // namespace Vorp

#pragma once

#include "DeviceInfo.h"
#include "MixerDiscoverySettings.h"

#include <QtCore/QObject>
#include <QtNetwork/QHostAddress>

#include <memory>
#include <vector>

class QUdpSocket;

namespace Vorp {

class MixerTimer;

// Finds mixers: each cycle broadcasts two probes on every broadcast-capable
// IPv4 network and collects the JSON answers of the mixers; the next cycle
// begins a cycle's time after the last answer. Only answers from the probing
// network's own subnet count.
class Network : public QObject
{
    Q_OBJECT

public:
    explicit Network(MixerDiscoverySettings settings = {}, QObject* parent = nullptr);
    ~Network() override;

    // The broadcast addresses probed in the current cycle.
    QList<QHostAddress> probeAddresses() const;
    // The mixers that answered in the current cycle so far.
    DeviceInfoMap found() const { return m_found; }

    // Reads a mixer's answer into deviceInfo's model and serial; true when it
    // names one of the mixer models.
    static bool parseDatagram(const QByteArray& datagram, DeviceInfo& deviceInfo);

public slots:
    // One cycle: reports the previous cycle's mixers, then probes again.
    void startDiscovery();

signals:
    // The mixers found in the last cycle; DiscoveredDeviceListModel connects.
    void deviceList(QMap<QString, Vorp::DeviceInfo> devices);

private:
    struct Probe
    {
        QUdpSocket* socket;
        QHostAddress broadcast;
        QNetworkAddressEntry entry;
    };

    void processPendingDatagrams(QUdpSocket* socket);
    void closeProbes();

    MixerDiscoverySettings m_settings;
    std::vector<Probe> m_probes;
    DeviceInfoMap m_found;
    std::unique_ptr<MixerTimer> m_timer;
};

} // namespace Vorp

#pragma once

#include "DeviceInfo.h"
#include "MixerDiscoverySettings.h"
#include "transport/SenderLogLimit.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtNetwork/QHostAddress>

#include <memory>
#include <optional>
#include <vector>

class QUdpSocket;

namespace Vorp {

class MixerTimer;

// Finds mixers: each cycle broadcasts two probes on every broadcast-capable
// IPv4 network and collects the JSON answers of the mixers; the next cycle
// begins a cycle's time after the last mixer's answer, and at most twice a
// cycle's time after the cycle began, so no stream of datagrams can hold a
// cycle open. Only answers from the probing network's own subnet count.
// Mixers are counted by host, the hardware address of the sender: where the
// system does not know it yet, the sender is probed again directly, which
// makes the system learn it before the second answer comes.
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
    // The datagrams of the current cycle that were read and not taken.
    int ignoredAnswers() const { return m_ignored; }

    // Reads a mixer's answer into deviceInfo's model and serial; true when it
    // names one of the mixer models and its serial, if any, is at most
    // longestSerial printable characters.
    static bool parseDatagram(const QByteArray& datagram, DeviceInfo& deviceInfo);
    static constexpr int longestSerial = 64;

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
        int interfaceIndex;
    };
    // Who answered: its hardware address when known, else its address; a
    // number of it for the log's limiter.
    struct Host
    {
        QString name;
        std::uint64_t number;
    };

    void processPendingDatagrams(QUdpSocket* socket);
    void closeProbes();
    std::optional<Host> hostOf(const QHostAddress& sender, const Probe& probe);
    // Counts an answer past a bound; logs it through the limiter.
    void ignore(const Host& host, const QString& sender, const char* kind, const QString& why);

    MixerDiscoverySettings m_settings;
    std::vector<Probe> m_probes;
    DeviceInfoMap m_found;
    // The mixers of this cycle on each host.
    QHash<QString, int> m_onHost;
    // Senders probed directly this cycle, their host unknown.
    QSet<QString> m_resolving;
    int m_ignored = 0;
    Vexlink3::SenderLogLimit m_ignoredLog;
    std::unique_ptr<MixerTimer> m_timer;
    std::unique_ptr<MixerTimer> m_deadline;
};

} // namespace Vorp

/*
 * Runs mixer discovery over UDP in repeating cycles. startDiscovery hands the previous cycle's
 * result to listeners, clears the per-cycle state, opens one socket for each broadcast address and
 * sends both probes from these sockets. Answers are read on the same sockets by
 * processPendingDatagrams, which puts each through its checks in a fixed order before it enters
 * m_found. The methods share this state without a lock, so they belong on the object's own thread.
 */
#include "Network.h"

#include "MixerClock.h"
#include "core/JsonParser.h"

#include "transport/LinkAddress.h"

#include <QtCore/QDebug>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QUdpSocket>

namespace Vorp {

namespace {

const QByteArray mixerProbe = QByteArrayLiteral("hellowm-v1!");
const QByteArray classProbe = QByteArrayLiteral("disco^IP^classname");

bool canBroadcast(const DiscoveryInterface& iface)
{
    const QNetworkInterface::InterfaceFlags needed
        = QNetworkInterface::IsUp | QNetworkInterface::IsRunning | QNetworkInterface::CanBroadcast;
    return iface.isValid && (iface.flags & needed) == needed && !(iface.flags & QNetworkInterface::IsLoopBack)
        && !(iface.flags & QNetworkInterface::IsPointToPoint);
}

} // namespace

Network::Network(MixerDiscoverySettings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
{
    qRegisterMetaType<DeviceInfo>();
    qRegisterMetaType<DeviceInfoMap>("QMap<QString,Vorp::DeviceInfo>");
    // Either timer starts the next cycle, and startDiscovery restarts both, so whichever fires
    // first also postpones the other. Nothing is probed on construction: unless startDiscovery is
    // called earlier, the first probes go out after cycleMs.
    m_timer
        = m_settings.clock->createTimer(QStringLiteral("discovery cycle"), true, this, [this] { startDiscovery(); });
    m_deadline = m_settings.clock->createTimer(
        QStringLiteral("discovery deadline"), false, this, [this] { startDiscovery(); });
    m_timer->start(m_settings.cycleMs);
    m_deadline->start(2 * m_settings.cycleMs);
}

Network::~Network()
{
    closeProbes();
}

QList<QHostAddress> Network::probeAddresses() const
{
    QList<QHostAddress> addresses;
    for (const Probe& probe : m_probes)
        addresses.append(probe.broadcast);
    return addresses;
}

void Network::startDiscovery()
{
    m_timer->start(m_settings.cycleMs);
    m_deadline->start(2 * m_settings.cycleMs);
    // Reported before the clearing below, so a directly connected slot still gets the full map; an
    // empty map is reported as well, which tells listeners that no mixer was taken.
    emit deviceList(m_found);
    m_found.clear();
    m_onHost.clear();
    m_resolving.clear();
    m_ignored = 0;
    closeProbes();

    for (const DiscoveryInterface& iface : m_settings.interfaces()) {
        if (!canBroadcast(iface))
            continue;
        for (const QNetworkAddressEntry& entry : iface.addressEntries) {
            const QHostAddress ip = entry.ip();
            const QHostAddress broadcast = entry.broadcast();
            if (ip.isNull() || ip.isLoopback() || ip.protocol() != QAbstractSocket::IPv4Protocol || broadcast.isNull())
                continue;
            // Two addresses of one subnet share a broadcast address; the first keeps the probe, so
            // mixers there are not asked twice.
            if (std::any_of(
                    m_probes.begin(), m_probes.end(), [&](const Probe& probe) { return probe.broadcast == broadcast; }))
                continue;
            auto* socket = new QUdpSocket(this);
            // Mixers are on the local network, whatever proxy the system names.
            socket->setProxy(QNetworkProxy::NoProxy);
            if (!socket->bind(ip, 0)) {
                qWarning().noquote() << "Mixer discovery cannot use" << ip.toString() << "on" << iface.name << ":"
                                     << socket->errorString();
                delete socket;
                continue;
            }
            const QNetworkInterface networkInterface = QNetworkInterface::interfaceFromIndex(iface.index);
            if (networkInterface.isValid())
                socket->setMulticastInterface(networkInterface);
            // The handler captures the socket and looks its Probe up later: a reference to a Probe
            // would dangle once push_back moves the elements or a new cycle clears them.
            connect(socket, &QUdpSocket::readyRead, this, [this, socket] { processPendingDatagrams(socket); });
            m_probes.push_back({ socket, broadcast, entry, iface.index });
        }
    }

    for (const Probe& probe : m_probes) {
        probe.socket->writeDatagram(mixerProbe, probe.broadcast, m_settings.mixerProbePort);
        probe.socket->writeDatagram(classProbe, probe.broadcast, m_settings.classProbePort);
    }
}

void Network::processPendingDatagrams(QUdpSocket* socket)
{
    const auto probe
        = std::find_if(m_probes.begin(), m_probes.end(), [socket](const Probe& p) { return p.socket == socket; });
    if (probe == m_probes.end())
        return;
    bool accepted = false;
    while (socket->hasPendingDatagrams()) {
        const qint64 size = socket->pendingDatagramSize();
        // The size is taken before the read, because the read cuts the datagram to answerLimit:
        // with a limit of 1000, a datagram of 5000 bytes yields 1000 bytes of data but still
        // counts as 5000 below. An oversized one must be read all the same, or the loop would meet
        // it again and not end.
        const QNetworkDatagram datagram = socket->receiveDatagram(qMin<qint64>(size, m_settings.answerLimit));
        bool isIPv4 = false;
        const QHostAddress sender(datagram.senderAddress().toIPv4Address(&isIPv4));
        if (!isIPv4 || sender.isNull() || !sender.isInSubnet(probe->entry.ip(), probe->entry.prefixLength()))
            continue;
        const QString address = sender.toString();
        const std::optional<Host> known = hostOf(sender, *probe);
        // A sender whose hardware address the system cannot resolve (off a
        // link-layer network, or not yet) is known by its address alone.
        const Host who = known.value_or(Host { address, sender.toIPv4Address() });
        if (size > m_settings.answerLimit) {
            ignore(who, address, "size", QStringLiteral("an answer of %1 bytes").arg(size));
            continue;
        }
        if (m_found.contains(address)) {
            ++m_ignored;
            continue;
        }
        DeviceInfo deviceInfo;
        deviceInfo.ipAddress = address;
        // parseDatagram fills the serial even when it returns false, which is what lets an
        // overlong one be told apart from other refused answers.
        if (!parseDatagram(datagram.data(), deviceInfo)) {
            // Loudspeakers answer the other probe here: no log line for them.
            if (deviceInfo.serial.size() > longestSerial)
                ignore(who, address, "serial",
                    QStringLiteral("a serial number of %1 characters").arg(deviceInfo.serial.size()));
            else
                ++m_ignored;
            continue;
        }
        // A sender without a known host is put off once per cycle: its first answer puts it in
        // m_resolving and gets a direct probe, its second goes on to the bounds below. If the
        // hardware address is still unknown then, the IP address serves as the host name, so the
        // mixer counts as a host of its own.
        if (!known && !m_resolving.contains(address)) {
            // Sending to it makes the system resolve its hardware address;
            // its answer to this probe is taken then. The entries stay a
            // while, so senders past the bound are resolved in later cycles;
            // not knowing their hosts, they share one line.
            if (m_resolving.size() >= m_settings.mixersPerCycle) {
                ignore(Host { QString(), 0 }, address, "unresolved",
                    QStringLiteral("its hardware address is not known yet"));
                continue;
            }
            m_resolving.insert(address);
            socket->writeDatagram(mixerProbe, sender, m_settings.mixerProbePort);
            continue;
        }
        // value() gives 0 for a host not counted yet. With mixersPerHost at 2, the counts 0 and 1
        // pass and the third mixer of the host is refused.
        if (m_onHost.value(who.name) >= m_settings.mixersPerHost) {
            ignore(who, address, "host",
                QStringLiteral("more than %1 mixers of its host (%2) in one cycle")
                    .arg(m_settings.mixersPerHost)
                    .arg(who.name));
            continue;
        }
        if (m_found.size() >= m_settings.mixersPerCycle) {
            ignore(who, address, "cycle",
                QStringLiteral("more than %1 mixers in one cycle").arg(m_settings.mixersPerCycle));
            continue;
        }
        m_found.insert(address, deviceInfo);
        ++m_onHost[who.name];
        accepted = true;
    }
    // Only a mixer's answer holds the cycle open, and never past its deadline.
    if (accepted && m_timer->isActive())
        m_timer->start(m_settings.cycleMs);
}

std::optional<Network::Host> Network::hostOf(const QHostAddress& sender, const Probe& probe)
{
    const std::optional<std::string> link = Vexlink3::LinkAddressOf(sender.toIPv4Address(), probe.interfaceIndex);
    if (!link)
        return std::nullopt;
    return Host { QString::fromStdString(*link), Vexlink3::LogSenderOf(sender.toIPv4Address(), link) };
}

void Network::ignore(const Host& host, const QString& sender, const char* kind, const QString& why)
{
    // Counted before the limiter is asked, so answers whose line is suppressed are in the total
    // too. m_ignoredLog is not reset with the cycle's state, so its limit spans cycles.
    ++m_ignored;
    // One line a kind a host a minute, however many addresses it answers from.
    std::uint64_t suppressed = 0;
    if (m_ignoredLog.admit(host.number, kind, suppressed))
        qWarning().noquote() << "Mixer discovery ignores" << sender << "this cycle:"
                             << why + QString::fromStdString(Vexlink3::SenderLogLimit::untold(suppressed));
}

bool Network::parseDatagram(const QByteArray& datagram, DeviceInfo& deviceInfo)
{
    const QJsonObject answer = parseJson(datagram).object();
    const QJsonValue model = answer.value(QLatin1String("model"));
    const QJsonValue serial = answer.value(QLatin1String("serial"));
    // A missing or non-string field becomes an empty string. An empty model is refused below,
    // while an empty serial passes: its size is 0 and all_of is true for an empty range.
    deviceInfo.model = model.isString() ? model.toString() : QString();
    deviceInfo.serial = serial.isString() ? serial.toString() : QString();
    const bool printableSerial
        = std::all_of(deviceInfo.serial.cbegin(), deviceInfo.serial.cend(), [](QChar c) { return c.isPrint(); });
    return (deviceInfo.model == QLatin1String("wm12") || deviceInfo.model == QLatin1String("wm16")
               || deviceInfo.model == QLatin1String("wm24"))
        && deviceInfo.serial.size() <= longestSerial && printableSerial;
}

void Network::closeProbes()
{
    for (const Probe& probe : m_probes) {
        // Disconnected first, so that nothing close() emits reaches this object. The delete is
        // immediate, so this must not run from a socket's own readyRead handler;
        // processPendingDatagrams keeps to that by restarting m_timer and not calling
        // startDiscovery.
        probe.socket->disconnect(this);
        probe.socket->close();
        delete probe.socket;
    }
    m_probes.clear();
}

} // namespace Vorp

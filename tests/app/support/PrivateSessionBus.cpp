/*
 * Starts a dbus-daemon in a temporary folder, reads its address from its output, points the
 * session bus variable at it and opens a named connection. A keyring can then be started on that
 * bus and is waited for by its service name. Failures become exceptions through fail(), and
 * release() undoes the set-up in one place for both the destructor and a constructor that fails
 * late.
 */
#include "PrivateSessionBus.h"

#include "NetworkSandbox.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusServiceWatcher>
#include <QtTest/QSignalSpy>

#include <stdexcept>

namespace QuillonAppTest {

namespace {

// Only a bound for failures: the daemons answer in milliseconds.
const int ResponseBoundMs = 30000;

const char* const AddressVariable = "DBUS_SESSION_BUS_ADDRESS";

// The session bus's policy (everyone may send, receive and own anything)
// without its service folders, configuration includes or fixed socket.
QByteArray configuration(const QString& socket)
{
    // The socket path goes into XML, so it is escaped: a "&" in the temporary path would otherwise
    // make the configuration unreadable.
    return QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                          " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                          "<busconfig>\n"
                          "  <type>session</type>\n"
                          "  <listen>unix:path=%1</listen>\n"
                          "  <auth>EXTERNAL</auth>\n"
                          "  <policy context=\"default\">\n"
                          "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                          "    <allow eavesdrop=\"true\"/>\n"
                          "    <allow own=\"*\"/>\n"
                          "  </policy>\n"
                          "</busconfig>\n")
        .arg(socket.toHtmlEscaped())
        .toUtf8();
}

[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

// The checks run before anything is changed. A constructor that throws gets no destructor call, so
// once the daemon runs or the variable is set, the failing branch has to clean up before it calls
// fail().
PrivateSessionBus::PrivateSessionBus()
    : m_folder(QDir::tempPath() + QStringLiteral("/quillon-bus-XXXXXX"))
{
    const ::testing::AssertionResult sandbox = QuillonTest::insideNetworkSandbox();
    if (!sandbox)
        fail(QString::fromStdString(sandbox.message()));
    if (!m_folder.isValid())
        fail(QStringLiteral("cannot make the bus's folder: ") + m_folder.errorString());
    QFile file(m_folder.filePath(QStringLiteral("bus.conf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(configuration(m_folder.filePath(QStringLiteral("socket")))) < 0)
        fail(QStringLiteral("cannot write the bus configuration: ") + file.errorString());
    // Closing flushes the buffered text; the daemon must find the whole configuration when it
    // starts.
    file.close();

    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With --nofork the daemon stays this object's child, so stopDaemon() can end it through
    // m_daemon. Its error output is passed on, while its standard output stays a pipe for the
    // address.
    m_daemon.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--config-file=") + file.fileName(), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
            QStringLiteral("--print-address") },
        QIODevice::ReadOnly);
    if (!m_daemon.waitForStarted(ResponseBoundMs))
        fail(QStringLiteral("cannot start dbus-daemon (Debian package 'dbus', scripts/setup-deps): ")
            + m_daemon.errorString());
    // Output may arrive in pieces, so wait until a whole line is there; the address is that first
    // line.
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(ResponseBoundMs)) {
            stopDaemon();
            fail(QStringLiteral("dbus-daemon gave no address: ") + m_daemon.errorString());
        }
    }
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());

    // Whether the variable existed is kept apart from its value, because an unset variable must be
    // unset again, not left empty.
    m_hadAddress = qEnvironmentVariableIsSet(AddressVariable);
    m_previousAddress = qgetenv(AddressVariable);
    qputenv(AddressVariable, m_address.toUtf8());

    // Connection names are shared by the whole process; the unique folder path keeps two buses
    // apart.
    m_connectionName = QStringLiteral("quillon-private-bus-") + m_folder.path();
    const QDBusConnection bus = QDBusConnection::connectToBus(m_address, m_connectionName);
    if (!bus.isConnected()) {
        // The error text is taken before release() drops the connection.
        const QString error = bus.lastError().message();
        release();
        fail(QStringLiteral("cannot connect to the private bus: ") + error);
    }
}

PrivateSessionBus::~PrivateSessionBus()
{
    release();
}

// Looks up the connection opened by the constructor under its name; no new one is made.
QDBusConnection PrivateSessionBus::connection() const
{
    return QDBusConnection(m_connectionName);
}

// Needs the bus address in the environment, which the keyring process inherits.
void PrivateSessionBus::startKeyring()
{
    const QString service = QStringLiteral("org.freedesktop.secrets");
    const QDBusConnection bus = connection();
    // Watched from before the start, so an owner that comes early is seen.
    QDBusServiceWatcher watcher(service, bus, QDBusServiceWatcher::WatchForRegistration);
    QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);

    // The daemon reads the keyring's password from its input: empty here.
    // It forks itself away and reports on its output what it started.
    QProcess keyring;
    keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    keyring.setStandardOutputFile(QProcess::nullDevice());
    keyring.start(QStringLiteral("gnome-keyring-daemon"),
        { QStringLiteral("--unlock"), QStringLiteral("--components=secrets"), QStringLiteral("--daemonize") },
        QIODevice::WriteOnly);
    if (!keyring.waitForStarted(ResponseBoundMs))
        fail(QStringLiteral("cannot start gnome-keyring-daemon (Debian package 'gnome-keyring', scripts/setup-deps): ")
            + keyring.errorString());
    // An empty line, not no input: without a password line the daemon makes
    // no login keyring, and the "default" collection that stores go to
    // does not exist.
    keyring.write("\n");
    keyring.closeWriteChannel();
    // With --daemonize the started process exits once the service has been forked off, so a normal
    // exit with code 0 is the sign of success.
    if (!keyring.waitForFinished(ResponseBoundMs) || keyring.exitStatus() != QProcess::NormalExit
        || keyring.exitCode() != 0)
        fail(QStringLiteral("gnome-keyring-daemon did not start its secret service (exit code %1)")
                 .arg(keyring.exitCode()));

    // The name may have been taken while the process was waited for; waiting for another signal
    // would then run into the time limit.
    if (bus.interface()->isServiceRegistered(service) || !registered.isEmpty())
        return;
    if (!registered.wait(ResponseBoundMs))
        fail(QStringLiteral("the keyring did not take the name ") + service + QStringLiteral(" on the private bus"));
}

// Runs its steps once, however often it is called. The connection goes before the daemon it leads
// to, and the variable is given back before the daemon stops, so it does not name a dead bus.
void PrivateSessionBus::release()
{
    if (m_released)
        return;
    m_released = true;
    QDBusConnection::disconnectFromBus(m_connectionName);
    if (m_hadAddress)
        qputenv(AddressVariable, m_previousAddress);
    else
        qunsetenv(AddressVariable);
    stopDaemon();
}

// Asks the daemon to end, then kills it if it is still there after the time limit. A daemon that
// is not running is left alone.
void PrivateSessionBus::stopDaemon()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(ResponseBoundMs)) {
        m_daemon.kill();
        m_daemon.waitForFinished(ResponseBoundMs);
    }
}

} // namespace QuillonAppTest

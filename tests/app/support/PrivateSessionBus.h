#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtDBus/QDBusConnection>

namespace QuillonAppTest {

// A D-Bus session bus of one test's own: a dbus-daemon whose configuration
// names no service folders, so nothing is ever started on demand (no keyring
// appears by itself, no prompt can block a test), listening on a socket in a
// temporary folder. While the object lives, DBUS_SESSION_BUS_ADDRESS names
// this bus, and session connections made meanwhile (Qt's, libsecret's) go to
// it; Qt connects to the session bus once per process, so make the bus before
// the code under test first does. The daemon is stopped with the object, and
// what was started on the bus leaves with it; the network sandbox's process
// namespace ends anything left behind.
class PrivateSessionBus
{
public:
    // Throws std::runtime_error when the daemon does not start or the test
    // runs outside the sandbox.
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    QString address() const { return m_address; }
    // The test's own connection to the bus, apart from Qt's session one.
    QDBusConnection connection() const;

    // Starts a test keyring on the bus: gnome-keyring-daemon's secret service,
    // its keyring in the test's own data folder unlocked with an empty
    // password; returns once "org.freedesktop.secrets" has an owner. Throws
    // std::runtime_error when it does not come.
    void startKeyring();

private:
    // Leaves the bus, gives the environment back and stops the daemon.
    void release();
    void stopDaemon();

    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_connectionName;
    QByteArray m_previousAddress;
    bool m_hadAddress = false;
    bool m_released = false;
};

} // namespace QuillonAppTest

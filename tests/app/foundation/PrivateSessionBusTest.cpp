/*
 * Exercises a message bus that lives as long as its object and stands in for the session bus
 * through the environment variable. Calls go over the bus's own connection, and a ping shows
 * whether a name is answered. The tests cover taking over and restoring the address, refusing to
 * start services, and a keyring that appears only after it is asked for.
 */
#include "PrivateSessionBus.h"

#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusReply>

#include <gtest/gtest.h>

using QuillonAppTest::PrivateSessionBus;

namespace {

const char* const AddressVariable = "DBUS_SESSION_BUS_ADDRESS";

// Blocks until a reply or an error arrives. The caller reads the outcome from the message type or
// the error name.
QDBusMessage ping(const QDBusConnection& bus, const QString& service)
{
    return bus.call(QDBusMessage::createMethodCall(
        service, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
}

// The daemon's own name, which answers without any service running.
const QString Bus = QStringLiteral("org.freedesktop.DBus");
const QString Secrets = QStringLiteral("org.freedesktop.secrets");

} // namespace

TEST(PrivateSessionBusTest, AnswersAPingAndIsTheSessionBusWhileItLives)
{
    // An address nobody can reach, so a successful ping cannot come from a bus that was there
    // before. It also serves as the value to be restored.
    qputenv(AddressVariable, "unix:path=/nonexistent");
    {
        PrivateSessionBus bus;
        EXPECT_EQ(ping(bus.connection(), Bus).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(qgetenv(AddressVariable), bus.address().toUtf8());
        // Qt's own session connection, made now, reaches the same bus.
        EXPECT_EQ(ping(QDBusConnection::sessionBus(), Bus).type(), QDBusMessage::ReplyMessage);
    }
    // Checked after the inner scope, because the destructor puts the old address back.
    EXPECT_EQ(qgetenv(AddressVariable), "unix:path=/nonexistent");
}

// Nothing is started on demand: asking for the secret service fails at once
// instead of starting a keyring or waiting for one.
TEST(PrivateSessionBusTest, StartsNoServices)
{
    PrivateSessionBus bus;
    QDBusConnectionInterface* daemon = bus.connection().interface();
    EXPECT_FALSE(daemon->isServiceRegistered(Secrets).value());
    // Asks for the start explicitly; the ping below covers the implicit way, since a method call
    // to an unowned name may also start its service.
    const QDBusReply<void> started = daemon->startService(Secrets);
    EXPECT_EQ(started.error().type(), QDBusError::ServiceUnknown) << started.error().message().toStdString();
    EXPECT_EQ(ping(bus.connection(), Secrets).errorName(), QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"));
}

TEST(PrivateSessionBusTest, KeyringOnRequestOwnsTheSecretServiceName)
{
    PrivateSessionBus bus;
    bus.startKeyring();
    EXPECT_TRUE(bus.connection().interface()->isServiceRegistered(Secrets).value());
    EXPECT_EQ(ping(bus.connection(), Secrets).type(), QDBusMessage::ReplyMessage);
    // Stores go to the "default" collection: it exists and is unlocked.
    QDBusMessage readAlias = QDBusMessage::createMethodCall(Secrets, QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
    readAlias << QStringLiteral("default");
    const QDBusReply<QDBusObjectPath> collection = bus.connection().call(readAlias);
    ASSERT_TRUE(collection.isValid()) << collection.error().message().toStdString();
    // The secret service answers "/" when an alias has no collection, so a valid reply alone is
    // not enough.
    EXPECT_NE(collection.value().path(), QStringLiteral("/"));
}

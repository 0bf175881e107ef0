/*
 * Looks up service addresses and identifiers in the settings at each call, so nothing is cached.
 * Addresses pass through url(), which drops those isPermitted() refuses; identifiers come straight
 * from text().
 */
#include "Endpoints.h"

#include <QtCore/QDebug>
#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QSettings>
#include <QtNetwork/QHostAddress>

namespace Vorp {

namespace {

// Returns true once per key for the life of the process; the mutex guards the shared set when
// several threads ask.
bool firstRefusalOf(const QString& key)
{
    static QMutex mutex;
    static QSet<QString> logged;
    QMutexLocker lock(&mutex);
    if (logged.contains(key))
        return false;
    logged.insert(key);
    return true;
}

} // namespace

QString Endpoints::text(const QString& key)
{
    // Trimmed, so a value of blanks alone counts as not configured.
    return QSettings().value(QStringLiteral("Endpoints/") + key).toString().trimmed();
}

QUrl Endpoints::url(const QString& key)
{
    const QString value = text(key);
    if (value.isEmpty())
        return QUrl();
    const QUrl address(value, QUrl::StrictMode);
    if (isPermitted(address))
        return address;
    // The warning names the key but not the refused value.
    if (firstRefusalOf(key))
        qWarning() << "Endpoints:" << key << "is not an https address (or http on loopback) and is not used";
    return QUrl();
}

bool Endpoints::isPermitted(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    if (address.scheme() == QLatin1String("https"))
        return true;
    const QString host = address.host();
    // "localhost" is compared as text because QHostAddress parses only numeric addresses and looks
    // up no names; another host name is therefore refused over http.
    return address.scheme() == QLatin1String("http")
        && (host == QLatin1String("localhost") || QHostAddress(host).isLoopback());
}

QUrl Endpoints::firmwareBaseUrl()
{
    return url(QStringLiteral("FirmwareBaseUrl"));
}

QUrl Endpoints::updateFeedTestUrl()
{
    return url(QStringLiteral("UpdateFeedTestUrl"));
}

QUrl Endpoints::updateFeedReleaseUrl()
{
    return url(QStringLiteral("UpdateFeedReleaseUrl"));
}

QUrl Endpoints::analyticsUrl()
{
    return url(QStringLiteral("AnalyticsUrl"));
}

QUrl Endpoints::helpVideoUrl()
{
    return url(QStringLiteral("HelpVideoUrl"));
}

QUrl Endpoints::mixerFirmwarePageUrl()
{
    return url(QStringLiteral("MixerFirmwarePageUrl"));
}

// Identifiers are not addresses, so they skip the https check.
QString Endpoints::analyticsTrackingId()
{
    return text(QStringLiteral("AnalyticsTrackingId"));
}

QString Endpoints::pushSenderId()
{
    return text(QStringLiteral("PushSenderId"));
}

QString Endpoints::organizationDomain()
{
    return text(QStringLiteral("OrganizationDomain"));
}

} // namespace Vorp

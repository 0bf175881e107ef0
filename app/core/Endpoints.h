#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

namespace Vorp {

// The outside services the application may talk to, read from the group
// "Endpoints" of the default settings store. Nothing is configured by
// default: a feature whose endpoint is empty reports that it is not
// configured. Addresses count only with https, or http on loopback (tests):
// anyone on a plain-HTTP path could change what is downloaded. Any other
// text reads as empty, and the key is logged once.
class Endpoints
{
public:
    static QUrl firmwareBaseUrl();
    static QUrl updateFeedTestUrl();
    static QUrl updateFeedReleaseUrl();
    static QUrl analyticsUrl();
    static QUrl helpVideoUrl();
    static QUrl mixerFirmwarePageUrl();

    static QString analyticsTrackingId();
    static QString pushSenderId();
    static QString organizationDomain();

    // Whether the application may fetch from this address: https, or http
    // to a loopback host.
    static bool isPermitted(const QUrl& address);

private:
    static QUrl url(const QString& key);
    static QString text(const QString& key);
};

} // namespace Vorp

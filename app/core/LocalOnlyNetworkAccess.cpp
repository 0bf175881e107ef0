/*
 * Filters what the QML engine loads: the factory supplies the manager, whose createRequest()
 * passes local requests on unchanged and swaps the others for one that fails.
 */
#include "LocalOnlyNetworkAccess.h"

#include <QtCore/QDebug>
#include <QtNetwork/QNetworkRequest>

namespace Vorp {

bool LocalOnlyNetworkAccessManager::isLocal(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("qrc") || (scheme == QLatin1String("file") && url.host().isEmpty());
}

QNetworkReply* LocalOnlyNetworkAccessManager::createRequest(
    Operation operation, const QNetworkRequest& request, QIODevice* data)
{
    if (isLocal(request.url()))
        return QNetworkAccessManager::createRequest(operation, request, data);
    qWarning() << "The scene may not load" << request.url().toDisplayString() << "and does not";
    // A scheme no one handles: the reply fails at once.
    return QNetworkAccessManager::createRequest(operation, QNetworkRequest(QUrl(QStringLiteral("refused:"))), data);
}

QNetworkAccessManager* LocalOnlyNetworkAccessManagerFactory::create(QObject* parent)
{
    return new LocalOnlyNetworkAccessManager(parent);
}

} // namespace Vorp

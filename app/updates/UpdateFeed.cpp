#include "UpdateFeed.h"

#include <QtCore/QUrl>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QtDebug>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkRequest>
#include <QtXmlPatterns/QAbstractMessageHandler>
#include <QtXmlPatterns/QAbstractUriResolver>
#include <QtXmlPatterns/QXmlQuery>

namespace {

// The feed is one document: anything it names elsewhere stays unread. The
// query reaches its own focus document through an internal address, which
// passes.
class RefusingUriResolver : public QAbstractUriResolver
{
public:
    QUrl resolve(const QUrl& relative, const QUrl&) const override
    {
        static const QString own = QStringLiteral("tag:trolltech.com,2007:QtXmlPatterns:QIODeviceVariable:");
        return relative.toString().startsWith(own) ? relative : QUrl();
    }
};

class RefusingNetworkAccessManager : public QNetworkAccessManager
{
protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest&, QIODevice* data) override
    {
        // A scheme no one handles: the reply fails at once.
        return QNetworkAccessManager::createRequest(operation, QNetworkRequest(QUrl(QStringLiteral("refused:"))), data);
    }
};

class LoggingMessageHandler : public QAbstractMessageHandler
{
protected:
    void handleMessage(QtMsgType, const QString& description, const QUrl&, const QSourceLocation&) override
    {
        qInfo().noquote() << "Update feed query:" << description;
    }
};

QString namespaceOf(const QByteArray& feed)
{
    QXmlStreamReader reader(feed);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.namespaceUri().toString();
    }
    return QString();
}

} // namespace

QString UpdateFeed::stringLiteral(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

std::optional<QStringList> UpdateFeed::revisions(const QByteArray& feed, const Product& product)
{
    RefusingUriResolver resolver;
    RefusingNetworkAccessManager network;
    LoggingMessageHandler messages;
    QXmlQuery query(QXmlQuery::XQuery10);
    query.setUriResolver(&resolver);
    query.setNetworkAccessManager(&network);
    query.setMessageHandler(&messages);
    query.bindVariable(QStringLiteral("brand"), QVariant(product.brand));
    query.bindVariable(QStringLiteral("family"), QVariant(product.family));
    query.bindVariable(QStringLiteral("product"), QVariant(product.name));
    query.bindVariable(QStringLiteral("productId"), QVariant(product.productId));
    query.bindVariable(QStringLiteral("platform"), QVariant(product.platform));
    if (!query.setFocus(QString::fromUtf8(feed)))
        return std::nullopt;

    QString text;
    const QString namespaceUri = namespaceOf(feed);
    if (!namespaceUri.isEmpty())
        text = QStringLiteral("declare default element namespace %1;").arg(stringLiteral(namespaceUri));
    text += QStringLiteral("/Config/Brand[@Name=$brand]/Family[@Name=$family]"
                           "/Product[@Name=$product and @ProductID=$productId]/Revisions"
                           "/Revision[@Platform=$platform]/string(concat(@Version,\"|\",@ImageUrl))");
    query.setQuery(text);
    QStringList results;
    if (!query.isValid() || !query.evaluateTo(&results))
        return std::nullopt;
    return results;
}

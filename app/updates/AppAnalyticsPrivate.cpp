/*
 * Carries a hit from its query to the collector. standardQuery starts it, enqueue stamps it with
 * the time, postMessage takes the first one into m_inFlight and posts it, and postMessageFinished
 * either goes on to the next or puts it back for the timer. Leaving the active state moves the
 * waiting hits into the queue file, and becoming active moves them back. m_persisted mirrors what
 * this run has saved there and is cleared together with the file.
 */
#include "AppAnalyticsPrivate.h"

#include "IPlatformInfo.h"
#include "core/ApplicationFolders.h"
#include "core/AtomicFile.h"
#include "core/Endpoints.h"
#include "core/JsonFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtCore/QMutex>
#include <QtCore/QSettings>
#include <QtCore/QUuid>
#include <QtCore/QtDebug>
#include <QtGui/QGuiApplication>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

namespace {

const QString clientIdKey = QStringLiteral("AppAnalytics-cid");
const QString userIdKey = QStringLiteral("AppAnalytics-uid");

// Guards the queue file for every client of the process.
QMutex& queueFileMutex()
{
    static QMutex mutex;
    return mutex;
}

// Qt::TextDate has no milliseconds, so a hit that went through the file has lost the fraction of
// its second.
QJsonObject persistedForm(const AppAnalytics::QueuedMessage& message)
{
    return QJsonObject { { QStringLiteral("url"), message.query.toString() },
        { QStringLiteral("time"), message.time.toString(Qt::TextDate) } };
}

// A hit as the queue file holds it: its query and its queue time as texts.
bool isStoredHit(const QJsonValue& value)
{
    const QJsonObject hit = value.toObject();
    const QJsonValue url = hit.value(QStringLiteral("url"));
    const QJsonValue time = hit.value(QStringLiteral("time"));
    return url.isString() && !url.toString().isEmpty() && time.isString()
        && QDateTime::fromString(time.toString(), Qt::TextDate).isValid();
}

} // namespace

AppAnalytics::Private::Private(AppAnalytics* owner, const AppAnalyticsOptions& options)
    : owner(owner)
    , collector(Vorp::Endpoints::analyticsUrl())
    , clock(options.clock)
    , platform(options.platform)
{
    m_queue.reserve(queueLimit);
    if (collector.isEmpty())
        qInfo("Analytics: no collector is configured; nothing is queued or sent");
    QSettings settings;
    clientID = settings.value(clientIdKey).toString();
    if (!settings.contains(clientIdKey)) {
        clientID = QUuid::createUuid().toString();
        settings.setValue(clientIdKey, clientID);
    }
    userID = settings.value(userIdKey).toString();
    // A locale such as "en_US" becomes "en-us".
    language = options.platform->localeName().toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    const QSize screen = options.platform->screenPixels();
    screenResolution = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());

    request.setUrl(collector);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::UserAgentHeader, AppAnalytics::userAgent(*options.platform));

    if (!queueFilePath().isEmpty())
        QDir().mkpath(QFileInfo(queueFilePath()).absolutePath());
    connect(this, &Private::postNextMessage, this, &Private::postMessage);
    connect(&sendTimer, &QTimer::timeout, this, &Private::postMessage);
    // Without a GUI application no state changes arrive: the file is then read by this constructor
    // and written by the destructor.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::applicationStateChanged, this, &Private::onApplicationStateChanged);
    sendTimer.start(20000);
    // Hits saved by an earlier run wait in the file until the application is
    // active again; a save before that would overwrite them.
    restore();
}

AppAnalytics::Private::~Private()
{
    // The reply of a request in flight is no longer handled, so its hit is saved too: it may
    // arrive twice rather than be lost.
    save(true);
}

QString AppAnalytics::Private::analyticsFile(const QString& name)
{
    return Vorp::dataFolder.isEmpty() ? QString() : Vorp::dataFolder + QStringLiteral("/appanalytics/") + name;
}

void AppAnalytics::Private::addItem(QUrlQuery& query, const QString& name, const QString& value)
{
    // A null value would lose its "=" in the query text.
    query.addQueryItem(name, value.isNull() ? QStringLiteral("") : value);
}

QByteArray AppAnalytics::Private::body(const QUrlQuery& query)
{
    // Every character outside the unreserved set is escaped, so a "+" or "/"
    // in a value reaches a form decoder as itself.
    QByteArray text;
    // Decoded first, so nothing is escaped twice: the value "a/b" of "el" becomes "el=a%2Fb".
    for (const auto& item : query.queryItems(QUrl::FullyDecoded)) {
        if (!text.isEmpty())
            text += '&';
        text += QUrl::toPercentEncoding(item.first) + '=' + QUrl::toPercentEncoding(item.second);
    }
    return text;
}

QUrlQuery AppAnalytics::Private::standardQuery(const QString& type) const
{
    QUrlQuery query;
    addItem(query, QStringLiteral("v"), QStringLiteral("1"));
    // Identifiers, language and viewport are taken at the time of the event; changing them later
    // leaves queued hits as they are.
    addItem(query, QStringLiteral("tid"), trackingID);
    addItem(query, QStringLiteral("cid"), clientID);
    if (!userID.isEmpty())
        addItem(query, QStringLiteral("uid"), userID);
    addItem(query, QStringLiteral("t"), type);
    addItem(query, QStringLiteral("ul"), language);
    addItem(query, QStringLiteral("vp"), viewportSize);
    addItem(query, QStringLiteral("sr"), screenResolution);
    return query;
}

void AppAnalytics::Private::enqueue(const QUrlQuery& query)
{
    if (!owner->isAnalyticsAllowed() || collector.isEmpty())
        return;
    if (m_queue.size() >= queueLimit)
        m_queue.removeFirst();
    const QueuedMessage message { query, clock() };
    m_queue.append({ persistedForm(message), message });
}

AppAnalytics::QueuedMessage AppAnalytics::Private::Entry::parsed() const
{
    if (message)
        return *message;
    return { QUrlQuery(saved.value(QStringLiteral("url")).toString()),
        QDateTime::fromString(saved.value(QStringLiteral("time")).toString(), Qt::TextDate) };
}

QList<AppAnalytics::QueuedMessage> AppAnalytics::Private::queue() const
{
    QList<QueuedMessage> messages;
    for (const Entry& entry : m_queue)
        messages.append(entry.parsed());
    return messages;
}

void AppAnalytics::Private::dropAll()
{
    m_queue.clear();
    m_inFlight.reset();
    QMutexLocker lock(&queueFileMutex());
    // Otherwise the next save would write the dropped hits back.
    m_persisted = QJsonArray();
    if (!queueFilePath().isEmpty())
        QFile::remove(queueFilePath());
}

void AppAnalytics::Private::setSending(bool sending)
{
    // Ahead of the check for a change, so each failed or idle round starts a full interval anew.
    // During a send the timer rests, as replies drive the next post.
    if (sending)
        sendTimer.stop();
    else
        sendTimer.start();
    if (isSending == sending)
        return;
    isSending = sending;
    emit owner->isSendingChanged(sending);
}

void AppAnalytics::Private::postMessage()
{
    if (!owner->isAnalyticsAllowed() || m_inFlight)
        return;
    if (m_queue.isEmpty() || collector.isEmpty()) {
        setSending(false);
        return;
    }
    setSending(true);
    // Counted before the hit is taken: of three waiting hits the first two go with "keep-alive",
    // the last with "close".
    const QByteArray connection = m_queue.size() > 1 ? "keep-alive" : "close";
    m_inFlight = m_queue.takeFirst();
    const QueuedMessage message = m_inFlight->parsed();
    QUrlQuery query = message.query;
    // The age of the hit in milliseconds: queued at 12:00:00 and posted at 12:00:20 gives 20000.
    // It goes into a copy, so a repeated post works it out afresh.
    addItem(query, QStringLiteral("qt"), QString::number(message.time.msecsTo(clock())));
    request.setRawHeader("Connection", connection);
    const QByteArray bytes = body(query);
    request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
    if (networkAccessManager.isNull())
        networkAccessManager = new QNetworkAccessManager(this);
    QNetworkReply* reply = networkAccessManager->post(request, bytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { postMessageFinished(reply); });
}

void AppAnalytics::Private::postMessageFinished(QNetworkReply* reply)
{
    // Without an HTTP answer the attribute is invalid and gives 0, which counts as a failure.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    std::optional<Entry> sent;
    // Empties m_inFlight, without which postMessage would return at once and the chain would end.
    sent.swap(m_inFlight);
    if (status < 200 || status >= 300) {
        // Tried again at the next tick; a hit dropped meanwhile stays dropped.
        if (sent)
            m_queue.prepend(*sent);
        setSending(false);
        return;
    }
    emit postNextMessage();
}

void AppAnalytics::Private::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        restore();
    else
        save(false);
}

void AppAnalytics::Private::save(bool withInFlight)
{
    const bool inFlight = withInFlight && m_inFlight;
    if ((m_queue.isEmpty() && !inFlight) || queueFilePath().isEmpty())
        return;
    QMutexLocker lock(&queueFileMutex());
    // The file is replaced as a whole, so the hits of earlier saves go in again: two of those and
    // three waiting ones give five.
    QJsonArray persisted = m_persisted;
    // Ahead of the queue, since it was taken from its front.
    if (inFlight)
        persisted.append(m_inFlight->saved);
    for (const Entry& entry : qAsConst(m_queue))
        persisted.append(entry.saved);
    if (Vorp::AtomicFile::writeWhole(queueFilePath(), QJsonDocument(persisted).toJson())
        != Vorp::AtomicFile::WriteStatus::Written) {
        qWarning() << "Analytics: the queue could not be saved to" << queueFilePath();
        // Queue and m_persisted stay as they were, so the next save tries the same hits again.
        return;
    }
    m_persisted = persisted;
    // The hits now live in the file; kept here too, the next restore would double them.
    m_queue.clear();
}

void AppAnalytics::Private::restore()
{
    if (queueFilePath().isEmpty())
        return;
    QMutexLocker lock(&queueFileMutex());
    const Vorp::JsonFile::ReadResult file = Vorp::JsonFile::read(queueFilePath());
    if (file.status == Vorp::JsonFile::ReadStatus::Missing)
        return;
    // An unreadable file falls through to the removal below, as does a readable one while
    // analytics is off or has no collector.
    if (file.status != Vorp::JsonFile::ReadStatus::Read || !file.document.isArray())
        qWarning() << "Analytics: the queue file is not readable and is dropped:" << queueFilePath() << file.error;
    else if (owner->isAnalyticsAllowed() && !collector.isEmpty()) {
        QList<Entry> restored;
        for (const QJsonValue& value : file.document.array()) {
            // Anything else would be an empty hit, posted again and again.
            if (isStoredHit(value))
                restored.append({ value.toObject(), std::nullopt });
        }
        if (restored.size() != file.document.array().size())
            qWarning() << "Analytics: dropped" << file.document.array().size() - restored.size()
                       << "entries of the queue file that are no hits";
        // The file holds its hits oldest first; the newest are kept.
        const int room = qMax(0, queueLimit - m_queue.size());
        if (restored.size() > room) {
            qWarning() << "Analytics: dropped the oldest" << restored.size() - room << "hits of the queue file";
            // With five hits and room for three, mid(2) keeps the last three.
            restored = restored.mid(restored.size() - room);
        }
        // Appended, so hits already in the queue go out ahead of those from the file.
        m_queue += restored;
    }
    // Both copies must go now that the hits are in the queue, or a later save or restore would
    // bring them back a second time.
    m_persisted = QJsonArray();
    QFile::remove(queueFilePath());
}

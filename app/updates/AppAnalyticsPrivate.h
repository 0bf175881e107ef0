#pragma once

#include "AppAnalytics.h"

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkRequest>

#include <memory>

#include <optional>

class QNetworkReply;

// The analytics client's hits, queue, posting and queue file.
class AppAnalytics::Private : public QObject
{
    Q_OBJECT

public:
    Private(AppAnalytics* owner, const AppAnalyticsOptions& options);
    // Saves the queue with the hit still in flight.
    ~Private() override;

    static void addItem(QUrlQuery& query, const QString& name, const QString& value);
    // The hit as the collector takes it: every name and value percent-encoded.
    static QByteArray body(const QUrlQuery& query);
    // The common parameters of a hit of this type.
    QUrlQuery standardQuery(const QString& type) const;
    // Queues a hit unless analytics is off or has no collector.
    void enqueue(const QUrlQuery& query);
    // Drops every hit, queued, in flight or saved.
    void dropAll();
    bool isIdle() const { return m_queue.isEmpty() && !m_inFlight; }
    void setSending(bool sending);

    static constexpr int queueLimit = 1000;

    AppAnalytics* owner;
    QPointer<QNetworkAccessManager> networkAccessManager;
    // The queued hits, oldest first (the hit in flight is not among them).
    QList<QueuedMessage> queue() const;
    QTimer sendTimer;
    QNetworkRequest request;
    QUrl collector;
    QString trackingID;
    QString clientID;
    QString userID;
    QString appName = QStringLiteral("Quillon");
    QString appVersion = QStringLiteral("1.1.3");
    QString language;
    QString screenResolution;
    QString viewportSize;
    bool isSending = false;
    std::function<QDateTime()> clock;
    std::shared_ptr<IPlatformInfo> platform;

    // Empty while the application has no data folder: nothing is saved.
    static QString analyticsFile(const QString& name);
    static QString queueFilePath() { return analyticsFile(QStringLiteral("analyticsData.json")); }

signals:
    void postNextMessage();

public slots:
    void postMessage();
    void postMessageFinished(QNetworkReply* reply);
    void onApplicationStateChanged(Qt::ApplicationState state);

private:
    // Writes the persisted hits and the queue (with the hit in flight first
    // when asked) to the queue file; the queue is emptied once it is written.
    void save(bool withInFlight);
    // Puts the queue file's hits behind the queue and deletes the file.
    void restore();

    // A queued hit with its queue-file form, made when it is queued, so a
    // save only copies it; a hit read back from the file is parsed only
    // when it is posted.
    struct Entry
    {
        QJsonObject saved;
        std::optional<QueuedMessage> message;

        QueuedMessage parsed() const;
    };

    QList<Entry> m_queue;
    std::optional<Entry> m_inFlight;
    // The hits saved since the last restore, as the queue file holds them.
    QJsonArray m_persisted;
};

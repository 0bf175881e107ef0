#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrlQuery>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlParserStatus>

#include "SeenList.h"

#include <functional>
#include <memory>

class IPlatformInfo;
class QNetworkAccessManager;

// What tests replace of the analytics client's surroundings.
struct AppAnalyticsOptions
{
    // By default the running system.
    std::shared_ptr<IPlatformInfo> platform;
    // By default the local date and time.
    std::function<QDateTime()> clock;
    int keepAliveIntervalMs = 600000;
};

// The usage analytics client, one per process: turns the application's usage
// events into measurement hits, keeps them in a queue that survives restarts
// and posts them one at a time to the configured collector. Nothing is queued
// or recorded while analytics is switched off or no collector is configured;
// the first-seen lists of devices, mixers and loudspeakers keep at most the
// setting "Bounds/SeenListEntries" each, the oldest going first.
class AppAnalytics : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString viewportSize READ viewportSize WRITE setViewportSize NOTIFY viewportSizeChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString trackingID READ trackingID WRITE setTrackingID NOTIFY trackingIDChanged)
    Q_PROPERTY(int sendInterval READ sendInterval WRITE setSendInterval NOTIFY sendIntervalChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)
    Q_PROPERTY(
        bool isAnalyticsAllowed READ isAnalyticsAllowed WRITE setIsAnalyticsAllowed NOTIFY isAnalyticsAllowedChanged)

public:
    class Private;

    // One queued hit.
    struct QueuedMessage
    {
        QUrlQuery query;
        QDateTime time;
    };

    // The one client, made on the first call with that parent.
    static AppAnalytics* instance(QObject* parent = nullptr);
    // Deletes the one client, which saves its seen-lists: the next call of
    // instance() makes another, reading the settings and lists afresh.
    static void forgetShared();

    // Becomes the one client when there is none.
    AppAnalytics(QObject* parent, AppAnalyticsOptions options);
    ~AppAnalytics() override;

    QString viewportSize() const;
    void setViewportSize(const QString& viewportSize);
    QString language() const;
    void setLanguage(const QString& language);
    QString trackingID() const;
    void setTrackingID(const QString& trackingID);
    int sendInterval() const;
    void setSendInterval(int interval);
    bool isSending() const;
    bool isAnalyticsAllowed() const { return m_isAnalyticsAllowed; }

    QNetworkAccessManager* networkAccessManager() const;
    void setNetworkAccessManager(QNetworkAccessManager* manager);
    void startSending();

    void classBegin() override;
    void componentComplete() override;

    // The user agent and platform texts for a system.
    static QString userAgent(const IPlatformInfo& platform);
    static QString platformText(const IPlatformInfo& platform);

    Private* privateObject() const { return m_private.get(); }

public slots:
    void sendScreenView(const QString& screenName, const QVariantMap& customValues);
    void sendScreenView(const QString& screenName);
    void sendEvent(const QString& category, const QString& action, const QString& label, const QVariant& value,
        const QVariantMap& customValues);
    void sendEvent(const QString& category, const QString& action, const QString& label, const QVariant& value);
    void sendEvent(const QString& category, const QString& action, const QString& label);
    void sendEvent(const QString& category, const QString& action);
    void sendException(const QString& exceptionDescription, bool exceptionFatal, const QVariantMap& customValues);
    void sendException(const QString& exceptionDescription, bool exceptionFatal);
    void sendException(const QString& exceptionDescription);
    void startSession();
    void endSession();
    void sendUniqueDeviceEvents(const QStringList& deviceList);
    void sendKeepAliveEvent();
    void sendPlatformData();
    void sendUniqueMixerEvents(const QMap<QString, QString>& mixerList);
    void sendUniqueSpeakerEvents(const QString& modelName, const QString& macAddress);
    // Stores the choice under "AppAnalytics-Enabled" and announces it every
    // time. Switching off drops the queue and its file.
    void setIsAnalyticsAllowed(bool isAnalyticsAllowed);

signals:
    void logLevelChanged();
    void viewportSizeChanged();
    void languageChanged();
    void trackingIDChanged();
    void sendIntervalChanged();
    void isSendingChanged(bool isSending);
    void isAnalyticsAllowedChanged(bool isAnalyticsAllowed);

private:
    // Records an identifier in a seen-list; false when it was there or
    // nothing is recorded.
    bool firstSeen(SeenList& list, const QString& identifier);
    void readSeenLists();
    void writeSeenLists() const;

    std::unique_ptr<Private> m_private;
    SeenList m_devices;
    SeenList m_mixers;
    SeenList m_speakers;
    bool m_isAnalyticsAllowed;
};

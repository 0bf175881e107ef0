#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

// The usage analytics client, one per process. Declared early with the calls
// the application makes; it sends nothing yet.
class AppAnalytics : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString trackingID READ trackingID WRITE setTrackingID NOTIFY trackingIDChanged)
    Q_PROPERTY(int sendInterval READ sendInterval WRITE setSendInterval NOTIFY sendIntervalChanged)
    Q_PROPERTY(
        bool isAnalyticsAllowed READ isAnalyticsAllowed WRITE setIsAnalyticsAllowed NOTIFY isAnalyticsAllowedChanged)

public:
    // The one client, made on the first call with that parent.
    static AppAnalytics* instance(QObject* parent = nullptr);

    QString trackingID() const { return m_trackingID; }
    void setTrackingID(const QString& trackingID);
    int sendInterval() const { return m_sendInterval; }
    void setSendInterval(int interval);
    bool isAnalyticsAllowed() const { return m_isAnalyticsAllowed; }

public slots:
    void sendEvent(const QString& category, const QString& action, const QString& label, const QVariant& value,
        const QVariantMap& customValues);
    void sendEvent(const QString& category, const QString& action, const QString& label, const QVariant& value);
    void sendEvent(const QString& category, const QString& action, const QString& label);
    void sendEvent(const QString& category, const QString& action);
    void sendPlatformData();
    void sendScreenView(const QString& screenName);
    void sendUniqueSpeakerEvents(const QString& modelName, const QString& macAddress);
    // Stores the choice under "AppAnalytics-Enabled" and announces it every time.
    void setIsAnalyticsAllowed(bool isAnalyticsAllowed);

signals:
    void trackingIDChanged();
    void sendIntervalChanged();
    void isAnalyticsAllowedChanged(bool isAnalyticsAllowed);

private:
    explicit AppAnalytics(QObject* parent);

    QString m_trackingID;
    int m_sendInterval = 20000;
    bool m_isAnalyticsAllowed;
};

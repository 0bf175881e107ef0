#include "AppAnalytics.h"

#include <QtCore/QPointer>
#include <QtCore/QSettings>

namespace {

const QString enabledKey = QStringLiteral("AppAnalytics-Enabled");

} // namespace

AppAnalytics::AppAnalytics(QObject* parent)
    : QObject(parent)
    , m_isAnalyticsAllowed(QSettings().value(enabledKey, true).toBool())
{ }

AppAnalytics* AppAnalytics::instance(QObject* parent)
{
    static QPointer<AppAnalytics> client;
    if (client.isNull())
        client = new AppAnalytics(parent);
    return client;
}

void AppAnalytics::setTrackingID(const QString& trackingID)
{
    if (trackingID == m_trackingID)
        return;
    m_trackingID = trackingID;
    emit trackingIDChanged();
}

void AppAnalytics::setSendInterval(int interval)
{
    if (interval == m_sendInterval)
        return;
    m_sendInterval = interval;
    emit sendIntervalChanged();
}

void AppAnalytics::sendEvent(const QString&, const QString&, const QString&, const QVariant&, const QVariantMap&) { }

void AppAnalytics::sendEvent(
    const QString& category, const QString& action, const QString& label, const QVariant& value)
{
    sendEvent(category, action, label, value, QVariantMap());
}

void AppAnalytics::sendEvent(const QString& category, const QString& action, const QString& label)
{
    sendEvent(category, action, label, QVariant());
}

void AppAnalytics::sendEvent(const QString& category, const QString& action)
{
    sendEvent(category, action, QString());
}

void AppAnalytics::sendPlatformData() { }

void AppAnalytics::sendUniqueSpeakerEvents(const QString&, const QString&) { }

void AppAnalytics::setIsAnalyticsAllowed(bool isAnalyticsAllowed)
{
    m_isAnalyticsAllowed = isAnalyticsAllowed;
    QSettings().setValue(enabledKey, isAnalyticsAllowed);
    emit isAnalyticsAllowedChanged(isAnalyticsAllowed);
}

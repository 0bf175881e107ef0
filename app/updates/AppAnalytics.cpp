#include "AppAnalytics.h"

#include "core/PropertyConventions.h"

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
    Vorp::compareAndStore(this, m_trackingID, trackingID, &AppAnalytics::trackingIDChanged);
}

void AppAnalytics::setSendInterval(int interval)
{
    Vorp::compareAndStore(this, m_sendInterval, interval, &AppAnalytics::sendIntervalChanged);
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

void AppAnalytics::sendScreenView(const QString&) { }

void AppAnalytics::sendUniqueSpeakerEvents(const QString&, const QString&) { }

void AppAnalytics::setIsAnalyticsAllowed(bool isAnalyticsAllowed)
{
    m_isAnalyticsAllowed = isAnalyticsAllowed;
    QSettings().setValue(enabledKey, isAnalyticsAllowed);
    emit isAnalyticsAllowedChanged(isAnalyticsAllowed);
}

#include "NotificationReceiver.h"

NotificationReceiver::NotificationReceiver(QObject* parent)
    : QObject(parent)
{ }

void NotificationReceiver::setGcmSenderId(const QString& senderId)
{
    if (senderId == m_gcmSenderId)
        return;
    m_gcmSenderId = senderId;
    emit gcmSenderIdChanged(m_gcmSenderId);
}

void NotificationReceiver::setGcmRegistrationId(const QString& registrationId)
{
    if (registrationId == m_gcmRegistrationId)
        return;
    m_gcmRegistrationId = registrationId;
    emit gcmRegistrationIdChanged(m_gcmRegistrationId);
}

void NotificationReceiver::init() { }

/*
 * Stores two identifiers as Qt properties; each setter gives compareAndStore() the field, the new
 * value and the change signal, which must belong to the same property.
 */
#include "NotificationReceiver.h"

#include "PropertyConventions.h"

NotificationReceiver::NotificationReceiver(QObject* parent)
    : QObject(parent)
{ }

void NotificationReceiver::setGcmSenderId(const QString& senderId)
{
    Vorp::compareAndStore(this, m_gcmSenderId, senderId, &NotificationReceiver::gcmSenderIdChanged);
}

void NotificationReceiver::setGcmRegistrationId(const QString& registrationId)
{
    Vorp::compareAndStore(this, m_gcmRegistrationId, registrationId, &NotificationReceiver::gcmRegistrationIdChanged);
}

void NotificationReceiver::init() { }

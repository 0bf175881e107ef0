#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

// Holds the push-notification identifiers. This platform has no push
// service: init() does nothing and nothing sets the registration identifier.
class NotificationReceiver : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString gcmSenderId READ gcmSenderId WRITE setGcmSenderId NOTIFY gcmSenderIdChanged)
    Q_PROPERTY(
        QString gcmRegistrationId READ gcmRegistrationId WRITE setGcmRegistrationId NOTIFY gcmRegistrationIdChanged)

public:
    explicit NotificationReceiver(QObject* parent = nullptr);

    QString gcmSenderId() const { return m_gcmSenderId; }
    QString gcmRegistrationId() const { return m_gcmRegistrationId; }

public slots:
    void setGcmSenderId(const QString& senderId);
    void setGcmRegistrationId(const QString& registrationId);
    void init();

signals:
    void gcmSenderIdChanged(const QString& senderId);
    void gcmRegistrationIdChanged(const QString& registrationId);
    // For a platform push service; never emitted here.
    void gcmDeviceRegistered(const QString& registrationId);

private:
    QString m_gcmSenderId;
    QString m_gcmRegistrationId;
};

/*
 * Keeps what a view needs to show one output: which port it is, and whether a loudspeaker is there
 * and which one. Whoever finds a speaker fills in the flag and its three texts through the
 * setters, and clearSpeaker() takes them all back.
 */
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

namespace Vorp {

// One main mix output of the device view ("L" for port 0, "R" otherwise) and
// the LanBus loudspeaker found on it.
class MixOutChannel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int mixOutPort READ mixOutPort WRITE setMixOutPort NOTIFY mixOutPortChanged)
    Q_PROPERTY(QString mixOutPortName READ mixOutPortName WRITE setMixOutPortName NOTIFY mixOutPortNameChanged)
    Q_PROPERTY(bool speakerConnected READ speakerConnected WRITE setSpeakerConnected NOTIFY speakerConnectedChanged)
    Q_PROPERTY(QString connectedSpeakerName READ connectedSpeakerName WRITE setConnectedSpeakerName NOTIFY
            connectedSpeakerNameChanged)
    Q_PROPERTY(QString connectedSpeakerImage READ connectedSpeakerImage WRITE setConnectedSpeakerImage NOTIFY
            connectedSpeakerImageChanged)
    Q_PROPERTY(QString connectedSpeakerUID READ connectedSpeakerUID WRITE setConnectedSpeakerUID NOTIFY
            connectedSpeakerUIDChanged)

public:
    // The port name is derived from the port here and nowhere else: 0 gives "L", 1 or any other
    // number gives "R".
    explicit MixOutChannel(int port, QObject* parent = nullptr);

    int mixOutPort() const { return m_mixOutPort; }
    QString mixOutPortName() const { return m_mixOutPortName; }
    bool speakerConnected() const { return m_speakerConnected; }
    QString connectedSpeakerName() const { return m_connectedSpeakerName; }
    QString connectedSpeakerImage() const { return m_connectedSpeakerImage; }
    QString connectedSpeakerUID() const { return m_connectedSpeakerUID; }

    // No loudspeaker on the output any more.
    void clearSpeaker();

public slots:
    // Leaves the port name as it is; a caller that moves the object to another port sets the name
    // as well.
    void setMixOutPort(int mixOutPort);
    void setMixOutPortName(const QString& mixOutPortName);
    // Does not touch the name, image or UID, which have setters of their own.
    void setSpeakerConnected(bool speakerConnected);
    void setConnectedSpeakerName(const QString& connectedSpeakerName);
    void setConnectedSpeakerImage(const QString& connectedSpeakerImage);
    void setConnectedSpeakerUID(const QString& connectedSpeakerUID);

signals:
    void mixOutPortChanged(int mixOutPort);
    void mixOutPortNameChanged(const QString& mixOutPortName);
    void speakerConnectedChanged(bool speakerConnected);
    void connectedSpeakerNameChanged(const QString& connectedSpeakerName);
    void connectedSpeakerImageChanged(const QString& connectedSpeakerImage);
    void connectedSpeakerUIDChanged(const QString& connectedSpeakerUID);

private:
    // Has no default value because the constructor sets it.
    int m_mixOutPort;
    QString m_mixOutPortName;
    // A new output starts without a speaker, its three texts empty, the same state clearSpeaker()
    // returns to.
    bool m_speakerConnected = false;
    QString m_connectedSpeakerName;
    QString m_connectedSpeakerImage;
    QString m_connectedSpeakerUID;
};

} // namespace Vorp

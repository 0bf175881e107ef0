/*
 * Holds the state of one output and passes each new value, with its member and change signal, to
 * compareAndStore. The setters are independent of each other; only clearSpeaker() ties several
 * together.
 */
#include "MixOutChannel.h"

#include "core/PropertyConventions.h"

namespace Vorp {

MixOutChannel::MixOutChannel(int port, QObject* parent)
    : QObject(parent)
    , m_mixOutPort(port)
    , m_mixOutPortName(port == 0 ? QStringLiteral("L") : QStringLiteral("R"))
{ }

// The connected flag falls first and the name, image and UID follow one by one, so a listener to
// the first signal may still read the old speaker's details. Port and port name stay, since they
// belong to the output.
void MixOutChannel::clearSpeaker()
{
    setSpeakerConnected(false);
    setConnectedSpeakerName(QString());
    setConnectedSpeakerImage(QString());
    setConnectedSpeakerUID(QString());
}

void MixOutChannel::setMixOutPort(int mixOutPort)
{
    compareAndStore(this, m_mixOutPort, mixOutPort, &MixOutChannel::mixOutPortChanged);
}

void MixOutChannel::setMixOutPortName(const QString& mixOutPortName)
{
    compareAndStore(this, m_mixOutPortName, mixOutPortName, &MixOutChannel::mixOutPortNameChanged);
}

void MixOutChannel::setSpeakerConnected(bool speakerConnected)
{
    compareAndStore(this, m_speakerConnected, speakerConnected, &MixOutChannel::speakerConnectedChanged);
}

void MixOutChannel::setConnectedSpeakerName(const QString& connectedSpeakerName)
{
    compareAndStore(this, m_connectedSpeakerName, connectedSpeakerName, &MixOutChannel::connectedSpeakerNameChanged);
}

void MixOutChannel::setConnectedSpeakerImage(const QString& connectedSpeakerImage)
{
    compareAndStore(this, m_connectedSpeakerImage, connectedSpeakerImage, &MixOutChannel::connectedSpeakerImageChanged);
}

void MixOutChannel::setConnectedSpeakerUID(const QString& connectedSpeakerUID)
{
    compareAndStore(this, m_connectedSpeakerUID, connectedSpeakerUID, &MixOutChannel::connectedSpeakerUIDChanged);
}

} // namespace Vorp

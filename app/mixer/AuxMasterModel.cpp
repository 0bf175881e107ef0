/*
 * Builds mixer lines for one aux bus from m_auxIndex and passes them to the parent mixer's link.
 * Mute and solo are sent and stored at once, while a local gain change is sent only and stored
 * when it returns as a report. The bus number has to be set before the first send, because the
 * paths are built from it.
 */
#include "AuxMasterModel.h"

#include "core/PropertyConventions.h"
#include "mixer/MixerModel.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerLine.h"

namespace Vorp {

AuxMasterModel::AuxMasterModel(MixerModel* parent)
    : MixerChModel(parent)
{
    setSpeakerConnected(false);
    setConnectedSpeakerUID(QString());
    setConnectedSpeakerName(QString());
}

QByteArray AuxMasterModel::auxPath(const char* name) const
{
    // Bus 2 and "mute" give "a.2.mute".
    return "a." + QByteArray::number(m_auxIndex) + "." + name;
}

// The aux masters have no channel number: the bus number addresses them.
void AuxMasterModel::sendLine(const QByteArray& line) const
{
    // Without a mixer or link the line is dropped, not kept for later.
    if (mixerModel() != nullptr && mixerModel()->mixerLink() != nullptr)
        mixerModel()->mixerLink()->appendCommand(line);
}

void AuxMasterModel::setAuxIndex(int auxIndex)
{
    compareAndStore(this, m_auxIndex, auxIndex, &AuxMasterModel::auxIndexChanged);
}

void AuxMasterModel::setMute(bool mute, bool fromDevice, bool fromCache)
{
    // A cached value goes through even when equal, so it is sent unless fromDevice is set too, and
    // signalled.
    if (mute == m_mute && !fromCache)
        return;
    if (!fromDevice)
        sendLine(MixerLine::setdFlag(auxPath("mute"), mute));
    m_mute = mute;
    emit muteChanged();
}

void AuxMasterModel::setSolo(bool solo, bool fromDevice, bool fromCache)
{
    if (solo == m_solo && !fromCache)
        return;
    if (!fromDevice)
        sendLine(MixerLine::setdFlag(auxPath("solo"), solo));
    m_solo = solo;
    emit soloChanged();
}

void AuxMasterModel::setGain(double gain, bool fromDevice, bool fromCache)
{
    // Compares with the last reported level, since a local move leaves that level as it was.
    if (qFuzzyCompare(gain, this->gain()) && !fromCache)
        return;
    if (!fromDevice) {
        sendLine(MixerLine::setdReal(auxPath("mix"), gain));
        return;
    }
    // Stored and announced as the report it is, without a channel file.
    ChModel::setGain(gain, true, true);
}

void AuxMasterModel::setSpeakerConnected(bool speakerConnected)
{
    compareAndStore(this, m_speakerConnected, speakerConnected, &AuxMasterModel::speakerConnectedChanged);
}

void AuxMasterModel::setConnectedSpeakerName(const QString& connectedSpeakerName)
{
    compareAndStore(this, m_connectedSpeakerName, connectedSpeakerName, &AuxMasterModel::connectedSpeakerNameChanged);
}

void AuxMasterModel::setConnectedSpeakerImage(const QString& connectedSpeakerImage)
{
    compareAndStore(
        this, m_connectedSpeakerImage, connectedSpeakerImage, &AuxMasterModel::connectedSpeakerImageChanged);
}

void AuxMasterModel::setConnectedSpeakerUID(const QString& connectedSpeakerUID)
{
    compareAndStore(this, m_connectedSpeakerUID, connectedSpeakerUID, &AuxMasterModel::connectedSpeakerUIDChanged);
}

QVariant AuxMasterModel::toVariant() const
{
    // Naming ChModel passes over whatever MixerChModel does here.
    return ChModel::toVariant();
}

} // namespace Vorp

/*
 * Adapts the loudspeaker system model to the firmware interface by forwarding each call to it; it
 * keeps no list of its own, so answers follow the model's current state.
 */
#include "FirmwareSpeakerList.h"

#include "SpeakersModeModel.h"

namespace Vorp {

namespace {

// A list of derived pointers does not convert to a list of base pointers, so each is copied over;
// the speakers themselves are shared.
QList<FirmwareSpeaker*> asFirmwareSpeakers(const SpeakerListModel& list)
{
    QList<FirmwareSpeaker*> speakers;
    for (SpeakerModel* speaker : list.deviceList())
        speakers.append(speaker);
    return speakers;
}

} // namespace

QList<FirmwareSpeaker*> FirmwareSpeakerList::foundSpeakers() const
{
    return asFirmwareSpeakers(*m_model.foundSpeakers());
}

QList<FirmwareSpeaker*> FirmwareSpeakerList::firmwareSpeakers() const
{
    return asFirmwareSpeakers(*m_model.firmwareSpeakers());
}

FirmwareSpeaker* FirmwareSpeakerList::findDeviceId(std::uint32_t deviceNumber) const
{
    return m_model.foundSpeakers()->findDeviceId(deviceNumber);
}

void FirmwareSpeakerList::removeFirmwareSpeaker(FirmwareSpeaker* speaker)
{
    // The cast gives null for a firmware speaker that is not a SpeakerModel.
    m_model.releaseFirmwareEntry(dynamic_cast<SpeakerModel*>(speaker));
}

void FirmwareSpeakerList::removeAllFirmwareSpeakers()
{
    // Walks a copy, since releasing an entry can change the list itself.
    const QList<SpeakerModel*> entries = m_model.firmwareSpeakers()->deviceList();
    for (SpeakerModel* entry : entries)
        m_model.releaseFirmwareEntry(entry);
}

void FirmwareSpeakerList::refreshListView()
{
    m_model.firmwareSpeakers()->refreshListView();
}

void FirmwareSpeakerList::changeSubscriptions(bool on)
{
    m_model.changeSubscriptions(on);
}

void FirmwareSpeakerList::setCldVersion(const QString& version)
{
    // A static call: the version belongs to the class, not to one speaker.
    SpeakerModel::setCldVersion(version);
}

SpeakerListModel* FirmwareSpeakerList::firmwareListModel() const
{
    return m_model.firmwareSpeakers();
}

} // namespace Vorp

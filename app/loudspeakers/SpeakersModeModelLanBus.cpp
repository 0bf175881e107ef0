#include "SpeakerModel.h"
#include "SpeakersModeModel.h"
#include "shell/ApplicationState.h"

namespace Vorp {

// A loudspeaker's LanBus inputs: where it sits now on the mixer's outputs.
// Only a found loudspeaker takes its sources and place; a lost or planned one
// just tells the device view it is gone.
void SpeakersModeModel::onLanbusSvValuesChanged(QObject* sender)
{
    auto* speaker = qobject_cast<SpeakerModel*>(sender);
    if (speaker == nullptr)
        return;
    const bool found = m_foundSpeakers.contains(speaker);
    if (found) {
        speaker->updateLanbusSources();
        speaker->assignLanbusInputs();
    }
    emit speakerValueChanged(speaker->name(), found, speaker->auxPort(), speaker->image(), speaker->keyString());
}

// While Check Connections runs, each round refreshes every found loudspeaker
// and the links it heard become the system's: only the user's run changes a
// saved link, never a report between runs.
void SpeakersModeModel::updateFromLanbus()
{
    // A copy: placing a loudspeaker in its group may touch the lists.
    const QList<SpeakerModel*> found = m_foundSpeakers.deviceList();
    for (SpeakerModel* speaker : found) {
        speaker->updateLanbusSources();
        speaker->assignLanbusInputs();
        if (speaker->takeFoundLinks() && m_venueDevices.contains(speaker))
            if (ApplicationState* state = applicationState())
                state->setModelDirty();
        emit speakerValueChanged(speaker->name(), true, speaker->auxPort(), speaker->image(), speaker->keyString());
    }
}

void SpeakersModeModel::assignAllLanbusInputs()
{
    for (SpeakerModel* speaker : m_foundSpeakers.deviceList())
        speaker->updateLanbusSources();
}

void SpeakersModeModel::clearAllLanbusSVs()
{
    for (SpeakerModel* speaker : m_foundSpeakers.deviceList())
        speaker->clearLanbusSVs();
}

void SpeakersModeModel::updateSpeakerView(int) { }

} // namespace Vorp

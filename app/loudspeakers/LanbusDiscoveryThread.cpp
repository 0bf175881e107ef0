#include "LanbusDiscoveryThread.h"

namespace Vorp {

LanbusDiscoveryThread::LanbusDiscoveryThread(MixerModel* mixerModel, SpeakersModeModel* speakersModel, QObject* parent)
    : QThread(parent)
    , m_mixerModel(mixerModel)
    , m_speakersModel(speakersModel)
{ }

void LanbusDiscoveryThread::setStartDiscovery(bool start)
{
    if (m_startDiscovery == start)
        return;
    m_startDiscovery = start;
    emit startDiscoveryChanged();
}

void LanbusDiscoveryThread::setFinishedExecution(bool finished)
{
    m_finished = finished;
}

void LanbusDiscoveryThread::run()
{
    // The event loop ends on quit(); the flag keeps a stop that comes first.
    if (!m_finished)
        exec();
}

} // namespace Vorp

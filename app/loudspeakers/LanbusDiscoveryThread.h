#pragma once

#include <QtCore/QThread>

#include <atomic>

namespace Vorp {

class MixerModel;
class SpeakersModeModel;

// The background thread of LanBus discovery. Declared early with what the
// entry function and the scene need: its loop waits until it is told to end,
// and discovery itself is its own issue's.
class LanbusDiscoveryThread : public QThread
{
    Q_OBJECT
    Q_PROPERTY(bool startDiscovery READ startDiscovery WRITE setStartDiscovery NOTIFY startDiscoveryChanged)

public:
    LanbusDiscoveryThread(MixerModel* mixerModel, SpeakersModeModel* speakersModel, QObject* parent = nullptr);

    bool startDiscovery() const { return m_startDiscovery; }
    void setStartDiscovery(bool start);
    void setFinishedExecution(bool finished);

signals:
    // The loudspeaker system model updates its view from LanBus.
    void updateSpeakerView();
    void startDiscoveryChanged();

protected:
    void run() override;

private:
    MixerModel* m_mixerModel;
    SpeakersModeModel* m_speakersModel;
    bool m_startDiscovery = false;
    std::atomic<bool> m_finished { false };
};

} // namespace Vorp

/*
 * Declares the concrete LobbySystemModels that forwards to the two real models. Code that holds
 * the interface pointer reaches the models through these virtual overrides, while the signals it
 * listens to are inherited from the base.
 */
#pragma once

#include "LobbySystemModels.h"

namespace Vorp {

// Forward declarations are enough for pointers, so including this header does not pull in the
// model headers.
class MixerModel;
class SpeakersModeModel;

// The saved-systems list's view of the real mixer and loudspeaker models.
class LobbySystemModelsAdapter : public LobbySystemModels
{
    Q_OBJECT

public:
    LobbySystemModelsAdapter(MixerModel* mixerModel, SpeakersModeModel* speakersModel, QObject* parent = nullptr);

    bool mixerInOfflineMode() const override;
    bool mixerIsDisconnected() const override;
    int wmModel() const override;
    QString wmModelString() const override;
    QByteArray wmModelKey() const override;
    bool mixerSwitchSuperseded() const override;

    void mixerLoadSystemData(const QString& systemPath) override;
    void mixerFinishLoading(const QString& systemPath, int wmModel, bool resetAllChannels) override;
    void mixerSaveSystemData() override;
    void mixerSendSystemData(const QString& systemPath) override;
    void mixerSetSystemPath(const QString& systemPath) override;
    void connectToDevice(const QString& ipAddress, const QString& wmModel) override;
    void connectToLastDeviceConnected() override;
    void simulateWmType(int type) override;
    void setFxVenueType(int venueType) override;

    void speakersLoadSystemData(const QString& systemPath) override;
    void speakersFinishLoading(const QString& systemPath) override;
    void speakersSaveSystemData() override;
    void speakersSaveSystemData(const QString& systemPath) override;

    // The base declares these two as slots, so a connection to the base slot still lands here
    // through virtual dispatch.
    void syncSend(bool send) override;
    void disconnectTimeElapsed() override;

private:
    // Borrowed pointers, set once in the constructor and not deleted here.
    MixerModel* m_mixer;
    SpeakersModeModel* m_speakers;
};

} // namespace Vorp

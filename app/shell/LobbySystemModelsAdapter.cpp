/*
 * Gives the abstract LobbySystemModels interface its working form on top of a MixerModel and a
 * SpeakersModeModel. Calls go down: each override passes its arguments unchanged to one of the two
 * models and returns what the model returns. Signals come up: the constructor chains mixer signals
 * to the interface's own, so a listener needs only the interface. The adapter keeps no state
 * besides the two pointers.
 */
#include "LobbySystemModelsAdapter.h"

#include "loudspeakers/SpeakersModeModel.h"
#include "mixer/MixerModel.h"

namespace Vorp {

// Both models must exist before the adapter is made and outlive it: the overrides dereference the
// pointers without a check, and nothing here takes ownership.
LobbySystemModelsAdapter::LobbySystemModelsAdapter(
    MixerModel* mixerModel, SpeakersModeModel* speakersModel, QObject* parent)
    : LobbySystemModels(parent)
    , m_mixer(mixerModel)
    , m_speakers(speakersModel)
{
    // Signal-to-signal connections: the interface's signal fires whenever the mixer's does, with
    // no slot between. Qt drops them when either object is destroyed.
    connect(m_mixer, &MixerModel::wmModelStringChanged, this, &LobbySystemModels::wmModelStringChanged);
    connect(m_mixer, &MixerModel::allCommandsReceived, this, &LobbySystemModels::allCommandsReceived);
    connect(m_mixer, &MixerModel::receiveFromMixer, this, &LobbySystemModels::receiveFromMixer);
    connect(m_mixer, &MixerModel::dataSent, this, &LobbySystemModels::dataSent);
    // Two sources feed one signal that carries no argument, so a listener cannot tell which effect
    // model changed and hears two signals when both do.
    connect(m_mixer, &MixerModel::fxModel1Changed, this, &LobbySystemModels::fxModelChanged);
    connect(m_mixer, &MixerModel::fxModel2Changed, this, &LobbySystemModels::fxModelChanged);
}

bool LobbySystemModelsAdapter::mixerInOfflineMode() const
{
    return m_mixer->inOfflineMode();
}

bool LobbySystemModelsAdapter::mixerIsDisconnected() const
{
    return m_mixer->isDisconnected();
}

int LobbySystemModelsAdapter::wmModel() const
{
    return m_mixer->wmModel();
}

QString LobbySystemModelsAdapter::wmModelString() const
{
    return m_mixer->wmModelString();
}

QByteArray LobbySystemModelsAdapter::wmModelKey() const
{
    return m_mixer->wmModelKey();
}

bool LobbySystemModelsAdapter::mixerSwitchSuperseded() const
{
    return m_mixer->simulationSwitchSuperseded();
}

void LobbySystemModelsAdapter::mixerLoadSystemData(const QString& systemPath)
{
    m_mixer->loadSystemData(systemPath);
}

void LobbySystemModelsAdapter::mixerFinishLoading(const QString& systemPath, int wmModel, bool resetAllChannels)
{
    m_mixer->finishLoading(systemPath, wmModel, resetAllChannels);
}

void LobbySystemModelsAdapter::mixerSaveSystemData()
{
    m_mixer->saveSystemData();
}

void LobbySystemModelsAdapter::mixerSendSystemData(const QString& systemPath)
{
    m_mixer->sendSystemData(systemPath);
}

void LobbySystemModelsAdapter::mixerSetSystemPath(const QString& systemPath)
{
    m_mixer->setSystemPath(systemPath);
}

void LobbySystemModelsAdapter::connectToDevice(const QString& ipAddress, const QString& wmModel)
{
    m_mixer->connectToDevice(ipAddress, wmModel);
}

void LobbySystemModelsAdapter::connectToLastDeviceConnected()
{
    m_mixer->connectToLastDeviceConnected();
}

void LobbySystemModelsAdapter::simulateWmType(int type)
{
    m_mixer->simulateWmType(type);
}

void LobbySystemModelsAdapter::setFxVenueType(int venueType)
{
    m_mixer->setFxVenueType(venueType);
}

void LobbySystemModelsAdapter::speakersLoadSystemData(const QString& systemPath)
{
    m_speakers->loadSystemData(systemPath);
}

void LobbySystemModelsAdapter::speakersFinishLoading(const QString& systemPath)
{
    m_speakers->finishLoading(systemPath);
}

void LobbySystemModelsAdapter::speakersSaveSystemData()
{
    m_speakers->saveSystemData();
}

void LobbySystemModelsAdapter::speakersSaveSystemData(const QString& systemPath)
{
    m_speakers->saveSystemData(systemPath);
}

void LobbySystemModelsAdapter::syncSend(bool send)
{
    // Calling the model's signal function makes the mixer model the sender, so whatever is
    // connected to its syncSend reacts as if the model had raised it.
    emit m_mixer->syncSend(send);
}

void LobbySystemModelsAdapter::disconnectTimeElapsed()
{
    emit m_mixer->disconnectTimeElapsed();
}

} // namespace Vorp

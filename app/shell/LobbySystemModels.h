#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace Vorp {

// The mixer model and the loudspeaker system model as the saved-systems list
// drives them: exactly the calls and signals it uses. LobbySystemModelsAdapter
// serves the real models; tests record the calls.
class LobbySystemModels : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The mixer link's state.
    virtual bool mixerInOfflineMode() const = 0;
    virtual bool mixerIsDisconnected() const = 0;
    // 0 none, 1 Wm12, 2 Wm16, 3 Wm24.
    virtual int wmModel() const = 0;
    // "wm12", "wm16", "wm24" or empty.
    virtual QString wmModelString() const = 0;
    virtual QByteArray wmModelKey() const = 0;
    // What the mixer announces now belongs to a simulated-type switch that a
    // later one replaces.
    virtual bool mixerSwitchSuperseded() const = 0;

    // The mixer's data files of a system folder.
    virtual void mixerLoadSystemData(const QString& systemPath) = 0;
    virtual void mixerFinishLoading(const QString& systemPath, int wmModel, bool resetAllChannels) = 0;
    virtual void mixerSaveSystemData() = 0;
    virtual void mixerSendSystemData(const QString& systemPath) = 0;
    // Only remembers the folder the mixer saves into: nothing is read or sent.
    virtual void mixerSetSystemPath(const QString& systemPath) = 0;

    virtual void connectToDevice(const QString& ipAddress, const QString& wmModel) = 0;
    virtual void connectToLastDeviceConnected() = 0;
    // Offline simulation of a mixer type; 0 ends it.
    virtual void simulateWmType(int type) = 0;
    virtual void setFxVenueType(int venueType) = 0;

    // The loudspeaker file of a system folder.
    virtual void speakersLoadSystemData(const QString& systemPath) = 0;
    virtual void speakersFinishLoading(const QString& systemPath) = 0;
    virtual void speakersSaveSystemData() = 0;
    // Remembers systemPath as the loudspeakers' folder and saves there.
    virtual void speakersSaveSystemData(const QString& systemPath) = 0;

public slots:
    // Relayed to the mixer model's signals of the same names.
    virtual void syncSend(bool send) = 0;
    virtual void disconnectTimeElapsed() = 0;

signals:
    // The mixer model's signals the list follows.
    void wmModelStringChanged(const QString& wmModel);
    void allCommandsReceived();
    void receiveFromMixer(bool receive);
    void dataSent();
    // Either of the mixer's two effect models changed.
    void fxModelChanged();
};

} // namespace Vorp

#pragma once

#include "transport/ConnectionHandle.h"

#include <QtCore/QObject>
#include <QtCore/QUrl>

class QQmlEngine;
class QQuickItem;

namespace TQ2 {
class Device;
}

namespace Vexlink3 {
class IVexlinkCommandResponse;
class Vexlink3GuiApplication;
} // namespace Vexlink3

namespace Vorp {

class ApplicationState;
class FileService;
class MixerModel;
class NetworkingLink;
class SpeakerModel;
class SpeakersModeModel;
class SystemFileWriter;

// The one object through which the models reach the shared objects the
// entry function builds: the mixer model, the application state, the file
// service, the application object with its live link, and the QML engine.
// It marks the system changed when a venue loudspeaker or the mixer changes,
// writes the system's loudspeakers, show and mixer files whenever the file
// writer saves, and has the writer save once when the application quits; the
// writer then refuses every write, so emptying the models on the way out never
// reaches the files.
class ServiceLocator : public QObject
{
    Q_OBJECT

public:
    // The loudspeaker system model is not kept: it is its own single
    // instance. Any of the models may be null in tests; files is the owner
    // whose saves the locator asks for and whose save on quitting it runs.
    ServiceLocator(MixerModel* mixerModel, Vexlink3::Vexlink3GuiApplication* application, SpeakersModeModel* speakers,
        ApplicationState* applicationState, FileService* fileService, SystemFileWriter& files);
    ~ServiceLocator() override;

    // The locator being built or alive; null before and after.
    static ServiceLocator* instance();

    MixerModel* mixerModel() const { return m_mixerModel; }
    ApplicationState* applicationState() const { return m_applicationState; }
    FileService* fileService() const { return m_fileService; }
    SystemFileWriter& fileWriter() const { return m_files; }
    Vexlink3::Vexlink3GuiApplication* guiApplication() const { return m_application; }

    // The application object's live link, or the one a test set.
    NetworkingLink* networkingLink() const { return m_link; }
    void setNetworkingLink(NetworkingLink* link) { m_link = link; }
    // Null without a link or while networking is stopped.
    Vexlink3::IVexlinkCommandResponse* commandResponse() const;
    // Null without a link or a device, or when that loudspeaker is not connected.
    Vexlink3::ConnectionHandle connectionHandle(TQ2::Device* device) const;

    void setEngine(QQmlEngine* engine) { m_engine = engine; }
    // Creates an item of the component at url in a context of its own, which
    // goes with the item; null when the component cannot be created or makes
    // no item. The component is a child of parent.
    QQuickItem* createComponent(const QUrl& url, QObject* parent);

public slots:
    // Has the file writer save the system: its loudspeakers, its show, its
    // mixer files and the saved-systems index; nothing once the quit save
    // has run.
    void saveSystem();
    void newDevice(Vorp::SpeakerModel* devModel);
    void removingDevice(Vorp::SpeakerModel* devModel);
    // The owner's save on quitting, which the teardown of the loudspeaker
    // lists follows; once, however often it is asked for.
    void quitSlot();

signals:
    // The system has been saved on quitting; the firmware jobs stop.
    void aboutToQuit();

private:
    // The locator's part of every save of the system.
    void writeSystem();
    // Once the owner has shut: the firmware jobs stop and the lists empty.
    void tearDown();

    SystemFileWriter& m_files;
    MixerModel* m_mixerModel;
    ApplicationState* m_applicationState;
    FileService* m_fileService;
    Vexlink3::Vexlink3GuiApplication* m_application;
    NetworkingLink* m_link;
    QQmlEngine* m_engine = nullptr;
};

// A protocol parameter path ("Node/Output Gain/Channel_1_Gain") as the
// framework's state-variable path ("\\Node\Output Gain\SV\Channel_1_Gain").
QString vexlinkPathToSvPath(const char* path);
// The other way; every "/SV/" goes, also one naming an object.
QString svPathToVexlinkPath(const char* path);

} // namespace Vorp

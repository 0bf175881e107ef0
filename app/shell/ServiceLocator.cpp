/*
 * Ties the shared objects together at run time and carries out the saving and the teardown of the
 * system. Saves take a round trip: a request goes to the file writer, whose saving signal comes
 * back here to write the loudspeakers, the show and the mixer in that order. Quitting goes the
 * same way, with the writer's shut signal leading to the teardown. Loudspeakers are followed from
 * creation to deletion so that their edits mark the system changed. Two free functions at the end
 * translate parameter paths between their two notations.
 */
#include "ServiceLocator.h"

#include "ApplicationState.h"
#include "FileService.h"
#include "core/NetworkingLink.h"
#include "core/SystemFileWriter.h"
#include "loudspeakerlink/Vexlink3GuiApplication.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "mixer/MixerModel.h"

#include "objects/Device.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <memory>

namespace Vorp {

namespace {

// Not owned. It is set at the start of the constructor's body, when the members are already filled
// in.
ServiceLocator* theLocator = nullptr;

// Looks the model up at each use instead of keeping a pointer, and turns the exception for a
// missing instance into null, so callers need only a null check.
SpeakersModeModel* speakersModel()
{
    try {
        return Singleton<SpeakersModeModel>::instance();
    } catch (const Singleton<SpeakersModeModel>::NoSingletonInstance&) {
        return nullptr;
    }
}

} // namespace

ServiceLocator::ServiceLocator(MixerModel* mixerModel, Vexlink3::Vexlink3GuiApplication* application,
    SpeakersModeModel* speakers, ApplicationState* applicationState, FileService* fileService, SystemFileWriter& files)
    : m_files(files)
    , m_mixerModel(mixerModel)
    , m_applicationState(applicationState)
    , m_fileService(fileService)
    , m_application(application)
    , m_link(application)
{
    theLocator = this;
    // Connected first: the system's files are written before the index.
    connect(&m_files, &SystemFileWriter::saving, this, &ServiceLocator::writeSystem);
    // The owner's quit gate is the only one: whoever has it save on quitting,
    // the teardown follows it once.
    connect(&m_files, &SystemFileWriter::shut, this, &ServiceLocator::tearDown);
    // Its set-up reaches the application state through this locator.
    if (speakers != nullptr) {
        // The connection follows the set-up, so newDevice hears only of loudspeakers created after
        // it.
        speakers->initialise();
        connect(speakers, &SpeakersModeModel::createdDevice, this, &ServiceLocator::newDevice);
    }
    if (m_mixerModel != nullptr && m_applicationState != nullptr) {
        // Joined by text, which is checked only at run time: after a rename of the signal or slot
        // this still compiles, but connects nothing.
        connect(m_mixerModel, SIGNAL(wmModelStringChanged(QString)), m_applicationState, SLOT(setModelDirty()));
        connect(m_mixerModel, &MixerModel::countChanged, m_applicationState, &ApplicationState::setModelDirty);
    }
    if (m_application != nullptr && m_applicationState != nullptr) {
        connect(m_application, &Vexlink3::Vexlink3GuiApplication::closingNetworking, m_applicationState,
            &ApplicationState::setAppOffline);
        connect(m_application, &Vexlink3::Vexlink3GuiApplication::startingNetworking, m_applicationState,
            &ApplicationState::setAppOnline);
    }
}

ServiceLocator::~ServiceLocator()
{
    // Once the application has quit this finds the save done; a locator
    // deleted without quitting (a scene that failed to load runs no event
    // loop) still saves once here.
    quitSlot();
    // A locator made later may have taken the place; its pointer must then stay.
    if (theLocator == this)
        theLocator = nullptr;
}

ServiceLocator* ServiceLocator::instance()
{
    return theLocator;
}

Vexlink3::IVexlinkCommandResponse* ServiceLocator::commandResponse() const
{
    return m_link != nullptr ? m_link->GetCommandResponse() : nullptr;
}

Vexlink3::ConnectionHandle ServiceLocator::connectionHandle(TQ2::Device* device) const
{
    if (m_link == nullptr || device == nullptr)
        return Vexlink3::ConnectionHandle();
    return m_link->GetConnectionHandle(device->getDeviceId());
}

QQuickItem* ServiceLocator::createComponent(const QUrl& url, QObject* parent)
{
    // Null until setEngine has been called.
    if (m_engine == nullptr)
        return nullptr;
    auto* component = new QQmlComponent(m_engine, url, parent);
    // An unowned component is not needed once the item exists.
    std::unique_ptr<QQmlComponent> unowned(parent == nullptr ? component : nullptr);
    auto* context = new QQmlContext(m_engine->rootContext());
    component->status();
    QObject* object = component->create(context);
    auto* item = qobject_cast<QQuickItem*>(object);
    // The cast gives null both when nothing was created and when the root object is not a visual
    // item. Deleting a null object does nothing; a real one goes before its context, in which its
    // bindings are evaluated.
    if (item == nullptr) {
        delete object;
        delete context;
        return nullptr;
    }
    context->setParent(item);
    return item;
}

void ServiceLocator::newDevice(SpeakerModel* devModel)
{
    if (devModel == nullptr)
        return;
    // Only the loudspeakers of the system mark it changed.
    SpeakersModeModel* speakers = speakersModel();
    // Membership is tested once, at this moment, so a loudspeaker must already be in the venue's
    // list when createdDevice is emitted.
    if (speakers != nullptr && m_applicationState != nullptr
        && speakers->venueDevices()->deviceList().contains(devModel))
        connect(devModel, &SpeakerModel::SpeakerModelChanged, m_applicationState, &ApplicationState::setModelDirty);
    connect(devModel, &SpeakerModel::deletingModel, this, &ServiceLocator::removingDevice);
}

void ServiceLocator::removingDevice(SpeakerModel* devModel)
{
    if (devModel == nullptr)
        return;
    // A loudspeaker outside the venue never had this connection; disconnecting it then simply has
    // no effect.
    if (m_applicationState != nullptr)
        disconnect(devModel, &SpeakerModel::SpeakerModelChanged, m_applicationState, &ApplicationState::setModelDirty);
    disconnect(devModel, &SpeakerModel::deletingModel, this, &ServiceLocator::removingDevice);
}

void ServiceLocator::saveSystem()
{
    m_files.saveSystem();
}

// Runs as the writer's answer to a save request. To save, call saveSystem() instead, so that the
// writer does its own part too. A model that is missing is left out and the others are still
// written.
void ServiceLocator::writeSystem()
{
    SpeakersModeModel* speakers = speakersModel();
    if (speakers != nullptr)
        speakers->saveSystemData();
    // Saved first: an unnamed show gets its name from the save.
    if (m_fileService != nullptr)
        m_fileService->save();
    if (m_applicationState != nullptr)
        m_applicationState->setCurrentFile();
    if (m_mixerModel != nullptr)
        m_mixerModel->saveSystemData();
}

void ServiceLocator::quitSlot()
{
    m_files.quitSave();
}

void ServiceLocator::tearDown()
{
    SpeakersModeModel* speakers = speakersModel();
    // Has to come before the disconnect below, which cuts all listeners off from this object's
    // signals.
    emit aboutToQuit();
    disconnect(this, nullptr, nullptr, nullptr);
    // Cut off before the lists are emptied: the removals can still mark the state changed, but its
    // signals no longer reach the autosave or others.
    if (m_applicationState != nullptr)
        disconnect(m_applicationState, nullptr, nullptr, nullptr);
    if (speakers != nullptr) {
        speakers->clearVenue();
        speakers->speakerProducts()->removeAll();
        speakers->foundSpeakers()->removeAll();
    }
}

QString vexlinkPathToSvPath(const char* path)
{
    QString text = QString::fromUtf8(path);
    // The marker goes in while the separators are still forward slashes, as the search looks for
    // those. A path without one gets no marker.
    const int last = text.lastIndexOf(QLatin1Char('/'));
    if (last >= 0)
        text.insert(last, QStringLiteral("/SV"));
    text.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Adds only what is missing: "a/b" has become "a\SV\b" and gets two backslashes, "/a/b" has
    // become "\a\SV\b" and gets one. A null or empty path ends as two backslashes alone.
    while (!text.startsWith(QLatin1String("\\\\")))
        text.prepend(QLatin1Char('\\'));
    return text;
}

QString svPathToVexlinkPath(const char* path)
{
    QString text = QString::fromUtf8(path);
    // The separators are turned first, or the marker would not be found. "\\Node\Gain\SV\Level"
    // becomes "//Node/Gain/SV/Level", then "//Node/Gain/Level", and without its leading slashes
    // "Node/Gain/Level".
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    text.replace(QLatin1String("/SV/"), QLatin1String("/"));
    while (text.startsWith(QLatin1Char('/')))
        text.remove(0, 1);
    return text;
}

} // namespace Vorp

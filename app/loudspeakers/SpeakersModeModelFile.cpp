// The loudspeaker file: the planned and placed loudspeakers of a saved system.
#include "SpeakersModeModel.h"

#include "core/JsonFile.h"
#include "shell/ApplicationState.h"
#include "shell/FileService.h"

#include <QtCore/QDebug>
#include <QtCore/QJsonObject>

namespace Vorp {

namespace {

const QString speakersKey = QStringLiteral("Speakers");
const QString versionKey = QStringLiteral("FileVersion");

QString speakersFilePath(const QString& systemPath)
{
    return systemPath + QStringLiteral("/speakers.json");
}

} // namespace

QVariant SpeakersModeModel::toVariant() const
{
    QVariantList list;
    for (const GroupModel* group : m_placementGroups)
        for (int slot = 0; slot < group->count(); ++slot)
            if (const SpeakerModel* speaker = group->groupDeviceAt(slot))
                list.append(speaker->toVariant());
    return QVariantMap { { versionKey, FileService::fileVersion() }, { speakersKey, list } };
}

void SpeakersModeModel::fromVariant(const QVariant& variant)
{
    clearVenue();
    const QVariantMap map = variant.toMap();
    // Every version so far reads alike.
    const QString version = map.value(versionKey, FileService::fileVersion()).toString();
    Q_UNUSED(version)
    // A file holds at most what the groups can place: each loudspeaker past a
    // group's limit would otherwise cost a device for nothing.
    int unplaced = 0;
    for (const QVariant& entry : map.value(speakersKey).toList()) {
        const GroupModel* target = groupOfType(entry.toMap().value(QStringLiteral("group")).toInt());
        if (target == nullptr || target->count() >= target->maxDevices()) {
            ++unplaced;
            continue;
        }
        auto* speaker = new SpeakerModel(this, applicationState());
        connectLanbus(speaker);
        speaker->fromVariant(entry);
        GroupModel* group = groupOfType(speaker->group());
        // A loudspeaker no list shows would keep its device alive unseen.
        if (speaker->device() == nullptr || group == nullptr || !m_venueDevices.contains(speaker)) {
            qWarning() << "A loudspeaker entry of the model" << speaker->modelName() << "in group" << speaker->group()
                       << "is not restored";
            speaker->dispose();
            continue;
        }
        emit speaker->inGroupChanged();
        emit group->countChanged();
        emit group->countOnlineChanged();
    }
    if (unplaced > 0)
        qWarning() << unplaced << "loudspeaker entries name no group or one that is full, and are not restored";
    adoptKnownSpeakers();
    if (ApplicationState* state = applicationState()) {
        state->reset();
        state->clearDirty();
    }
}

void SpeakersModeModel::saveSystemData()
{
    // The quit-time save may come before any venue was loaded: an empty
    // venue keeps the file it would otherwise wipe.
    if (m_venueDevices.count() == 0 || m_systemPath.isEmpty())
        return;
    const QString path = speakersFilePath(m_systemPath);
    if (JsonFile::write(path, QJsonDocument::fromVariant(toVariant())) != JsonFile::WriteStatus::Written)
        qWarning() << "Could not write" << path;
}

void SpeakersModeModel::saveSystemData(const QString& systemPath)
{
    m_systemPath = systemPath;
    saveSystemData();
}

void SpeakersModeModel::loadSystemData(const QString& systemPath)
{
    clearSpeakers();
    m_systemPath = systemPath;
    const QString path = speakersFilePath(systemPath);
    const JsonFile::ReadResult result = JsonFile::read(path);
    switch (result.status) {
    case JsonFile::ReadStatus::Missing:
    case JsonFile::ReadStatus::Empty:
        return;
    case JsonFile::ReadStatus::Unreadable:
    case JsonFile::ReadStatus::TooLarge:
    case JsonFile::ReadStatus::Damaged:
        qWarning() << "Loudspeaker file not read:" << path << result.error;
        return;
    case JsonFile::ReadStatus::Read:
        break;
    }
    if (!result.document.isObject()) {
        qWarning() << "Loudspeaker file not read:" << path << "not an object";
        return;
    }
    fromVariant(QVariant(result.document.object().toVariantMap()));
}

} // namespace Vorp

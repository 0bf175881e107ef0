// The loudspeaker file: the planned and placed loudspeakers of a saved system.
#include "SpeakersModeModel.h"

#include "core/JsonFile.h"
#include "core/SystemFileWriter.h"
#include "shell/ApplicationState.h"
#include "shell/FileService.h"

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonObject>

namespace Vorp {

namespace {

const QString speakersKey = QStringLiteral("Speakers");
const QString versionKey = QStringLiteral("FileVersion");

const QString speakersFileName = QStringLiteral("speakers.json");

// Joins with a plain slash, so an empty system path would give "/speakers.json"; saveSystemData
// returns before that can happen.
QString speakersFilePath(const QString& systemPath)
{
    return systemPath + QLatin1Char('/') + speakersFileName;
}

} // namespace

// Walks the placement groups, not the venue list, so a loudspeaker that is in no group is not
// written. Entries follow group and slot order, and empty slots leave no entry.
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
    // The groups have to be empty before the loop, because each entry is checked against the
    // number of loudspeakers its group already holds.
    clearVenue();
    const QVariantMap map = variant.toMap();
    // Every version so far reads alike.
    const QString version = map.value(versionKey, FileService::fileVersion()).toString();
    Q_UNUSED(version)
    // A file holds at most what the groups can place: each loudspeaker past a
    // group's limit would otherwise cost a device for nothing.
    int unplaced = 0;
    for (const QVariant& entry : map.value(speakersKey).toList()) {
        // The group is read from the raw entry so that a refused one never creates a model. With a
        // limit of 2 and three entries for one group, two are restored and the third is only
        // counted. An entry without a group value is looked up as group 0.
        const GroupModel* target = groupOfType(entry.toMap().value(QStringLiteral("group")).toInt());
        if (target == nullptr || target->count() >= target->maxDevices()) {
            ++unplaced;
            continue;
        }
        auto* speaker = new SpeakerModel(this, applicationState());
        // Connected before the entry is read, so LanBus changes signalled during the restore
        // already reach the mapper.
        connectLanbus(speaker);
        speaker->fromVariant(entry);
        // The group is asked for again from the loudspeaker itself, since this loop does not place
        // it and has to check where reading the entry left it.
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
    // Runs once all places exist, so loudspeakers already discovered can be matched to them.
    // Clearing the venue set the match mode to Unknown, so the previous venue's answer does not
    // settle these places.
    adoptKnownSpeakers();
    // Comes last, so that changes made by restoring and matching do not leave a freshly opened
    // system marked as edited.
    if (ApplicationState* state = applicationState()) {
        state->reset();
        state->clearDirty();
    }
}

void SpeakersModeModel::saveSystemData()
{
    // Before any venue was loaded there is no file to follow; a damaged file
    // that could not be set aside is not overwritten.
    if (m_systemPath.isEmpty() || m_speakerFileBlocked)
        return;
    m_fileWriter.save(speakersFilePath(m_systemPath), QJsonDocument::fromVariant(toVariant()));
}

void SpeakersModeModel::saveSystemData(const QString& systemPath)
{
    // The block belongs to the damaged file in the old folder. Saving to another path lifts it,
    // while saving to the same path again still writes nothing.
    if (systemPath != m_systemPath)
        m_speakerFileBlocked = false;
    // Remembered, so later saves without a path go to the new place too.
    m_systemPath = systemPath;
    saveSystemData();
}

void SpeakersModeModel::loadSystemData(const QString& systemPath)
{
    // Clearing first means that every outcome below except a good read leaves the venue empty.
    clearSpeakers();
    m_systemPath = systemPath;
    m_speakerFileBlocked = false;
    const QString path = speakersFilePath(systemPath);
    const JsonFile::ReadResult result = JsonFile::read(path);
    QString damage = result.error;
    switch (result.status) {
    case JsonFile::ReadStatus::Missing:
    // A system without loudspeaker data is no damage: it opens empty without a message, and the
    // next save writes the file.
    case JsonFile::ReadStatus::Empty:
        return;
    case JsonFile::ReadStatus::Unreadable:
    case JsonFile::ReadStatus::TooLarge:
    case JsonFile::ReadStatus::Damaged:
        break;
    case JsonFile::ReadStatus::Read:
        if (result.document.isObject()) {
            fromVariant(QVariant(result.document.object().toVariantMap()));
            return;
        }
        // The file parsed, but its top level is something else, such as an array, so the reader's
        // error text is replaced with this reason.
        damage = QStringLiteral("not an object");
        break;
    }
    setAsideSpeakerFile(path, damage);
}

void SpeakersModeModel::setAsideSpeakerFile(const QString& path, const QString& damage)
{
    const QString target = m_fileWriter.setAside(path);
    // An empty target means the file could not be moved away. Otherwise its old name is free, and
    // later saves may write there.
    if (!target.isEmpty()) {
        qWarning() << "Damaged loudspeaker file" << path << "(" << damage << ") set aside as" << target;
        // Both texts go into one arg call, so a "%2" inside the damage text is not replaced by the
        // file name.
        emit systemFileProblem(QStringLiteral("The loudspeaker file of this system is damaged (%1). It was kept as "
                                              "\"%2\" and the venue opens empty.")
                                   .arg(damage, QFileInfo(target).fileName()));
        return;
    }
    qWarning() << "Damaged loudspeaker file" << path << "(" << damage << ") cannot be set aside; it is left as it is";
    // Makes saveSystemData return early, so the damaged file keeps its content until a load or a
    // save to another path lifts the block.
    m_speakerFileBlocked = true;
    emit systemFileProblem(QStringLiteral("The loudspeaker file of this system is damaged (%1) and could not be "
                                          "set aside. The venue opens empty and changes to it are not saved.")
                               .arg(damage));
}

} // namespace Vorp

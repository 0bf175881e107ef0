/*
 * Presents loudspeakers as rows for views and offers the look-ups that the matcher, the directory
 * link and the loudspeakers themselves use. Row changes are bracketed by the Qt begin and end
 * calls and then announced by signals, and each loudspeaker that enters is watched so that its
 * name, progress and firmware changes reach the views. Entries are plain pointers, so a disposed
 * or destroyed loudspeaker must reach drop() while the list is alive. Look-ups walk the list from
 * the front and return the first hit.
 */
#include "SpeakerListModel.h"

#include "SpeakerModel.h"

#include "objects/Device.h"

namespace Vorp {

SpeakerListModel::SpeakerListModel(QObject* parent)
    : QAbstractListModel(parent)
{ }

int SpeakerListModel::rowCount(const QModelIndex&) const
{
    return m_deviceList.size();
}

QVariant SpeakerListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, for which deviceAt() returns null, so the lookup can come
    // before the validity test.
    const SpeakerModel* speaker = deviceAt(index.row());
    if (!index.isValid() || speaker == nullptr)
        return QVariant();
    switch (role) {
    case NameRole:
        return speaker->name();
    case TypeRole:
        return static_cast<int>(speaker->type());
    case SpkWidthRole:
        return static_cast<double>(speaker->spkWidth());
    case SpkHeightRole:
        return static_cast<double>(speaker->spkHeight());
    case GroupRole:
        return speaker->group();
    case ModelRole:
        return speaker->modelName();
    case UsedRole:
        return speaker->inGroup();
    case LocateOnRole:
        return speaker->frontLedOn();
    case SpkImageOffRole:
        return speaker->image();
    case SpkImgHtRole:
        return static_cast<int>(speaker->modelImageHt());
    case SpkImgWdRole:
        return static_cast<int>(speaker->modelImageWd());
    case FwStoredVersionRole:
        return speaker->fwVersion();
    case SpkIpAddressRole:
        return speaker->ipString();
    case FwCloudVersionRole:
        // One version shared by all loudspeakers, so this role reads the same in every row.
        return SpeakerModel::cldVersion();
    case SpkFirmStatusRole:
        return speaker->spkFirmStatus();
    case SpkUpdateCheckedRole:
        return speaker->updateChecked();
    case ProgressPercentageRole:
        return speaker->progressPCT();
    case SpkFwCldVersionTxtColorRole:
        return speaker->firmwareDiffers();
    case FirmwareNoteRole:
        return speaker->firmwareNote();
    default:
        return QVariant();
    }
}

bool SpeakerListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    SpeakerModel* speaker = deviceAt(index.row());
    if (speaker == nullptr)
        return false;
    if (role == SpkUpdateCheckedRole)
        speaker->setupdateChecked(value.toBool());
    return true;
}

bool SpeakerListModel::removeRows(int row, int count, const QModelIndex&)
{
    // Checked before beginRemoveRows(), which must not be called for rows that do not exist. A
    // count of 0 is refused too, so removing from an empty list announces nothing.
    if (count <= 0 || row < 0 || row + count > m_deviceList.size())
        return false;
    // The last row is inclusive: row 2 with count 3 announces 2 to 4. Removing at the same row
    // each time then works because the later entries move up.
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_deviceList.removeAt(row);
    endRemoveRows();
    announceRows();
    return true;
}

QHash<int, QByteArray> SpeakerListModel::roleNames() const
{
    // Not "model": a role of that name hides the delegate's own model object.
    return { { NameRole, "name" }, { TypeRole, "type" }, { SpkWidthRole, "spkwidth" }, { SpkHeightRole, "spkheight" },
        { GroupRole, "group" }, { ModelRole, "modelName" }, { UsedRole, "used" }, { LocateOnRole, "locateOn" },
        { SpkImageOffRole, "spkimageOff" }, { SpkImgHtRole, "spkimgHt" }, { SpkImgWdRole, "spkimgWd" },
        { FwStoredVersionRole, "fwStoredVersion" }, { SpkIpAddressRole, "spkIpAddress" },
        { FwCloudVersionRole, "fwCloudVersion" }, { SpkFirmStatusRole, "spkFirmStatus" },
        { SpkUpdateCheckedRole, "spkUpdateChecked" }, { ProgressPercentageRole, "progressPercentage" },
        { SpkFwCldVersionTxtColorRole, "spkFwCldVersionTxtColor" }, { FirmwareNoteRole, "firmwareNote" } };
}

bool SpeakerListModel::contains(const SpeakerModel* speaker) const
{
    // The cast only lets the pointers be compared; the loudspeaker is not changed.
    return m_deviceList.contains(const_cast<SpeakerModel*>(speaker));
}

void SpeakerListModel::watch(SpeakerModel* pmodel)
{
    // Unique, because a loudspeaker can enter again after its row was removed and its old
    // connections still stand; doubled ones would announce each change twice.
    connect(pmodel, &SpeakerModel::nameChanged, this, &SpeakerListModel::NotifyModelChanged, Qt::UniqueConnection);
    connect(pmodel, &SpeakerModel::deletingModel, this, &SpeakerListModel::drop, Qt::UniqueConnection);
    connect(pmodel, &QObject::destroyed, this, &SpeakerListModel::drop, Qt::UniqueConnection);
    // However it entered the list (a matched loudspeaker replaces the found
    // one in its row): its row shows where its firmware update stands.
    connect(
        pmodel, &SpeakerModel::progressPCTChanged, this, &SpeakerListModel::onProgressChanged, Qt::UniqueConnection);
    connect(pmodel, &SpeakerModel::spkFirmStatusChanged, this, &SpeakerListModel::onSpeakerFirmwareStatusChanged,
        Qt::UniqueConnection);
    connect(pmodel, &SpeakerModel::firmwareNoteChanged, this, &SpeakerListModel::onFirmwareNoteChanged,
        Qt::UniqueConnection);
}

void SpeakerListModel::drop(QObject* gone)
{
    // Walks backwards so that a removal does not shift rows still to be looked at. Only addresses
    // are compared: when destroyed() arrives, the SpeakerModel part of the object is already gone
    // and must not be used.
    for (int row = m_deviceList.size() - 1; row >= 0; --row)
        if (static_cast<void*>(m_deviceList.at(row)) == static_cast<void*>(gone))
            removeRows(row, 1);
}

void SpeakerListModel::add(SpeakerModel* pmodel)
{
    if (pmodel == nullptr || m_deviceList.contains(pmodel))
        return;
    beginInsertRows(QModelIndex(), m_deviceList.size(), m_deviceList.size());
    m_deviceList.append(pmodel);
    endInsertRows();
    announceRows();
    watch(pmodel);
}

void SpeakerListModel::insert(int targSlot, SpeakerModel* pmodel)
{
    if (pmodel == nullptr)
        return;
    // Clamped before beginInsertRows(), which accepts only 0 to the present count.
    if (targSlot < 0 || targSlot > m_deviceList.size())
        targSlot = m_deviceList.size();
    beginInsertRows(QModelIndex(), targSlot, targSlot);
    m_deviceList.insert(targSlot, pmodel);
    endInsertRows();
    // The reset makes attached views read every row again, on top of the insert notice; their
    // persistent indexes do not survive it.
    beginResetModel();
    endResetModel();
    announceRows();
    watch(pmodel);
}

void SpeakerListModel::insertSorted(SpeakerModel* pmodel)
{
    if (pmodel == nullptr)
        return;
    // Finds the first name greater than the new one, so equal names keep their order of arrival: B
    // joining A, B, C gets slot 2. The list must already be sorted, and the comparison is
    // case-sensitive, with "Z" before "a".
    int slot = 0;
    while (slot < m_deviceList.size() && QString::compare(m_deviceList.at(slot)->name(), pmodel->name()) <= 0)
        ++slot;
    insert(slot, pmodel);
}

SpeakerModel* SpeakerListModel::deviceAt(int index) const
{
    return index >= 0 && index < m_deviceList.size() ? m_deviceList.at(index) : nullptr;
}

void SpeakerListModel::replace(int index, SpeakerModel* pmodel)
{
    // For a row outside the list nothing is removed and insert() appends or clamps. For the last
    // row the removal leaves count equal to index, which insert() still accepts, so the new entry
    // lands in the same row.
    removeRows(index, 1);
    insert(index, pmodel);
}

void SpeakerListModel::replaceItem(SpeakerModel* oldModel, SpeakerModel* newModel)
{
    const int index = m_deviceList.indexOf(oldModel);
    if (index >= 0)
        replace(index, newModel);
}

void SpeakerListModel::move(SpeakerModel* pmodel, int targSlot)
{
    if (targSlot >= m_deviceList.size())
        targSlot = m_deviceList.size() - 1;
    const int from = m_deviceList.indexOf(pmodel);
    if (from == targSlot)
        return;
    if (from < 0) {
        insert(targSlot, pmodel);
        return;
    }
    if (targSlot < 0)
        targSlot = 0;
    // Qt wants the row before which the entry goes, counted before the move, while QList::move()
    // takes the final row. Moving 1 to 3 therefore passes 4, and moving 3 to 1 passes 1.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), from < targSlot ? targSlot + 1 : targSlot);
    m_deviceList.move(from, targSlot);
    endMoveRows();
    // The count is unchanged, so the count signals stay quiet.
    emit NotifyListChanged();
}

void SpeakerListModel::remove(SpeakerModel* pmodel)
{
    const int index = m_deviceList.indexOf(pmodel);
    if (index >= 0)
        removeRows(index, 1);
}

int SpeakerListModel::indexOfItem(SpeakerModel* devModel) const
{
    return m_deviceList.indexOf(devModel);
}

QString SpeakerListModel::getIdString(int index) const
{
    const SpeakerModel* speaker = deviceAt(index);
    return speaker != nullptr ? speaker->idString() : QString();
}

void SpeakerListModel::inGroupValChanged(SpeakerModel* dev)
{
    const int row = m_deviceList.indexOf(dev);
    if (row < 0)
        return;
    setData(index(row), dev->inGroup(), UsedRole);
    // An empty role list tells the views that any role may have changed.
    emit dataChanged(index(row), index(row), {});
}

QList<TQ2::Device*> SpeakerListModel::getDevices() const
{
    QList<TQ2::Device*> devices;
    // Loudspeakers without a device are left out, so the result can be shorter than the list.
    for (const SpeakerModel* speaker : m_deviceList)
        if (speaker->device() != nullptr)
            devices.append(speaker->device());
    return devices;
}

int SpeakerListModel::numDevicesOfModel(const QString& model) const
{
    int n = 0;
    for (const SpeakerModel* speaker : m_deviceList)
        n += speaker->modelName() == model ? 1 : 0;
    return n;
}

int SpeakerListModel::numDevicesOfType(int type) const
{
    int n = 0;
    for (const SpeakerModel* speaker : m_deviceList)
        n += static_cast<int>(speaker->type()) == type ? 1 : 0;
    return n;
}

SpeakerModel* SpeakerListModel::findUuid(const QUuid& id) const
{
    for (SpeakerModel* speaker : m_deviceList)
        if (speaker->id() == id)
            return speaker;
    return nullptr;
}

SpeakerModel* SpeakerListModel::findId(const QString& str) const
{
    return findUuid(QUuid(str));
}

SpeakerModel* SpeakerListModel::findKey(const QUuid& key) const
{
    for (SpeakerModel* speaker : m_deviceList)
        if (!speaker->getKey().isNull() && speaker->getKey() == key)
            return speaker;
    return nullptr;
}

SpeakerModel* SpeakerListModel::findKeyString(const QString& key) const
{
    // Text that is no valid UUID parses to a null key, which findKey() never matches.
    return findKey(QUuid(key));
}

SpeakerModel* SpeakerListModel::findDevice(TQ2::Device* device) const
{
    // Pass a real device: null would match the first loudspeaker that has none.
    for (SpeakerModel* speaker : m_deviceList)
        if (speaker->device() == device)
            return speaker;
    return nullptr;
}

SpeakerModel* SpeakerListModel::findDeviceId(std::uint32_t deviceId) const
{
    for (SpeakerModel* speaker : m_deviceList)
        if (speaker->device() != nullptr && speaker->device()->getDeviceId() == deviceId)
            return speaker;
    return nullptr;
}

SpeakerModel* SpeakerListModel::findLanbusId(const QString& id) const
{
    for (SpeakerModel* speaker : m_deviceList)
        if (speaker->lanbusId() == id)
            return speaker;
    return nullptr;
}

QSet<QUuid> SpeakerListModel::idSet() const
{
    QSet<QUuid> ids;
    for (const SpeakerModel* speaker : m_deviceList)
        ids.insert(speaker->id());
    return ids;
}

void SpeakerListModel::refreshListView()
{
    // Each row is taken out and put back in place, so the count is the same at every step and the
    // loop visits each loudspeaker once.
    for (int row = 0; row < m_deviceList.size(); ++row)
        replace(row, m_deviceList.at(row));
}

void SpeakerListModel::removeAll()
{
    // A copy, because the list is emptied before anything is disposed of. The deletingModel signal
    // from dispose() then finds no row left in drop(), and no view reads a loudspeaker on its way
    // out.
    const QList<SpeakerModel*> removed = m_deviceList;
    removeRows(0, m_deviceList.size());
    m_deviceList.clear();
    announceRows();
    for (SpeakerModel* speaker : removed) {
        disconnect(speaker, &SpeakerModel::nameChanged, this, &SpeakerListModel::NotifyModelChanged);
        speaker->dispose();
    }
}

void SpeakerListModel::notifyRow(SpeakerModel* sender, int role)
{
    // The connections made by watch() outlast the row, so a sender may no longer be in the list.
    const int row = m_deviceList.indexOf(sender);
    if (row >= 0)
        emit dataChanged(index(row), index(row), { role });
}

void SpeakerListModel::onProgressChanged(SpeakerModel* sender)
{
    notifyRow(sender, ProgressPercentageRole);
}

void SpeakerListModel::onSpeakerFirmwareStatusChanged(SpeakerModel* sender)
{
    notifyRow(sender, SpkFirmStatusRole);
}

void SpeakerListModel::onFirmwareNoteChanged(SpeakerModel* sender)
{
    notifyRow(sender, FirmwareNoteRole);
}

void SpeakerListModel::announceRows()
{
    // On the found list, countChanged also makes the loudspeakers work out their online state
    // again, so it must follow every change of rows.
    emit NotifyListChanged();
    emit countChanged();
    emit countOnlineChanged();
}

} // namespace Vorp

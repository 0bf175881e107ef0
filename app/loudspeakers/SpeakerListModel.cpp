#include "SpeakerListModel.h"

#include "SpeakerModel.h"

namespace Vorp {

SpeakerListModel::SpeakerListModel(QObject* parent)
    : QAbstractListModel(parent)
{ }

int SpeakerListModel::rowCount(const QModelIndex&) const
{
    return m_deviceList.size();
}

QVariant SpeakerListModel::data(const QModelIndex&, int) const
{
    return QVariant();
}

void SpeakerListModel::add(SpeakerModel* pmodel)
{
    if (pmodel == nullptr || m_deviceList.contains(pmodel))
        return;
    beginInsertRows(QModelIndex(), m_deviceList.size(), m_deviceList.size());
    m_deviceList.append(pmodel);
    endInsertRows();
    announceRows();
}

SpeakerModel* SpeakerListModel::deviceAt(int index) const
{
    return index >= 0 && index < m_deviceList.size() ? m_deviceList.at(index) : nullptr;
}

void SpeakerListModel::removeAll()
{
    const QList<SpeakerModel*> removed = m_deviceList;
    if (!removed.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, removed.size() - 1);
        m_deviceList.clear();
        endRemoveRows();
    }
    announceRows();
    for (SpeakerModel* speaker : removed)
        speaker->dispose();
}

void SpeakerListModel::announceRows()
{
    emit NotifyListChanged();
    emit countChanged();
    emit countOnlineChanged();
}

} // namespace Vorp

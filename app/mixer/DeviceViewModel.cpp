/*
 * Shows the mixer's input channels as a flat list with one role, the channel object itself. The
 * list is filled on construction and again on each channelsCreated signal; without a mixer model
 * it stays empty.
 */
#include "DeviceViewModel.h"

#include "MixerChModel.h"
#include "mixer/MixerModel.h"

namespace Vorp {

DeviceViewModel::DeviceViewModel(MixerModel* mixerModel, QObject* parent)
    : QAbstractListModel(parent)
    , m_mixerModel(mixerModel)
{
    if (m_mixerModel != nullptr)
        connect(m_mixerModel, &MixerModel::channelsCreated, this, &DeviceViewModel::refreshChannels);
    refreshChannels();
}

int DeviceViewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_channels.size();
}

QVariant DeviceViewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_channels.size() || role != MixerChannelRole)
        return {};
    // Handed out as QObject*, the type the scene can read properties from.
    return QVariant::fromValue(static_cast<QObject*>(m_channels.at(index.row())));
}

QHash<int, QByteArray> DeviceViewModel::roleNames() const
{
    return { { MixerChannelRole, "mixerChannel" } };
}

void DeviceViewModel::refreshChannels()
{
    // The pointers are swapped inside a reset, so views drop their old indexes and ask for every
    // row again.
    beginResetModel();
    m_channels.clear();
    if (m_mixerModel != nullptr)
        for (int i = 0; i < m_mixerModel->numInputs(); ++i)
            m_channels.append(m_mixerModel->channelModelAt(i));
    endResetModel();
}

} // namespace Vorp

/*
 * Lists the mixer's strip set as rows that each hand out one channel object. m_channels is brought
 * in line with the strip set by followStripSet, once in the constructor under a model reset and
 * again on each channelsCreated signal with row-by-row notices.
 */
#include "AuxSendsModel.h"

#include "MixerChModel.h"
#include "StripRows.h"
#include "mixer/MixerModel.h"

namespace Vorp {

AuxSendsModel::AuxSendsModel(MixerModel* mixerModel, QObject* parent)
    : QAbstractListModel(parent)
    , m_mixerModel(mixerModel)
{
    connect(m_mixerModel, &MixerModel::channelsCreated, this, &AuxSendsModel::refreshChannels);
    beginResetModel();
    m_channels.clear();
    // The callbacks are empty because the surrounding reset already covers the change.
    followStripSet(m_channels, m_mixerModel->stripSet(), { [](int, int) {}, [] {}, [](int, int) {}, [] {} });
    endResetModel();
}

int AuxSendsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : m_channels.size();
}

QVariant AuxSendsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_channels.size() || role != MixerChannelRole)
        return {};
    // Stored as QObject* so that QML can use the channel directly.
    return QVariant::fromValue(static_cast<QObject*>(m_channels.at(index.row())));
}

QHash<int, QByteArray> AuxSendsModel::roleNames() const
{
    return { { MixerChannelRole, "mixerChannel" } };
}

void AuxSendsModel::refreshChannels()
{
    followStripSet(m_channels, m_mixerModel->stripSet(),
        { [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); }, [this] { endInsertRows(); },
            [this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); },
            [this] { endRemoveRows(); } });
}

} // namespace Vorp

/*
 * A list model without rows that carries just a group number. The number starts at -1, and
 * setGroupIndex announces it only when it changes.
 */
#include "ViewGroupModel.h"

namespace Vorp {

ViewGroupModel::ViewGroupModel(MixerModel*, QObject* parent)
    : QAbstractListModel(parent)
{ }

int ViewGroupModel::rowCount(const QModelIndex&) const
{
    return 0;
}

QVariant ViewGroupModel::data(const QModelIndex&, int) const
{
    return {};
}

void ViewGroupModel::setGroupIndex(int groupIndex)
{
    if (groupIndex == m_groupIndex)
        return;
    m_groupIndex = groupIndex;
    emit groupIndexChanged(groupIndex);
}

} // namespace Vorp

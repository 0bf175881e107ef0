/*
 * Serves the progress entries to views as rows in ascending device number, since the map's order
 * is the row order.
 */
#include "KWDFirmwareDeviceList.h"

#include <iterator>

namespace Vorp {

KWDFirmwareDeviceList::KWDFirmwareDeviceList(QObject* parent)
    : QAbstractListModel(parent)
{ }

int KWDFirmwareDeviceList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_devices.size());
}

QVariant KWDFirmwareDeviceList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    // Map iterators cannot jump, so this walks from the start; the range test above keeps it from
    // passing the end.
    const FirmwareProgress& entry = std::next(m_devices.begin(), index.row())->second;
    if (role == IdRole)
        return entry.label;
    if (role == ValueRole)
        return entry.progress;
    return QVariant();
}

QHash<int, QByteArray> KWDFirmwareDeviceList::roleNames() const
{
    return { { IdRole, "id" }, { ValueRole, "value" } };
}

} // namespace Vorp

/*
 * Offers a map of progress entries to Qt views as a flat list, its label and progress reached
 * through named roles.
 */
#pragma once

#include "FirmwareProgress.h"

#include <QtCore/QAbstractListModel>

#include <cstdint>
#include <map>

namespace Vorp {

// Loudspeakers being updated, by device number, with their progress.
class KWDFirmwareDeviceList : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles
    {
        // Starts above Qt::UserRole to stay clear of Qt's own roles; roleNames() must name any
        // role added here.
        IdRole = Qt::UserRole + 1,
        ValueRole
    };

    explicit KWDFirmwareDeviceList(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::map<std::uint32_t, FirmwareProgress> m_devices;
};

} // namespace Vorp

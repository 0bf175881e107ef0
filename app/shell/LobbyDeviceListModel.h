#pragma once

#include "mixerlink/DeviceInfo.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QMap>

namespace Vorp {

class DiscoveredDeviceListModel;

// The four kinds of primary component a saved system can have: loudspeakers
// only (row 0) and the three mixer models (rows 1 to 3, the type index stored
// with a system). A mixer row is online while discovery lists such a mixer.
class LobbyDeviceListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum deviceInfoRoles
    {
        ModelName = Qt::UserRole + 1,
        Online,
        Info,
        Image
    };
    Q_ENUM(deviceInfoRoles)

    static const QString speakersOnlyKey;
    static const QString wm12Key;
    static const QString wm16Key;
    static const QString wm24Key;

    // Follows discovered when one is given.
    explicit LobbyDeviceListModel(DiscoveredDeviceListModel* discovered = nullptr, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QVariant getIndexData(int row, int role = ModelName) const;

    // Row texts of a mixer model word ("wm12", "wm16", "wm24" exactly); empty
    // for any other word.
    Q_INVOKABLE static QString deviceName(const QString& model);
    static QString deviceInfoText(const QString& model);
    static QString deviceImage(const QString& model);

public slots:
    // Marks each mixer row online exactly when devices holds a mixer of its model.
    void onDeviceList(const QMap<QString, Vorp::DeviceInfo>& devices);

private:
    struct Row
    {
        QString modelName;
        bool online = false;
        QString info;
        QString image;
    };
    void setOnline(int row, bool online);

    // Keyed by the row keys, whose order is the row order.
    QMap<QString, Row> m_rows;
};

} // namespace Vorp

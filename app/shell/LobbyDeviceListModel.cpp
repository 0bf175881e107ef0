/*
 * Offers four fixed rows, one for loudspeakers only and three for mixer models, and shows which of
 * these mixers are present. The rows are made once in the constructor; after that only their
 * online flags change, each time the discovery model sends its device list. Rows are addressed by
 * position in a keyed map, so the order of the keys and the row numbers used in onDeviceList()
 * have to agree.
 */
#include "LobbyDeviceListModel.h"

#include "mixerlink/DiscoveredDeviceListModel.h"

namespace Vorp {

namespace {

const QString wm12 = QStringLiteral("wm12");
const QString wm16 = QStringLiteral("wm16");
const QString wm24 = QStringLiteral("wm24");

QString byModel(const QString& model, const QString& forWm12, const QString& forWm16, const QString& forWm24)
{
    if (model == wm12)
        return forWm12;
    if (model == wm16)
        return forWm16;
    if (model == wm24)
        return forWm24;
    // An unknown model gives an empty text, which onDeviceList() relies on to ignore devices it
    // has no row for.
    return {};
}

} // namespace

const QString LobbyDeviceListModel::speakersOnlyKey = QStringLiteral("0.0.0.1");
const QString LobbyDeviceListModel::wm12Key = QStringLiteral("0.0.0.2");
const QString LobbyDeviceListModel::wm16Key = QStringLiteral("0.0.0.3");
const QString LobbyDeviceListModel::wm24Key = QStringLiteral("0.0.0.4");

LobbyDeviceListModel::LobbyDeviceListModel(DiscoveredDeviceListModel* discovered, QObject* parent)
    : QAbstractListModel(parent)
{
    // Without a discovery model the list still works, with each mixer staying offline.
    if (discovered != nullptr)
        connect(discovered, &DiscoveredDeviceListModel::deviceList, this, &LobbyDeviceListModel::onDeviceList);
    beginInsertRows(QModelIndex(), 0, 3);
    m_rows.insert(speakersOnlyKey, { QStringLiteral("VKT KWD300 SPEAKERS ONLY"), false, {}, {} });
    m_rows.insert(wm12Key, { deviceName(wm12), false, deviceInfoText(wm12), deviceImage(wm12) });
    m_rows.insert(wm16Key, { deviceName(wm16), false, deviceInfoText(wm16), deviceImage(wm16) });
    m_rows.insert(wm24Key, { deviceName(wm24), false, deviceInfoText(wm24), deviceImage(wm24) });
    endInsertRows();
}

int LobbyDeviceListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is one of its rows, and rows have no children.
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant LobbyDeviceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const Row& row = *std::next(m_rows.cbegin(), index.row());
    switch (role) {
    case ModelName:
        return row.modelName;
    case Online:
        return row.online;
    case Info:
        return row.info;
    case Image:
        return row.image;
    default:
        return {};
    }
}

QHash<int, QByteArray> LobbyDeviceListModel::roleNames() const
{
    return { { ModelName, "modelName" }, { Online, "online" }, { Info, "info" }, { Image, "image" } };
}

QVariant LobbyDeviceListModel::getIndexData(int row, int role) const
{
    return data(index(row, 0), role);
}

QString LobbyDeviceListModel::deviceName(const QString& model)
{
    return byModel(
        model, QStringLiteral("TESSALY Wm12"), QStringLiteral("TESSALY Wm16"), QStringLiteral("TESSALY Wm24"));
}

QString LobbyDeviceListModel::deviceInfoText(const QString& model)
{
    return byModel(model,
        QStringLiteral("Tessaly Wm12 - 12-channel Software controlled Digital Mixer with 4 Combi Preamps, 4 XLR "
                       "Preamps, Integrated WiFi, 2 Aux Sends, and Onboard Digital Effects"),
        QStringLiteral("Tessaly Wm16 - 16-channel Software controlled Digital Mixer with 8 Combi Preamps, 4 XLR "
                       "Preamps, Integrated WiFi, 4 Aux Sends, and Onboard Digital Effects"),
        QStringLiteral("Tessaly Wm24 - 24-channel Software controlled Digital Mixer with 10 Combi Preamps, 10 XLR "
                       "Preamps, Integrated WiFi, 8 Aux Sends, and Onboard Digital Effects"));
}

QString LobbyDeviceListModel::deviceImage(const QString& model)
{
    return byModel(model, QStringLiteral("qrc:///Icons/Wm12.png"), QStringLiteral("qrc:///Icons/Wm16.png"),
        QStringLiteral("qrc:///Icons/Wm24.png"));
}

void LobbyDeviceListModel::onDeviceList(const QMap<QString, DeviceInfo>& devices)
{
    // Starting from false turns a mixer offline again once it is gone from the list. A device of
    // model "wm16" sets online[1], which is row 2; several devices of one model give the same
    // result as one.
    bool online[3] = { false, false, false };
    for (const DeviceInfo& device : devices) {
        const QString name = deviceName(device.model);
        if (name == deviceName(wm12))
            online[0] = true;
        else if (name == deviceName(wm16))
            online[1] = true;
        else if (name == deviceName(wm24))
            online[2] = true;
    }
    // Row 0 is left out because loudspeakers only is a choice, not a device that can be
    // discovered.
    for (int row = 1; row <= 3; ++row)
        setOnline(row, online[row - 1]);
}

void LobbyDeviceListModel::setOnline(int row, bool online)
{
    // The row is not checked here, so callers must pass one that exists.
    std::next(m_rows.begin(), row)->online = online;
    const QModelIndex changed = index(row, 0);
    // Naming the role lets views refresh the online mark without reloading the text and image.
    emit dataChanged(changed, changed, { Online });
}

} // namespace Vorp

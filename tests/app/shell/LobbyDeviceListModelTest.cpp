/*
 * Checks a lobby list with four fixed rows whose online flags follow the mixers found on the
 * network. Each discovery list counts as the full picture: a row is online if a device of its
 * model is in the latest list and goes offline when it is not. The list arrives by a direct call
 * to onDeviceList or through the signal of a discovery model given to the constructor.
 */
#include "shell/LobbyDeviceListModel.h"
#include "mixerlink/DiscoveredDeviceListModel.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Vorp::DeviceInfo;
using Vorp::LobbyDeviceListModel;

// Collects the flags of the whole list, so that a wrong flag in an unexpected row is noticed too.
QList<bool> onlineRows(const LobbyDeviceListModel& list)
{
    QList<bool> online;
    for (int row = 0; row < list.rowCount(); ++row)
        online.append(list.getIndexData(row, LobbyDeviceListModel::Online).toBool());
    return online;
}

DeviceInfo mixer(const QString& address, const QString& model)
{
    DeviceInfo info;
    info.ipAddress = address;
    info.model = model;
    info.serial = QStringLiteral("S") + address;
    return info;
}

} // namespace

TEST(LobbyDeviceListModelTest, RowsDescribeTheFourPrimaryComponents)
{
    LobbyDeviceListModel list;
    ASSERT_EQ(list.rowCount(), 4);
    // Without a role, getIndexData gives the row's name.
    EXPECT_EQ(list.getIndexData(0), QVariant("VKT KWD300 SPEAKERS ONLY"));
    EXPECT_EQ(list.getIndexData(0, LobbyDeviceListModel::Info), QVariant(""));
    EXPECT_EQ(list.getIndexData(3), QVariant("TESSALY Wm24"));
    EXPECT_EQ(list.getIndexData(2, LobbyDeviceListModel::Image), QVariant("qrc:///Icons/Wm16.png"));
    EXPECT_TRUE(list.getIndexData(1, LobbyDeviceListModel::Info).toString().startsWith("Tessaly Wm12 - 12-channel"));
    EXPECT_EQ(onlineRows(list), (QList<bool> { false, false, false, false }));
    // One past the last row and one before the first both give an invalid value, as does a role
    // the list does not serve.
    for (const int row : { 4, -1 })
        EXPECT_FALSE(list.getIndexData(row).isValid()) << row;
    EXPECT_FALSE(list.getIndexData(0, Qt::DisplayRole).isValid());
    EXPECT_EQ(list.roleNames().value(LobbyDeviceListModel::Online), QByteArray("online"));
}

TEST(LobbyDeviceListModelTest, OnlineFlagsFollowTheLatestDiscoveryList)
{
    LobbyDeviceListModel list;
    QSignalSpy changed(&list, &LobbyDeviceListModel::dataChanged);
    // The cases run on one list in this order, so they also show flags going off: rows 2 and 3 are
    // online after the second case and offline after the third. Two devices of one model share row
    // 1, and model words are matched by case.
    const struct
    {
        const char* name;
        QMap<QString, DeviceInfo> devices;
        QList<bool> online;
    } cases[] = {
        { "two Wm12", { { "10.0.0.2", mixer("10.0.0.2", "wm12") }, { "10.0.0.3", mixer("10.0.0.3", "wm12") } },
            { false, true, false, false } },
        { "Wm16 and Wm24", { { "10.0.0.4", mixer("10.0.0.4", "wm16") }, { "10.0.0.5", mixer("10.0.0.5", "wm24") } },
            { false, false, true, true } },
        { "upper case", { { "10.0.0.2", mixer("10.0.0.2", "WM12") } }, { false, false, false, false } },
        { "other model", { { "10.0.0.2", mixer("10.0.0.2", "wm32") } }, { false, false, false, false } },
        { "empty", {}, { false, false, false, false } },
    };
    for (const auto& c : cases) {
        changed.clear();
        list.onDeviceList(c.devices);
        EXPECT_EQ(onlineRows(list), c.online) << c.name;
        // Rows 1 to 3 are announced every time, row 0 never.
        ASSERT_EQ(changed.size(), 3) << c.name;
        for (int i = 0; i < 3; ++i) {
            // Argument 0 of dataChanged is the first changed index and argument 2 the roles, so a
            // view is told to read just the online flag again.
            EXPECT_EQ(changed.at(i).at(0).value<QModelIndex>().row(), i + 1);
            EXPECT_EQ(changed.at(i).at(2).value<QVector<int>>(), QVector<int> { LobbyDeviceListModel::Online });
        }
    }
}

TEST(LobbyDeviceListModelTest, FollowsTheDiscoveredMixerList)
{
    Vorp::DiscoveredDeviceListModel discovered;
    LobbyDeviceListModel list(&discovered);
    // The constructor made the connection, so raising the signal is enough.
    emit discovered.deviceList({ { "10.0.0.9", mixer("10.0.0.9", "wm24") } });
    EXPECT_EQ(onlineRows(list), (QList<bool> { false, false, false, true }));
}

TEST(LobbyDeviceListModelTest, ModelWordsNameTheirRowsExactly)
{
    // The lookup is exact: capitals or a trailing space give an empty name. The image is empty in
    // the same cases, so a caller may test either one.
    const struct
    {
        const char* word;
        const char* name;
    } cases[] = {
        { "wm12", "TESSALY Wm12" },
        { "wm16", "TESSALY Wm16" },
        { "wm24", "TESSALY Wm24" },
        { "WM12", "" },
        { "wm12 ", "" },
        { "", "" },
        { "kwd", "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LobbyDeviceListModel::deviceName(c.word), QString(c.name)) << c.word;
        EXPECT_EQ(LobbyDeviceListModel::deviceImage(c.word).isEmpty(), QString(c.name).isEmpty()) << c.word;
    }
}

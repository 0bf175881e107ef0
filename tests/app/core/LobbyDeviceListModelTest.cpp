/*
 * Checks the fixed rows of the lobby's device list and the static lookups that turn a model word
 * into a name and an image. A new list has four rows, all of them offline.
 */
#include "core/LobbyDeviceListModel.h"

#include <gtest/gtest.h>

namespace {

using Vorp::LobbyDeviceListModel;

// Gathers the online flag of each row, so that one comparison covers the whole list.
QList<bool> onlineRows(const LobbyDeviceListModel& list)
{
    QList<bool> online;
    for (int row = 0; row < list.rowCount(); ++row)
        online.append(list.getIndexData(row, LobbyDeviceListModel::Online).toBool());
    return online;
}

} // namespace

TEST(LobbyDeviceListModelTest, RowsDescribeTheFourPrimaryComponents)
{
    LobbyDeviceListModel list;
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_EQ(list.getIndexData(0), QVariant("VKT KWD300 SPEAKERS ONLY"));
    EXPECT_EQ(list.getIndexData(0, LobbyDeviceListModel::Info), QVariant(""));
    EXPECT_EQ(list.getIndexData(3), QVariant("TESSALY Wm24"));
    EXPECT_EQ(list.getIndexData(2, LobbyDeviceListModel::Image), QVariant("qrc:///Icons/Wm16.png"));
    EXPECT_TRUE(list.getIndexData(1, LobbyDeviceListModel::Info).toString().startsWith("Tessaly Wm12 - 12-channel"));
    EXPECT_EQ(onlineRows(list), (QList<bool> { false, false, false, false }));
    // The rows run from 0 to 3; an index just outside at either end gives an invalid value.
    for (const int row : { 4, -1 })
        EXPECT_FALSE(list.getIndexData(row).isValid()) << row;
    // The model answers to its own roles, and Qt's display role is not one of them.
    EXPECT_FALSE(list.getIndexData(0, Qt::DisplayRole).isValid());
    EXPECT_EQ(list.roleNames().value(LobbyDeviceListModel::Online), QByteArray("online"));
}

TEST(LobbyDeviceListModelTest, ModelWordsNameTheirRowsExactly)
{
    // The match is exact: capitals or a trailing space already make a word unknown.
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
        // Name and image go together, so a word has both or neither.
        EXPECT_EQ(LobbyDeviceListModel::deviceImage(c.word).isEmpty(), QString(c.name).isEmpty()) << c.word;
    }
}

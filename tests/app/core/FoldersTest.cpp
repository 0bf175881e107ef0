/*
 * Checks that makeApplicationFolders() fills the folder variables from the user's locations and
 * creates the directories behind them. A second call must find the same paths and carry on.
 */
#include "core/ApplicationFolders.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

TEST(FoldersTest, FoldersFollowTheUsersLocationsAndAreMade)
{
    Vorp::makeApplicationFolders();
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // The expected paths are built from this variable, so the test stops here when the environment
    // does not set it.
    ASSERT_FALSE(dataHome.isEmpty());
    EXPECT_EQ(Vorp::dataFolder, dataHome + QStringLiteral("/Quillon"));
    EXPECT_EQ(Vorp::mySystemsDefaultFolder, Vorp::dataFolder + QStringLiteral("/MySystems/default"));
    EXPECT_TRUE(Vorp::documentsFolder.endsWith(QStringLiteral("/Quillon")));
    EXPECT_TRUE(Vorp::downloadsFolder.endsWith(QStringLiteral("/Quillon")));
    EXPECT_TRUE(Vorp::documentsFolder.startsWith(QDir::homePath()));
    // The lanbus and Logs folders are checked by paths spelled out below the data folder.
    for (const QString& folder :
        { Vorp::dataFolder, Vorp::documentsFolder, Vorp::downloadsFolder, Vorp::mySystemsDefaultFolder,
            Vorp::dataFolder + QStringLiteral("/lanbus"), Vorp::dataFolder + QStringLiteral("/Logs") })
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();

    // A second start finds them and goes on.
    const QString before = Vorp::dataFolder;
    Vorp::makeApplicationFolders();
    EXPECT_EQ(Vorp::dataFolder, before);
}

/*
 * Checks with a table of device ids that lanbusStorePath gives a path in the lanbus folder for a
 * flat name, its outer spaces trimmed, and an empty string for the others.
 */
#include "mixer/LanBusStorePath.h"
#include "core/ApplicationFolders.h"

#include <gtest/gtest.h>

using namespace Vorp;

TEST(LanBusStorePathTest, OnlyAFlatDeviceIdNamesAFile)
{
    const QString before = dataFolder;
    dataFolder = QStringLiteral("/data/Quillon");
    const struct
    {
        QString id;
        QString path;
    } cases[] = {
        { QStringLiteral("ABC123"), QStringLiteral("/data/Quillon/lanbus/ABC123.json") },
        { QStringLiteral("  ABC123 "), QStringLiteral("/data/Quillon/lanbus/ABC123.json") },
        { QStringLiteral("KWD 312.7"), QStringLiteral("/data/Quillon/lanbus/KWD 312.7.json") },
        { QString(), QString() },
        { QStringLiteral("   "), QString() },
        { QStringLiteral("."), QString() },
        { QStringLiteral(".."), QString() },
        { QStringLiteral("../settings"), QString() },
        { QStringLiteral("a/b"), QString() },
        { QStringLiteral("a\\b"), QString() },
        { QStringLiteral("a\tb"), QString() },
        { QStringLiteral("/etc/passwd"), QString() },
    };
    // A failed EXPECT doesn't leave the function, so the loop runs to its end and the shared
    // dataFolder is put back below.
    for (const auto& c : cases)
        EXPECT_EQ(lanbusStorePath(c.id, QStringLiteral(".json")), c.path) << c.id.toStdString();
    dataFolder = before;
}

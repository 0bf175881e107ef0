/*
 * Pins the fixed identity that the fake application reports and the keys and signal map it builds,
 * so that a change in its answers shows here.
 */
#include "FakeGuiApplication.h"

#include <QtCore/QString>
#include <QtCore/QSysInfo>

#include <gtest/gtest.h>

TEST(FakeGuiApplicationTest, AnswersWithTheApplicationsIdentityAndKeys)
{
    QuillonAppTest::FakeGuiApplication application;
    EXPECT_EQ(application.GetClassname(), "VYDE");
    EXPECT_EQ(application.GetName(), QSysInfo::machineHostName().toStdString());
    EXPECT_EQ(application.GetFirmwareVersion(), "1.1.3");
    EXPECT_EQ(application.GetDeviceState(), "Running");
    // Asked twice, the same object must give the same identifier.
    EXPECT_EQ(application.GetGuid(), application.GetGuid());

    // Keys pad the major number to three digits and extend the minor to two: "12.5" becomes
    // "012.50". A version that is not a number counts as zero.
    const struct
    {
        const char* name;
        const char* version;
        const char* key;
    } keys[] = {
        { "Mute", "1.0", "Mute_001.00" },
        { "Flatten", "12.5", "Flatten_012.50" },
        { "Flatten", "new", "Flatten_000.00" },
    };
    for (const auto& k : keys)
        EXPECT_EQ(application.GetInterfaceKey(k.name, k.version), k.key) << k.name << ' ' << k.version;

    const Vexlink3::MessageSignalMap& map = application.GetMap();
    EXPECT_EQ(map.GetItems().size(), 8u);
    EXPECT_EQ(map.Find("EnterFirmwareUpdateMode").signal, application.GetEnterFirmwareUpdateModeSignal());
}

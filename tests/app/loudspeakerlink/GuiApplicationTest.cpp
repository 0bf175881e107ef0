// The application object itself: each case makes its own, as the program's
// entry function does, so this suite has no shared application object.
#include "FakeAdapterSource.h"
#include "OwnApplication.h"

#include "objects/Device.h"

#include "vexlink3/support/RecordingLibrary.h"
#include "wire/Conversions.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

// The application object is a QApplication on the offscreen platform, whose
// screen Qt leaks at exit, as in the GUI test main.
#include "QtLeakChecks.h"

namespace {

using QuillonAppTest::FakeAdapterSource;

QStringList logged;

void recordLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    logged.append(text);
}

class GuiApplicationTest : public testing::Test
{
protected:
    explicit GuiApplicationTest(const char* adapterName = "eth0")
        : application(adapterName)
    {
        source.add("lo", "127.0.0.1", "255.0.0.0").add("eth0", "192.168.1.20");
        application->setAdapterSource(&source);
        Vexlink3::CVexlink3DLL::Options options;
        options.runtime.consolePort = 0;
        options.makeLibrary = [this]() -> Vexlink3::IVexlinkLibrary* {
            ++libraries;
            return libraries <= failingStarts ? nullptr : &library;
        };
        application->setLibraryOptions(options);
        QObject::connect(application.application.get(), &Vexlink3::Vexlink3GuiApplication::startingNetworking,
            [this] { emitted.push_back("starting"); });
        QObject::connect(application.application.get(), &Vexlink3::Vexlink3GuiApplication::closingNetworking,
            [this] { emitted.push_back("closing"); });
        QObject::connect(application.application.get(), &Vexlink3::Vexlink3GuiApplication::stopFirmwareUpdate,
            [this] { emitted.push_back("stopFirmware"); });
        qInstallMessageHandler(recordLog);
    }
    ~GuiApplicationTest() override { qInstallMessageHandler(nullptr); }

    // Runs what the event loop has ready, timers of 0 ms included.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    FakeAdapterSource source;
    Vexlink3Test::RecordingLibrary library;
    int libraries = 0;
    int failingStarts = 0;
    std::vector<std::string> emitted;
    QuillonAppTest::OwnApplication application;
};

TEST_F(GuiApplicationTest, StartsOnceOnTheNamedAdapter)
{
    application->StartNetworking(0);
    application->StartNetworking(0);
    settle();
    application->StartNetworking(0);
    settle();
    EXPECT_EQ(libraries, 1);
    EXPECT_EQ(emitted, (std::vector<std::string> { "starting" }));
    ASSERT_NE(application->GetCVexlink3DLL(), nullptr);
    EXPECT_NE(application->GetCommandResponse(), nullptr);
    EXPECT_EQ(application->GetAdapter().getName(), "eth0");
    EXPECT_EQ(Vexlink3::IPv4ToString(library.GetNetworkInfo().GetIPAddress()), "192.168.1.20");
    EXPECT_EQ(library.GetNetworkInfo().GetPort(), 3804);
    EXPECT_TRUE(application->GetMarshalQueue().isOpen());
}

TEST_F(GuiApplicationTest, AFailedStartLeavesNothingAndTheNextStartWorks)
{
    failingStarts = 1;
    application->StartNetworking(0);
    settle();
    EXPECT_TRUE(emitted.empty());
    EXPECT_EQ(application->GetCVexlink3DLL(), nullptr);
    EXPECT_EQ(application->GetCommandResponse(), nullptr);
    EXPECT_FALSE(application->GetMarshalQueue().isOpen());
    EXPECT_TRUE(logged.contains(QStringLiteral("CVexlink3DLL::GetVexlinkLibrary() failed.")));

    application->StartNetworking(0);
    settle();
    EXPECT_EQ(libraries, 2);
    EXPECT_EQ(emitted, (std::vector<std::string> { "starting" }));
    EXPECT_NE(application->GetCVexlink3DLL(), nullptr);
}

TEST_F(GuiApplicationTest, StoppingEmptiesTheQueuesAndAllowsAStartAgain)
{
    application->StartNetworking(0);
    settle();
    Vexlink3::MarshalItem item;
    item.kind = Vexlink3::MarshalItem::Kind::Value;
    application->GetMarshalQueue().post(std::move(item));
    application->StopNetworking();
    EXPECT_EQ(application->GetCVexlink3DLL(), nullptr);
    EXPECT_EQ(application->GetMarshalQueue().pendingEvents(), 0u);
    // Until the stop completes in the event loop, a start finds networking
    // still started.
    application->StartNetworkingHandler();
    EXPECT_EQ(libraries, 1);
    settle();
    application->StartNetworking(0);
    settle();
    EXPECT_EQ(libraries, 2);
    EXPECT_EQ(emitted, (std::vector<std::string> { "starting", "stopFirmware", "closing", "starting" }));
}

TEST_F(GuiApplicationTest, StoppingWhileStoppedStillTellsTheListeners)
{
    application->StopNetworking();
    settle();
    EXPECT_EQ(emitted, (std::vector<std::string> { "stopFirmware", "closing" }));
    application->StartNetworking(0);
    settle();
    EXPECT_EQ(libraries, 1);
}

TEST_F(GuiApplicationTest, OwnDeviceAndDeviceNumbers)
{
    EXPECT_EQ(application->OwnDeviceNumber(), 1u);
    const auto own = application->GetConsoleExtension().FindByDeviceNumber(1);
    ASSERT_TRUE(own);
    EXPECT_EQ(application->GetConsoleExtension().OwnDevice()->getName(), application->GetName());
    EXPECT_EQ(application->NextDeviceNumber(), 2u);
    EXPECT_EQ(application->NextDeviceNumber(), 3u);
    EXPECT_FALSE(application->GetConnectionHandle(1).IsValid());
}

class UnknownAdapterTest : public GuiApplicationTest
{
protected:
    UnknownAdapterTest()
        : GuiApplicationTest("eth7")
    { }
};

TEST_F(UnknownAdapterTest, NeverStartsAndSaysNothing)
{
    application->StartNetworking(0);
    settle();
    EXPECT_EQ(libraries, 0);
    EXPECT_TRUE(emitted.empty());
    EXPECT_EQ(application->GetCVexlink3DLL(), nullptr);
}

} // namespace

#include "AddressSanitizer.h"
#include "ChildEnvironment.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

namespace {

class DeliberatelyLeakedObject : public QObject
{
};

} // namespace

// Run only as the child of the test below: leaks one of our QObjects in a GUI
// test process, where Qt's own exit leaks are suppressed.
TEST(LeakDetectionTest, LeakProbe)
{
    if (qEnvironmentVariableIsEmpty("QUILLON_LEAK_PROBE"))
        GTEST_SKIP() << "started only by OurLeaksAreStillReported";
    new DeliberatelyLeakedObject;
}

// Qt's leak suppressions name Qt's functions, not its libraries, so a leak of
// our own object in a GUI test is still reported.
TEST(LeakDetectionTest, OurLeaksAreStillReported)
{
#if !QUILLON_ADDRESS_SANITIZER
    GTEST_SKIP() << "leaks are detected only in the ASan build";
#endif
    QProcessEnvironment environment = QuillonAppTest::childEnvironment();
    environment.insert(QStringLiteral("QUILLON_LEAK_PROBE"), QStringLiteral("1"));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(
        QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=LeakDetectionTest.LeakProbe") });
    ASSERT_TRUE(probe.waitForFinished(120000));

    const QByteArray report = probe.readAllStandardError();
    EXPECT_NE(probe.exitCode(), 0);
    EXPECT_TRUE(report.contains("LeakSanitizer")) << report.toStdString();
    EXPECT_TRUE(report.contains("DeliberatelyLeakedObject")) << report.toStdString();
    // Qt's exit leak is named only among the suppressions used, not as a leak.
    const int suppressions = report.indexOf("Suppressions used");
    EXPECT_GT(suppressions, 0) << report.toStdString();
    EXPECT_FALSE(report.left(suppressions).contains("createPlatformIntegration")) << report.toStdString();
}

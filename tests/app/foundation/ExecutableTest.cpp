#include "ChildEnvironment.h"

#include <QtCore/QProcess>

#include <gtest/gtest.h>

// The application starts offscreen and shows its scene: on showing, a desktop
// checks for updates, which without a configured feed it logs. (The entry
// tests end it in order from inside.)
TEST(ExecutableTest, StartsOffscreenAndShowsItsScene)
{
    QProcess application;
    application.setProcessEnvironment(QuillonAppTest::childEnvironment());
    application.start(QStringLiteral(QUILLON_EXECUTABLE), QStringList());
    ASSERT_TRUE(application.waitForStarted()) << application.errorString().toStdString();
    QByteArray output;
    while (!output.contains("no update feed is configured") && application.waitForReadyRead(60000))
        output += application.readAllStandardOutput();
    EXPECT_TRUE(output.contains("no update feed is configured")) << output.toStdString();
    application.kill();
    application.waitForFinished();
}

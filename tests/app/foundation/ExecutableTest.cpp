#include "ChildEnvironment.h"

#include <QtCore/QProcess>

#include <gtest/gtest.h>

// The application starts offscreen, shows its scene and ends by itself with 0.
TEST(ExecutableTest, StartsOffscreenAndExitsCleanly)
{
    QProcess application;
    application.setProcessEnvironment(QuillonAppTest::childEnvironment());
    application.start(QStringLiteral(QUILLON_EXECUTABLE), QStringList());
    ASSERT_TRUE(application.waitForStarted()) << application.errorString().toStdString();
    ASSERT_TRUE(application.waitForFinished(60000)) << "the application did not end by itself";

    const QByteArray output = application.readAllStandardOutput() + application.readAllStandardError();
    EXPECT_EQ(application.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(application.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("first frame")) << output.toStdString();
}

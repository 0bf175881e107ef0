#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

namespace QuillonAppTest {

// Starts the program in the environment and reads its output until it has
// shown its scene (on showing, a desktop checks for updates, which without a
// configured feed it logs), then kills it. True when it got that far.
inline bool showsItsScene(const QProcessEnvironment& environment)
{
    QProcess application;
    application.setProcessEnvironment(environment);
    application.setProcessChannelMode(QProcess::MergedChannels);
    application.start(QStringLiteral(QUILLON_EXECUTABLE), QStringList());
    EXPECT_TRUE(application.waitForStarted()) << application.errorString().toStdString();
    QByteArray output;
    while (!output.contains("no update feed is configured") && application.waitForReadyRead(60000))
        output += application.readAll();
    application.kill();
    application.waitForFinished();
    const bool shown = output.contains("no update feed is configured");
    EXPECT_TRUE(shown) << output.toStdString();
    return shown;
}

} // namespace QuillonAppTest

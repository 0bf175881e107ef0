/*
 * Runs a real link against the simulated mixer, on a clock that moves when the test says so. SetUp
 * opens the mixer's port and puts port and clock into the settings, so it has to run before
 * startLink copies them into a link. connectAndHandshake starts a link if there is none yet.
 */
#include "MixerLinkFixture.h"

#include <QtTest/QTest>

namespace MixerLinkTest {

void MixerLinkFixture::SetUp()
{
    NetworkTest::SetUp();
    ASSERT_TRUE(mixer.listen());
    settings.port = mixer.port();
    settings.clock = clock;
}

void MixerLinkFixture::TearDown()
{
    // The link goes first, so offThread is read when this link can no longer hand lines over.
    link.reset();
    EXPECT_FALSE(recorder.offThread);
}

Vorp::MixerConnect& MixerLinkFixture::startLink()
{
    link = std::make_unique<Vorp::MixerConnect>(QString(), nullptr, settings);
    link->setLineSink(&recorder);
    recorder.watch(*link);
    link->start();
    return *link;
}

void MixerLinkFixture::connectAndHandshake(const QString& modelWord)
{
    if (!link)
        startLink();
    link->connectToMixer(QStringLiteral("127.0.0.1"), modelWord);
    fire(QStringLiteral("handshake delay"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("model ") + modelWord));
    // The opening's model line is handed over right after the handshake.
    ASSERT_TRUE(recorder.waitForLine("SETS^model^" + modelWord.toUtf8()));
}

void MixerLinkFixture::fire(const QString& timer)
{
    ASSERT_TRUE(clock->waitUntilArmed(timer)) << timer.toStdString();
    clock->advance(clock->interval(timer));
}

QList<QByteArray> MixerLinkFixture::sentThrough(Vorp::MixerConnect& through, Vorp::ChModel* marker)
{
    // The first call sends 0.21, the next 0.22: a value unlike the last one keeps the wait on pan
    // from ending at once.
    const QByteArray value = "0.2" + QByteArray::number(++markers);
    const QByteArray line = "SETD^i." + QByteArray::number(marker->channelIndex()) + ".pan^" + value;
    const double pan = value.toDouble();
    through.appendCommand(line);
    EXPECT_TRUE(mixer.waitForLine(line));
    EXPECT_TRUE(QTest::qWaitFor([&] { return marker->pan() == pan; }));
    QList<QByteArray> lines = mixer.lines();
    mixer.clearLines();
    lines.removeAll(line);
    return lines;
}

} // namespace MixerLinkTest

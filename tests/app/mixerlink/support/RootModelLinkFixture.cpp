#include "RootModelLinkFixture.h"

#include "core/ApplicationFolders.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace MixerLinkTest {

void RootModelLinkFixture::SetUp()
{
    MixerLinkFixture::SetUp();
    Vorp::dataFolder = folder.path();
    model = std::make_unique<Vorp::MixerModel>(fileWriter, nullptr, settings);
    recorder.watch(*model->mixerLink());
}

void RootModelLinkFixture::TearDown()
{
    model.reset();
    MixerLinkFixture::TearDown();
    Vorp::dataFolder.clear();
}

void RootModelLinkFixture::connectTo(const QString& word)
{
    model->finishLoading(QString(), Vorp::MixerModel::wmModelFromString(word));
    mixer.setModelWord(word.toUtf8());
    model->mixerLink()->connectToMixer(QStringLiteral("127.0.0.1"), word);
    fire(QStringLiteral("handshake delay"));
    // The type arrives with the handshake's answer; the link reports itself
    // connected on its own, and only then asks for LanBus and the lists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->wmModelString() == word && !model->isDisconnected(); }));
    markerInput = model->numInputs() - 1;
}

QList<QByteArray> RootModelLinkFixture::sent(int markerRow)
{
    return sentThrough(*model->mixerLink(), input(markerRow < 0 ? markerInput : markerRow));
}

} // namespace MixerLinkTest

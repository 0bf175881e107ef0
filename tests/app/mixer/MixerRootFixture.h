#pragma once

#include "MixerLinkFixture.h"

#include "core/ApplicationFolders.h"
#include "core/SystemFileWriter.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "presets/PresetFx.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace MixerChannelsTest {

// A root model whose own link talks to the simulated mixer of a type: what
// the models send reaches the mixer, the link echoes it back as the mixer's
// report, and lines the mixer sends reach the models.
class MixerRootFixture : public MixerLinkTest::MixerLinkFixture
{
protected:
    // Outlives the models, which write through it.
    Vorp::SystemFileWriter fileWriter;

    void SetUp() override
    {
        MixerLinkFixture::SetUp();
        Vorp::dataFolder = folder.path();
        Vorp::documentsFolder = folder.path() + QStringLiteral("/documents");
        adjustSettings(settings);
        model = std::make_unique<Vorp::MixerModel>(fileWriter, nullptr, settings);
        recorder.watch(*model->mixerLink());
    }

    void TearDown() override
    {
        model.reset();
        MixerLinkFixture::TearDown();
        Vorp::dataFolder.clear();
        Vorp::documentsFolder.clear();
    }

    // Before the model and its link are made.
    virtual void adjustSettings(Vorp::MixerLinkSettings&) { }

    // The strips of that type, then the handshake with a mixer of that type.
    void connectTo(const QString& word)
    {
        model->finishLoading(QString(), Vorp::MixerModel::wmModelFromString(word));
        mixer.setModelWord(word.toUtf8());
        model->mixerLink()->connectToMixer(QStringLiteral("127.0.0.1"), word);
        fire(QStringLiteral("handshake delay"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->wmModelString() == word; }));
        markerInput = model->numInputs() - 1;
        // The connection asks for the preset lists; their answers tell the
        // presets which names are factory presets.
        ASSERT_TRUE(mixer.waitForLine("PRESETLIST^fxroom"));
        Vorp::PresetFx probe(fileWriter, nullptr);
        probe.setPresetType(QStringLiteral("fxroom"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return probe.isFactoryPreset(QStringLiteral("Default Room")); }));
        openingLines = sent();
    }

    // What the mixer received since the last call, with every echo applied;
    // closed by a marker on the last input of the mixer connected.
    QList<QByteArray> sent() { return sentThrough(*model->mixerLink(), model->channelModelAt(markerInput)); }

    // The mixer sends lines; the models have taken them once a marker line
    // sent after them has come back.
    void fromMixer(const QList<QByteArray>& lines)
    {
        for (const QByteArray& line : lines)
            mixer.sendLine(line);
        const QByteArray marker = "SETD^i.19.pan^0.1" + QByteArray::number(++markers);
        mixer.sendLine(marker);
        const double pan = marker.mid(marker.lastIndexOf('^') + 1).toDouble();
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->channelModelAt(19)->pan() == pan; }));
    }

    QTemporaryDir folder;
    std::unique_ptr<Vorp::MixerModel> model;
    // An input every mixer has until one is connected.
    int markerInput = 7;
    // What the mixer received while connectTo connected, the opening request first.
    QList<QByteArray> openingLines;
};

inline QList<QByteArray> linesWith(const QList<QByteArray>& lines, const QByteArray& part)
{
    QList<QByteArray> found;
    for (const QByteArray& line : lines)
        if (line.contains(part))
            found.append(line);
    return found;
}

} // namespace MixerChannelsTest

#pragma once

#include "MixerLinkFixture.h"

#include "core/SystemFileWriter.h"
#include "mixer/MixerModel.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace MixerChannelsTest {

// The owner of a recording model's files, made before the model.
struct RecordingMixerFiles
{
    Vorp::SystemFileWriter files;
};

// Records what the strips give the device files.
class RecordingMixerModel : private RecordingMixerFiles, public Vorp::MixerModel
{
public:
    RecordingMixerModel()
        : Vorp::MixerModel(RecordingMixerFiles::files)
    { }

    void writeChannelProperty(int channelIndex, const QString& key, const QVariant& value) override
    {
        written.append(QStringLiteral("%1 %2 %3").arg(channelIndex).arg(key, value.toString()));
    }

    QStringList written;
};

// A link in the offline simulation of a wm16 mixer: every plain "SETD^"
// line a strip sends comes back as the mixer's report, so what it sent is
// what the link hands over.
class OfflineStripFixture : public MixerLinkTest::MixerLinkFixture
{
protected:
    void SetUp() override
    {
        MixerLinkFixture::SetUp();
        model.setWmModelString(QStringLiteral("wm16"));
        startLink();
        link->setSimulateType(Vorp::MixerConnect::SIMULATE_WM16);
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 1")));
    }

    // The lines sent since the last call: a marker line, answered after every
    // line before it, closes them. The device-file records go with them.
    QList<QByteArray> sent()
    {
        const QByteArray marker = "SETD^m.mix^0.125";
        link->appendCommand(marker);
        EXPECT_TRUE(recorder.waitForLine(marker));
        QList<QByteArray> lines = recorder.lines;
        lines.removeAll(marker);
        lines.removeAll("SETS^model^wm16");
        recorder.clear();
        model.written.clear();
        return lines;
    }

    RecordingMixerModel model;
};

} // namespace MixerChannelsTest

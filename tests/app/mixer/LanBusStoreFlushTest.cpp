#include "core/ApplicationFolders.h"
#include "core/SystemFileWriter.h"
#include "mixer/LanBusDeviceStore.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerLineDispatcher.h"
#include "mixer/MixerModel.h"
#include "presets/PresetCh.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace Vorp;

namespace {

// A wm16 root model whose input 3 has a stored LanBus device.
class LanBusStoreFlushTest : public ::testing::Test
{
protected:
    // Outlives the models, which write through it.
    SystemFileWriter fileWriter;

    void SetUp() override
    {
        dataFolder = data.path();
        model = std::make_unique<MixerModel>(fileWriter);
        model->finishLoading(QString(), MixerModel::WM16);
        input = model->channelModelAt(3);
        input->setDeviceId(QStringLiteral("T9-001"));
        model->writeChannelData(3);
        ASSERT_TRUE(QFile::exists(path()));
    }

    void TearDown() override
    {
        model.reset();
        dataFolder.clear();
    }

    QString path() const { return data.path() + QStringLiteral("/lanbus/T9-001.json"); }
    double storedGain() const
    {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("gain")).toDouble(-1);
    }

    QTemporaryDir data;
    std::unique_ptr<MixerModel> model;
    MixerChModel* input = nullptr;
};

} // namespace

// A flood of changes waits for the next save, asking the autosave for it once,
// and the last value always reaches the file: by that save, by the next one
// of a flood that came after it, and before a whole record is compared with
// the file.
TEST_F(LanBusStoreFlushTest, TheLastValueReachesTheFile)
{
    const struct
    {
        const char* name;
        void (*reach)(MixerModel&);
    } cases[] = {
        { "a save", [](MixerModel& model) { model.saveSystemData(); } },
        { "the next save", [](MixerModel& model) { model.saveSystemData(); } },
        { "whole record", [](MixerModel& model) { model.writeChannelData(3); } },
    };
    for (const auto& c : cases) {
        QSignalSpy asked(&model->lanBusStore(), &LanBusDeviceStore::recordWaiting);
        const double before = storedGain();
        for (int i = 1; i <= 100; ++i)
            input->setGain(i / 1000.0 + (before > 0.5 ? 0 : 0.5));
        const double last = input->gain();
        EXPECT_EQ(asked.size(), 1) << c.name;
        EXPECT_EQ(storedGain(), before) << c.name;
        // Read back before it is written, the device brings its latest values.
        input->setGain(0.01, false, true);
        model->readAndSetChannelData(3);
        EXPECT_DOUBLE_EQ(input->gain(), last) << c.name;
        c.reach(*model);
        EXPECT_DOUBLE_EQ(storedGain(), last) << c.name;
    }
}

TEST_F(LanBusStoreFlushTest, NothingIsWrittenOnceTheQuitSaveHasRun)
{
    SystemFileWriter& files = fileWriter;
    QObject::connect(&files, &SystemFileWriter::saving, model.get(), &MixerModel::saveSystemData);
    // Waiting when the save on quitting runs: written by it.
    input->setGain(0.4);
    files.quitSave();
    ASSERT_DOUBLE_EQ(storedGain(), 0.4);
    // The teardown's changes, by a flush or the model's last save.
    input->setGain(0.9);
    model->lanBusStore().flush();
    input->setGain(0.1);
    model.reset();
    EXPECT_DOUBLE_EQ(storedGain(), 0.4);
}

// The mixer reports a strip's equaliser and dynamics many times a second;
// each report once rewrote the device's stored preset, synced to disk, so a
// flood of them held the user-interface thread for minutes. The preset now
// waits for the next save, as the record does, and a read takes its latest.
TEST_F(LanBusStoreFlushTest, AFloodOfPresetReportsWritesThePresetOnceASave)
{
    const QString presetPath = data.path() + QStringLiteral("/lanbus/T9-001.preset");
    const auto storedPreset = [&presetPath] {
        QFile file(presetPath);
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    };
    model->writeChannelPresetData(3);
    const QJsonObject before = storedPreset();
    ASSERT_FALSE(before.isEmpty()) << "a new preset is stored at once";
    QSignalSpy asked(&model->lanBusStore(), &LanBusDeviceStore::recordWaiting);
    for (int i = 1; i <= 100; ++i) {
        model->dispatcher()->dispatchLine("SETD^i.3.eq.b1.gain^" + QByteArray::number(i / 200.0));
        model->dispatcher()->dispatchLine("SETD^i.3.dyn.threshold^" + QByteArray::number(i / 200.0));
    }
    const QJsonObject last = input->channelPreset()->presetJson();
    ASSERT_NE(last, before);
    EXPECT_EQ(storedPreset(), before);
    EXPECT_EQ(asked.size(), 1);
    model->saveSystemData();
    EXPECT_EQ(storedPreset(), last);

    model->dispatcher()->dispatchLine("SETD^i.3.eq.b1.gain^0.9");
    const QJsonObject afterSave = input->channelPreset()->presetJson();
    model->readAndSetChannelPresetData(3);
    EXPECT_EQ(storedPreset(), afterSave) << "a read writes what waits first";
}

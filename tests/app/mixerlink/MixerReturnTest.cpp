// A mixer that drops and comes back while a system is open: its return is a
// report, never a recall. The simulation that stands in meanwhile takes the
// system's effects, not its defaults; the mixer back gets the system again
// when the user had sent it, gives its state when the user had received it,
// and is asked about when the user had not answered yet.
#include "RootModelLinkFixture.h"

#include "core/JsonFile.h"
#include "mixer/FxModel.h"
#include "mixer/GlobalFXModel.h"
#include "presets/PresetFx.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vorp;
using namespace MixerLinkTest;

namespace {

// The factory presets the user chose, as the embedded presets hold them.
const double tajMahalTime = 0.4092;
const double pingyLength = 0.0862;

class MixerReturnTest : public RootModelLinkFixture
{
protected:
    void SetUp() override
    {
        Preset::forgetReportedLists();
        RootModelLinkFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(system()));
        mixer.setFxTypes({ 0, 1, 2, 3 });
        model->setFinishSendingInterval(0);
        QObject::connect(model->mixerLink(), &MixerConnect::handled, model.get(), [this] { ++marks; });
    }

    void TearDown() override
    {
        RootModelLinkFixture::TearDown();
        Preset::forgetReportedLists();
    }

    QString system() const { return folder.path() + QStringLiteral("/MySystems/Show"); }

    // A show open beside the live wm16 with Taj Mahal on the reverb and
    // Pingy on the delay, saved.
    void openShow()
    {
        connectTo(QStringLiteral("wm16"));
        model->finishLoading(system(), MixerModel::WM16);
        ASSERT_TRUE(QTest::qWaitFor([&] { return slotsSettled(); }));
        recall(0, QStringLiteral("Taj Mahal"));
        recall(1, QStringLiteral("Pingy"));
        sent();
        model->saveSystemData();
    }

    // The show, opened, then sent by the user ("Send").
    void sendShow()
    {
        openShow();
        model->sendSystemData(system());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->busy(); }));
        settle();
        model->saveSystemData();
    }

    void recall(int slot, const QString& name)
    {
        PresetFx* preset = model->fxModelAt(slot)->presetFx();
        preset->loadPreset(name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !preset->loadPending(); }));
        settle();
    }

    bool slotsSettled() const
    {
        for (int slot = 0; slot < 4; ++slot)
            if (model->fxModelAt(slot) == nullptr || model->fxModelAt(slot)->presetFx()->loadPending())
                return false;
        return true;
    }

    // Everything the link was handed before has come back.
    void settle()
    {
        for (int round = 0; round < 3; ++round) {
            const int before = marks;
            model->mixerLink()->markHandled(++ticket);
            ASSERT_TRUE(QTest::qWaitFor([&] { return marks > before; }));
        }
    }

    // The mixer's power cut: its connection goes, and it comes back at its
    // defaults once the link tries again. Meanwhile the simulation stands
    // in and names its slots.
    void powerCycle()
    {
        recorder.clear();
        mixer.setRefusing(true);
        mixer.closeConnections();
        for (const char* path : { "f.0.par1", "f.0.par2", "f.1.par1", "f.1.par2" })
            mixer.setParameter("SETD", path, "0.5");
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 1")));
        fire(QStringLiteral("simulation start"));
        settle();
        // What the stand-in left is saved, as the autosave would.
        model->saveSystemData();
        mixer.clearLines();
        ASSERT_TRUE(mixer.setRefusing(false));
        fire(QStringLiteral("reconnect delay"));
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 0")));
        fire(QStringLiteral("handshake delay"));
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("connecting 1")));
        fire(QStringLiteral("all-commands window"));
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("all commands")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->busy(); }));
        settle();
    }

    // Every file of the show, by name.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> contents;
        for (const QString& name : QDir(system()).entryList(QDir::Files)) {
            QFile file(system() + QLatin1Char('/') + name);
            if (file.open(QIODevice::ReadOnly))
                contents.insert(name, file.readAll());
        }
        return contents;
    }

    QJsonObject file(const QString& name) const
    {
        return JsonFile::read(system() + QLatin1Char('/') + name).document.object();
    }

    double reverbTime() const { return model->fxModelAt(0)->property("reverbTime").toDouble(); }

    void expectNotSentTo(bool received);

    int marks = 0;
    quint64 ticket = 0;
};

} // namespace

TEST_F(MixerReturnTest, ASentShowGoesBackToTheMixerAndNoFileChanges)
{
    sendShow();
    const QMap<QString, QByteArray> before = files();
    ASSERT_TRUE(before.contains(QStringLiteral("fxPreset")));
    QSignalSpy asked(model.get(), &MixerModel::receiveFromMixer);

    powerCycle();
    model->saveSystemData();

    EXPECT_EQ(files(), before);
    EXPECT_EQ(asked.count(), 0) << "the user answered already: nobody is asked";
    EXPECT_EQ(model->fxModelAt(0)->presetFx()->presetName().toStdString(), "Taj Mahal");
    EXPECT_DOUBLE_EQ(reverbTime(), tajMahalTime);
    EXPECT_EQ(model->fxChannelAt(1)->fxReturnsPreset()->presetName().toStdString(), "Pingy");
    // The mixer back holds the show's effects again.
    EXPECT_EQ(mixer.parameters().value("f.0.par1").toDouble(), tajMahalTime);
    EXPECT_EQ(mixer.parameters().value("f.1.par1").toDouble(), pingyLength);
    EXPECT_FALSE(mixer.lines().contains("INIT"));
}

// Without the user's Send the mixer back is not changed: it is asked
// about, or, after a Receive, its state is taken again.
void MixerReturnTest::expectNotSentTo(bool received)
{
    openShow();
    if (received) {
        model->appendCommand("INIT");
        settle();
    }
    model->saveSystemData();
    const QJsonObject effects = file(QStringLiteral("fxPreset"));
    QSignalSpy asked(model.get(), &MixerModel::receiveFromMixer);

    powerCycle();

    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).toBool(), received);
    EXPECT_EQ(mixer.lines().contains("INIT"), received);
    for (const QByteArray& line : mixer.lines())
        EXPECT_FALSE(line.startsWith("SETD^f.") || line.startsWith("READPRESET^")) << line.constData();
    if (!received) {
        EXPECT_EQ(file(QStringLiteral("fxPreset")), effects);
    }
}

TEST_F(MixerReturnTest, AShowNotAnsweredYetAsksAboutTheMixerBack)
{
    expectNotSentTo(false);
}

TEST_F(MixerReturnTest, AReceivedShowTakesTheMixerBacksState)
{
    expectNotSentTo(true);
}

// The stand-in of a lost mixer announces its slots: they keep the show's
// effects, and the name saved goes with the values saved.
TEST_F(MixerReturnTest, TheSimulationStandingInForALostMixerKeepsTheShowsEffects)
{
    sendShow();
    const QMap<QString, QByteArray> before = files();
    recorder.clear();
    mixer.setRefusing(true);
    mixer.closeConnections();
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 1")));
    fire(QStringLiteral("simulation start"));
    settle();
    ASSERT_TRUE(model->inOfflineMode());
    EXPECT_EQ(model->fxModelAt(0)->presetFx()->presetName().toStdString(), "Taj Mahal");
    EXPECT_DOUBLE_EQ(reverbTime(), tajMahalTime);
    EXPECT_EQ(model->fxModelAt(1)->presetFx()->presetName().toStdString(), "Pingy");
    EXPECT_DOUBLE_EQ(model->fxModelAt(1)->property("delayLength").toDouble(), pingyLength);
    model->saveSystemData();
    EXPECT_EQ(files(), before);
}

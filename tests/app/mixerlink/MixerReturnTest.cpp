// A mixer that drops and comes back while a system is open: its return is a
// report, never a recall. The simulation that stands in meanwhile takes the
// system's effects, not its defaults; the mixer back gets the system again
// when the user had sent it; otherwise nothing it reports is taken, and the
// user is asked again when it holds other values than the system (after a
// Receive, its report is compared first).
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

#include <algorithm>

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

// Without the user's Send the mixer back is not changed, and what it reports
// replaces nothing: the user is asked again, after a Receive because the
// mixer back reports other effects. Its state is asked for, to compare.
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
    EXPECT_FALSE(asked.at(0).at(0).toBool());
    EXPECT_EQ(mixer.lines().contains("INIT"), received);
    for (const QByteArray& line : mixer.lines())
        EXPECT_FALSE(line.startsWith("SETD^f.") || line.startsWith("READPRESET^")) << line.constData();
    model->saveSystemData();
    EXPECT_EQ(file(QStringLiteral("fxPreset")), effects);
    EXPECT_DOUBLE_EQ(reverbTime(), tajMahalTime);
}

TEST_F(MixerReturnTest, AShowNotAnsweredYetAsksAboutTheMixerBack)
{
    expectNotSentTo(false);
}

TEST_F(MixerReturnTest, AReceivedShowAsksAboutAMixerBackWithOtherEffects)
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

namespace {

// How long the mixer is away, as the link sees it.
enum class Absence
{
    // Its connection closes, and it answers the next attempt.
    Brief,
    // It falls silent without closing: the receive watchdog drops it.
    Silent,
    // Its connection closes, and it answers only after the offline timer.
    PastTheOfflineTimer
};

enum class Answer
{
    Sent,
    Received
};

// What the mixer back holds on the two edited values.
enum class Holding
{
    TheSystemsValues,
    OtherValues
};

// What the user answers when asked again.
enum class Reply
{
    Nothing,
    Send,
    Receive
};

struct ReturnCase
{
    const char* name;
    Answer answer;
    Absence absence;
    Holding holding;
    Reply reply;
};

void PrintTo(const ReturnCase& c, std::ostream* os)
{
    *os << c.name;
}

// The user's show: CH1 muted and CH3 lowered after the answer, saved.
const QByteArray muteOfCh1 = "i.0.mute";
const QByteArray gainOfCh3 = "i.2.mix";
const double editedGain = 0.312;
const double mixersGain = 0.765;

class MixerBackTest : public MixerReturnTest, public ::testing::WithParamInterface<ReturnCase>
{
protected:
    // The mixer's own values; the user answers, then edits.
    void answerThenEdit(Answer answer)
    {
        connectTo(QStringLiteral("wm16"));
        model->finishLoading(system(), MixerModel::WM16);
        input(0)->setInstrument(InstrumentBase::Kick, InstrumentBase::Drums);
        input(2)->setInstrument(InstrumentBase::Male, InstrumentBase::Vocal);
        settle();
        model->saveSystemData();
        mixer.setParameter("SETD", muteOfCh1, "0");
        mixer.setParameter("SETD", gainOfCh3, QByteArray::number(mixersGain));
        if (answer == Answer::Received) {
            model->appendCommand("INIT");
            settle();
            ASSERT_DOUBLE_EQ(input(2)->gain(), mixersGain);
        } else {
            model->sendSystemData(system());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !model->busy(); }));
            settle();
        }
        fire(QStringLiteral("all-commands window"));
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("all commands")));
        input(0)->setMute(true);
        input(2)->setGain(editedGain);
        settle();
        model->saveSystemData();
        ASSERT_TRUE(file(QStringLiteral("ch0")).value(QStringLiteral("mute")).toBool());
    }

    // The mixer goes, comes back holding what holding says, and its window passes.
    void awayAndBack(Absence absence, Holding holding)
    {
        recorder.clear();
        // Off: it takes no new connection. A silent one stays open.
        mixer.setRefusing(true);
        if (absence == Absence::Silent) {
            mixer.setSilent(true);
            fire(QStringLiteral("receive watchdog"));
        } else {
            mixer.closeConnections();
        }
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 1")));
        fire(QStringLiteral("simulation start"));
        settle();
        model->saveSystemData();
        if (absence == Absence::PastTheOfflineTimer) {
            fire(QStringLiteral("offline"));
            settle();
        }
        if (holding == Holding::OtherValues) {
            mixer.setParameter("SETD", muteOfCh1, "0");
            mixer.setParameter("SETD", gainOfCh3, QByteArray::number(mixersGain));
        }
        // Between two attempts, so the next one finds it.
        ASSERT_TRUE(clock->waitUntilArmed(QStringLiteral("reconnect delay")));
        mixer.setSilent(false);
        ASSERT_TRUE(mixer.setRefusing(false));
        mixer.clearLines();
        fire(QStringLiteral("reconnect delay"));
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 0")));
        fire(QStringLiteral("handshake delay"));
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("connecting 1")));
        settle();
        fire(QStringLiteral("all-commands window"));
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("all commands")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->busy(); }));
        settle();
    }

    void expectTheSystemsValues()
    {
        EXPECT_TRUE(input(0)->mute());
        EXPECT_DOUBLE_EQ(input(2)->gain(), editedGain);
        model->saveSystemData();
        EXPECT_TRUE(file(QStringLiteral("ch0")).value(QStringLiteral("mute")).toBool());
        EXPECT_DOUBLE_EQ(file(QStringLiteral("ch2")).value(QStringLiteral("gain")).toDouble(), editedGain);
    }

    void expectTheMixerHolds(const QByteArray& mute, double gain)
    {
        const QHash<QByteArray, QByteArray> held = mixer.parameters();
        EXPECT_EQ(held.value(muteOfCh1).toStdString(), mute.toStdString());
        EXPECT_DOUBLE_EQ(held.value(gainOfCh3).toDouble(), gain);
    }
};

} // namespace

// However long it was away: after Send the system goes back to it, unasked;
// after Receive its report is compared, and other values than the system's
// replace nothing, neither in the models nor in the files, until the user
// answers the question asked again; the same values ask nothing.
TEST_P(MixerBackTest, AMixerBackIsMetAsTheUserAnswered)
{
    const ReturnCase& c = GetParam();
    answerThenEdit(c.answer);
    QSignalSpy asked(model.get(), &MixerModel::receiveFromMixer);
    // The saved-systems list raises its prompt when the window ends.
    int askedByWindowEnd = -1;
    QObject::connect(model.get(), &MixerModel::allCommandsReceived, model.get(),
        [&] { askedByWindowEnd = static_cast<int>(asked.count()); });

    awayAndBack(c.absence, c.holding);

    // The question (false): the mixer's state is not taken.
    const bool askAgain = c.answer == Answer::Received && c.holding == Holding::OtherValues;
    EXPECT_EQ(asked.count(), askAgain ? 1 : 0);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), QVariantList { false }), askAgain ? 1 : 0);
    EXPECT_EQ(askedByWindowEnd, asked.count());
    expectTheSystemsValues();
    if (c.answer == Answer::Sent) {
        expectTheMixerHolds("1", editedGain);
    } else if (c.holding == Holding::OtherValues) {
        expectTheMixerHolds("0", mixersGain);
    }

    if (c.reply == Reply::Nothing && c.holding == Holding::TheSystemsValues) {
        // Nothing was held back: the mixer's own changes show again.
        mixer.sendLine("SETD^i.2.mix^0.5");
        EXPECT_TRUE(QTest::qWaitFor([&] { return input(2)->gain() == 0.5; }));
    } else if (c.reply == Reply::Receive) {
        model->appendCommand("INIT");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !input(0)->mute(); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return input(2)->gain() == mixersGain; }));
    } else if (c.reply == Reply::Send) {
        model->sendSystemData(system());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->busy(); }));
        settle();
        expectTheMixerHolds("1", editedGain);
        expectTheSystemsValues();
    }
}

INSTANTIATE_TEST_SUITE_P(AbsencesAndAnswers, MixerBackTest,
    ::testing::Values(
        ReturnCase { "ReceivedBriefOther", Answer::Received, Absence::Brief, Holding::OtherValues, Reply::Receive },
        ReturnCase { "ReceivedSilentOther", Answer::Received, Absence::Silent, Holding::OtherValues, Reply::Send },
        ReturnCase { "ReceivedPastOfflineOther", Answer::Received, Absence::PastTheOfflineTimer, Holding::OtherValues,
            Reply::Receive },
        ReturnCase { "ReceivedBriefSame", Answer::Received, Absence::Brief, Holding::TheSystemsValues, Reply::Nothing },
        ReturnCase { "ReceivedPastOfflineSame", Answer::Received, Absence::PastTheOfflineTimer,
            Holding::TheSystemsValues, Reply::Nothing },
        ReturnCase { "SentBriefOther", Answer::Sent, Absence::Brief, Holding::OtherValues, Reply::Nothing },
        ReturnCase { "SentSilentOther", Answer::Sent, Absence::Silent, Holding::OtherValues, Reply::Nothing },
        ReturnCase {
            "SentPastOfflineOther", Answer::Sent, Absence::PastTheOfflineTimer, Holding::OtherValues, Reply::Nothing }),
    [](const ::testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

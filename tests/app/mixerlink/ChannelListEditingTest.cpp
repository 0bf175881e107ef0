/*
 * Puts instruments on the inputs of a mixer model, replaces, moves and deletes them, and checks
 * both the inputs and the files they are saved in. The fixture loads a model on a temporary system
 * folder; a test changes it through the model's calls and reads the outcome back from the strip
 * objects, the file system or the signals. An input's file appears when the system is saved, so
 * several tests save first to have something that can be removed or damaged. The later tests cover
 * the drum kit, the onboarding steps and the analytics report on the same fixture.
 */
#include "CapturedLog.h"

#include "core/ApplicationFolders.h"
#include "core/SystemFileWriter.h"
#include "mixer/InstrumentCluster.h"
#include "mixer/LineInChannel.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "shell/OnBoardingWizard.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vorp;
using namespace MixerLinkTest;

namespace {

// A wm12 root model without a mixer, its system folder in a temporary data folder.
class ChannelListEditingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // dataFolder is not a member of the fixture and outlasts a test, which is why TearDown()
        // empties it again.
        dataFolder = data.path();
        system = data.path() + QStringLiteral("/MySystems/Show");
        ASSERT_TRUE(QDir().mkpath(system));
        model.setWmModelString(QStringLiteral("wm12"));
        model.finishLoading(system, MixerModel::WM12);
    }

    void TearDown() override { dataFolder.clear(); }

    MixerChModel* input(int i) const { return model.channelModelAt(i); }
    // Input 3 is kept in ch3 of the system folder: the number is the zero-based input index.
    QString file(int i) const { return system + QStringLiteral("/ch") + QString::number(i); }

    // A file that cannot be opened reads as empty, so a missing file and an empty one look alike
    // here.
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir data;
    QString system;
    InstrumentCluster cluster;
    // Declared before the model, which is constructed with it, and so destroyed after it.
    SystemFileWriter modelFiles;
    MixerModel model { modelFiles };
};

} // namespace

// Input 0 has an instrument, 1 a group and 2 a stereo index, so the first input that qualifies is
// 3. Inputs 1 and 2 hold no instrument of their own, yet they are passed over.
TEST_F(ChannelListEditingTest, AnInstrumentTakesTheFirstFreeInputOutsideGroupsAndPairs)
{
    QSignalSpy failed(&model, &MixerModel::channelStripCreationFailed);
    input(0)->setInstrument(InstrumentBase::Female, InstrumentBase::Vocal);
    input(1)->setGroup(2, true);
    input(2)->setStereoIndex(0, true);
    model.addInstrument(InstrumentBase::Kick, InstrumentBase::Drums);
    EXPECT_EQ(input(3)->instrument(), InstrumentBase::Kick);
    EXPECT_NE(input(1)->instrument(), InstrumentBase::Kick);
    EXPECT_NE(input(2)->instrument(), InstrumentBase::Kick);
    EXPECT_EQ(failed.count(), 0);

    // One instrument for each input from 4 up uses the last free ones without a failure.
    for (int i = 4; i < model.numInputs(); ++i)
        model.addInstrument(InstrumentBase::Male, InstrumentBase::Vocal);
    EXPECT_EQ(failed.count(), 0);
    // Nothing is free now except the grouped and the stereo input. The call reports a failure and
    // does not fall back on them.
    model.addInstrument(InstrumentBase::Male, InstrumentBase::Vocal);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_NE(input(1)->instrument(), InstrumentBase::Male);
}

TEST_F(ChannelListEditingTest, AReplacedInstrumentClearsTheInputAndItsFileFirst)
{
    input(3)->setInstrument(InstrumentBase::Female, InstrumentBase::Vocal);
    input(3)->setUserName(QStringLiteral("Lead"));
    input(3)->setGain(0.9);
    model.saveSystemData();
    // Without this check the later one, that the file is gone, would also pass if the save had
    // written nothing.
    ASSERT_TRUE(QFile::exists(file(3)));
    model.addInstrumentAtChannelSlot(3, InstrumentBase::Kick, InstrumentBase::Drums);
    // The call removes the old file and writes no new one, so the kick drum is not on disk yet.
    EXPECT_FALSE(QFile::exists(file(3)));
    EXPECT_EQ(input(3)->instrument(), InstrumentBase::Kick);
    EXPECT_TRUE(input(3)->userName().isEmpty());
    EXPECT_DOUBLE_EQ(input(3)->gain(), 0);
    // Out of range: ignored.
    model.addInstrumentAtChannelSlot(12, InstrumentBase::Kick, InstrumentBase::Drums);
    model.addInstrumentAtChannelSlot(-1, InstrumentBase::Kick, InstrumentBase::Drums);
}

TEST_F(ChannelListEditingTest, MovingAStripKeepsTheDestinationsFileWhenTheMoveCannotComplete)
{
    // The name is set after the instrument because placing an instrument clears the user name.
    const auto place = [&](int i, const QString& name) {
        model.addInstrumentAtChannelSlot(i, InstrumentBase::Female, InstrumentBase::Vocal);
        input(i)->setUserName(name);
    };
    // Destination free: the file is renamed.
    place(2, QStringLiteral("Two"));
    // No save is needed before this: the move saves the system itself, which writes ch2, and then
    // renames it to ch5.
    model.moveChannel(2, 5);
    EXPECT_FALSE(QFile::exists(file(2)));
    EXPECT_TRUE(QFile::exists(file(5)));
    EXPECT_EQ(input(5)->userName(), QStringLiteral("Two"));
    EXPECT_EQ(input(2)->instrument(), InstrumentBase::UnKnown);

    // Destination used: the source's file replaces it.
    place(1, QStringLiteral("One"));
    // Input 5 still holds "Two" from the move above, so both its name and its file have to give
    // way to "One".
    model.moveChannel(1, 5);
    EXPECT_EQ(input(5)->userName(), QStringLiteral("One"));
    EXPECT_FALSE(QFile::exists(file(1)));
    EXPECT_EQ(input(1)->instrument(), InstrumentBase::UnKnown);

    // Source without file (a free input): nothing changes.
    const QByteArray kept = contents(file(5));
    {
        // The log is captured in a block of its own, so the message found can only stem from this
        // move.
        CapturedLog log;
        // Input 6 never got an instrument, hence there is no ch6 to take the place of ch5.
        model.moveChannel(6, 5);
        EXPECT_FALSE(log.messages().isEmpty());
    }
    EXPECT_EQ(contents(file(5)), kept);
    EXPECT_EQ(input(5)->userName(), QStringLiteral("One"));

    // Source file damaged: nothing changes, the source input stays.
    place(7, QStringLiteral("Seven"));
    // Writes a whole ch7 first, which the next lines overwrite with JSON that breaks off after a
    // key.
    model.saveSystemData();
    QFile damaged(file(7));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"userName\": ");
    // Closing flushes the text, so the move finds the damaged file on disk.
    damaged.close();
    // The save before the move would repair it: keep the input from being saved.
    input(7)->setInstrument(InstrumentBase::UnKnown, InstrumentBase::InstrNone);
    model.moveChannel(7, 5);
    EXPECT_EQ(contents(file(5)), kept);
    EXPECT_EQ(input(5)->userName(), QStringLiteral("One"));
    // Taking the instrument away left the user name alone, so the name still shows whether the
    // move cleared the input.
    EXPECT_EQ(input(7)->userName(), QStringLiteral("Seven"));
}

TEST_F(ChannelListEditingTest, SelectingTicksOnlyUsedInputsAndDeletingClearsThem)
{
    input(0)->setInstrument(InstrumentBase::Female, InstrumentBase::Vocal);
    input(4)->setInstrument(InstrumentBase::Kick, InstrumentBase::Drums);
    // Gives the used inputs their files, so that a missing ch4 at the end is the deletion's doing.
    model.saveSystemData();
    model.selectAllChannels();
    EXPECT_TRUE(input(0)->selectedforGrouping());
    EXPECT_TRUE(input(4)->selectedforGrouping());
    EXPECT_FALSE(input(1)->selectedforGrouping());
    EXPECT_FALSE(model.lineInChannel()->selectedforGrouping());
    model.unSelectAllChannels();
    EXPECT_FALSE(input(0)->selectedforGrouping());

    // The ticks were just taken back, so input 4 is the one strip to be deleted and input 0 must
    // survive.
    input(4)->setSelectedforGrouping(true);
    // Switched on so that the last check can see the deletion switch it off.
    model.setMultiSelectMode(true);
    model.deleteSelectedChannels();
    EXPECT_EQ(input(4)->instrument(), InstrumentBase::UnKnown);
    EXPECT_FALSE(QFile::exists(file(4)));
    EXPECT_EQ(input(0)->instrument(), InstrumentBase::Female);
    EXPECT_FALSE(model.multiSelectMode());
}

TEST_F(ChannelListEditingTest, DrumKitChildrenLeaveWithTheirParentAndStripsReturnInOrder)
{
    MixerChModel* parent = input(2);
    // Seven strips come back, from the kick at 0 to the hi-hat at 6.
    const QList<MixerChModel*> kit = model.createDrumKit(parent);
    ASSERT_EQ(kit.size(), 7);
    EXPECT_EQ(kit.at(0)->instrument(), InstrumentBase::Kick);
    EXPECT_EQ(kit.at(6)->instrument(), InstrumentBase::HiHat);
    const int rows = model.rowCount();
    model.remove(parent);
    // One row fewer, and input 3 moves up to row 2.
    EXPECT_EQ(model.rowCount(), rows - 1);
    EXPECT_EQ(model.channelAt(2), input(3));

    // Back at its channel index's place.
    model.insertChannelRow(parent);
    EXPECT_EQ(model.rowCount(), rows);
    EXPECT_EQ(model.channelAt(2), parent);
    // A strip beyond every input goes before the last two rows.
    model.remove(model.lineInChannel());
    // Counted without the line input. With 15 rows left, for example, the strip goes in at row 13
    // and the former last two follow at 14 and 15.
    const int before = model.rowCount();
    model.lineInChannel()->setChannelIndex(100);
    model.insertChannelRow(model.lineInChannel());
    EXPECT_EQ(model.data(model.index(before - 2), Qt::UserRole + 3).value<QObject*>(), model.lineInChannel());

    EXPECT_EQ(MixerModel::wmDisplayName(MixerModel::WM16), QStringLiteral("TESSALY Wm16"));
    EXPECT_EQ(MixerModel::wmDisplayName(7), QStringLiteral("None"));
    // The test deletes the kit's strips itself, while the model still exists.
    qDeleteAll(kit);
}

TEST_F(ChannelListEditingTest, OnboardingStepsLeaveAuxSendModeOnlyWhereTheMainMixIsNeeded)
{
    const struct
    {
        const char* step;
        bool auxSendModeAfter;
    } cases[] = { { "OB_FX", true }, { "OB_ADD_INSTRUMENT", true }, { "OB_EQ", true }, { "OB_MASTER_BUTTON", false },
        { "OB_CHANNEL_STRIP", false } };
    for (const auto& c : cases) {
        // Set anew for each step, since a step that leaves the mode would otherwise decide the
        // result of the next.
        model.setAuxSendMode(true);
        model.handleOnboardingStep(QString::fromLatin1(c.step));
        EXPECT_EQ(model.auxSendMode(), c.auxSendModeAfter) << c.step;
    }
}

TEST_F(ChannelListEditingTest, TheChannelStripStepPlacesTheChosenTypesFirstInstrumentOnInputZero)
{
    // With -1 no type is chosen, and the step leaves input 0 empty.
    model.setSelectedInstrumentTypeIndex(-1);
    model.handleOnboardingStep(QStringLiteral("OB_CHANNEL_STRIP"));
    EXPECT_EQ(input(0)->instrument(), InstrumentBase::UnKnown);

    // Input 0 grouped: the step is answered by the master button, nothing is placed.
    model.setSelectedInstrumentTypeIndex(InstrumentBase::Drums);
    input(0)->setGroup(1, true);
    model.handleOnboardingStep(QStringLiteral("OB_CHANNEL_STRIP"));
    EXPECT_NE(input(0)->instrumentType(), InstrumentBase::Drums);

    // Group -1 takes the input out of its group. The type chosen above still holds, so the same
    // step now places an instrument.
    input(0)->setGroup(-1, true);
    model.handleOnboardingStep(QStringLiteral("OB_CHANNEL_STRIP"));
    EXPECT_EQ(input(0)->instrument(), InstrumentCluster::firstInstrumentOfType(InstrumentBase::Drums));
    EXPECT_EQ(input(0)->instrumentType(), InstrumentBase::Drums);
}

TEST_F(ChannelListEditingTest, GoingLiveReportsEachUsedInputsInstrumentAndTheLanBusDevices)
{
    // The sinks write into these two by reference, so the report has to run while both are in
    // scope.
    QStringList events;
    QList<QStringList> reports;
    model.setAnalyticsSinks([&](const QString& category, const QString& action) { events << category + ':' + action; },
        [&](const QStringList& ids) { reports << ids; });
    model.addInstrument(InstrumentBase::Male, InstrumentBase::Vocal);
    model.addInstrument(InstrumentBase::Kick, InstrumentBase::Drums);
    model.addInstrument(InstrumentBase::Female, InstrumentBase::Vocal);
    // The blanks around the id are trimmed in the report. The other two inputs are given no id and
    // add no entry.
    input(1)->setDeviceId(QStringLiteral(" A1B2C3 "));
    model.reportInstrumentAnalytics();
    // Events come in input order, each as type and instrument joined by an underscore.
    EXPECT_EQ(events,
        (QStringList { QStringLiteral("Instrument:Vocal_Male"), QStringLiteral("Instrument:Drums_Kick"),
            QStringLiteral("Instrument:Vocal_Female") }));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.at(0), QStringList { QStringLiteral("A1B2C3") });
}

/*
 * Checks the mixer's list model and its strips without any user interface or mixer: each test
 * builds its own MixerModel on a file writer and calls it directly. The model keeps a fixed store
 * of 20 inputs followed by 4 effect returns, plus the line-in and the player, and finishLoading()
 * chooses which of them become rows for a mixer type. Rows run inputs, line-in, player, effect
 * returns, so a strip's row and its place in the store can differ. Signal spies show which setters
 * announce a change and which strips pass it on.
 */
#include "mixer/MixerModel.h"
#include "core/SystemFileWriter.h"
#include "mixer/GlobalFXModel.h"
#include "mixer/LineInChannel.h"
#include "mixer/MixerChModel.h"
#include "mixer/ViewGroupModel.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vorp;

namespace {

// Reads the strip the way a view does, through the row's data. The result is null when the row
// holds no strip, as qobject_cast passes null through.
MixerChModel* rowChannel(const MixerModel& model, int row)
{
    return qobject_cast<MixerChModel*>(model.data(model.index(row), Qt::UserRole + 3).value<QObject*>());
}

} // namespace

TEST(MixerModelTest, TheStripListFollowsTheMixerType)
{
    Vorp::SystemFileWriter modelFiles;
    MixerModel model { modelFiles };
    // Watches the model's signals during each rebuild and aborts the test if rows change without
    // being announced properly.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    // The rows add up as inputs + 2 + effect returns: 8 + 2 + 3 = 13 for WM12, 20 + 2 + 4 = 26 for
    // WM24 and 12 + 2 + 4 = 18 for WM16. One model goes through all the cases in turn, so the list
    // has to both grow and shrink.
    const struct
    {
        MixerModel::WMModel type;
        int rows;
        int inputs;
        int fxReturns;
    } cases[] = {
        { MixerModel::WM12, 13, 8, 3 },
        { MixerModel::WM24, 26, 20, 4 },
        { MixerModel::WM12, 13, 8, 3 },
        { MixerModel::WM16, 18, 12, 4 },
        { MixerModel::WM24, 26, 20, 4 },
        { MixerModel::WM16, 18, 12, 4 },
    };
    for (const auto& c : cases) {
        QSignalSpy created(&model, &MixerModel::channelsCreated);
        model.finishLoading(QString(), c.type);
        // Fatal, because the loops below index rows that would not exist with a wrong count.
        ASSERT_EQ(model.rowCount(), c.rows) << c.type;
        EXPECT_EQ(created.count(), 1);
        EXPECT_EQ(model.count(), c.inputs);
        for (int i = 0; i < c.inputs; ++i) {
            EXPECT_EQ(rowChannel(model, i), model.channelModelAt(i));
            EXPECT_EQ(rowChannel(model, i)->channelIndex(), i);
            EXPECT_EQ(model.channelAt(i), model.channelModelAt(i));
        }
        // channelAt() stops at the inputs of the current type, whereas channelModelAt() reaches
        // the whole store. On a WM12, channelAt(8) is null although the store still has an input
        // there.
        EXPECT_EQ(model.channelAt(c.inputs), nullptr);
        EXPECT_EQ(rowChannel(model, c.inputs), model.lineInChannel());
        // A strip's channelIndex() follows its row, so the line-in moves with the type: 8 on a
        // WM12, 12 on a WM16 and 20 on a WM24.
        EXPECT_EQ(model.lineInChannel()->channelIndex(), c.inputs);
        EXPECT_EQ(rowChannel(model, c.inputs + 1), model.playerChannel());
        EXPECT_EQ(model.playerChannel()->channelIndex(), c.inputs + 1);
        for (int k = 0; k < c.fxReturns; ++k) {
            EXPECT_EQ(rowChannel(model, c.inputs + 2 + k), model.fxChannelAt(k));
            EXPECT_EQ(model.fxChannelAt(k)->channelIndex(), c.inputs + 2 + k);
        }
        // The store keeps its order whatever the rows.
        EXPECT_EQ(model.channelModelAt(20), model.fxChannelAt(0));
    }
    EXPECT_EQ(model.fxChannelAt(4), nullptr);
    EXPECT_EQ(model.fxChannelAt(-1), nullptr);
    EXPECT_EQ(model.channelAt(-1), nullptr);
}

TEST(MixerModelTest, RowsGiveTheirStripUnderOneRole)
{
    Vorp::SystemFileWriter modelFiles;
    MixerModel model { modelFiles };
    model.finishLoading(QString(), MixerModel::WM16);
    EXPECT_EQ(model.roleNames().value(Qt::UserRole + 3), QByteArray("mixerChannel"));
    EXPECT_EQ(model.roleNames().value(Qt::UserRole + 1), QByteArray("groupModel"));
    // The group role exists for all rows but gives an invalid value while the strip is in no
    // group.
    EXPECT_FALSE(model.data(model.index(0), Qt::UserRole + 1).isValid());
    EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.insertRows(0, 1));

    QSignalSpy changed(&model, &MixerModel::dataChanged);
    // Writing the strip role is accepted and announced once, so views refresh that row.
    EXPECT_TRUE(model.setData(model.index(2), 1, Qt::UserRole + 3));
    EXPECT_EQ(changed.count(), 1);

    QSignalSpy count(&model, &MixerModel::countChanged);
    // A WM16 has rows 0 to 17, so two rows from 17 would run past the end. The request is refused
    // as a whole, and the single countChanged comes from the removal that succeeds.
    EXPECT_FALSE(model.removeRows(17, 2));
    EXPECT_TRUE(model.removeRows(0, 2));
    EXPECT_EQ(model.rowCount(), 16);
    EXPECT_EQ(count.count(), 1);
}

TEST(MixerModelTest, AStoreOfTwentyInputsThenTheEffectReturns)
{
    Vorp::SystemFileWriter modelFiles;
    MixerModel model { modelFiles };
    // finishLoading() is not called here: the full store exists from construction, before any
    // mixer type is known.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(model.channelModelAt(i)->channelIndex(), i);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(model.fxChannelAt(k)->fxChannelIndex(), k);
        EXPECT_EQ(model.fxChannelAt(k)->channelType(), ChannelInfo::FxRetunsChannel);
    }
    // 20 inputs and 4 returns fill indexes 0 to 23, so 24 is the first one outside.
    EXPECT_EQ(model.channelModelAt(24), nullptr);
    EXPECT_EQ(model.lineInChannel()->channelType(), ChannelInfo::LineInput);
    EXPECT_EQ(model.playerChannel()->channelType(), ChannelInfo::MediaPlayerChannel);
}

TEST(MixerModelTest, ModeSettersAnnounceAsTheScreensExpect)
{
    Vorp::SystemFileWriter modelFiles;
    MixerModel model { modelFiles };
    model.finishLoading(QString(), MixerModel::WM12);

    QSignalSpy mouse(&model, &MixerModel::mouseActiveChanged);
    QSignalSpy grouping(&model, &MixerModel::groupingModeChanged);
    model.setMouseActive(true);
    model.setMouseActive(true);
    model.setGroupingMode(true);
    model.setGroupingMode(true);
    // The two setters differ: the mouse flag is announced on each call, even with the same value,
    // while the grouping mode is announced only when it changes.
    EXPECT_EQ(mouse.count(), 2);
    EXPECT_EQ(grouping.count(), 1);

    QSignalSpy mode(&model, &MixerModel::modeChanged);
    QSignalSpy prePost(&model, &MixerModel::showPrePostChanged);
    QSignalSpy rowNames(model.lineInChannel(), &MixerChModel::userNameVisibleChanged);
    // Input 15 is in the store but has no row on a WM12, which shows 8 inputs. It must stay silent
    // while the line-in, which has a row, reports the change.
    QSignalSpy storeOnly(model.channelModelAt(15), &MixerChModel::userNameVisibleChanged);
    model.setMode(MixerModel::ModeAux2);
    EXPECT_EQ(mode.count(), 1);
    EXPECT_EQ(prePost.count(), 1);
    EXPECT_EQ(rowNames.count(), 1);
    EXPECT_EQ(storeOnly.count(), 0);
    EXPECT_TRUE(model.inAuxMode());
    EXPECT_TRUE(model.property("showPrePost").toBool());
    EXPECT_FALSE(model.property("showProcessors").toBool());

    const char* const texts[] = { "MAIN L/R", "AUX 1", "AUX 2", "AUX 3", "AUX 4", "AUX MASTER", "SUB GROUPS",
        "GROUP SETUP", "DEVICE VIEW", "OOPS!" };
    // The texts are indexed by the numeric value of the mode, so their order must match the
    // enumeration.
    for (int m = 0; m <= 9; ++m) {
        model.setMode(static_cast<MixerModel::MasterModes>(m));
        EXPECT_EQ(model.modeStr(), QString::fromLatin1(texts[m]));
    }

    model.setMultiSelectMode(true);
    model.setAuxSendMode(true);
    // Multi-select and aux send mode exclude each other: entering the second ends the first.
    EXPECT_FALSE(model.multiSelectMode());
    // The gain is set before the spy is attached, so the one signal counted below comes from
    // leaving aux send mode, which announces the unchanged 0.5 again so that faders can show it.
    model.channelModelAt(0)->setGain(0.5, true);
    QSignalSpy gain(model.channelModelAt(0), &ChModel::gainChanged);
    // A WM12 shows three returns, so the fourth is in the store only. Unlike the name visibility
    // above, the gain is announced for it as well.
    QSignalSpy returnGain(model.fxChannelAt(3), &ChModel::gainChanged);
    model.setAuxSendMode(false);
    ASSERT_EQ(gain.count(), 1);
    EXPECT_EQ(gain.at(0).at(0).toDouble(), 0.5);
    EXPECT_TRUE(gain.at(0).at(1).toBool());
    EXPECT_EQ(returnGain.count(), 1);

    // A wm12 has aux buses 0 and 1.
    model.channelModelAt(2)->setAuxSendGain(1, 0.4, true);
    QSignalSpy sendGain(model.channelModelAt(2), &ChModel::auxSendGainChanged);
    QSignalSpy aux(&model, &MixerModel::selectedAuxIndexChanged);
    model.setSelectedAuxIndex(1);
    // Choosing the same bus again is announced again, and each time the strip repeats its send
    // gain for that bus; hence two signals on both spies, the first carrying 0.4.
    model.setSelectedAuxIndex(1);
    EXPECT_EQ(aux.count(), 2);
    ASSERT_EQ(sendGain.count(), 2);
    EXPECT_EQ(sendGain.at(0).at(0).toDouble(), 0.4);
    EXPECT_EQ(model.lineInChannel()->selectedAuxIndex(), 1);
    EXPECT_EQ(model.playerChannel()->selectedAuxIndex(), 1);
}

TEST(MixerModelTest, TheCountIsTheInputsAndRowsFindTheirGroup)
{
    Vorp::SystemFileWriter modelFiles;
    MixerModel model { modelFiles };
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.finishLoading(QString(), MixerModel::WM24);
    EXPECT_EQ(model.count(), 20);
    EXPECT_EQ(model.property("numAux").toInt(), 8);
    // Going down to the smaller type on the same model must lower the count, so nothing of the 20
    // inputs remains reachable through channelAt().
    model.finishLoading(QString(), MixerModel::WM12);
    EXPECT_EQ(model.count(), 8);
    EXPECT_EQ(model.rowCount(), 13);
    EXPECT_EQ(model.channelAt(8), nullptr);
    // Rows end at 12, and a label asked for just past the end is an empty string.
    EXPECT_EQ(model.inputLabel(13), QString());

    // Role numbers are looked up by name here, so this test does not depend on their numeric
    // values.
    const int groupRole = model.roleNames().key("groupModel");
    const int pairRole = model.roleNames().key("pairModel");
    // Setting the group on the strip is enough: row 1 then gives group 4 through its role, while
    // its neighbour in row 0 still gives none.
    model.channelModelAt(1)->setGroup(4, true);
    EXPECT_EQ(model.data(model.index(1), groupRole).value<QObject*>(), static_cast<QObject*>(model.groupAt(4)));
    EXPECT_FALSE(model.data(model.index(0), groupRole).isValid());
    EXPECT_FALSE(model.data(model.index(1), pairRole).isValid());
    EXPECT_EQ(model.groupAt(6), nullptr);
    EXPECT_FALSE(model.insertRows(0, 1));
    EXPECT_TRUE(model.groupChannels().isEmpty());
    EXPECT_EQ(model.auxMaster(0), nullptr);
}

// The strips of the next system, of whatever type, start free: no pair or
// group of the last one's inputs stays behind to be saved into it.
TEST(MixerModelTest, ARebuiltStripListKeepsNoPairOrGroupOfTheLastSystem)
{
    const struct
    {
        MixerModel::WMModel from;
        int pairedLeft;
        int groupedFirst;
        MixerModel::WMModel to;
    } cases[] = {
        { MixerModel::WM16, 4, 2, MixerModel::WM16 },
        // Inputs past the next type's own.
        { MixerModel::WM24, 16, 10, MixerModel::WM12 },
        // A loudspeakers-only system opened beside a live mixer.
        { MixerModel::WM16, 4, 2, MixerModel::WMNone },
    };
    for (const auto& c : cases) {
        Vorp::SystemFileWriter modelFiles;
        MixerModel model { modelFiles };
        model.finishLoading(QString(), c.from);
        model.pair(c.pairedLeft, c.pairedLeft + 1, false);
        model.group(c.groupedFirst, c.groupedFirst + 1);
        // Makes sure that there is something to clear; without a pair in place the empty lists
        // checked below would prove nothing.
        ASSERT_EQ(model.pairs().size(), 1) << c.from;
        model.finishLoading(QString(), c.to);
        EXPECT_TRUE(model.pairs().isEmpty()) << c.from << " to " << c.to;
        for (int k = 0; k < MixerModel::groupCount; ++k) {
            const ViewGroupModel* group = model.groupAt(k);
            // A group may be gone or may still exist without members; both count as cleared.
            EXPECT_TRUE(group == nullptr || group->rowCount() == 0) << c.from << " to " << c.to << ", group " << k;
        }
        // Returning to the first type brings the hidden inputs back as rows, which exposes a pair
        // or group that had survived in the store unseen.
        model.finishLoading(QString(), c.from);
        for (int i = 0; i < model.count(); ++i) {
            EXPECT_FALSE(model.channelModelAt(i)->isPaired()) << i;
            EXPECT_FALSE(model.channelModelAt(i)->isInGroup()) << i;
        }
        EXPECT_TRUE(model.pairs().isEmpty()) << c.from << " and back";
    }
}

TEST(MixerModelTest, DrumKitsTicksAndTheSavedStrip)
{
    Vorp::SystemFileWriter modelFiles;
    MixerModel model { modelFiles };
    model.finishLoading(QString(), MixerModel::WM16);
    MixerChModel* kick = model.channelModelAt(2);
    MixerChModel* snare = model.channelModelAt(3);
    MixerChModel* other = model.channelModelAt(4);
    // The kit is described only by the child holding its parent's key. The parent, its list of
    // children and isParent() all follow from that one setting.
    snare->setParentKey(kick->key());
    EXPECT_TRUE(snare->isChild());
    EXPECT_TRUE(snare->isInDrumKit());
    EXPECT_EQ(snare->parentChannel(), kick);
    EXPECT_TRUE(kick->isParent());
    EXPECT_EQ(kick->childChannels(), QList<MixerChModel*>({ snare }));
    EXPECT_FALSE(other->isParent());
    QSignalSpy parentSelected(snare, &MixerChModel::parentSelectedChanged);
    // Selecting the parent reaches the child through parentSelected, and the child then gives up
    // its aux controls while the parent keeps its own.
    kick->setSelected(true);
    EXPECT_EQ(parentSelected.count(), 1);
    EXPECT_TRUE(snare->parentSelected());
    EXPECT_FALSE(snare->auxVisible());
    EXPECT_TRUE(kick->auxVisible());
    // In set-up the selected strip and its kit hide their faders.
    EXPECT_FALSE(kick->showFader());
    EXPECT_FALSE(snare->showFader());
    EXPECT_TRUE(other->showFader());
    // In the group mode even a strip that is neither selected nor in the kit loses its fader.
    model.setMode(MixerModel::ModeGroups);
    EXPECT_FALSE(other->showFader());

    // A key no strip has leaves the child outside any kit.
    other->setParentKey(QUuid::createUuid());
    EXPECT_TRUE(other->isChild());
    EXPECT_FALSE(other->isInDrumKit());
    EXPECT_TRUE(other->userNameVisible());

    const QVariantMap saved = snare->toVariant().toMap();
    EXPECT_EQ(saved.value(QStringLiteral("key")).toString(), snare->key().toString());
    EXPECT_EQ(saved.value(QStringLiteral("parent")).toString(), kick->key().toString());
    // A strip without a parent leaves the entry out of the saved map altogether instead of writing
    // an empty key.
    EXPECT_FALSE(kick->toVariant().toMap().contains(QStringLiteral("parent")));
    // Starts with a null key, so the key compared below can only have come from the saved map.
    // Restoring the same key is what lets saved children find their parent again.
    MixerChModel restored(QUuid(), &model);
    restored.fromVariant(saved);
    EXPECT_EQ(restored.key(), snare->key());
    EXPECT_EQ(restored.parentKey(), kick->key());

    QSignalSpy count(&model, &MixerModel::selectedChannelCountChanged);
    // The count is static and so shared by all strips. Passing -3 shows that it is held at zero,
    // and also gives the following steps a known start.
    kick->setSelectedChannelCount(-3);
    EXPECT_EQ(MixerChModel::selectedChannelCount(), 0);
    other->setSelectedforGrouping(true);
    other->setSelectedforGrouping(true);
    // One signal comes from the call with -3 and one from the first selection; selecting the same
    // strip again is not counted twice.
    ASSERT_EQ(count.count(), 2);
    EXPECT_EQ(count.at(0).at(0).toInt(), 0);
    EXPECT_EQ(count.at(1).at(0).toInt(), 1);
}

TEST(MixerModelTest, MuteGroupsAreBitsOfOneMask)
{
    Vorp::SystemFileWriter modelFiles;
    MixerModel model { modelFiles };
    MixerChModel* input = model.channelModelAt(5);
    input->setMuteGroup(0, true);
    input->setMuteGroup(5, true);
    // Groups count from 0 and set the bit of the same number: bits 0 and 5 make 1 + 32 = 33. The
    // properties count from 1, so muteGroup1 reads bit 0 and muteGroup6 reads bit 5.
    EXPECT_EQ(input->muteGroups(), 0b100001U);
    EXPECT_TRUE(input->property("muteGroup1").toBool());
    EXPECT_TRUE(input->property("muteGroup6").toBool());
    EXPECT_FALSE(input->property("muteGroup2").toBool());
    input->setMuteGroup(0, false);
    // Clearing a group removes its own bit only, leaving 32.
    EXPECT_EQ(input->muteGroups(), 0b100000U);
    // These are the texts of a strip that has been given neither an input name nor a preset.
    EXPECT_EQ(input->property("inputName").toString(), QStringLiteral("None"));
    EXPECT_EQ(input->property("presetName").toString(), QStringLiteral("No Preset"));
}

// A reset puts the stereo strips' balance back in the centre, as every other
// strip's pan.
TEST(MixerModelTest, AResetCentresTheLineInAndPlayerBalance)
{
    Vorp::SystemFileWriter modelFiles;
    MixerModel model { modelFiles };
    model.finishLoading(QString(), MixerModel::WM16);
    // The two strips start on opposite sides of the centre, and one is set with the extra argument
    // and one without, so the reset has to move both whichever way they were set.
    model.lineInChannel()->setPan(0.1);
    model.playerChannel()->setPan(0.9, true);
    model.resetAllChannelParams();
    EXPECT_DOUBLE_EQ(model.lineInChannel()->pan(), 0.5);
    EXPECT_DOUBLE_EQ(model.playerChannel()->pan(), 0.5);
}

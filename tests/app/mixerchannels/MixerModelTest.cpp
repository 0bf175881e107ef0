/*
 * Checks how the mixer model lays its channels out as list rows and how it stores them. Rows run
 * through the inputs of the loaded mixer type, then line in, the player and the effect returns,
 * while the store behind them keeps fixed places. The tests load several types in turn on one
 * model, then look at roles, row removal and the store before anything is loaded.
 */
#include "mixerlink/MixerModel.h"
#include "mixerchannels/GlobalFXModel.h"
#include "mixerchannels/LineInChannel.h"
#include "mixerchannels/MixerChModel.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vorp;

namespace {

// Reads the channel the way a view would, through the row's data. The result is null if the role
// holds no MixerChModel.
MixerChModel* rowChannel(const MixerModel& model, int row)
{
    return qobject_cast<MixerChModel*>(model.data(model.index(row), Qt::UserRole + 3).value<QObject*>());
}

} // namespace

TEST(MixerModelTest, TheStripListFollowsTheMixerType)
{
    MixerModel model;
    // The tester watches the model through all the loads below and aborts on a row change that
    // breaks the item model rules.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    const struct
    {
        MixerModel::WMModel type;
        // Rows are inputs + line in + player + effect returns, so WM12 has 8 + 2 + 3 = 13. The
        // order of the types makes the list both grow and shrink.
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
        // A new spy for each load, so the count of 1 belongs to this load alone.
        QSignalSpy created(&model, &MixerModel::channelsCreated);
        model.finishLoading(QString(), c.type);
        ASSERT_EQ(model.rowCount(), c.rows) << c.type;
        EXPECT_EQ(created.count(), 1);
        EXPECT_EQ(model.count(), c.inputs);
        for (int i = 0; i < c.inputs; ++i) {
            EXPECT_EQ(rowChannel(model, i), model.channelModelAt(i));
            EXPECT_EQ(rowChannel(model, i)->channelIndex(), i);
            EXPECT_EQ(model.channelAt(i), model.channelModelAt(i));
        }
        // channelAt ends at the inputs of the loaded type, unlike channelModelAt, which reaches
        // the whole store.
        EXPECT_EQ(model.channelAt(c.inputs), nullptr);
        EXPECT_EQ(rowChannel(model, c.inputs), model.lineInChannel());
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
    // The last type loaded has four effect returns, 0 to 3, so 4 is the first index past them.
    EXPECT_EQ(model.fxChannelAt(4), nullptr);
    EXPECT_EQ(model.fxChannelAt(-1), nullptr);
    EXPECT_EQ(model.channelAt(-1), nullptr);
}

TEST(MixerModelTest, RowsGiveTheirStripUnderOneRole)
{
    MixerModel model;
    model.finishLoading(QString(), MixerModel::WM16);
    EXPECT_EQ(model.roleNames().value(Qt::UserRole + 3), QByteArray("mixerChannel"));
    EXPECT_EQ(model.roleNames().value(Qt::UserRole + 1), QByteArray("groupModel"));
    EXPECT_FALSE(model.data(model.index(0), Qt::UserRole + 1).isValid());
    EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.insertRows(0, 1));

    QSignalSpy changed(&model, &MixerModel::dataChanged);
    EXPECT_TRUE(model.setData(model.index(2), 1, Qt::UserRole + 3));
    EXPECT_EQ(changed.count(), 1);

    QSignalSpy count(&model, &MixerModel::countChanged);
    // WM16 has rows 0 to 17, so two rows from 17 run past the end and the call is refused as a
    // whole. The single countChanged below comes from the removal that succeeds.
    EXPECT_FALSE(model.removeRows(17, 2));
    EXPECT_TRUE(model.removeRows(0, 2));
    EXPECT_EQ(model.rowCount(), 16);
    EXPECT_EQ(count.count(), 1);
}

TEST(MixerModelTest, AStoreOfTwentyInputsThenTheEffectReturns)
{
    // Nothing is loaded here: the channels exist from construction, even while the list has no
    // rows.
    MixerModel model;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(model.channelModelAt(i)->channelIndex(), i);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(model.fxChannelAt(k)->fxChannelIndex(), k);
        EXPECT_EQ(model.fxChannelAt(k)->channelType(), ChannelInfo::FxRetunsChannel);
    }
    // 20 inputs and 4 effect returns fill places 0 to 23; line in and the player have their own
    // accessors.
    EXPECT_EQ(model.channelModelAt(24), nullptr);
    EXPECT_EQ(model.lineInChannel()->channelType(), ChannelInfo::LineInput);
    EXPECT_EQ(model.playerChannel()->channelType(), ChannelInfo::MediaPlayerChannel);
}

/*
 * Checks that the aux sends list holds the mixer's inputs, the line input, the player and the
 * effect returns, in that order, and follows a change of mixer type by inserting and removing
 * rows, without a reset. The expected rows are taken from the mixer itself and compared by pointer
 * with what the model answers for its role, while spies give the announced row ranges.
 */
#include "mixer/AuxSendsModel.h"
#include "core/SystemFileWriter.h"
#include "mixer/GlobalFXModel.h"
#include "mixer/LineInChannel.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vorp;

namespace {

// Gives null when the model answers with an invalid value, so a missing row shows up as a
// mismatch.
QObject* rowChannel(const AuxSendsModel& model, int row)
{
    return model.data(model.index(row), AuxSendsModel::MixerChannelRole).value<QObject*>();
}

// The rows a mixer type should give, in order.
QList<QObject*> expectedRows(const MixerModel& mixer, int inputs, int fxReturns)
{
    QList<QObject*> rows;
    for (int i = 0; i < inputs; ++i)
        rows.append(mixer.channelModelAt(i));
    rows.append(mixer.lineInChannel());
    rows.append(mixer.playerChannel());
    for (int k = 0; k < fxReturns; ++k)
        rows.append(mixer.fxChannelAt(k));
    return rows;
}

QList<QObject*> rows(const AuxSendsModel& model)
{
    QList<QObject*> found;
    for (int row = 0; row < model.rowCount(); ++row)
        found.append(rowChannel(model, row));
    return found;
}

// First and last row of each announcement.
QList<QPair<int, int>> ranges(const QSignalSpy& spy)
{
    QList<QPair<int, int>> found;
    // Both row signals carry the parent, the first row and the last row, so the range is in
    // arguments 1 and 2.
    for (const QList<QVariant>& call : spy)
        found.append({ call.at(1).toInt(), call.at(2).toInt() });
    return found;
}

} // namespace

TEST(AuxSendsModelTest, FollowsTheMixerTypeInPlaceWithRowNotifications)
{
    Vorp::SystemFileWriter mixerFiles;
    MixerModel mixer { mixerFiles };
    AuxSendsModel model(&mixer);
    // Checks the model's consistency at each change it announces and aborts the test on a
    // violation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Before any type: no inputs, the line input, the player and four returns.
    EXPECT_EQ(rows(model), expectedRows(mixer, 0, 4));

    using Range = QPair<int, int>;
    // The cases run in order on one model, so each range depends on the type before it. WM24 has
    // 20 + 2 + 4 = 26 rows; removing 8 to 19 leaves 14, which puts the fourth return at row 13. On
    // the way back the inputs come first, giving 25 rows, so the return is inserted at 25.
    const struct
    {
        MixerModel::WMModel type;
        int inputs;
        int fxReturns;
        QList<Range> inserted;
        QList<Range> removed;
    } cases[] = {
        { MixerModel::WM24, 20, 4, { Range(0, 19) }, {} },
        // The inputs the Wm12 lacks, then its missing fourth return.
        { MixerModel::WM12, 8, 3, {}, { Range(8, 19), Range(13, 13) } },
        { MixerModel::WM24, 20, 4, { Range(8, 19), Range(25, 25) }, {} },
        { MixerModel::WM16, 12, 4, {}, { Range(12, 19) } },
        { MixerModel::WM16, 12, 4, {}, {} },
    };
    for (const auto& c : cases) {
        // New spies for each case keep the announcements of earlier types out of the comparison.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        mixer.finishLoading(QString(), c.type);
        EXPECT_EQ(model.rowCount(), c.inputs + 2 + c.fxReturns) << c.type;
        EXPECT_EQ(rows(model), expectedRows(mixer, c.inputs, c.fxReturns)) << c.type;
        EXPECT_EQ(ranges(inserted), c.inserted) << c.type;
        EXPECT_EQ(ranges(removed), c.removed) << c.type;
        EXPECT_EQ(reset.count(), 0) << c.type;
    }
}

TEST(AuxSendsModelTest, AnswersOnlyItsRoleOnValidRows)
{
    Vorp::SystemFileWriter mixerFiles;
    MixerModel mixer { mixerFiles };
    mixer.finishLoading(QString(), MixerModel::WM12);
    AuxSendsModel model(&mixer);
    // Eight inputs, the line input, the player and three returns.
    EXPECT_EQ(model.rowCount(), 13);
    EXPECT_EQ(model.roleNames().value(257), QByteArray("mixerChannel"));
    EXPECT_EQ(rowChannel(model, 0), mixer.channelModelAt(0));
    EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).isValid());
    // Row 13 is one past the end.
    EXPECT_FALSE(model.data(model.index(13), AuxSendsModel::MixerChannelRole).isValid());
    EXPECT_FALSE(model.data(QModelIndex(), AuxSendsModel::MixerChannelRole).isValid());
}

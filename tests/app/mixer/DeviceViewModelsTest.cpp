/*
 * Checks the list models that offer mixer inputs and main outputs as rows, using a real MixerModel
 * and, for the outputs, a SpeakersModeModel whose signal brings in loudspeaker reports.
 * QAbstractItemModelTester in Fatal mode watches the models while they change, so an inconsistent
 * row update ends the run at once. The fixture sets dataFolder to a temporary directory before the
 * models are built.
 */
#include "core/ApplicationFolders.h"
#include "core/SystemFileWriter.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "mixer/DeviceViewModel.h"
#include "mixer/MixOutChannel.h"
#include "mixer/MixOutsModel.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vorp;

namespace {

// The directory is a member, so it exists before SetUp() reads its path and is removed only after
// TearDown() has cleared dataFolder. That keeps the setting from naming a deleted directory.
class DeviceViewModelsTest : public ::testing::Test
{
protected:
    void SetUp() override { dataFolder = data.path(); }
    void TearDown() override { dataFolder.clear(); }

    QTemporaryDir data;
};

// Takes the QObject pointer out of the row's variant and casts it. The result is null if the role
// holds no MixOutChannel.
MixOutChannel* outputAt(const MixOutsModel& outputs, int row)
{
    return qobject_cast<MixOutChannel*>(
        outputs.data(outputs.index(row), MixOutsModel::MixOutChannelRole).value<QObject*>());
}

} // namespace

TEST_F(DeviceViewModelsTest, TheInputRowsFollowTheMixerType)
{
    // Declared ahead of the mixer so that it is destroyed after the mixer built on it.
    SystemFileWriter mixerFiles;
    MixerModel mixer { mixerFiles };
    DeviceViewModel inputs(&mixer);
    QAbstractItemModelTester tester(&inputs, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Until finishLoading() gives the mixer a type there are no rows.
    EXPECT_EQ(inputs.rowCount(), 0);
    EXPECT_EQ(inputs.roleNames().value(DeviceViewModel::MixerChannelRole), QByteArray("mixerChannel"));
    // The same model goes through 8, 12, 20 and again 8 rows, so the last case covers rows being
    // removed as well as added.
    const struct
    {
        MixerModel::WMModel type;
        int rows;
    } cases[]
        = { { MixerModel::WM12, 8 }, { MixerModel::WM16, 12 }, { MixerModel::WM24, 20 }, { MixerModel::WM12, 8 } };
    for (const auto& c : cases) {
        mixer.finishLoading(QString(), c.type);
        // Fatal on a mismatch, because the loop below asks for exactly this many rows.
        ASSERT_EQ(inputs.rowCount(), c.rows) << c.type;
        for (int row = 0; row < c.rows; ++row)
            EXPECT_EQ(inputs.data(inputs.index(row), DeviceViewModel::MixerChannelRole).value<QObject*>(),
                mixer.channelModelAt(row))
                << row;
        EXPECT_FALSE(inputs.data(inputs.index(0), Qt::DisplayRole).isValid());
    }
}

TEST_F(DeviceViewModelsTest, ALoudspeakerShowsOnOneMainOutputAtMost)
{
    SystemFileWriter mixerFiles;
    MixerModel mixer { mixerFiles };
    SpeakersModeModel speakers(nullptr, mixerFiles);
    MixOutsModel outputs(&mixer, &speakers);
    QAbstractItemModelTester tester(&outputs, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Both rows must exist before the pointers of rows 0 and 1 are fetched and used.
    ASSERT_EQ(outputs.rowCount(), 2);
    MixOutChannel* left = outputAt(outputs, 0);
    MixOutChannel* right = outputAt(outputs, 1);
    EXPECT_EQ(left->mixOutPortName(), QStringLiteral("L"));
    EXPECT_EQ(right->mixOutPortName(), QStringLiteral("R"));
    EXPECT_EQ(right->mixOutPort(), 1);

    // Reports reach the outputs from the loudspeaker system model.
    emit speakers.lanbusSpeakerValueChanged(QStringLiteral("KWD312 1"), true, 1, QStringLiteral("qrc:/a.png"), "K1");
    // The report names port 1, which is the right output's mixOutPort, so row 1 takes the name,
    // image and UID while row 0 stays empty.
    EXPECT_TRUE(right->speakerConnected());
    EXPECT_EQ(right->connectedSpeakerName(), QStringLiteral("KWD312 1"));
    EXPECT_EQ(right->connectedSpeakerImage(), QStringLiteral("qrc:/a.png"));
    EXPECT_EQ(right->connectedSpeakerUID(), QStringLiteral("K1"));
    EXPECT_FALSE(left->speakerConnected());

    // On to an aux bus: the main output is left empty.
    QSignalSpy rightChanged(right, &MixOutChannel::speakerConnectedChanged);
    // Port 4 is neither of the main ports 0 and 1, so K1 leaves the right output and appears on no
    // other row. The spy was created after K1 arrived and therefore counts just this clearing.
    outputs.updateMixOutChannels(QStringLiteral("KWD312 1"), true, 4, QStringLiteral("qrc:/a.png"), "K1");
    EXPECT_FALSE(right->speakerConnected());
    EXPECT_TRUE(right->connectedSpeakerUID().isEmpty());
    EXPECT_EQ(rightChanged.count(), 1);

    // From right to left in one report, and gone again with status false.
    outputs.updateMixOutChannels(QStringLiteral("KWD315 2"), true, 1, QString(), "K2");
    // The second report for K2 has to empty port 1 as well as fill port 0; no status-false report
    // comes between them.
    outputs.updateMixOutChannels(QStringLiteral("KWD315 2"), true, 0, QString(), "K2");
    EXPECT_FALSE(right->speakerConnected());
    EXPECT_EQ(left->connectedSpeakerUID(), QStringLiteral("K2"));
    outputs.updateMixOutChannels(QStringLiteral("KWD315 2"), false, 0, QString(), "K2");
    EXPECT_FALSE(left->speakerConnected());
    EXPECT_TRUE(left->connectedSpeakerName().isEmpty());
    // A status-false report of another loudspeaker still clears the port it names.
    outputs.updateMixOutChannels(QStringLiteral("KWD315 2"), true, 0, QString(), "K2");
    outputs.updateMixOutChannels(QStringLiteral("KWD312 3"), false, 0, QString(), "K3");
    // K2 was the loudspeaker shown here, although the report carried the name and UID of K3.
    EXPECT_FALSE(left->speakerConnected());
}

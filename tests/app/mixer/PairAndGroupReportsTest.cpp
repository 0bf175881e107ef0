#include "CapturedLog.h"
#include "MixerRootFixture.h"

#include "mixer/PairModel.h"
#include "mixer/ViewGroupModel.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <cmath>
#include <map>

using namespace Vorp;
using namespace MixerChannelsTest;

namespace {

// A stream of a hostile mixer's lines on the pair and group paths and the
// values beside them: odd numbers, texts where numbers belong, inputs the
// mixer type lacks.
QList<QByteArray> hostileReports(int count, unsigned seed)
{
    const char* const paths[] = { "stereoIndex", "stereoIndex", "stereoIndex", "vca", "vca", "mix", "pan", "mute",
        "gain", "aux.0.value", "name" };
    const char* const values[] = { "0", "0", "-1", "1", "2", "-2", "nan", "inf", "-inf", "1e308", "-1e308", "1e-320",
        "4.9e-324", "-0", "0.5", "", "x", " 0", "0x1", "1e0", "9999999999999999999", "5", "6", "-0.0" };
    const int inputs[] = { 0, 1, 2, 3, 4, 6, 7, 8, 11, 12, 18, 19, 20, 23, 24, 99 };
    QList<QByteArray> lines;
    unsigned state = seed;
    const auto next = [&state](unsigned bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    };
    for (int i = 0; i < count; ++i) {
        const char* path = paths[next(std::size(paths))];
        const int input = inputs[next(std::size(inputs))];
        lines.append(QByteArray(next(4) == 0 ? "SETS^" : "SETD^") + (next(8) == 0 ? "hw." : "i.")
            + QByteArray::number(input) + '.' + path + '^' + values[next(std::size(values))]);
    }
    return lines;
}

// Whether a sent line carries a number the mixer cannot take: not finite, or
// too small to be a normal double.
bool carriesOddNumber(const QByteArray& line)
{
    bool isNumber = false;
    const double value = line.mid(line.lastIndexOf('^') + 1).toDouble(&isNumber);
    return isNumber && std::fpclassify(value) != FP_NORMAL && std::fpclassify(value) != FP_ZERO;
}

// Root models connected to a simulated mixer of each type.
class PairAndGroupReportsTest : public MixerRootFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        MixerRootFixture::SetUp();
        connectTo(QString::fromLatin1(GetParam()));
    }

    // Each input of the type once: as a strip of its own, in a pair strip or
    // behind its group's master strip; nothing ticked.
    void expectEveryInputShownOnce(const QByteArray& after)
    {
        std::map<int, int> shown;
        for (int row = 0; row < model->rowCount(); ++row) {
            const auto* strip
                = qobject_cast<MixerChModel*>(model->data(model->index(row), Qt::UserRole + 3).value<QObject*>());
            ASSERT_NE(strip, nullptr) << "row " << row << " after " << after.constData();
            EXPECT_FALSE(strip->selectedforGrouping()) << "row " << row << " after " << after.constData();
            if (strip->channelState() == ChannelInfo::GroupMaster) {
                for (int member : model->groupAt(strip->group())->channelIndexes())
                    ++shown[member];
            } else if (strip->channelState() == ChannelInfo::Paired) {
                for (const PairModel* pair : model->pairs())
                    if (pair->pairId() == strip->getPairId())
                        for (int leg : pair->channelIndexes())
                            ++shown[leg];
            } else if (strip->channelType() == ChannelInfo::InputChannel) {
                ++shown[strip->channelIndex()];
            }
        }
        for (int i = 0; i < model->numInputs(); ++i)
            EXPECT_EQ(shown[i], 1) << "input " << i << " after " << after.constData();
        for (int i = 0; i < MixerModel::storedInputCount; ++i)
            EXPECT_FALSE(model->channelModelAt(i)->selectedforGrouping())
                << "input " << i << " after " << after.constData();
    }
};

} // namespace

// Among 6,633 such lines, some paired inputs the mixer lacked and raised the
// pairing error popup with no user action, others left inputs without a strip,
// and a fader value too small for a normal number went back to the mixer.
TEST_P(PairAndGroupReportsTest, HostileReportsNeitherRaisePopupsNorLoseStripsNorComeBackOdd)
{
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy pairingError(model.get(), &MixerModel::pairingError);
    QSignalSpy groupLimit(model.get(), &MixerModel::groupChannelLimitExceeded);
    QSignalSpy noGroupSlot(model.get(), &MixerModel::noGroupSlotsAvailable);
    const QList<QByteArray> stream = hostileReports(3000, 7);
    constexpr int chunk = 25;
    for (int start = 0; start < stream.size(); start += chunk) {
        const QList<QByteArray> lines = stream.mid(start, chunk);
        // The fixture's marker input may be a pair's right leg here, which
        // the pairing itself pans: input 10 is touched by none of the lines.
        for (const QByteArray& line : lines)
            mixer.sendLine(line);
        const QByteArray marker = "SETD^i.10.pan^0.1" + QByteArray::number(start);
        mixer.sendLine(marker);
        const double pan = marker.mid(marker.lastIndexOf('^') + 1).toDouble();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->channelModelAt(10)->pan() == pan; }, 20000));
        QCoreApplication::processEvents();
        ASSERT_EQ(pairingError.count() + groupLimit.count() + noGroupSlot.count(), 0) << lines.join('\n').constData();
        expectEveryInputShownOnce(lines.join('\n'));
        if (HasFailure())
            return;
        // Pairing copies the left leg's values to the right one: whatever
        // the mixer sent, a number sent back is normal.
        for (const QByteArray& line : sent())
            ASSERT_FALSE(carriesOddNumber(line)) << line.constData() << " after " << lines.join('\n').constData();
    }
}

INSTANTIATE_TEST_SUITE_P(EachMixer, PairAndGroupReportsTest, ::testing::Values("wm12", "wm16", "wm24"));

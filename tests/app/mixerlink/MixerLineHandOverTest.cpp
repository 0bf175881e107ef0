#include "mixerlink/MixerLineHandOver.h"
#include "mixerlink/MixerLineSink.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

using namespace Vorp;

namespace {

class RecordingSink : public MixerLineSink
{
public:
    void dispatchLine(const QByteArray& line) override { lines.append(line); }

    QList<QByteArray> lines;
};

QList<QByteArray> numbered(int from, int count)
{
    QList<QByteArray> lines;
    for (int i = from; i < from + count; ++i)
        lines.append("SETD^i.0.mix^" + QByteArray::number(i));
    return lines;
}

} // namespace

// A flood of received lines once held the user-interface thread until the
// last was applied; now each turn of its event loop spends at most a slice
// on them, and the lines keep their order across turns.
TEST(MixerLineHandOverTest, AFloodIsDispatchedInSlicesInOrder)
{
    // Every reading of the clock is one millisecond later.
    qint64 now = 0;
    MixerLineHandOver handOver(10, [&now] { return now += 1000000; });
    RecordingSink sink;
    handOver.setSink(&sink);
    for (int batch = 0; batch < 3; ++batch)
        handOver.post(numbered(batch * 20, 20));

    int turns = 0;
    int previous = 0;
    while (sink.lines.size() < 60 && turns < 100) {
        QCoreApplication::processEvents();
        ++turns;
        EXPECT_LE(sink.lines.size() - previous, 10) << "turn " << turns;
        previous = sink.lines.size();
    }
    EXPECT_GT(turns, 5);
    EXPECT_EQ(sink.lines, numbered(0, 60));

    // Lines that fit one slice go in one turn.
    sink.lines.clear();
    handOver.post(numbered(100, 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.lines, numbered(100, 3));
}

TEST(MixerLineHandOverTest, LinesWithoutASinkAreDropped)
{
    // A clock that stands still: no slice ever ends.
    MixerLineHandOver handOver(10, [] { return qint64(0); });
    handOver.post(numbered(0, 5));
    QCoreApplication::processEvents();
    RecordingSink sink;
    handOver.setSink(&sink);
    handOver.post(numbered(5, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.lines, numbered(5, 1));
}

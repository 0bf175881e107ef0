// The latency reporter's texts of one connection's round-trip statistics.
#include "loudspeakers/NetworkLatencyReporter.h"
#include "LatencyDoubles.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Vexlink3::ConnectionHandle;
using Vorp::NetworkLatencyReporter;

class NetworkLatencyReporterTest : public testing::Test
{
protected:
    // The order is average, median, minimum, maximum, and the expected lists below rely on it.
    QStringList texts() const
    {
        return { reporter.avgRoundTripMS(), reporter.medRoundTripMS(), reporter.minRoundTripMS(),
            reporter.maxRoundTripMS() };
    }

    // Declared before the reporter, which is given its address: members are destroyed in reverse
    // order, so the statistics outlive their user.
    QuillonAppTest::ScriptedStatistics statistics;
    NetworkLatencyReporter reporter;
};

TEST_F(NetworkLatencyReporterTest, StartsOnlyWithStatisticsAndANewConnection)
{
    const ConnectionHandle connection = ConnectionHandle::Next();
    reporter.startReporting(connection);
    EXPECT_FALSE(reporter.reportedConnection().IsValid()) << "no statistics yet";
    reporter.setLatencyService(&statistics);
    reporter.startReporting(ConnectionHandle());
    EXPECT_FALSE(reporter.reportedConnection().IsValid()) << "a null handle";
    reporter.startReporting(connection);
    EXPECT_EQ(reporter.reportedConnection(), connection);
    // One reset in all shows that the start with a null handle did not touch the statistics
    // either.
    EXPECT_EQ(statistics.resets(), 1);
    EXPECT_EQ(statistics.measured(), std::vector<ConnectionHandle> { connection });
    reporter.startReporting(connection);
    EXPECT_EQ(statistics.resets(), 1) << "the same handle again";
}

TEST_F(NetworkLatencyReporterTest, TheTextsFollowTheStatisticsInMilliseconds)
{
    const ConnectionHandle connection = ConnectionHandle::Next();
    reporter.setLatencyService(&statistics);
    reporter.startReporting(connection);
    // Made after startReporting, so it counts only what the calls of UpdateStatsHandler announce.
    QSignalSpy median(&reporter, &NetworkLatencyReporter::medRoundTripMSChanged);
    reporter.UpdateStatsHandler();
    EXPECT_EQ(texts(), QStringList({ "", "", "", "" })) << "the queue has no figures";
    EXPECT_EQ(median.count(), 0);

    // The 12 comes back as average, median and minimum, the second figure as maximum. 3000000000
    // is above 2147483647, so a signed 32-bit step on the way to the text would show up here.
    statistics.script(connection, { 12, 3000000000ull });
    reporter.UpdateStatsHandler();
    EXPECT_EQ(texts(), QStringList({ "12ms", "12ms", "12ms", "3000000000ms" }));
    EXPECT_EQ(median.count(), 1);
    reporter.UpdateStatsHandler();
    EXPECT_EQ(median.count(), 1) << "unchanged texts are not announced";

    // Networking stops: the service goes after the reporting.
    QSignalSpy average(&reporter, &NetworkLatencyReporter::avgRoundTripMSChanged);
    reporter.stopReporting();
    reporter.setLatencyService(nullptr);
    EXPECT_EQ(texts(), QStringList({ "", "", "", "" }));
    EXPECT_EQ(average.count(), 1);
    EXPECT_FALSE(reporter.reportedConnection().IsValid());
    // The double still has its script for this connection; a late update after the stop must not
    // bring the old figures back.
    reporter.UpdateStatsHandler();
    EXPECT_EQ(texts(), QStringList({ "", "", "", "" }));
}

} // namespace

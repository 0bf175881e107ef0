// The Wi-Fi diagnostics: the graded records, the latency test's ping-pong
// against the library's runner and statistics, and the system model's run.
#include "LatencyDoubles.h"
#include "RecordingGUIDConnection.h"
#include "SpeakerSystemFixture.h"
#include "loudspeakers/NetworkLatencyResultSink.h"
#include "loudspeakers/SpeakerDiagnostics.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using QuillonAppTest::LatencyRunnerRecord;
using QuillonAppTest::RecordingLatencyRunner;
using QuillonAppTest::ScriptedStatistics;
using Vexlink3::ConnectionHandle;
using Vorp::SpeakerDiagnostics;

// The grade follows the maximum in whole milliseconds: 150.9 counts as 150 and is still Good, 151
// is Fair, and 301 is Poor. Each case goes through both ways of filling a record, the constructor
// and setSystem, so the two cannot drift apart on these limits.
TEST(SpeakerDiagnosticsTest, GradesTheLargestLatency)
{
    const struct
    {
        double maximum;
        const char* quality;
    } cases[] = { { 0, "Good" }, { 150, "Good" }, { 150.9, "Good" }, { 151, "Fair" }, { 300, "Fair" }, { 301, "Poor" },
        { 5000, "Poor" } };
    for (const auto& c : cases) {
        SpeakerDiagnostics record(1, QStringLiteral("KWD315"), 10, c.maximum);
        EXPECT_EQ(record.quality(), QString::fromLatin1(c.quality)) << c.maximum;
        SpeakerDiagnostics system;
        system.setSystem(10, c.maximum);
        EXPECT_EQ(system.quality(), QString::fromLatin1(c.quality)) << c.maximum;
    }
}

TEST(SpeakerDiagnosticsTest, KeepsWholeMillisecondsAndItsGrade)
{
    // Fractions are cut off, not rounded: 12.9 becomes 12 and 100.7 becomes 100.
    SpeakerDiagnostics record(2, QStringLiteral("KWD312"), 12.9, 100.7);
    EXPECT_EQ(record.median(), 12);
    EXPECT_EQ(record.lmax(), 100);
    QSignalSpy medianSpy(&record, &SpeakerDiagnostics::medianChanged);
    QSignalSpy maxSpy(&record, &SpeakerDiagnostics::maxChanged);
    // 12.2 is cut to the 12 already held, so nothing changes and no signal may go out.
    record.setMedian(12.2);
    EXPECT_EQ(medianSpy.count(), 0);
    // Given to the constructor, 400 would grade as Poor. The setter announces the new maximum but
    // leaves the grade made at construction.
    record.setLmax(400);
    EXPECT_EQ(maxSpy.count(), 1);
    EXPECT_EQ(record.quality(), QStringLiteral("Good")) << "a later maximum does not regrade";
}

TEST(SpeakerDiagnosticsTest, TheSystemRecordAnnouncesEverythingAndResetsSilently)
{
    SpeakerDiagnostics system;
    QSignalSpy number(&system, &SpeakerDiagnostics::numberChanged);
    QSignalSpy speaker(&system, &SpeakerDiagnostics::speakerChanged);
    QSignalSpy median(&system, &SpeakerDiagnostics::medianChanged);
    QSignalSpy maximum(&system, &SpeakerDiagnostics::maxChanged);
    QSignalSpy quality(&system, &SpeakerDiagnostics::qualityChanged);
    // One call must fire each of the five signals exactly once, the number's included, although
    // the system record's number reads 0.
    system.setSystem(18, 320);
    EXPECT_EQ(system.speaker(), QStringLiteral("system"));
    EXPECT_EQ(system.number(), 0);
    EXPECT_EQ(system.quality(), QStringLiteral("Poor"));
    for (QSignalSpy* spy : { &number, &speaker, &median, &maximum, &quality })
        EXPECT_EQ(spy->count(), 1);
    // The name is emptied without speakerChanged, so the count stays at 1. Whoever shows the
    // record has to hear of the reset some other way, such as the model's
    // systemDiagnosticsChanged.
    system.reset();
    EXPECT_TRUE(system.speaker().isEmpty());
    EXPECT_EQ(speaker.count(), 1);
}

// The tester alone, over doubles of the library's parts.
class LatencyTesterTest : public QuillonAppTest::SpeakerSystemFixture
{
protected:
    // Keeps a copy of every report, so a test can check both how many were made and what each one
    // held.
    struct Sink : Vorp::INetworkLatencyResultSink
    {
        void reportLatencies(const std::vector<Vorp::LatencyStatistics>& entries) override
        {
            reports.push_back(entries);
        }
        std::vector<std::vector<Vorp::LatencyStatistics>> reports;
    };

    std::shared_ptr<LatencyRunnerRecord> runner = std::make_shared<LatencyRunnerRecord>();
    ScriptedStatistics statistics;
    QuillonAppTest::RecordingGUIDConnection guids;
    Sink sink;
    // The tester is given pointers to the statistics, the connection double and the sink. Declared
    // after them, it is destroyed before them; moving it up would leave it with dangling pointers
    // during teardown.
    Vorp::NetworkLatencyTester tester { &statistics, &guids, std::make_unique<RecordingLatencyRunner>(runner), &sink };

    // Picks the PauseDiscovery calls out of everything recorded and returns their first argument
    // as text, in call order. "true" followed by "false" therefore means paused and then resumed;
    // an argument without a value reads as empty text.
    std::vector<std::string> discoveryPauses() const
    {
        std::vector<std::string> pauses;
        for (const QuillonAppTest::RecordedCall& call : guids.calls())
            if (call.method == "PauseDiscovery")
                pauses.push_back(call.arguments.at(0).value_or(""));
        return pauses;
    }
};

TEST_F(LatencyTesterTest, EachMetersReplySetsOffTheNextRequest)
{
    const ConnectionHandle first = ConnectionHandle::Next();
    const ConnectionHandle second = ConnectionHandle::Next();
    Speaker* a = found("KWD315");
    Speaker* b = found("KWD312");
    tester.AddConnection(first, a);
    tester.AddConnection(second, b);
    // This connection is already under test. Adding it again, even with another loudspeaker, must
    // neither measure it twice nor send a second request, so the lists below hold each handle
    // once.
    tester.AddConnection(first, b);
    EXPECT_TRUE(tester.isMeasuring());
    EXPECT_EQ(runner->probeModes(), std::vector<bool> { true }) << "set once, with the first loudspeaker";
    EXPECT_EQ(discoveryPauses(), std::vector<std::string> { "true" });
    EXPECT_EQ(statistics.measured(), (std::vector<ConnectionHandle> { first, second }));
    // Adding a connection sends its first request. Without that opening request there would be no
    // reply to set off the next one.
    EXPECT_EQ(runner->meterRequests(), (std::vector<ConnectionHandle> { first, second }));

    // The expected counts are running totals that start from the one request sent by
    // AddConnection: a reply makes it 2, the next two arrivals leave it at 2, and the last reply
    // makes it 3.
    const struct
    {
        ConnectionHandle connection;
        bool reply;
        std::size_t requestsToFirst;
    } arrivals[] = {
        { first, true, 2 }, // a reply: the next request
        { first, false, 2 }, // a request from the node: no answer of ours
        { ConnectionHandle::Next(), true, 2 }, // a connection not under test
        { first, true, 3 },
    };
    for (const auto& arrival : arrivals) {
        // The count is read straight after, with no waiting, so the tester has to send its next
        // request before arrive returns.
        runner->arrive(arrival.connection, arrival.reply);
        EXPECT_EQ(runner->requestsTo(first), arrival.requestsToFirst);
    }
}

TEST_F(LatencyTesterTest, ReportsEachConnectionsFiguresAndDropsAClosedOne)
{
    const ConnectionHandle first = ConnectionHandle::Next();
    const ConnectionHandle second = ConnectionHandle::Next();
    Speaker* a = found("KWD315");
    Speaker* b = found("KWD312");
    // Only the first connection gets figures. The second has to appear in the report all the same,
    // with zeros.
    statistics.script(first, { 12, 140 });
    tester.AddConnection(first, a);
    tester.AddConnection(second, b);
    tester.UpdateStatsHandler();
    ASSERT_EQ(sink.reports.size(), 1u);
    ASSERT_EQ(sink.reports[0].size(), 2u);
    EXPECT_EQ(sink.reports[0][0].speaker, a);
    EXPECT_EQ(sink.reports[0][0].medianMs, 12u);
    EXPECT_EQ(sink.reports[0][0].maximumMs, 140u);
    EXPECT_EQ(sink.reports[0][1].medianMs, 0u) << "no figures yet";

    // Closing takes the connection out of both paths: a reply that still arrives sets off no
    // request, so the total stays at the 1 from AddConnection, and the next report leaves its
    // loudspeaker out.
    runner->close(first);
    runner->arrive(first, true);
    EXPECT_EQ(runner->requestsTo(first), 1u) << "a closed connection is no longer pinged";
    tester.UpdateStatsHandler();
    ASSERT_EQ(sink.reports.size(), 2u);
    ASSERT_EQ(sink.reports[1].size(), 1u);
    EXPECT_EQ(sink.reports[1][0].speaker, b);
}

TEST_F(LatencyTesterTest, StoppingRestoresTheLibraryAndListensNoLonger)
{
    const ConnectionHandle connection = ConnectionHandle::Next();
    tester.AddConnection(connection, found("KWD315"));
    // Stopping has to undo what the first AddConnection set up: probe mode goes off again and
    // discovery resumes. The connections are forgotten too, so the reply delivered below finds
    // nothing to ping.
    tester.StopReporting();
    EXPECT_FALSE(tester.isMeasuring());
    EXPECT_EQ(runner->probeModes(), (std::vector<bool> { true, false }));
    EXPECT_EQ(discoveryPauses(), (std::vector<std::string> { "true", "false" }));
    EXPECT_EQ(statistics.resets(), 1);
    EXPECT_TRUE(tester.connections().empty());
    runner->arrive(connection, true);
    EXPECT_EQ(runner->requestsTo(connection), 1u);

    // Stopping an idle tester leaves probe mode and discovery alone.
    tester.StopReporting();
    EXPECT_EQ(runner->probeModes().size(), 2u);
    // The call that covers all connections is not held back on an idle tester. It is made at each
    // stop, which brings the count to 2.
    EXPECT_EQ(statistics.resets(), 2);
}

TEST_F(LatencyTesterTest, PassesOverALoudspeakerWithoutDeviceOrConnection)
{
    Speaker* offline = found("KWD315");
    Speaker* online = found("KWD312", true);
    // None of these three may start a measurement: a null pointer, an entry from the product list,
    // and a loudspeaker that was found but has no connection. Starting on one of them would switch
    // the library to probe mode with nothing to ping.
    tester.AddSpeaker(nullptr);
    tester.AddSpeaker(product(Speaker::KWD315));
    tester.AddSpeaker(offline);
    EXPECT_FALSE(tester.isMeasuring());
    EXPECT_TRUE(runner->meterRequests().empty());
    tester.AddSpeaker(online);
    EXPECT_EQ(tester.connections().size(), 1u);
}

TEST_F(LatencyTesterTest, TheSinkWritesIntoLivingLoudspeakersOnly)
{
    Speaker* kept = found("KWD315");
    Speaker* gone = found("KWD312");
    // The entries are built while both loudspeakers exist and one is deleted before the report. An
    // entry must therefore notice by itself that its loudspeaker is gone, or the sink would write
    // into freed memory.
    const std::vector<Vorp::LatencyStatistics> entries = { { kept, 21, 160 }, { gone, 5, 5 }, { nullptr, 1, 1 } };
    delete gone;
    Vorp::NetworkLatencyResultSink().reportLatencies(entries);
    EXPECT_EQ(kept->medianLatencyMS(), 21);
    EXPECT_EQ(kept->maximumLatencyMS(), 160);
}

// The system model's run over found loudspeakers, its steps run by the test.
class DiagnosticsRunTest : public LatencyTesterTest
{
protected:
    DiagnosticsRunTest()
    {
        // Intervals this long keep the model's own timers from firing during a test, so only
        // step() moves the run on.
        speakers.setDiagnosticsIntervals(3600000, 3600000);
        // Testers made here share the fixture's statistics and runner record, so what a run did
        // can still be read after its tester is deleted. The counter shows whether a run makes
        // more than one.
        speakers.setLatencyTesterFactory([this](Vorp::INetworkLatencyResultSink* resultSink) {
            ++testersMade;
            return new Vorp::NetworkLatencyTester(
                &statistics, &guids, std::make_unique<RecordingLatencyRunner>(runner), resultSink);
        });
    }

    // Figures are scripted per connection, so the loudspeaker must be found as connected first;
    // its device id then leads to the handle.
    Speaker* measured(const char* productClass, ScriptedStatistics::Figures figures)
    {
        Speaker* speaker = found(productClass, true);
        statistics.script(link.connections[speaker->device()->getDeviceId()], figures);
        return speaker;
    }
    // One step: the statistics tick, then the step's end.
    void step()
    {
        // The tick comes first because it writes the figures into the loudspeakers, from which the
        // step's end makes the record. A stopped run has no tester, and the check lets a test call
        // step() even then.
        if (speakers.latencyTester() != nullptr)
            speakers.latencyTester()->UpdateStatsHandler();
        speakers.diagnosticsStep();
    }
    // Gives each record as one line, "number name median maximum grade", so a whole run compares
    // in a single expectation.
    QStringList records()
    {
        QStringList lines;
        for (SpeakerDiagnostics* record : speakers.diagnosticsRecords())
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(record->number())
                         .arg(record->speaker())
                         .arg(record->median())
                         .arg(record->lmax())
                         .arg(record->quality());
        return lines;
    }

    int testersMade = 0;
};

TEST_F(DiagnosticsRunTest, EachLoudspeakerAloneThenAllTogetherThenTheSystem)
{
    measured("KWD315", { 10, 120 });
    measured("KWD312", { 20, 151 });
    measured("KWD325", { 25, 301 });
    QSignalSpy inDiag(&speakers, &Vorp::SpeakersModeModel::inDiagChanged);
    speakers.runDiags();
    EXPECT_TRUE(speakers.inDiag());
    EXPECT_EQ(inDiag.count(), 1);
    // With three loudspeakers the run takes four steps: one for each alone, checked here before
    // the step ends, and one for all together.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(speakers.latencyTester()->connections().size(), 1u) << "step " << i;
        step();
    }
    EXPECT_EQ(speakers.latencyTester()->connections().size(), 3u) << "the last step measures all at once";
    EXPECT_EQ(records(), (QStringList { "1 KWD315 10 120 Good", "2 KWD312 20 151 Fair", "3 KWD325 25 301 Poor" }));
    // All three records stand by now, but the system record stays empty until the shared step has
    // ended.
    EXPECT_TRUE(speakers.systemDiagnostics()->speaker().isEmpty());
    step();
    EXPECT_FALSE(speakers.inDiag());
    EXPECT_EQ(speakers.systemDiagnostics()->speaker(), QStringLiteral("system"));
    EXPECT_EQ(speakers.systemDiagnostics()->median(), 18) << "the integer mean of 10, 20 and 25";
    // The system's maximum is the largest of 120, 151 and 301, not a mean, so a single slow
    // loudspeaker makes the whole system Poor.
    EXPECT_EQ(speakers.systemDiagnostics()->lmax(), 301);
    EXPECT_EQ(speakers.systemDiagnostics()->quality(), QStringLiteral("Poor"));
    // The same tester serves all four steps; only its connections change.
    EXPECT_EQ(testersMade, 1);
    EXPECT_EQ(runner->probeModes().back(), false);
    EXPECT_EQ(discoveryPauses().back(), "false");
}

TEST_F(DiagnosticsRunTest, StoppingMidwayKeepsTheRecordsSoFarAndGivesNoSystemRecord)
{
    measured("KWD315", { 10, 120 });
    measured("KWD312", { 20, 151 });
    speakers.runDiags();
    step();
    speakers.stopDiags();
    EXPECT_FALSE(speakers.inDiag());
    // The second loudspeaker's step had begun but not ended, so it leaves no record.
    EXPECT_EQ(records(), QStringList { "1 KWD315 10 120 Good" });
    EXPECT_TRUE(speakers.systemDiagnostics()->speaker().isEmpty());
    EXPECT_EQ(speakers.latencyTester(), nullptr);
    EXPECT_EQ(runner->probeModes().back(), false);
    step();
    EXPECT_EQ(records().size(), 1) << "a late step of a stopped run does nothing";
}

TEST_F(DiagnosticsRunTest, ALoudspeakerGoneOrOfflineDoesNotStallTheRun)
{
    Speaker* first = measured("KWD315", { 10, 100 });
    Speaker* gone = measured("KWD312", { 90, 90 });
    found("KWD325"); // not connected: measured by nobody, recorded with what it had
    measured("KWD335", { 30, 200 });
    speakers.runDiags();
    // Deleted after the run has begun, so the run has to cope with a loudspeaker that vanishes
    // from under it.
    delete gone;
    for (int i = 0; i < 3 && speakers.inDiag(); ++i)
        step();
    // The deleted loudspeaker takes neither a record nor a number, so KWD325 moves up to 2.
    EXPECT_EQ(records(), (QStringList { "1 KWD315 10 100 Good", "2 KWD325 0 0 Good", "3 KWD335 30 200 Fair" }));
    step();
    EXPECT_FALSE(speakers.inDiag());
    EXPECT_EQ(speakers.systemDiagnostics()->median(), 13) << "(10 + 0 + 30) / 3, the gone one left out";
    EXPECT_EQ(first->medianLatencyMS(), 10);
}

TEST_F(DiagnosticsRunTest, AConnectionClosedDuringItsStepKeepsItsFigures)
{
    Speaker* speaker = measured("KWD315", { 10, 100 });
    speakers.runDiags();
    // This tick stores 10 and 100 in the loudspeaker before its connection closes.
    speakers.latencyTester()->UpdateStatsHandler();
    runner->close(link.connections[speaker->device()->getDeviceId()]);
    // If the closed connection were still read, the tick inside step() would bring these figures
    // into the record.
    statistics.script(link.connections[speaker->device()->getDeviceId()], { 99, 999 });
    step();
    EXPECT_EQ(records(), QStringList { "1 KWD315 10 100 Good" });
}

// Nothing to measure, or nothing to measure with: the run is over at once,
// with no system record.
TEST_F(DiagnosticsRunTest, WithNothingToMeasureTheRunEndsAtOnce)
{
    // The order of the cases matters. They share one model, and a loudspeaker found for the second
    // would still be there for the first.
    const struct
    {
        const char* name;
        bool withSpeaker;
        bool withApplication;
    } cases[] = { { "no loudspeaker", false, true }, { "no application object", true, false } };
    for (const auto& c : cases) {
        if (c.withSpeaker && speakers.foundSpeakers()->count() == 0)
            measured("KWD315", { 10, 100 });
        // With an empty factory there is a loudspeaker to measure but no tester to do it.
        if (!c.withApplication)
            speakers.setLatencyTesterFactory({});
        QSignalSpy inDiag(&speakers, &Vorp::SpeakersModeModel::inDiagChanged);
        speakers.runDiags();
        EXPECT_FALSE(speakers.inDiag()) << c.name;
        EXPECT_GE(inDiag.count(), 1) << c.name;
        EXPECT_TRUE(speakers.systemDiagnostics()->speaker().isEmpty()) << c.name;
        EXPECT_TRUE(records().isEmpty()) << c.name;
        // A step arriving after such a run must not fill in the system record either.
        speakers.diagnosticsStep();
        EXPECT_TRUE(speakers.systemDiagnostics()->speaker().isEmpty()) << c.name;
    }
}

TEST_F(DiagnosticsRunTest, ClearingForgetsTheRecordsAndTheSummary)
{
    measured("KWD315", { 10, 100 });
    speakers.runDiags();
    // One loudspeaker needs two steps, its own and the shared one, before the system record is
    // filled.
    step();
    step();
    ASSERT_EQ(speakers.systemDiagnostics()->speaker(), QStringLiteral("system"));
    QSignalSpy messages(&speakers, &Vorp::SpeakersModeModel::diagMsgsChanged);
    QSignalSpy summary(&speakers, &Vorp::SpeakersModeModel::systemDiagnosticsChanged);
    // The guarded pointer turns null when the record is deleted, which shows below that clearing
    // frees the records and does not merely drop them from the list.
    QPointer<SpeakerDiagnostics> record = speakers.diagnosticsRecords().value(0);
    speakers.clearDiagMsgs();
    EXPECT_TRUE(records().isEmpty());
    EXPECT_TRUE(speakers.systemDiagnostics()->speaker().isEmpty());
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(summary.count(), 1) << "the screen hides the system row";
    deleteDisposed();
    EXPECT_TRUE(record.isNull());
}

// The run's own timers: one step per loudspeaker and one more.
TEST_F(DiagnosticsRunTest, TheStepTimerRunsTheWholeRun)
{
    measured("KWD315", { 10, 100 });
    measured("KWD312", { 20, 100 });
    // Short intervals replace the fixture's long ones, so the run finishes without any call to
    // step().
    speakers.setDiagnosticsIntervals(20, 5);
    speakers.runDiags();
    // Waiting this way keeps the event loop turning, which the timers need. The limit only bounds
    // a run that never ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !speakers.inDiag(); }, 20000));
    EXPECT_EQ(records().size(), 2);
    EXPECT_EQ(speakers.systemDiagnostics()->speaker(), QStringLiteral("system"));
}

} // namespace

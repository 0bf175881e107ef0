/*
 * Sends firmware images to receivers on loopback addresses and checks how the collection queues,
 * fails, cancels and reports its jobs. A test adds loudspeakers, makes the collection, adds jobs
 * and starts them, in that order, because the port comes from the first receiver and the jobs from
 * the node table. Receivers hold back their answers until allowed, which lets a test stop a
 * transfer midway. The sink gathers progress and completions, with 1.0 for success, 0.0 for
 * failure and device 0 for the end of the whole run.
 */
#include "core/ProtocolLibrary.h"

#include "loudspeakerlink/firmware/FirmwareUpdateCollection.h"

#include "FirmwareReceiver.h"
#include "RecordingFirmwareSink.h"

#include "vexlink3/support/ManualTimerSource.h"
#include "wire/Conversions.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using QuillonAppTest::FirmwareReceiver;
using QuillonAppTest::RecordingFirmwareSink;

class FakeNodeTable : public Vexlink3::IFirmwareNodeTable
{
public:
    // Returns a copy, so a later change to the map shows only in the next lookup. An unknown
    // number gives no node.
    std::optional<Vexlink3::FirmwareNode> FindFirmwareNode(std::uint32_t deviceNumber) const override
    {
        const auto found = nodes.find(deviceNumber);
        if (found == nodes.end())
            return std::nullopt;
        return found->second;
    }
    std::map<std::uint32_t, Vexlink3::FirmwareNode> nodes;
};

// Loudspeakers n = 1, 2 … on 127.0.0.(10 + n), each with a receiver on the
// same free port; the collection's ticks move by hand.
class FirmwareCollectionTest : public ::testing::Test
{
protected:
    static std::string AddressOf(std::uint32_t device) { return "127.0.0." + std::to_string(10 + device); }

    void AddLoudspeakers(std::uint32_t count, const std::string& answer = "OK")
    {
        for (std::uint32_t device = 1; device <= count; ++device) {
            receivers[device] = std::make_unique<FirmwareReceiver>(AddressOf(device), port, answer);
            port = receivers[device]->Port();
            Vexlink3::FirmwareNode node;
            node.deviceNumber = device;
            node.ip = AddressOf(device);
            // Must agree with the IP, since the collection takes no job for a node whose IP
            // differs from its connection.
            node.connectedAddress = Vexlink3::ParseIPv4(node.ip);
            table.nodes[device] = node;
        }
    }

    // Call it after the receivers exist, because the port is copied into the options here.
    void MakeCollection()
    {
        Vexlink3::FirmwareUpdateOptions options;
        options.port = port;
        options.runtime.consolePort = 0;
        // Pauses return at once, so the tests do not sit through them.
        options.runtime.wait = [](std::chrono::milliseconds) {};
        // The collection calls this with its own io context. The test keeps a share of the clock
        // made here, and until that call there is no clock for Tick to move.
        options.timerSource = [this](boost::asio::io_context& io) {
            time = std::make_shared<Vexlink3Test::ManualTime>(io);
            return std::make_unique<Vexlink3Test::ManualTimerSource>(time);
        };
        collection = std::make_unique<Vexlink3::FirmwareUpdateCollection>(table, &sink, options);
    }

    void AddJobs(std::size_t imageBytes)
    {
        // The map runs in ascending device numbers, so with seven loudspeakers 1 to 5 start first
        // and 6 and 7 wait.
        for (const auto& entry : table.nodes)
            collection->AddUpdate(entry.first, std::make_unique<std::istringstream>(std::string(imageBytes, 'x')));
    }

    // Seven 600-byte transfers started; the first five have their first block.
    void StartSevenOfWhichFiveRun()
    {
        AddLoudspeakers(7);
        MakeCollection();
        AddJobs(600);
        ASSERT_EQ(collection->Count(), 7);
        collection->StartAll();
        // The first block proves that a job is really running. An ASSERT leaves only this helper,
        // which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        for (std::uint32_t device = 1; device <= 5; ++device)
            ASSERT_TRUE(receivers[device]->WaitForBlocks(1));
    }

    int Connected() const
    {
        int connected = 0;
        for (const auto& entry : receivers)
            connected += entry.second->Connections();
        return connected;
    }

    // One tick, returned once every job has reported on it.
    void Tick(std::size_t jobs)
    {
        // Counted before the clock moves, or reports that come quickly would be missed. The number
        // of jobs passed must include the queued ones, as they report on each tick too.
        const std::size_t before = sink.ProgressCount();
        ASSERT_TRUE(time->HasPendingWait());
        time->Advance(std::chrono::milliseconds(2000));
        // The next wait is armed on the io thread before the sinks run.
        ASSERT_TRUE(sink.WaitForProgress(before + jobs));
    }

    std::uint16_t port = 0;
    std::map<std::uint32_t, std::unique_ptr<FirmwareReceiver>> receivers;
    FakeNodeTable table;
    RecordingFirmwareSink sink;
    std::shared_ptr<Vexlink3Test::ManualTime> time;
    // Declared last and so destroyed first, while the table, the sink and the receivers it works
    // with still exist.
    std::unique_ptr<Vexlink3::FirmwareUpdateCollection> collection;
};

TEST_F(FirmwareCollectionTest, FiveRunAtOnceAndTheRestStartAsOthersEnd)
{
    ASSERT_NO_FATAL_FAILURE(StartSevenOfWhichFiveRun());
    EXPECT_EQ(Connected(), 5);

    receivers[1]->AllowAll();
    // One finished transfer frees one place: device 6 connects and 7 must still wait until device
    // 2 has finished as well.
    ASSERT_TRUE(receivers[6]->WaitForConnections(1));
    EXPECT_EQ(receivers[7]->Connections(), 0);
    receivers[2]->AllowAll();
    ASSERT_TRUE(receivers[7]->WaitForConnections(1));
    for (auto& entry : receivers)
        entry.second->AllowAll();
    // Seven jobs and the closing report for device 0 make eight.
    ASSERT_TRUE(sink.WaitForCompletions(8));

    const auto completions = sink.Completions();
    EXPECT_EQ(completions.back().deviceID, 0u);
    EXPECT_EQ(completions.back().value, 1.0);
    for (std::size_t i = 0; i + 1 < completions.size(); ++i)
        EXPECT_EQ(completions[i].value, 1.0) << "device " << completions[i].deviceID;
    for (auto& entry : receivers) {
        // 600 bytes go out as 256 + 256 + 88, so the last block is short and not padded.
        EXPECT_EQ(entry.second->Blocks(), (std::vector<std::size_t> { 256, 256, 88 }));
        EXPECT_EQ(entry.second->Image(), std::string(600, 'x'));
    }
    EXPECT_EQ(collection->Count(), 0);
}

TEST_F(FirmwareCollectionTest, AWrongAnswerFailsOnlyThatLoudspeaker)
{
    AddLoudspeakers(1, "NO");
    // Added by hand, because AddLoudspeakers counts from 1 again and would replace the receiver
    // that answers "NO".
    receivers[2] = std::make_unique<FirmwareReceiver>(AddressOf(2), port);
    table.nodes[2] = table.nodes[1];
    table.nodes[2].deviceNumber = 2;
    table.nodes[2].ip = AddressOf(2);
    table.nodes[2].connectedAddress = Vexlink3::ParseIPv4(AddressOf(2));
    MakeCollection();
    AddJobs(600);
    collection->StartAll();
    for (auto& entry : receivers)
        entry.second->AllowAll();
    ASSERT_TRUE(sink.WaitForCompletions(3));
    std::map<std::uint32_t, double> result;
    for (const auto& report : sink.Completions())
        result[report.deviceID] = report.value;
    // The closing report is 1.0 although loudspeaker 1 failed, so it tells that the run ended and
    // not that each job succeeded.
    EXPECT_EQ(result, (std::map<std::uint32_t, double> { { 0, 1.0 }, { 1, 0.0 }, { 2, 1.0 } }));
}

TEST_F(FirmwareCollectionTest, AStartedJobWithoutProgressFailsAfterFifteenTicks)
{
    AddLoudspeakers(1);
    MakeCollection();
    AddJobs(600);
    collection->StartAll();
    ASSERT_TRUE(receivers[1]->WaitForBlocks(1));
    // The first block has arrived but is never answered, so nothing moves. Fourteen ticks of 2
    // seconds make 28 and must not fail the job; the fifteenth, at 30, does.
    for (int tick = 0; tick < 14; ++tick)
        Tick(1);
    EXPECT_TRUE(sink.Completions().empty());
    Tick(1);
    ASSERT_TRUE(sink.WaitForCompletions(2));
    EXPECT_EQ(sink.Completions()[0].deviceID, 1u);
    EXPECT_EQ(sink.Completions()[0].value, 0.0);
    EXPECT_EQ(sink.Completions()[1].deviceID, 0u);
}

TEST_F(FirmwareCollectionTest, AnUnreachableLoudspeakerFailsAtOnce)
{
    Vexlink3::FirmwareNode node;
    node.deviceNumber = 4;
    node.ip = "127.0.0.99";
    node.connectedAddress = Vexlink3::ParseIPv4(node.ip);
    table.nodes[4] = node;
    AddLoudspeakers(0);
    // The temporary receiver serves only to learn a free port and is gone when the statement ends.
    // Nothing in this test listens on 127.0.0.99.
    port = FirmwareReceiver(AddressOf(1), 0).Port();
    MakeCollection();
    AddJobs(600);
    collection->StartAll();
    ASSERT_TRUE(sink.WaitForCompletions(2));
    EXPECT_EQ(sink.Completions()[0].deviceID, 4u);
    EXPECT_EQ(sink.Completions()[0].value, 0.0);
}

TEST_F(FirmwareCollectionTest, JobsMakingEqualProgressBothSurvive)
{
    AddLoudspeakers(2);
    MakeCollection();
    // Twenty blocks, against eighteen rounds below that release one each. Nineteen have arrived
    // when the loop ends, so the transfers outlast the fifteen ticks without finishing early.
    AddJobs(256 * 20);
    collection->StartAll();
    std::size_t blocks = 1;
    for (int tick = 0; tick < 18; ++tick) {
        for (auto& entry : receivers) {
            ASSERT_TRUE(entry.second->WaitForBlocks(blocks));
            entry.second->Allow(1);
        }
        ++blocks;
        // The next block must be there before the tick, so that each tick finds progress since the
        // one before.
        for (auto& entry : receivers)
            ASSERT_TRUE(entry.second->WaitForBlocks(blocks));
        Tick(2);
    }
    EXPECT_TRUE(sink.Completions().empty());
    for (auto& entry : receivers)
        entry.second->AllowAll();
    ASSERT_TRUE(sink.WaitForCompletions(3));
    for (const auto& report : sink.Completions())
        EXPECT_EQ(report.value, 1.0) << "device " << report.deviceID;
}

TEST_F(FirmwareCollectionTest, QueuedJobsDoNotStallAndStartWhenTheRunningOnesFail)
{
    ASSERT_NO_FATAL_FAILURE(StartSevenOfWhichFiveRun());
    // The five running jobs get no answer and fail on the fifteenth tick. The two queued ones see
    // the same ticks, but waiting for a place does not count as a stall.
    for (int tick = 0; tick < 15; ++tick)
        Tick(7);
    ASSERT_TRUE(sink.WaitForCompletions(5));
    ASSERT_TRUE(receivers[6]->WaitForConnections(1));
    ASSERT_TRUE(receivers[7]->WaitForConnections(1));
    for (const auto& report : sink.Completions())
        EXPECT_TRUE(report.deviceID <= 5 && report.value == 0.0) << "device " << report.deviceID;
    receivers[6]->AllowAll();
    receivers[7]->AllowAll();
    // Five failures, two successes and the closing report.
    ASSERT_TRUE(sink.WaitForCompletions(8));
    EXPECT_EQ(sink.Completions().back().deviceID, 0u);
}

TEST_F(FirmwareCollectionTest, CancelAllReturnsWithQueuedAndRunningJobs)
{
    ASSERT_NO_FATAL_FAILURE(StartSevenOfWhichFiveRun());
    collection->CancelAll();
    EXPECT_EQ(collection->Count(), 0);
    const auto completions = sink.Completions();
    // Read straight after CancelAll without waiting, so the seven failures must be in by the time
    // it returns. There is no closing report for device 0.
    ASSERT_EQ(completions.size(), 7u);
    for (const auto& report : completions)
        EXPECT_EQ(report.value, 0.0) << "device " << report.deviceID;
    // A second call with nothing left, and then the destructor, must also return.
    collection->CancelAll();
    collection.reset();
}

TEST_F(FirmwareCollectionTest, CancelAllIsBoundedWhenAnEndNeverComes)
{
    AddLoudspeakers(1);
    Vexlink3::FirmwareUpdateOptions options;
    options.port = port;
    options.runtime.consolePort = 0;
    // A waiter that returns at once stands for ends that never come.
    std::chrono::milliseconds waited { -1 };
    options.waiter = [&](std::condition_variable&, std::unique_lock<std::mutex>&, std::chrono::milliseconds bound,
                         const std::function<bool()>&) { waited = bound; };
    collection = std::make_unique<Vexlink3::FirmwareUpdateCollection>(table, &sink, options);
    AddJobs(600);
    collection->StartAll();
    ASSERT_TRUE(receivers[1]->WaitForBlocks(1));
    collection->CancelAll();
    // Cancelling waits at most 5 seconds for the ends and then drops the job anyway, so the count
    // is 0.
    EXPECT_EQ(waited, std::chrono::milliseconds(5000));
    EXPECT_EQ(collection->Count(), 0);
}

TEST_F(FirmwareCollectionTest, NoJobForAnEmptyImageOrAnUncheckedTarget)
{
    AddLoudspeakers(1);
    MakeCollection();
    struct Case
    {
        const char* name;
        std::string ip;
        std::optional<std::uint32_t> connectedAddress;
        std::string image;
        // Only the empty image is reported as a failed job. A target that does not pass the check
        // is turned down without a report.
        bool reportsFailure;
    };
    const Case cases[] = {
        { "empty image", AddressOf(1), Vexlink3::ParseIPv4(AddressOf(1)), "", true },
        { "no IP", "", Vexlink3::ParseIPv4(AddressOf(1)), "abc", false },
        { "IP elsewhere than the connection", "127.0.0.50", Vexlink3::ParseIPv4(AddressOf(1)), "abc", false },
        { "not connected", AddressOf(1), std::nullopt, "abc", false },
        { "unreadable IP", "127.0.0", Vexlink3::ParseIPv4(AddressOf(1)), "abc", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.nodes[1].ip = c.ip;
        table.nodes[1].connectedAddress = c.connectedAddress;
        // The sink keeps the reports of earlier rows, so each row looks at the growth alone.
        const std::size_t before = sink.Completions().size();
        collection->AddUpdate(1, std::make_unique<std::istringstream>(c.image));
        EXPECT_EQ(collection->Count(), 0);
        EXPECT_EQ(sink.Completions().size(), before + (c.reportsFailure ? 1 : 0));
    }
    // Number 2 is not in the table, so the lookup finds no node and no job is made.
    collection->AddUpdate(2, std::make_unique<std::istringstream>("abc"));
    EXPECT_EQ(collection->Count(), 0);
}

} // namespace

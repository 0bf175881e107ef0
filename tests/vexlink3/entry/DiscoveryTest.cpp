/*
 * Checks when the discovery of CVexlink3DLL sends its request and to which addresses, without real
 * time passing. An injected wait function records the limit of each wait and normally returns at
 * once, so cycles run ahead until a test parks one. A RecordingLibrary keeps the datagrams sent.
 * Tests set the park and during hooks before Start, block until a given number of waits is
 * recorded, then compare limits and addresses.
 */
#include "entry/CVexlink3DLL.h"

#include "../support/RecordingLibrary.h"

#include <gtest/gtest.h>

#include <condition_variable>

using namespace Vexlink3;

namespace {

using Sent = std::vector<std::pair<std::uint32_t, std::string>>;
const std::uint32_t Limited = 0xFFFFFFFFu;
// The recorded datagrams show a send to the subnet's broadcast under this value.
const std::uint32_t Subnet = 0;
const std::uint32_t AccessPoint = CVexlink3DLL::AccessPointAddress;

// A device-side entry object on the recording runtime whose discovery
// waits are recorded: a timed wait returns at once as if its time passed,
// unless the test parks it (then it lasts until woken or stopped).
class DiscoveryTest : public ::testing::Test
{
protected:
    void Start()
    {
        CVexlink3DLL::Options options;
        // Reads the member when called, so a library replaced between two entries is picked up.
        // The fixture keeps ownership.
        options.makeLibrary = [this] { return library.get(); };
        options.discoveryWait = [this](std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                                    std::chrono::milliseconds limit, const std::function<bool()>& done) {
            // The largest duration stands for a wait without limit; it is recorded as -1 to stand
            // apart from real intervals.
            const long long recorded = limit == std::chrono::milliseconds::max() ? -1 : limit.count();
            std::size_t index = 0;
            {
                // The list has its own mutex because the test thread reads it, while the lock
                // passed in belongs to the entry.
                std::lock_guard<std::mutex> guard(mutex);
                waits.push_back(recorded);
                // Taken after the push, so the first wait has index 1.
                index = waits.size();
            }
            changed.notify_all();
            if (during) {
                // As the condition's own wait does, the lock is free meanwhile.
                lock.unlock();
                during(index);
                lock.lock();
            }
            // A wait without limit must really block, or discovery would spin while paused. A
            // parked wait has no timeout either and ends only when done() holds.
            if (recorded < 0 || (park && park(index, recorded)))
                condition.wait(lock, done);
        };
        entry = std::make_unique<CVexlink3DLL>(CVexlink3DLLCallbacks(), options);
        entry->AddNetwork(0x0A000001u, 3804, 0xFFFFFF00u);
        ASSERT_TRUE(entry->Start(false, nullptr, nullptr, nullptr));
    }

    void WaitForWaits(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // At least, not exactly: discovery may already have gone further by the time this thread
        // wakes.
        changed.wait(lock, [&] { return waits.size() >= count; });
    }
    std::vector<long long> Waits()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return waits;
    }
    std::vector<std::uint32_t> Addresses()
    {
        std::vector<std::uint32_t> addresses;
        for (const auto& datagram : library->Datagrams()) {
            // Each datagram is also checked for its content, so the tests need to compare only
            // addresses.
            EXPECT_EQ(datagram.second, CVexlink3DLL::DiscoveryRequest());
            addresses.push_back(datagram.first);
        }
        return addresses;
    }

    std::unique_ptr<Vexlink3Test::RecordingLibrary> library = std::make_unique<Vexlink3Test::RecordingLibrary>();
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<long long> waits;
    std::function<bool(std::size_t index, long long limit)> park;
    std::function<void(std::size_t index)> during;
    // Declared last: the entry goes before the runtime it uses.
    std::unique_ptr<CVexlink3DLL> entry;
};

} // namespace

TEST_F(DiscoveryTest, TheRequestNamesEveryDiscoveryKey)
{
    EXPECT_EQ(CVexlink3DLL::DiscoveryRequest(),
        "Disco^VexlinkVersion^FirmwareVersion^IP^Port^Name^MAC^Classname^Node^SubnetMask^Gateway^Dhcp^DeviceState"
        "^Guid\n");
}

TEST_F(DiscoveryTest, EightCyclesTwoSecondsApartThenEveryNineteen)
{
    // Holds discovery at the twentieth wait, so both lists stand still while they are compared.
    park = [](std::size_t index, long long) { return index >= 20; };
    Start();
    WaitForWaits(20);
    // Per cycle: the subnet's broadcast, a second, the limited broadcast;
    // between cycles the interval.
    std::vector<long long> expected { 1000 };
    for (int cycle = 1; cycle < 8; ++cycle)
        expected.insert(expected.end(), { 2000, 1000 });
    expected.insert(expected.end(), { 19000, 1000, 19000, 1000, 19000 });
    EXPECT_EQ(Waits(), expected);
    std::vector<std::uint32_t> addresses;
    // The twentieth wait is the interval after the tenth cycle, so ten full cycles have been sent.
    for (int cycle = 0; cycle < 10; ++cycle)
        addresses.insert(addresses.end(), { Subnet, Limited });
    EXPECT_EQ(Addresses(), addresses);
}

TEST_F(DiscoveryTest, PausingSkipsCyclesAndResumingSendsAtOnce)
{
    struct Case
    {
        const char* name;
        std::size_t pauseDuringWait; // 1: the second within cycle 0; 2: the interval after it
        std::vector<std::uint32_t> beforeResume;
    };
    const Case cases[] = {
        { "paused between the sends of a cycle", 1, { Subnet } },
        { "paused while waiting for the next cycle", 2, { Subnet, Limited } },
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        // The old entry must be gone before its library is replaced and the waits are cleared,
        // since it may still be using both.
        entry.reset();
        library = std::make_unique<Vexlink3Test::RecordingLibrary>();
        waits.clear();
        const std::size_t pauseAt = step.pauseDuringWait;
        // Runs inside the chosen wait, so the pause lands at an exact point of the cycle and not
        // at a moment that depends on thread timing.
        during = [this, pauseAt](std::size_t index) {
            if (index == pauseAt)
                entry->PauseDiscovery(true);
        };
        // After resuming: park at the next cycle's first wait.
        park = [pauseAt](std::size_t index, long long) { return index > pauseAt + 1; };
        Start();
        // The wait after the paused one is the unlimited one. With the pause in wait 1 this is
        // wait 2, and only the subnet send has gone out.
        WaitForWaits(pauseAt + 1);
        EXPECT_EQ(Waits().back(), -1); // paused: no time limit
        EXPECT_EQ(Addresses(), step.beforeResume);
        // Unpausing what is not paused changes nothing; resuming sends.
        entry->PauseDiscovery(false);
        WaitForWaits(pauseAt + 2);
        std::vector<std::uint32_t> after = step.beforeResume;
        // A resumed discovery begins a new cycle with the subnet send; it does not pick up the
        // limited broadcast that the pause cut off.
        after.push_back(Subnet);
        EXPECT_EQ(Addresses(), after);
    }
}

TEST_F(DiscoveryTest, DiscoverNowAddsTheAccessPointAddressToEveryLaterCycle)
{
    // Parks only the intervals between cycles; the one-second waits within a cycle pass at once.
    park = [](std::size_t, long long limit) { return limit >= 2000; };
    Start();
    // Wait 1 lies between the two sends of the first cycle, and wait 2 is the parked interval
    // after it.
    WaitForWaits(2);
    entry->DiscoverNow(true);
    // With the access point address a cycle has three sends and so three waits: two between the
    // sends and the interval, which brings the count from 2 to 5.
    WaitForWaits(5);
    EXPECT_EQ(Addresses(), (std::vector<std::uint32_t> { Subnet, Limited, AccessPoint, Subnet, Limited }));
    // Resuming starts another cycle without a new DiscoverNow call, and the access point address
    // still comes first in it.
    entry->PauseDiscovery(true);
    entry->PauseDiscovery(false);
    WaitForWaits(8);
    EXPECT_EQ(Addresses(),
        (std::vector<std::uint32_t> { Subnet, Limited, AccessPoint, Subnet, Limited, AccessPoint, Subnet, Limited }));
}

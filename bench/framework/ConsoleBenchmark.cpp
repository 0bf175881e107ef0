// Console paths on a device of about 30 objects and 300 SVs: a value set
// through a resolved path, fresh and reused, against the device interface's
// own set on the resolved address; a quoted get through the interpreter
// against resolving and getting directly.
#include "FixtureDevice.h"
#include "objects/VexInterface.h"
#include "scripting/Console.h"
#include "scripting/ConsolePath.h"
#include "scripting/ConsolePathElement.h"
#include "scripting/SvPathElement.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace TQ2;
using FrameworkTest::FixtureClasses;

namespace {

const std::string meterPath = R"(\\Node\Output Meters\SV\XLR_In1)";
const std::string gainPath = R"(\\Node\Output Gain\SV\Channel_1_Gain)";
constexpr std::uint16_t BlockClass = 110;
// Twelve SVs in each of the 25 blocks make 300 of the 305 in the device, so changing either
// constant changes the load that all the figures here refer to.
constexpr int svsPerBlock = 12;
constexpr int blocks = 25;

// The fixture classes and a class of twelve SVs, registered while it lives.
class BenchClasses : public FixtureClasses
{
public:
    BenchClasses()
    {
        // All names are in place before the next loop takes any c_str(), since a growing vector
        // can move its strings and leave earlier pointers dangling. As a member, the vector keeps
        // them valid for the life of the object.
        for (int i = 1; i <= svsPerBlock; ++i)
            m_names.push_back("Level_" + std::to_string(i));
        FrameworkTest::TestClassStructure block(BlockClass);
        // SV ids start at 1 and match the names: i = 0 gives id 1 and Level_1, i = 11 gives id 12
        // and Level_12.
        for (int i = 0; i < svsPerBlock; ++i)
            block.steps.push_back(sv(static_cast<std::uint16_t>(i + 1), m_names[i].c_str()));
        registerProcessingObjectClass(BlockClass, "Block", block);
    }
    // The body runs before m_names is destroyed, so the names outlast the registration. Each
    // benchmark declares its device after this object, so the device is destroyed while the class
    // is still registered.
    ~BenchClasses() { unregisterProcessingObjectClass(BlockClass); }

private:
    std::vector<std::string> m_names;
};

// The fixture device with 25 blocks beside its objects: 31 objects and 305
// SVs.
std::unique_ptr<Device> benchDevice()
{
    auto device = FrameworkTest::makeFixtureDevice();
    VD* vd = device->getNode().getNodeVD();
    for (std::uint32_t id = 10; id < 10 + blocks; ++id)
        FixtureClasses::child(*vd, id, BlockClass, ("Block " + std::to_string(id)).c_str());
    return device;
}

void BM_SetSVTextOnTheAddress(benchmark::State& state)
{
    BenchClasses classes;
    auto device = benchDevice();
    Console console(&device->getInterface(), false);
    // Resolved once, outside the timed loop, and held by value because the temporary path element
    // is gone at the end of this statement.
    const LocalSVAddress address = SvPathElement(console, meterPath).getAddress();
    VexInterface& vex = device->getInterface();
    for (auto _ : state)
        vex.setSVText(address, "-12.5", *console.getAddress());
}
BENCHMARK(BM_SetSVTextOnTheAddress);

void BM_ResolveIntoAFreshPathAndSet(benchmark::State& state)
{
    BenchClasses classes;
    auto device = benchDevice();
    Console console(&device->getInterface(), false);
    for (auto _ : state) {
        // Declared inside the loop, so building and destroying the path count towards each pass.
        ConsolePath path;
        console.resolvePath(meterPath, path);
        path.top()->set("-12.5");
    }
}
BENCHMARK(BM_ResolveIntoAFreshPathAndSet);

void BM_ResolveIntoAReusedPathAndSet(benchmark::State& state)
{
    BenchClasses classes;
    auto device = benchDevice();
    Console console(&device->getInterface(), false);
    // Kept across passes, so the gap to the fresh version shows what building a new path each time
    // costs.
    ConsolePath path;
    for (auto _ : state) {
        console.resolvePath(meterPath, path);
        path.top()->set("-12.5");
    }
}
BENCHMARK(BM_ResolveIntoAReusedPathAndSet);

void BM_ResolveAndGet(benchmark::State& state)
{
    BenchClasses classes;
    auto device = benchDevice();
    Console console(&device->getInterface(), false);
    ConsolePath path;
    VexString reply;
    for (auto _ : state) {
        // Emptied so that no pass starts with the previous reply; the string object itself is
        // reused, while execute() returns a new one each time.
        reply.clear();
        console.resolvePath(gainPath, path);
        path.top()->get(gainPath, false, reply, "");
        benchmark::DoNotOptimize(reply.data());
    }
}
BENCHMARK(BM_ResolveAndGet);

void BM_ExecuteQuotedGet(benchmark::State& state)
{
    BenchClasses classes;
    auto device = benchDevice();
    Console console(&device->getInterface(), false);
    // The path has a space in "Output Gain", so quotes hold it together as one argument. The line
    // is joined here to keep that work out of the timing.
    const std::string line = "get \"" + gainPath + "\"";
    for (auto _ : state) {
        std::string reply = console.execute(line);
        benchmark::DoNotOptimize(reply.data());
    }
}
BENCHMARK(BM_ExecuteQuotedGet);

} // namespace

// A set of a 1 × 1 float control through its device abstraction, with one
// listener and the report climbing one object to a root that ends it, against
// one map lookup, one store into a vector and the same number of virtual calls.
#include "AllocationCounter.h"
#include "TestRoot.h"
#include "definitions/DeviceAbstractionInterface.h"
#include "objects/DAParameterListener.h"
#include "objects/DeviceAbstraction.h"
#include "objects/VexObject.h"

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

using namespace TQ2;

namespace {

// Ends the climb without keeping a record of it.
class QuietRoot : public FrameworkTest::TestRoot
{
public:
    void onChildParameterChange(
        VexObject*, std::uint32_t, std::uint32_t, const DAParameterIndex&, DAParameterBase*) override
    {
        ++reports;
    }
    int reports = 0;
};

class Listener : public DAParameterListener
{
public:
    void onParameterChange(DAParameterBase&, const DAParameterIndex&, bool) override { ++heard; }
    int heard = 0;
};

void BM_SetParameterFromDouble(benchmark::State& state)
{
    QuietRoot root;
    auto* object = new VexObject(10, 100, "Gain");
    root.addChild(object);
    DeviceAbstractionInterface interface(7, "Gain");
    interface.addParameterDefinition(
        new DAParameterDefinition<float>(0x70001, "p_Gain", 0, -1000, 1000, 0, 1, 1, "", ""));
    DeviceAbstraction da(3, "Gain", interface, nullptr);
    da.setParentPO(object);
    Listener listener;
    da.getParameter(0x70001)->addListener(&listener);
    const DAParameterIndex element(0, 0);
    double value = 0;
    const FrameworkTest::AllocationCounter counter;
    for (auto _ : state) {
        value = value > 900 ? 0 : value + 1;
        da.setParameterFromDouble(0x70001, value, element);
    }
    state.counters["allocs/iter"]
        = benchmark::Counter(static_cast<double>(counter.allocations()), benchmark::Counter::kAvgIterations);
    da.getParameter(0x70001)->removeListener(&listener);
}
BENCHMARK(BM_SetParameterFromDouble);

// The baseline: the nine virtual calls such a set makes (conversion,
// listener, change handling, refresh, lock test, apply, report, climb, root),
// one ordered-map lookup and one store into a vector of floats.
struct Hop
{
    virtual ~Hop() = default;
    // Kept out of line, as the calls through the object model are.
    __attribute__((noinline)) virtual int call(int x) { return x + 1; }
};

void BM_VirtualCallsMapLookupAndStore(benchmark::State& state)
{
    Hop hop;
    Hop* target = &hop;
    benchmark::DoNotOptimize(target);
    std::map<std::uint32_t, int> table;
    for (std::uint32_t id = 0; id < 6; ++id)
        table[0x70001 + id] = static_cast<int>(id);
    std::vector<float> values(1);
    int x = 0;
    for (auto _ : state) {
        x += table.find(0x70001 + static_cast<std::uint32_t>(x & 3))->second;
        values[0] = static_cast<float>(x);
        for (int i = 0; i < 9; ++i)
            x = target->call(x);
        benchmark::DoNotOptimize(values.data());
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_VirtualCallsMapLookupAndStore);

} // namespace

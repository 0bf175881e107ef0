// A notified set four levels below the root, with one callback filtered to
// the SV on its object and two unfiltered ones on the root, alone and inside
// a whole device, against the same number of virtual calls and one map
// lookup; and a node record written and read back against a memcpy.
#include "FakeSVDefinition.h"
#include "FixtureDevice.h"
#include "TestRoot.h"
#include "objects/DeviceListener.h"
#include "objects/ObjectCallback.h"
#include "statevariables/SV.h"

#include <benchmark/benchmark.h>

#include "values/VexMemoryStream.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <new>

using namespace TQ2;
using FrameworkTest::FixtureClasses;

namespace {
std::size_t allocations = 0;
}

// Counts allocations; malloc and free pair up behind new and delete, which the
// compiler cannot see through its replaced operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

class Counter : public ObjectCallback
{
public:
    Counter(std::uint16_t svId, bool filtered)
        : m_svId(svId)
        , m_filtered(filtered)
    { }
    void onSVChange(VexObject*, SVBase*, bool, const GlobalAddress&) override { ++changes; }
    bool isSvFiltered() const override { return m_filtered; }
    std::uint16_t getSvId() const override { return m_svId; }
    int changes = 0;

private:
    std::uint16_t m_svId;
    bool m_filtered;
};

void BM_NotifiedSetFourLevelsDown(benchmark::State& state)
{
    FrameworkTest::TestRoot root(0);
    root.setEnableCheck(true);
    VexObject* parent = &root;
    for (std::uint32_t id = 1; id <= 4; ++id) {
        auto* child = new VexObject(id, 100, "Level" + std::to_string(id));
        parent->addChild(child);
        parent = child;
    }
    root.setEnableCheck(true);
    FakeDefinition<float> definition;
    definition.owner = parent;
    definition.max = 1000;
    auto* sv = new SV<float>(definition, 7);
    parent->addSv(sv);
    Counter filtered(7, true);
    Counter first(0, false);
    Counter second(0, false);
    parent->addCallback(&filtered);
    root.addCallback(&first);
    root.addCallback(&second);
    const InternalAddress requester;
    float value = 0;
    const std::size_t before = allocations;
    for (auto _ : state) {
        value = value > 900 ? 0 : value + 1;
        sv->setValue(value, requester, true);
    }
    state.counters["allocs/iter"]
        = benchmark::Counter(static_cast<double>(allocations - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NotifiedSetFourLevelsDown);

// The same set four levels below the virtual device of a whole device, with
// one listener on the device.
class CountingListener : public DeviceListener
{
public:
    void onSVChange(Device&, VD*, VexObject*, SVBase*, bool, const GlobalAddress&) override { ++changes; }
    int changes = 0;
};

void BM_NotifiedSetInDevice(benchmark::State& state)
{
    FixtureClasses classes;
    auto device = FrameworkTest::makeFixtureDevice();
    VD* vd = device->getNode().getNodeVD();
    VexObject* shelf = vd->getChild(FixtureClasses::ShelfId, internalRequester);
    VexObject* deepest = FixtureClasses::child(*shelf, 6, FixtureClasses::ShelfClass, "Deepest");
    device->getNode().setEnableCheck(true);
    SVBase* sv = deepest->getSV(1, internalRequester);
    Counter filtered(1, true);
    Counter first(0, false);
    Counter second(0, false);
    CountingListener listener;
    deepest->addCallback(&filtered);
    vd->addCallback(&first);
    vd->addCallback(&second);
    device->addListener(&listener);
    short value = 0;
    const std::size_t before = allocations;
    for (auto _ : state) {
        value = value > 900 ? 0 : static_cast<short>(value + 1);
        sv->setDisplayValue(value, internalRequester, true);
    }
    state.counters["allocs/iter"]
        = benchmark::Counter(static_cast<double>(allocations - before), benchmark::Counter::kAvgIterations);
    vd->removeCallback(&first);
    vd->removeCallback(&second);
    deepest->removeCallback(&filtered);
}
BENCHMARK(BM_NotifiedSetInDevice);

// The baseline: the virtual calls such a set makes (hooks, walks, climbs,
// callbacks: about 30) and one ordered-map lookup.
struct Hop
{
    virtual ~Hop() = default;
    // Kept out of line, as the calls through the object model are.
    __attribute__((noinline)) virtual int call(int x) { return x + 1; }
};

void BM_VirtualCallsAndMapLookup(benchmark::State& state)
{
    Hop hop;
    Hop* target = &hop;
    benchmark::DoNotOptimize(target);
    std::map<std::uint16_t, int> table;
    for (std::uint16_t id = 0; id < 16; ++id)
        table[id] = id;
    int x = 0;
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i)
            x = target->call(x);
        x += table.find(static_cast<std::uint16_t>(x & 15))->second;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_VirtualCallsAndMapLookup);

// The record of a 50-object node written and read back, against a memcpy of
// as many bytes.
// The fixture device with objects added up to 50 in all (the VD included).
std::unique_ptr<Device> fiftyObjectDevice()
{
    auto device = FrameworkTest::makeFixtureDevice();
    VD* vd = device->getNode().getNodeVD();
    for (std::uint32_t id = 10; id < 10 + 44; ++id)
        FixtureClasses::child(*vd, id, FixtureClasses::ShelfClass, ("Shelf " + std::to_string(id)).c_str());
    return device;
}

std::size_t recordSize(Device& device)
{
    VexMemoryStream stream(1 << 16);
    device.getNode().writeToStream(stream);
    return stream.size();
}

void BM_WriteNode(benchmark::State& state)
{
    FixtureClasses classes;
    auto device = fiftyObjectDevice();
    const std::size_t size = recordSize(*device);
    for (auto _ : state) {
        VexMemoryStream stream(static_cast<unsigned>(size));
        device->getNode().writeToStream(stream);
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WriteNode);

void BM_ReadNode(benchmark::State& state)
{
    FixtureClasses classes;
    FrameworkTest::RecordFactory factory;
    auto device = fiftyObjectDevice();
    VexMemoryStream record(1 << 16);
    device->getNode().writeToStream(record);
    Device copy(2, 0, 0, "Copy");
    for (auto _ : state) {
        VexMemoryStream stream(static_cast<unsigned>(record.size()));
        stream.write(record.data(), static_cast<unsigned>(record.size()));
        copy.getNode().readFromStream(stream);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * record.size()));
}
BENCHMARK(BM_ReadNode);

void BM_MemcpyOfTheRecord(benchmark::State& state)
{
    FixtureClasses classes;
    auto device = fiftyObjectDevice();
    const std::size_t size = recordSize(*device);
    std::vector<char> from(size, 1);
    std::vector<char> to(size);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_MemcpyOfTheRecord);

} // namespace

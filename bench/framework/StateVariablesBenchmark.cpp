// State-variable sets, positions and texts against the same law calls made
// directly. The owner answers at once, with the enable check on; the
// requester is the internal one.
#include "FakeSVDefinition.h"
#include "TestRoot.h"
#include "laws/ControlLawRegistry.h"
#include "objects/VexObject.h"
#include "statevariables/SV.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace TQ2;

namespace {

// An owner whose hooks answer at once (no callbacks to walk, no climb).
class QuietOwner : public FrameworkTest::TestRoot
{
public:
    QuietOwner()
        : FrameworkTest::TestRoot(1)
    { }
    // Leaves the proposed value as it is, so what the benchmark passes in is not altered by the
    // owner.
    void validateSVChange(SVBase*, VexValue&, const GlobalAddress&) override { }
    void onSVChange(SVBase*, bool, const GlobalAddress&) override { }
};

// Member order matters: the definition takes the law's address and the SV is built from the
// definition. Destruction runs in reverse, so the SV goes before the definition, owner and law it
// was set up with.
struct Fixture
{
    Fixture()
        : law(unitsDecibel, -120, 10, OutValue<float>(-120, "-inf"))
        , definition(&law)
    {
        law.getStringFormat().setPrecision(1);
        law.labelAdder();
        owner.setEnableCheck(true);
        // Owner, range and flags are filled in before the SV is constructed from the definition at
        // the end. The range -120 to 10 is repeated as literals in the direct law calls, so a
        // change here must be made there too.
        definition.owner = &owner;
        definition.min = -120;
        definition.max = 10;
        definition.instanceFlags = SVInstanceEnabled | SVInstanceUseMinOut;
        sv = std::make_unique<SV<float>>(definition, 1);
    }

    ControlLaw<float> law;
    QuietOwner owner;
    FakeDefinition<float> definition;
    std::unique_ptr<SV<float>> sv;
    InternalAddress requester;
};

std::vector<float> values()
{
    std::vector<float> out;
    // Gives -119.5 to 8.5 in steps of 1, all inside -120 to 10 and never on the -120 end.
    // Neighbours differ, also where the index wraps from 1023 (0.5) to 0 (-119.5), so each set
    // brings a new value.
    for (int i = 0; i < 1024; ++i)
        out.push_back(-119.5f + static_cast<float>(i % 129));
    return out;
}

// A store through one virtual call, as the baseline of a set.
struct Store
{
    virtual ~Store() = default;
    virtual void store(float v) { value = v; }
    float value = 0;
};

void BM_SV_SetValueNotified(benchmark::State& state)
{
    Fixture f;
    const auto v = values();
    std::size_t i = 0;
    for (auto _ : state)
        f.sv->setValue(v[i++ & 1023], f.requester, true);
}
BENCHMARK(BM_SV_SetValueNotified);

void BM_Law_ClampValidateStore(benchmark::State& state)
{
    Fixture f;
    const auto v = values();
    Store store;
    Store* target = &store;
    // Hides where the pointer leads, so the compiler cannot turn the virtual store into a direct
    // or inlined one.
    benchmark::DoNotOptimize(target);
    std::size_t i = 0;
    for (auto _ : state) {
        // A copy, because clamp and validate are given a modifiable variable and the table must
        // stay the same for later passes.
        float x = v[i++ & 1023];
        f.law.clamp(-120, 10, true, false, x);
        f.law.validate(-120, 10, true, false, x);
        target->store(x);
    }
}
BENCHMARK(BM_Law_ClampValidateStore);

void BM_SV_Positions(benchmark::State& state)
{
    Fixture f;
    std::size_t i = 0;
    for (auto _ : state) {
        // Positions run from 0 to 1023/1024 and never reach 1; a count of 512 gives 0.5. The read
        // that follows sees the position just set.
        f.sv->setPosition(static_cast<double>(i++ & 1023) / 1024, f.requester, false);
        benchmark::DoNotOptimize(f.sv->getPosition(f.requester, false));
    }
}
BENCHMARK(BM_SV_Positions);

void BM_Law_Positions(benchmark::State& state)
{
    Fixture f;
    float stored = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        // The previous result goes back in as the last argument, so each pass depends on the one
        // before, as a set on a stored value does.
        stored = f.law.denormalise(static_cast<double>(i++ & 1023) / 1024, -120, 10, stored);
        benchmark::DoNotOptimize(f.law.normalise(stored, -120, 10));
    }
}
BENCHMARK(BM_Law_Positions);

// The application's road for one fader move: the value at the position, its
// text, the current text, and the comparison.
void BM_SV_FaderTextRoad(benchmark::State& state)
{
    Fixture f;
    const ControlLawStringFormat format(6, 0x30001);
    std::size_t i = 0;
    for (auto _ : state) {
        // Converts without setting, so the SV keeps its value through the loop: next varies with
        // the position while current is the text of the same value each time.
        const VexValue value = f.sv->positionToVexValue(static_cast<double>(i++ & 1023) / 1024);
        const VexString next = f.sv->getTextOf(value, format);
        const VexString current = f.sv->getText(f.requester, format, true);
        benchmark::DoNotOptimize(next == current);
    }
}
BENCHMARK(BM_SV_FaderTextRoad);

void BM_Law_FaderTextRoad(benchmark::State& state)
{
    Fixture f;
    const ControlLawStringFormat format(6, 0x30001);
    // Stays 0 throughout, standing for the unchanged SV value whose text is formatted again on
    // every pass.
    float stored = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const VexValue value(f.law.denormalise(static_cast<double>(i++ & 1023) / 1024, -120, 10, -120));
        const VexString next = f.law.formatValue(value, -120, 10, true, false, format);
        const VexString current = f.law.format(stored, -120, 10, true, false, format);
        benchmark::DoNotOptimize(next == current);
    }
}
BENCHMARK(BM_Law_FaderTextRoad);

void BM_SV_SetText(benchmark::State& state)
{
    Fixture f;
    // Alternates a number with its unit and the out-of-range word the fixture gives to -120, so
    // both kinds of text are timed and each set differs from the last.
    const VexString texts[2] = { "-3.5 dB", "-inf" };
    std::size_t i = 0;
    for (auto _ : state)
        f.sv->setText(texts[i++ & 1], f.requester, false);
}
BENCHMARK(BM_SV_SetText);

void BM_Law_ParseStore(benchmark::State& state)
{
    Fixture f;
    const VexString texts[2] = { "-3.5 dB", "-inf" };
    float stored = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        // Parsing and a plain local store only, with no SV, owner or requester involved; the gap
        // to BM_SV_SetText is what those add.
        stored = f.law.parse(texts[i++ & 1]);
        benchmark::DoNotOptimize(stored);
    }
}
BENCHMARK(BM_Law_ParseStore);

} // namespace

// Control-law conversions on the loudspeaker road against plain baselines.
#include "laws/BuiltInControlLaws.h"
#include "laws/ControlLaw.h"
#include "laws/ControlLawRegistry.h"
#include "laws/vqmControlLaws.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <random>
#include <vector>

using namespace TQ2;

namespace {

// Must stay a power of two, because the loops wrap their index with & (valueCount - 1): index
// 1048576 & 1048575 is 0 again.
constexpr std::size_t valueCount = 1 << 20;

struct Laws
{
    Laws()
    {
        registerBuiltInControlLaws();
        registerVqmControlLaws();
    }
    ~Laws() { deleteControlLaws(); }
};

// The static registers the laws on the first call and deletes them at program exit, so returned
// references hold for the whole run. The name must be registered, as the lookup result is
// dereferenced unchecked; a law of another value type makes the cast throw std::bad_cast.
ControlLaw<float>& floatLaw(const char* name)
{
    static Laws laws;
    return dynamic_cast<ControlLaw<float>&>(*getControlLawByName(name));
}

std::vector<float> rawValues(const ControlLaw<float>& law)
{
    // The fixed seed gives the same sequence on every call for a given law, so a law and its
    // baseline work on equal input.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(law.getMin(), law.getMax());
    std::vector<float> values(valueCount);
    for (float& v : values)
        v = spread(random);
    return values;
}

void formatLaw(benchmark::State& state, const char* name)
{
    const ControlLaw<float>& law = floatLaw(name);
    const auto values = rawValues(law);
    const ControlLawStringFormat format(6, 0x30001);
    std::size_t i = 0;
    for (auto _ : state) {
        VexString text = law.format(values[i++ & (valueCount - 1)], law.getMin(), law.getMax(), true, true, format);
        benchmark::DoNotOptimize(text);
    }
}

// The baseline for formatLaw: the display values are worked out before the loop, so only the
// number-to-text step is timed, without the law's own conversion.
void toCharsLaw(benchmark::State& state, const char* name)
{
    const ControlLaw<float>& law = floatLaw(name);
    const auto values = rawValues(law);
    std::vector<double> displays;
    for (float v : values)
        displays.push_back(law.toDisplay(v));
    // Sign, point and six decimals take 8 characters, which leaves 72 for the integer part. If a
    // number did not fit, to_chars would return an error and not write past the end.
    char buffer[80];
    std::size_t i = 0;
    for (auto _ : state) {
        auto result = std::to_chars(
            buffer, buffer + sizeof buffer, displays[i++ & (valueCount - 1)], std::chars_format::fixed, 6);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(buffer);
    }
}

// The second argument only labels the run; the string after it is what reaches the function as the
// law name. Each law is listed with its baseline next to it.
BENCHMARK_CAPTURE(formatLaw, PowerGain, "PowerGain");
BENCHMARK_CAPTURE(toCharsLaw, PowerGain, "PowerGain");
BENCHMARK_CAPTURE(formatLaw, vqmPeqFrequency, "vqmPeqFrequency");
BENCHMARK_CAPTURE(toCharsLaw, vqmPeqFrequency, "vqmPeqFrequency");
BENCHMARK_CAPTURE(formatLaw, vqmDelay, "vqmDelay");
BENCHMARK_CAPTURE(toCharsLaw, vqmDelay, "vqmDelay");

struct ParseCase
{
    const char* law;
    const char* text;
    // What from_chars reads in place of text: a bare number without unit or scaling. For "-inf" it
    // is -120, so the baseline parses digits there too and not the word for infinity.
    const char* number;
};

// The row count is built into BM_Parse and BM_FromChars as array size 4 and mask 3. A new row is
// not used until both change, and the mask works only for a power of two.
const ParseCase parseCases[] = {
    { "FloatFrequency", "1.5kHz", "1.5" },
    { "PowerGain", "-3dB", "-3" },
    { "PowerGain", "-inf", "-120" },
    { "LinearGain", "120", "120" },
};

void BM_Parse(benchmark::State& state)
{
    // Laws and texts are looked up and converted ahead of the loop, leaving parse() alone in the
    // timing.
    const ControlLaw<float>* laws[4];
    VexString texts[4];
    for (int i = 0; i < 4; ++i) {
        laws[i] = &floatLaw(parseCases[i].law);
        texts[i] = parseCases[i].text;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ & 3;
        float v = laws[k]->parse(texts[k]);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_Parse);

void BM_FromChars(benchmark::State& state)
{
    std::string numbers[4];
    for (int i = 0; i < 4; ++i)
        numbers[i] = parseCases[i].number;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = numbers[i++ & 3];
        double v;
        auto result = std::from_chars(text.data(), text.data() + text.size(), v);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_FromChars);

// Times a round trip, value to position and back, with the second call depending on the result of
// the first.
void positionsLaw(benchmark::State& state, const char* name)
{
    const ControlLaw<float>& law = floatLaw(name);
    const auto values = rawValues(law);
    // Only the first letter picks the lower bound: PowerGain gets 20 - 140 = -120, names not
    // starting with a capital P get 20. The law's own minimum wins if it is higher, so the range
    // never leaves the law.
    const float lo = std::max(law.getMin(), 20.0f - (name[0] == 'P' ? 140 : 0));
    const float hi = std::min(law.getMax(), 20000.0f);
    std::size_t i = 0;
    for (auto _ : state) {
        const float v = values[i++ & (valueCount - 1)];
        const double p = law.normalise(v, lo, hi);
        float back = law.denormalise(p, lo, hi, v);
        benchmark::DoNotOptimize(back);
    }
}

// The same formulas written inline. The bounds and the exponent arrive per
// call, as a law's do, so the compiler cannot fold them into constants.
void BM_Inline_PowerGain(benchmark::State& state)
{
    const auto values = rawValues(floatLaw("PowerGain"));
    double lo = -120;
    double hi = 200;
    double exponent = 2;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
        benchmark::DoNotOptimize(exponent);
        const float v = values[i++ & (valueCount - 1)];
        // The bottom value skips pow in both directions. Elsewhere, v = 40 gives (160 / 320)
        // squared = 0.25, and the way back gives -120 + 320 * 0.5 = 40.
        const double p = v == -120 ? 0.0 : std::pow((v - lo) / (hi - lo), exponent);
        const float back = p == 0 ? -120.0f : static_cast<float>(lo + (hi - lo) * std::pow(p, 1 / exponent));
        benchmark::DoNotOptimize(back);
    }
}

void BM_Inline_Log(benchmark::State& state, const char* name)
{
    const auto values = rawValues(floatLaw(name));
    double lo = 20;
    double hi = 20000;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
        const float v = values[i++ & (valueCount - 1)];
        // With 20 to 20000 spanning three decades, v = 200 lies one decade up, so p is 1/3 and the
        // next line returns 200. Nothing is clamped: a value outside the bounds gives a position
        // outside 0 to 1.
        const double p = (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
        const float back = static_cast<float>(std::pow(10.0, std::log10(lo) + (std::log10(hi) - std::log10(lo)) * p));
        benchmark::DoNotOptimize(back);
    }
}

BENCHMARK_CAPTURE(positionsLaw, PowerGain, "PowerGain");
BENCHMARK(BM_Inline_PowerGain);
BENCHMARK_CAPTURE(positionsLaw, FloatFrequency, "FloatFrequency");
BENCHMARK_CAPTURE(BM_Inline_Log, FloatFrequency, "FloatFrequency");
BENCHMARK_CAPTURE(positionsLaw, vqmPeqFrequency, "vqmPeqFrequency");
BENCHMARK_CAPTURE(BM_Inline_Log, vqmPeqFrequency, "vqmPeqFrequency");

std::vector<std::uint16_t> randomRegisteredIds()
{
    // Called for its side effect of registering the laws. Without it, a run of these benchmarks
    // alone would find no ids, and the modulo below would divide by zero.
    floatLaw("PowerGain");
    std::vector<std::uint16_t> registered;
    // The counter is wider than an id on purpose: a 16-bit one would wrap from 65535 to 0 and
    // never end the loop.
    for (unsigned id = 0; id < 65536; ++id)
        if (hasControlLaw(static_cast<std::uint16_t>(id)))
            registered.push_back(static_cast<std::uint16_t>(id));
    std::mt19937 random(3);
    // 4096 entries match the mask 4095 in both lookup benchmarks, and the fixed seed gives both
    // the same ids in the same order.
    std::vector<std::uint16_t> ids(4096);
    for (auto& id : ids)
        id = registered[random() % registered.size()];
    return ids;
}

void BM_GetControlLaw(benchmark::State& state)
{
    const auto ids = randomRegisteredIds();
    std::size_t i = 0;
    for (auto _ : state) {
        ControlLawBase* law = getControlLaw(ids[i++ & 4095]);
        benchmark::DoNotOptimize(law);
    }
}
BENCHMARK(BM_GetControlLaw);

void BM_PointerArray(benchmark::State& state)
{
    const auto ids = randomRegisteredIds();
    // One slot for every 16-bit id, so indexing needs no range check. It is static because 65536
    // pointers are a heavy load for a stack; only the drawn ids are filled, and only those are
    // read.
    static std::array<ControlLawBase*, 65536> table {};
    for (std::uint16_t id : ids)
        table[id] = getControlLaw(id);
    std::size_t i = 0;
    for (auto _ : state) {
        ControlLawBase* law = table[ids[i++ & 4095]];
        benchmark::DoNotOptimize(law);
    }
}
BENCHMARK(BM_PointerArray);

} // namespace

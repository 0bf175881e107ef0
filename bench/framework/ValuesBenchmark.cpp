// Values, text and streams against their plain-C++ baselines.
#include "values/ValueText.h"
#include "values/VexMemoryStream.h"
#include "values/VexValue.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <variant>
#include <vector>

using namespace TQ2;

namespace {
// Runs on for the life of the process and is not reset, so a benchmark takes its value just before
// the loop and reports the difference.
std::size_t allocations = 0;
}

// Counts allocations; malloc and free pair up behind new and delete, which the
// compiler cannot see through its replaced operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    // The default array form of new calls this operator, so arrays are counted as well.
    ++allocations;
    // malloc(0) may return null, which would be taken for exhausted memory here; asking for one
    // byte gives new the non-null pointer it must return.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
// The size goes unused because free finds the extent of the block itself.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using Variant = std::variant<signed char, unsigned char, short, unsigned short, int, unsigned, float, double, VexBlock,
    VexString, long long, unsigned long long, VexBigBlock, VexUnits, VexPercent, VexError>;

// Call this after the loop, with a count taken right before it, so that set-up stays out of the
// figure. kAvgIterations divides the difference by the iterations: 3000 allocations over 1000
// iterations are shown as 3.
void reportAllocations(benchmark::State& state, std::size_t before)
{
    state.counters["allocs/iter"]
        = benchmark::Counter(static_cast<double>(allocations - before), benchmark::Counter::kAvgIterations);
}

void BM_VexValue_ConstructCopyCompareGet(benchmark::State& state)
{
    double x = 1.5;
    const std::size_t before = allocations;
    for (auto _ : state) {
        // x comes from the previous pass (1.5, 1.75, 2.0 and so on), which keeps the compiler from
        // working out one result for the whole loop.
        VexValue a(x);
        VexValue b(a);
        // Starts from an int so that the assignment below has to change the held type, not just
        // overwrite a double.
        VexValue c(3);
        c = b;
        // The second comparison runs only if the first holds, so equal values are what make both
        // operators part of the timing.
        const bool same = a == c && !(a < b);
        benchmark::DoNotOptimize(same);
        x = b.get<double>() + 0.25;
        benchmark::DoNotOptimize(x);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_VexValue_ConstructCopyCompareGet);

void BM_Variant_ConstructCopyCompareGet(benchmark::State& state)
{
    double x = 1.5;
    const std::size_t before = allocations;
    for (auto _ : state) {
        Variant a(x);
        // Hides the known alternative from the compiler; otherwise the copies and comparisons
        // could be resolved at compile time instead of looking at the index.
        benchmark::DoNotOptimize(a);
        Variant b(a);
        Variant c(3);
        c = b;
        const bool same = a == c && !(a < b);
        benchmark::DoNotOptimize(same);
        x = std::get<double>(b) + 0.25;
        benchmark::DoNotOptimize(x);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_Variant_ConstructCopyCompareGet);

// A fixed sequence, so the benchmarks that use it work on the same numbers. The negative factor
// flips the sign at each step while the size grows by about 1.37: -1234.5678 is followed by about
// 1692.09 and then -2317.43. A value past a million is divided by 100000, which keeps magnitudes
// between 10 and 1e6.
std::vector<double> sampleDoubles()
{
    std::vector<double> values;
    double v = -1234.5678;
    for (int i = 0; i < 1024; ++i) {
        values.push_back(v);
        v = v * -1.37 + 0.731;
        if (std::abs(v) > 1e6)
            v /= 1e5;
    }
    return values;
}

void BM_ToString_Double(benchmark::State& state)
{
    const auto values = sampleDoubles();
    const StringFormat format(6, 1);
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index without a division, 1024 going back to 0. It depends on
        // sampleDoubles returning exactly 1024 values, so the two must change together.
        VexString text = toString(values[i++ & 1023], format);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ToString_Double);

void BM_ToChars_Fixed6(benchmark::State& state)
{
    const auto values = sampleDoubles();
    std::size_t i = 0;
    // Ample room: the samples stay within a million, so sign, seven digits, point and six decimals
    // need at most 15 characters.
    char buffer[80];
    for (auto _ : state) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, values[i++ & 1023], std::chars_format::fixed, 6);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_ToChars_Fixed6);

// Renders the samples once, ahead of the timed loops, so that fromString and strtod parse
// identical text.
std::vector<VexString> sampleTexts()
{
    std::vector<VexString> texts;
    for (double v : sampleDoubles())
        texts.push_back(toString(v, StringFormat(6, 0)));
    return texts;
}

void BM_FromString_Double(benchmark::State& state)
{
    const auto texts = sampleTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        double v;
        fromString(v, texts[i++ & 1023]);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_FromString_Double);

void BM_Strtod(benchmark::State& state)
{
    const auto texts = sampleTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        double v = std::strtod(texts[i++ & 1023].c_str(), nullptr);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_Strtod);

// One record: a ULong, a Float32, a 16-byte string and a double VexValue
// (4 + 4 + 20 + 9 = 37 bytes); 1 MB holds about 28000 of them.
constexpr int recordCount = 1000000 / 37;
// The length matters: 16 characters and a 4-byte length make the 20 bytes counted in the record
// size, so another length would falsify the reported throughput.
const VexString sixteen("0123456789abcdef");

void BM_MemoryStream_WriteRead(benchmark::State& state)
{
    for (auto _ : state) {
        VexMemoryStream stream(100);
        for (int i = 0; i < recordCount; ++i) {
            stream.writeULong(static_cast<unsigned>(i));
            stream.writeFloat32(static_cast<float>(i) * 0.5f);
            stream.writeString(sixteen);
            VexValue(i * 0.25).write(stream);
        }
        unsigned sum = 0;
        VexString text;
        VexValue value;
        for (int i = 0; i < recordCount; ++i) {
            // The fields are read in the order they were written, since the calls name the type to
            // expect at each position.
            sum += stream.readULong();
            sum += static_cast<unsigned>(stream.readFloat32());
            stream.readString(text);
            value.read(stream);
            sum += static_cast<unsigned>(value.get<double>());
        }
        benchmark::DoNotOptimize(sum);
    }
    // 27027 records of 37 bytes make 999999 bytes per iteration, counted once although they are
    // both written and read.
    state.SetBytesProcessed(state.iterations() * recordCount * 37);
}
BENCHMARK(BM_MemoryStream_WriteRead)->Unit(benchmark::kMillisecond);

// The baseline: a plain big-endian codec with no virtual calls.
class PlainCodec
{
public:
    // On a little-endian host the swap puts the most significant byte first in memory, so
    // 0x01020304 is appended as 01 02 03 04.
    void putU32(std::uint32_t v)
    {
        const std::uint32_t be = __builtin_bswap32(v);
        const auto* b = reinterpret_cast<const std::uint8_t*>(&be);
        bytes.insert(bytes.end(), b, b + 4);
    }
    void putU64(std::uint64_t v)
    {
        const std::uint64_t be = __builtin_bswap64(v);
        const auto* b = reinterpret_cast<const std::uint8_t*>(&be);
        bytes.insert(bytes.end(), b, b + 8);
    }
    void putString(const std::string& s)
    {
        putU32(static_cast<std::uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    // Copies through memcpy because position is often unaligned: with 37-byte records, the second
    // one starts at offset 37. The caller must ask for no more than was written, as position is
    // not compared with the size.
    std::uint32_t getU32()
    {
        std::uint32_t v;
        std::memcpy(&v, bytes.data() + position, 4);
        position += 4;
        return __builtin_bswap32(v);
    }
    std::uint64_t getU64()
    {
        std::uint64_t v;
        std::memcpy(&v, bytes.data() + position, 8);
        position += 8;
        return __builtin_bswap64(v);
    }
    // getU32 has already moved position past the length when the characters are taken. Assigning
    // into the caller's string lets its capacity be reused from record to record.
    void getString(std::string& s)
    {
        const std::uint32_t n = getU32();
        s.assign(reinterpret_cast<const char*>(bytes.data()) + position, n);
        position += n;
    }

    std::vector<std::uint8_t> bytes;
    // Read offset alone; the put methods append at the end and leave it as it is, so one codec can
    // be filled completely and then read from the start.
    std::size_t position = 0;
};

void BM_PlainCodec_WriteRead(benchmark::State& state)
{
    for (auto _ : state) {
        PlainCodec codec;
        // The same 100 is given to VexMemoryStream, and growing from there to nearly a megabyte is
        // part of the timing.
        codec.bytes.reserve(100);
        for (int i = 0; i < recordCount; ++i) {
            codec.putU32(static_cast<unsigned>(i));
            float f = static_cast<float>(i) * 0.5f;
            std::uint32_t fb;
            std::memcpy(&fb, &f, 4);
            codec.putU32(fb);
            codec.putString(sixteen);
            // One extra byte ahead of the double brings this field to the 9 bytes of a double
            // VexValue; the read loop steps over it by advancing position.
            codec.bytes.push_back(7);
            double d = i * 0.25;
            std::uint64_t db;
            std::memcpy(&db, &d, 8);
            codec.putU64(db);
        }
        unsigned sum = 0;
        std::string text;
        for (int i = 0; i < recordCount; ++i) {
            sum += codec.getU32();
            const std::uint32_t fb = codec.getU32();
            float f;
            std::memcpy(&f, &fb, 4);
            sum += static_cast<unsigned>(f);
            codec.getString(text);
            ++codec.position;
            const std::uint64_t db = codec.getU64();
            double d;
            std::memcpy(&d, &db, 8);
            sum += static_cast<unsigned>(d);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * recordCount * 37);
}
BENCHMARK(BM_PlainCodec_WriteRead)->Unit(benchmark::kMillisecond);

} // namespace

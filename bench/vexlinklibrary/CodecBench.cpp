// Codec costs against hand-written loops over the same bytes.
#include "HandLoops.h"

#include "codec/WireCodec.h"
#include "values/TypedRecord.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace vexlinklibrary;

namespace {

constexpr int recordCount = 100;

BaseValueGroups floatRecords()
{
    BaseValueGroups list;
    // Ids run from 0 to 99 and values from 0 to 49.5 in steps of one half, as in the hand-written
    // baseline.
    for (int i = 0; i < recordCount; ++i)
        list.add(SVInfo<float>(static_cast<std::uint16_t>(i), typeFloat, 0.5f * i));
    return list;
}

ByteBuffer encodedFloatRecords()
{
    ByteBuffer buffer;
    floatRecords().write(buffer);
    return buffer;
}

void BM_EncodeSVInfoList(benchmark::State& state)
{
    const BaseValueGroups list = floatRecords();
    ByteBuffer buffer;
    for (auto _ : state) {
        buffer.clear();
        list.write(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Here size() serves as the number of encoded bytes, whereas count() in the decode benchmark
    // is the number of records.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(list.size()));
}
BENCHMARK(BM_EncodeSVInfoList);

void BM_EncodeBaselineHandLoop(benchmark::State& state)
{
    const auto records = handloops::floatRecords(recordCount);
    // A two-byte count and 100 records of seven bytes make 702 bytes. The hand loop does not check
    // the room it has, so the buffer must be sized in full beforehand.
    std::vector<std::uint8_t> buffer(2 + 7 * recordCount);
    for (auto _ : state) {
        handloops::encode(records, buffer.data());
        benchmark::DoNotOptimize(buffer.data());
        // Makes the compiler treat the buffer as read, so the stores of one pass can't be dropped
        // because the next overwrites them.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}
BENCHMARK(BM_EncodeBaselineHandLoop);

void BM_DecodeReadSVInfo(benchmark::State& state)
{
    const ByteBuffer wire = encodedFloatRecords();
    for (auto _ : state) {
        // Each read moves this position on to where the next one starts, so it has to return to
        // zero for every pass.
        std::uint32_t position = 0;
        BaseValueGroups list;
        const auto count = WireCodec::readValue<std::uint16_t>(wire, position);
        for (std::uint32_t i = 0; i < count; ++i)
            readSVInfo(wire, position, list);
        benchmark::DoNotOptimize(list.count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(wire.size()));
}
BENCHMARK(BM_DecodeReadSVInfo);

void BM_DecodeBaselineHandLoop(benchmark::State& state)
{
    // These bytes come from the library's encoder, so the hand loop decodes the same input as the
    // benchmark above.
    const ByteBuffer wire = encodedFloatRecords();
    for (auto _ : state) {
        const auto records = handloops::decode(wire.data(), wire.size(), 0);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(wire.size()));
}
BENCHMARK(BM_DecodeBaselineHandLoop);

std::string textOf(std::int64_t length, bool mixed)
{
    std::string text;
    // A mixed text gets a two-byte character whenever its size modulo 8 is 4: four letters, the
    // character, two letters, and so on. 32 bytes thus hold 24 letters and 4 such characters. With
    // other lengths the last character may overshoot by one byte.
    while (static_cast<std::int64_t>(text.size()) < length)
        text += mixed && text.size() % 8 == 4 ? "\xC3\xA9" : "a";
    return text;
}

// Arguments: text length in bytes, 1 for a mixed (non-ASCII) text.
void BM_StringWriteRead(benchmark::State& state)
{
    const STRING text(textOf(state.range(0), state.range(1) != 0));
    ByteBuffer buffer;
    STRING back;
    for (auto _ : state) {
        buffer.clear();
        WireCodec::write(text, buffer);
        // Reading starts again at the front of the text just written; back is reused, so its
        // storage can be too.
        std::uint32_t position = 0;
        WireCodec::read(buffer, position, back);
        benchmark::DoNotOptimize(back.data());
    }
}
BENCHMARK(BM_StringWriteRead)->Args({ 32, 0 })->Args({ 1024, 0 })->Args({ 32, 1 })->Args({ 1024, 1 });

// Baseline: widen each byte to a unit and narrow it back.
void BM_StringBaselineWideningCopy(benchmark::State& state)
{
    const std::string text(textOf(state.range(0), state.range(1) != 0));
    std::u16string wide;
    std::string back;
    for (auto _ : state) {
        // Goes byte by byte with no UTF-8 decoding, so a two-byte character becomes two units.
        // Narrowing restores each original byte, even one above 0x7F.
        wide.assign(text.begin(), text.end());
        back.assign(wide.begin(), wide.end());
        benchmark::DoNotOptimize(back.data());
    }
}
BENCHMARK(BM_StringBaselineWideningCopy)->Args({ 32, 0 })->Args({ 1024, 0 })->Args({ 32, 1 })->Args({ 1024, 1 });

} // namespace

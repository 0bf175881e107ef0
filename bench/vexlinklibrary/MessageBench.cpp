// Whole MultiSVSet messages against hand-written loops over the same bytes.
#include "HandLoops.h"

#include "messages/SVValueMessages.h"

#include <benchmark/benchmark.h>

using namespace vexlinklibrary;

namespace {

constexpr int recordCount = 100;
// The baseline spells these two addresses out as bytes, so a change here must be repeated there.
const VexlinkAddressImpl source(1);
const VexlinkAddressImpl destination(2, 0, 5);

BaseValueGroups floatRecords()
{
    BaseValueGroups list;
    // Converts the baseline's own samples, so both sides encode the same ids, codes and values.
    for (const auto& r : handloops::floatRecords(recordCount))
        list.add(SVInfo<float>(r.id, r.code, r.value));
    return list;
}

void BM_EncodeMultiSVSet(benchmark::State& state)
{
    // Built once outside the loop; only encoding is timed.
    const MultiSVSet message(source, destination, floatRecords());
    ByteBuffer buffer;
    for (auto _ : state) {
        buffer.clear();
        message.encode(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_EncodeMultiSVSet);

// Baseline: the 25 header bytes, then the records.
void BM_EncodeMultiSVSetBaselineHandLoop(benchmark::State& state)
{
    const auto records = handloops::floatRecords(recordCount);
    // 25 + 2 + 700 gives 727 bytes, the total that is also written into the length field, as 00 00
    // 02 D7.
    std::vector<std::uint8_t> buffer(25 + 2 + 7 * recordCount);
    std::uint16_t sequence = 0;
    for (auto _ : state) {
        std::uint8_t* out = buffer.data();
        out[0] = 2;
        // The header's own size, which the decoding baseline below reads back to find where the
        // records start.
        out[1] = 25;
        const std::uint32_t length = byteorder::toNetwork32(static_cast<std::uint32_t>(buffer.size()));
        std::memcpy(out + 2, &length, 4);
        // Six bytes per address: 1 in the first two bytes for the source, then 2 in the first two
        // and 5 in the last for the destination.
        const std::uint8_t addresses[12] = { 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 5 };
        std::memcpy(out + 6, addresses, 12);
        const std::uint16_t id = byteorder::toNetwork16(idMultiSVSet);
        std::memcpy(out + 18, &id, 2);
        out[20] = 0;
        out[21] = 0;
        out[22] = 8;
        // Advances with each message and wraps after 65,535, so the header is not constant between
        // passes.
        const std::uint16_t seq = byteorder::toNetwork16(sequence++);
        std::memcpy(out + 23, &seq, 2);
        handloops::encode(records, out + 25);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EncodeMultiSVSetBaselineHandLoop);

// One complete encoded message, made before timing starts and decoded by both benchmarks below.
ByteBuffer informationBytes()
{
    ByteBuffer wire;
    MultiSVSetInformation(source, destination, floatRecords()).encode(wire);
    return wire;
}

void BM_DecodeMultiSVSetInformation(benchmark::State& state)
{
    const ByteBuffer wire = informationBytes();
    for (auto _ : state) {
        // The constructor does the decoding; asking for the count keeps the result in use.
        const MultiSVSetInformation message(wire);
        benchmark::DoNotOptimize(message.count());
    }
}
BENCHMARK(BM_DecodeMultiSVSetInformation);

// Baseline: header fields with bounds checks, then the records.
void BM_DecodeMultiSVSetBaselineHandLoop(benchmark::State& state)
{
    const ByteBuffer wire = informationBytes();
    for (auto _ : state) {
        // Covers every fixed offset read below, the furthest being bytes 20 and 21, as well as the
        // header size at offset 1.
        if (wire.size() < 25)
            throw std::runtime_error("short");
        std::uint32_t length;
        std::memcpy(&length, wire.data() + 2, 4);
        std::uint16_t id;
        std::memcpy(&id, wire.data() + 18, 2);
        std::uint16_t flags;
        std::memcpy(&flags, wire.data() + 20, 2);
        // The sum has no meaning; it makes the compiler keep all three loads.
        benchmark::DoNotOptimize(byteorder::toNetwork32(length) + byteorder::toNetwork16(id) + flags);
        // The records start where the header says it ends, and decode checks the bounds from there
        // on.
        const auto records = handloops::decode(wire.data(), wire.size(), wire[1]);
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_DecodeMultiSVSetBaselineHandLoop);

} // namespace

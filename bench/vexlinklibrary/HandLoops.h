/*
 * Builds, encodes and decodes a flat list of id, code and float records as a yardstick for the
 * library's own codec. floatRecords makes the samples, encode writes a big-endian count followed
 * by packed seven-byte records, and decode turns such bytes back into records or throws when they
 * run short. The two must keep the same offsets, and these must match the library's layout,
 * because decode is also given bytes the library has encoded.
 */
#pragma once

// Hand-written baselines: the same id/code/value records stored into and read
// from plain memory, without the library.
#include "codec/ByteOrder.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace handloops {

// Alignment usually makes this larger than seven bytes, so the fields are copied one at a time and
// never as a whole struct.
struct PlainRecord
{
    std::uint16_t id;
    std::uint8_t code;
    float value;
};

inline std::vector<PlainRecord> floatRecords(int count)
{
    std::vector<PlainRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back({ static_cast<std::uint16_t>(i), 6, 0.5f * i });
    return records;
}

// Count, then 7 bytes per record; returns the end.
inline std::uint8_t* encode(const std::vector<PlainRecord>& records, std::uint8_t* out)
{
    // The count has 16 bits, so at most 65,535 records fit. The caller must provide 2 + 7 * n
    // bytes at out.
    const std::uint16_t count = vexlinklibrary::byteorder::toNetwork16(static_cast<std::uint16_t>(records.size()));
    std::memcpy(out, &count, 2);
    out += 2;
    for (const PlainRecord& r : records) {
        const std::uint16_t id = vexlinklibrary::byteorder::toNetwork16(r.id);
        std::uint32_t bits;
        // Copying the bits into an integer lets them be swapped without breaking aliasing rules:
        // 0.5f is 0x3F000000 and goes out as 3F 00 00 00.
        std::memcpy(&bits, &r.value, 4);
        bits = vexlinklibrary::byteorder::toNetwork32(bits);
        std::memcpy(out, &id, 2);
        out[2] = r.code;
        std::memcpy(out + 3, &bits, 4);
        out += 7;
    }
    return out;
}

// Reads what encode wrote, starting at position, with bounds checks.
inline std::vector<PlainRecord> decode(const std::uint8_t* data, std::size_t size, std::size_t position)
{
    // Compares with what remains instead of adding to position. The subtraction is unsigned, so
    // position must not be greater than size.
    auto need = [&](std::size_t n) {
        if (size - position < n)
            throw std::runtime_error("short");
    };
    std::vector<PlainRecord> records;
    need(2);
    std::uint16_t count;
    std::memcpy(&count, data + position, 2);
    // The same conversion works in both directions, as swapping twice restores the value.
    count = vexlinklibrary::byteorder::toNetwork16(count);
    position += 2;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Checked per record, so a count that promises more than the data holds throws before
        // anything is read past the end. Bytes after the last record are ignored.
        need(7);
        PlainRecord r;
        std::memcpy(&r.id, data + position, 2);
        r.id = vexlinklibrary::byteorder::toNetwork16(r.id);
        r.code = data[position + 2];
        std::uint32_t bits;
        std::memcpy(&bits, data + position + 3, 4);
        bits = vexlinklibrary::byteorder::toNetwork32(bits);
        std::memcpy(&r.value, &bits, 4);
        records.push_back(r);
        position += 7;
    }
    return records;
}

} // namespace handloops

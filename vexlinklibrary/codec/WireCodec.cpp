/*
 * Reads and writes the counted wire forms of blocks and text. A read takes the big-endian count,
 * tests that the bytes are there, fills the target and moves the caller's position on. Blocks are
 * copied as raw bytes, while text is converted between UTF-8 in memory and UTF-16 on the wire,
 * with a shorter path for pure ASCII in both directions.
 */
#include "codec/WireCodec.h"

#include "codec/Utf.h"

namespace vexlinklibrary::WireCodec {

namespace {
void readBytes(const ByteBuffer& buffer, std::uint32_t& position, std::uint32_t count, BLOCK& target)
{
    // A throw here leaves the position just after the count, which the caller has already
    // consumed.
    if (!hasBytes(buffer, position, count))
        throwBufferTooShort();
    const auto begin = buffer.begin() + position;
    target.setData(std::vector<std::uint8_t>(begin, begin + count));
    position += count;
}

void appendBytes(const std::vector<std::uint8_t>& bytes, ByteBuffer& buffer)
{
    buffer.append(bytes.data(), bytes.size());
}

bool isAscii(const char* text, std::size_t count)
{
    // ORing all bytes keeps bit 0x80 if one of them has it, without a branch per byte. Empty text
    // counts as ASCII.
    unsigned char any = 0;
    for (std::size_t i = 0; i < count; ++i)
        any |= static_cast<unsigned char>(text[i]);
    return any < 0x80;
}

// Loops over whole 16-bit units so the compiler can vectorise them.
bool unitsAreAscii(const std::uint8_t* units, std::uint32_t count)
{
    std::uint16_t any = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t unit;
        std::memcpy(&unit, units + 2 * i, 2);
        // The order must be converted before the test: U+0100 arrives as 01 00, which a
        // little-endian host loads as 0x0001 and would take for ASCII.
        any |= byteorder::toNetwork16(unit);
    }
    return any < 0x80;
}

// Needs units already found to be ASCII, because the cast drops the high byte.
void narrowAscii(const std::uint8_t* units, std::uint32_t count, char* out)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t unit;
        std::memcpy(&unit, units + 2 * i, 2);
        out[i] = static_cast<char>(byteorder::toNetwork16(unit));
    }
}

void widenAscii(const char* text, std::uint32_t count, std::uint8_t* out)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint16_t unit = byteorder::toNetwork16(static_cast<std::uint8_t>(text[i]));
        // Copied with memcpy because the output address need not be aligned for 16-bit stores.
        std::memcpy(out + 2 * i, &unit, 2);
    }
}
} // namespace

template <> void read<BLOCK>(const ByteBuffer& buffer, std::uint32_t& position, BLOCK& target)
{
    const auto count = readValue<std::uint16_t>(buffer, position);
    readBytes(buffer, position, count, target);
}

template <> void read<BIGBLOCK>(const ByteBuffer& buffer, std::uint32_t& position, BIGBLOCK& target)
{
    const auto count = readValue<std::uint32_t>(buffer, position);
    readBytes(buffer, position, count, target);
}

template <> void read<STRING>(const ByteBuffer& buffer, std::uint32_t& position, STRING& target)
{
    // For "abc" the count is 8, and 8 / 2 - 1 gives 3 units.
    const auto count = readValue<std::uint16_t>(buffer, position);
    // The count covers the terminator; 0 and 1 wrap to 65535 units.
    const auto units = static_cast<std::uint16_t>(count / 2 - 1);
    // The count was just read, so the position is not past the end and the subtraction cannot
    // wrap.
    const std::uint32_t available = (static_cast<std::uint32_t>(buffer.size()) - position) / 2;
    if (available < units) {
        // The units that are there were consumed before the reader ran out.
        position += 2 * available;
        throwBufferTooShort();
    }
    // Every unit is there: decode straight into the target (keeping its storage).
    const std::uint8_t* unit = buffer.data() + position;
    if (unitsAreAscii(unit, units)) {
        target.resize(units);
        narrowAscii(unit, units, target.data());
    } else {
        target.clear();
        utf::Utf16Decoder decoder(target);
        for (std::uint32_t i = 0; i < units; ++i, unit += 2)
            decoder.feed(static_cast<char16_t>((unit[0] << 8) | unit[1]));
        decoder.finish();
    }
    position += 2u * units;
    // The test above covers the units only, so a missing terminator throws here, with the target
    // already filled.
    readValue<std::uint16_t>(buffer, position); // terminator, not looked at
}

template <> void write<BLOCK>(const BLOCK& value, ByteBuffer& buffer)
{
    // Tested on the full size, since the cast below would turn 65536 into a count of 0.
    if (value.data().size() > maxBlockBytes)
        throw NetworkExceptionImpl("Block too long for its 16-bit count");
    writeValue(static_cast<std::uint16_t>(value.data().size()), buffer);
    appendBytes(value.data(), buffer);
}

template <> void write<BIGBLOCK>(const BIGBLOCK& value, ByteBuffer& buffer)
{
    // The 4 spared bytes keep the 32-bit sum of size and count field in wireSize from wrapping.
    if (value.data().size() > 0xFFFFFFFFu - 4)
        throw NetworkExceptionImpl("Block too long for its 32-bit count");
    writeValue(value.bigSize(), buffer);
    appendBytes(value.data(), buffer);
}

template <> void write<STRING>(const STRING& value, ByteBuffer& buffer)
{
    // In ASCII one byte is one unit, so the limit can be tested before the buffer grows.
    if (isAscii(value.data(), value.size())) {
        if (value.size() > maxStringUnits)
            throw NetworkExceptionImpl("Text too long for its 16-bit count");
        const auto units = static_cast<std::uint32_t>(value.size());
        // "abc" takes 2 + 6 + 2 = 10 bytes, with 00 08 as its count.
        std::uint8_t* out = buffer.extend(2 + 2 * units + 2);
        const std::uint32_t count = 2 * units + 2;
        out[0] = static_cast<std::uint8_t>(count >> 8);
        out[1] = static_cast<std::uint8_t>(count);
        widenAscii(value.data(), units, out + 2);
        out[2 + 2 * units] = 0;
        out[3 + 2 * units] = 0;
        return;
    }
    // One pass: every UTF-8 byte gives at most one unit, so make room for that
    // many, stream the units and fill in the count afterwards.
    const auto start = buffer.size();
    // The pointer stays valid while units are streamed because nothing grows the buffer in
    // between.
    std::uint8_t* out = buffer.extend(2 + 2 * value.size() + 2) + 2;
    std::uint32_t units = 0;
    utf::forEachUtf16Unit(value.data(), value.size(), [&out, &units](char16_t unit) {
        out[0] = static_cast<std::uint8_t>(unit >> 8);
        out[1] = static_cast<std::uint8_t>(unit);
        out += 2;
        ++units;
    });
    // Only now is the unit count known; the byte count may exceed the limit while the units still
    // fit.
    if (units > maxStringUnits) {
        // Cuts the buffer back to its old length, so a failed write leaves nothing behind.
        buffer.resize(start);
        throw NetworkExceptionImpl("Text too long for its 16-bit count");
    }
    const std::uint32_t count = 2 * units + 2;
    buffer[start] = static_cast<std::uint8_t>(count >> 8);
    buffer[start + 1] = static_cast<std::uint8_t>(count);
    out[0] = 0;
    out[1] = 0;
    // Gives back the unused room: a two-byte "é" reserves 8 bytes but needs 6, as it is one unit.
    buffer.resize(start + 2 + 2 * units + 2);
}

} // namespace vexlinklibrary::WireCodec

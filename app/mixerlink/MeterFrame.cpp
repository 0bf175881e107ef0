/*
 * Turns a Base64 meter frame into bounded access to its bytes. decode() walks the blocks in enum
 * order and records an offset and a checked count for each; entry() and block() then rely on those
 * two arrays alone. silence() builds a frame in the same layout, so the order of entrySize must
 * match the Block enum for both.
 */
#include "MeterFrame.h"

#include <algorithm>

namespace Vorp {

namespace {

constexpr int headerSize = 8;
constexpr int entrySize[] = { 6, 6, 7, 7, 7, 5, 6 };

} // namespace

QByteArray MeterFrame::silence()
{
    // One count per block in enum order; with the eight count bytes the frame comes to 270 bytes
    // before encoding.
    const char counts[BlockCount] = { 24, 2, 0, 4, 8, 2, 2 };
    QByteArray frame(headerSize, '\0');
    int size = headerSize;
    for (int block = 0; block < BlockCount; ++block) {
        frame[block] = counts[block];
        size += counts[block] * entrySize[block];
    }
    frame.resize(size);
    // resize() leaves the bytes it adds uninitialised, so they are zeroed here.
    std::fill(frame.begin() + headerSize, frame.end(), '\0');
    return frame.toBase64();
}

std::optional<MeterFrame> MeterFrame::decode(const QByteArray& base64)
{
    QByteArray::FromBase64Result decoded
        = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    MeterFrame frame;
    frame.m_data = std::move(decoded.decoded);
    const int size = frame.m_data.size();
    // Read as signed, a count byte of 0x80 or more is negative and becomes 0 below.
    const auto* bytes = reinterpret_cast<const qint8*>(frame.m_data.constData());
    bool complete = size >= headerSize;
    int offset = headerSize;
    for (int block = 0; block < BlockCount; ++block) {
        // Once a block falls short, the later ones get no entries, as their start is unknown. A
        // frame of 20 bytes announcing 3 inputs keeps (20 - 8) / 6 = 2 and nothing after them.
        const int wanted = complete ? qMax<int>(0, bytes[block]) : 0;
        const int held = qMax(0, size - offset) / entrySize[block];
        frame.m_offset[block] = offset;
        frame.m_count[block] = qMin(wanted, held);
        if (held < wanted)
            complete = false;
        offset += frame.m_count[block] * entrySize[block];
    }
    frame.m_complete = complete;
    return frame;
}

double MeterFrame::compressorMeter(quint8 byte)
{
    // The scale runs backwards: 0 to 59 give 1, 90 gives about 0.5, and 120 upward gives 0. The
    // mask keeps the gate flag out of the value.
    const double meter = 2.0 * (1.0 - 2.0 * (byte & 0x7F) * levelScale);
    if (meter < 0.008)
        return 0.0;
    if (meter > 1.0)
        return 1.0;
    return meter;
}

// The pointer leads into m_data and holds only while this frame lives unchanged; an index out of
// range gives null, which callers must test.
const quint8* MeterFrame::entry(Block block, int i) const
{
    if (i < 0 || i >= m_count[block])
        return nullptr;
    return reinterpret_cast<const quint8*>(m_data.constData()) + m_offset[block] + i * entrySize[block];
}

namespace {

// The five bytes every entry ends with: post, post-fader, gate input,
// compressor output, compressor meter with the gate flag.
MeterLevels lastFiveBytes(const quint8* e)
{
    MeterLevels levels;
    levels.post = MeterFrame::level(e[0]);
    levels.postFader = MeterFrame::level(e[1]);
    levels.gateIn = MeterFrame::level(e[2]);
    levels.compOut = MeterFrame::level(e[3]);
    levels.compMeter = MeterFrame::compressorMeter(e[4]);
    levels.gated = MeterFrame::gateClosed(e[4]);
    return levels;
}

} // namespace

MeterLevels MeterFrame::sixByteEntry(Block block, int i) const
{
    const quint8* e = entry(block, i);
    if (!e)
        return MeterLevels();
    // A six-byte entry is the five-byte one with the pre-fader level in front, hence the step of
    // one.
    MeterLevels levels = lastFiveBytes(e + 1);
    levels.pre = level(e[0]);
    return levels;
}

MeterLevels MeterFrame::master(int i) const
{
    const quint8* e = entry(Masters, i);
    return e ? lastFiveBytes(e) : MeterLevels();
}

QByteArray MeterFrame::block(Block block) const
{
    return m_data.mid(m_offset[block], m_count[block] * entrySize[block]);
}

} // namespace Vorp

#pragma once

#include <QtCore/QByteArray>

#include <optional>

namespace Vorp {

// Levels of one meter entry. A six-byte entry fills every field; a master
// entry has no pre-fader level (left 0).
struct MeterLevels
{
    double pre = 0;
    double post = 0;
    double postFader = 0;
    double gateIn = 0;
    double compOut = 0;
    double compMeter = 0;
    bool gated = false;
};

// The decoded "VU2^" meter frame: eight count bytes, then the blocks of input,
// media player, skipped, effect return, aux, master and line input entries.
// Every count is checked against the bytes present: a negative count reads 0
// and a block cut short keeps the entries it holds whole, so no accessor ever
// reads past the data (an index out of range gives zero levels). Levels are
// computed when asked for. Decoding logs nothing: a mixer may send thousands
// of frames a second, and the caller rate-limits what it tells.
class MeterFrame
{
public:
    static constexpr double levelScale = 0.004167508166392142;

    // Field 1 of the line; nothing when it is not Base64.
    static std::optional<MeterFrame> decode(const QByteArray& base64);
    // Field 1 of a frame of silence with an entry for every meter of the
    // largest mixer (its effect returns among the inputs too): where the
    // meters rest while no mixer reports.
    static QByteArray silence();

    int inputCount() const { return m_count[Inputs]; }
    MeterLevels input(int i) const { return sixByteEntry(Inputs, i); }
    int playerCount() const { return m_count[Players]; }
    MeterLevels player(int i) const { return sixByteEntry(Players, i); }
    int fxReturnCount() const { return m_count[FxReturns]; }
    // The effect return entries, seven bytes each, passed on undecoded.
    QByteArray fxReturnBlock() const { return block(FxReturns); }
    int auxCount() const { return m_count[Auxes]; }
    QByteArray auxBlock() const { return block(Auxes); }
    int masterCount() const { return m_count[Masters]; }
    MeterLevels master(int i) const;
    int lineInputCount() const { return m_count[LineInputs]; }
    MeterLevels lineInput(int i) const { return sixByteEntry(LineInputs, i); }

    // False when the bytes ended before the entries their counts announce.
    bool complete() const { return m_complete; }

    static double level(quint8 byte) { return byte * levelScale; }
    // Compressor meter from the low seven bits of an entry's last byte.
    static double compressorMeter(quint8 byte);
    static bool gateClosed(quint8 byte) { return byte & 0x80; }

private:
    enum Block
    {
        Inputs,
        Players,
        Skipped,
        FxReturns,
        Auxes,
        Masters,
        LineInputs,
        BlockCount
    };

    MeterLevels sixByteEntry(Block block, int i) const;
    QByteArray block(Block block) const;
    const quint8* entry(Block block, int i) const;

    QByteArray m_data;
    int m_count[BlockCount] = {};
    int m_offset[BlockCount] = {};
    bool m_complete = true;
};

} // namespace Vorp

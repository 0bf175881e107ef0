#pragma once

#include "mixerlink/MixerLineSink.h"
#include "mixerlink/MixerPeerLog.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <string_view>

namespace Vorp {

class CompressorModel;
class MixerChModel;
class MixerConnect;
class MixerModel;
struct MeterLevels;

// Applies every line the mixer link hands over (received, echoed or
// simulated) to the mixer models, on the user-interface thread: setters are
// called as mixer reports (fromDevice), and what no model takes itself goes
// out as the link's signals. A line too short for what a step reads, or whose
// index is no decimal number, changes nothing and is logged (rate-limited);
// so is a value that MixerValueCheck refuses, and one it holds goes on held.
// Parameter lines, nearly all of the traffic, are read in place: the path
// and value are views into the line, never split into copies.
class MixerLineDispatcher : public MixerLineSink
{
public:
    MixerLineDispatcher(MixerModel& mixerModel, MixerConnect& link);

    void dispatchLine(const QByteArray& line) override;

    // Whether text is a plain decimal number (no sign, no exponent), as every
    // index of a path is.
    static bool isIndex(const QByteArray& text);
    // The integer value held to the range of int.
    static int toInt(const QByteArray& text);

    using Piece = std::string_view;

    // An equaliser word ("eq." word) whose value no strip shows: only the
    // channel presets keep it (the simple EQ, the preset's name and mode).
    static bool isPresetOnlyEqWord(Piece word);

    // The dot-separated components of a path, as views.
    struct Path
    {
        static constexpr int maxParts = 8;
        Piece parts[maxParts];
        // Components present, counted past maxParts too.
        int size = 0;
        Piece at(int i) const { return i < size && i < maxParts ? parts[i] : Piece(); }
    };

private:
    // A value passes its check first, whatever the word: refused, it changes
    // nothing; held, the line goes on with the held value. Both are logged,
    // rate-limited.
    void dispatchChecked(const QByteArray& line, Piece path, Piece value, bool threeFields);
    void dispatchParameter(const QByteArray& line, Piece path, Piece value, bool threeFields);
    void handleChannelLine(MixerChModel* channel, const Path& path, int from, Piece value, const QByteArray& line);
    void handleEq(MixerChModel* channel, const Path& path, int from, Piece value);
    void handleDeEsser(MixerChModel* channel, const Path& path, int from, Piece value);
    void handleDynamics(MixerChModel* channel, const Path& path, int from, Piece value);
    void handleGate(MixerChModel* channel, const Path& path, int from, Piece value);
    // An EQ, de-esser or dynamics value for the channel's presets, as the
    // link's report signal of that kind.
    using PresetReport = void (MixerConnect::*)(int, QString, QString);
    void reportToPresets(MixerChModel* channel, PresetReport report, const QString& param, Piece value);
    void handleFxSend(MixerChModel* channel, const Path& path, int from, Piece value);
    void handleFxReturn(const Path& path, Piece value);
    void handleMeters(const QByteArray& base64);
    static void setDynamicsMeters(CompressorModel* dynamics, const MeterLevels& levels);
    void malformed(const QByteArray& line);
    // Whether a line of the kind about the mixer's lines may be logged now;
    // untold then tells how many were not.
    bool admitLog(const char* kind, QByteArray& untold);

    MixerModel& m_mixerModel;
    MixerConnect& m_link;
    // A mixer sends thousands of lines a second: one line of a kind a minute.
    MixerPeerLog m_log;
};

} // namespace Vorp

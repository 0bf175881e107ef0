#pragma once

#include "MixerValueTable.h"

#include <string_view>

namespace Vorp {

// What becomes of a value a mixer reports for a parameter, whatever word or
// preset carries it, before any model takes it. Texts (names, instruments,
// the player's state, the firmware and model words) pass as they are. Any
// other value that reads as a number must be finite. Each word's kind and
// range are its description's, or its place's (MixerValueTable). Positions
// (faders, pans, sends, preamp gain, equaliser, dynamics, gate, de-esser and
// effect parameters) take only a number, held to their range; switches are
// held to 0 or 1 by what their reader makes of them (an exact switch is on
// only for exactly 1, the others for any whole number but 0). A channel's
// stereo index and group take only a whole
// number. Other numbers (masks, types, tempo) pass as they are. A number too
// small to be a normal double is refused wherever it stands: taken, it would
// go back to the mixer when a pair copies it.
class MixerValueCheck
{
public:
    enum class Outcome
    {
        Taken,
        Held,
        Refused
    };
    struct Verdict
    {
        Outcome outcome = Outcome::Taken;
        // The value to apply instead, when held.
        double value = 0;
    };
    using Kind = MixerValueKind;

    // path as in a line ("i.3.eq.b1.freq") or a preset's key (".eq.b1.freq").
    static Verdict check(std::string_view path, std::string_view value);
    // The same for a value already read as a number (a preset's).
    static Verdict check(std::string_view path, double value);
    // A value of a file, by its description.
    static Verdict check(const MixerValueDescription& described, double value);
    static Kind kind(std::string_view path);
    static bool isPosition(std::string_view path) { return kind(path) == Kind::Position; }
};

} // namespace Vorp

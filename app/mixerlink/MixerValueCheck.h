#pragma once

#include <string_view>

namespace Vorp {

// What becomes of a numeric value a mixer reports for a parameter, before any
// model takes it: a number that is not finite is refused, and a parameter
// whose values are positions from 0 to 1 (faders, pans, sends, preamp gain,
// equaliser, dynamics, gate, de-esser and effect parameters) takes only a
// number, held to that range. Texts, flags and other numbers pass as they are.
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

    // path as in a line ("i.3.eq.b1.freq") or a preset's key (".eq.b1.freq").
    static Verdict check(std::string_view path, std::string_view value);
    // The same for a value already read as a number (a preset's).
    static Verdict check(std::string_view path, double value);
    static bool isPosition(std::string_view path);
};

} // namespace Vorp

#pragma once

#include <QtCore/QByteArray>

#include <string_view>

namespace Vorp {

// The strips a mixer model has, and the setting paths ("i.3.mix", "f.1.par2")
// the application may send it: an indexed strip only within the model's
// inputs, line input and player sides, effect returns, aux buses and
// groups, and effect sends ("fx.<slot>.value", "fx.<slot>.mute") on inputs
// alone. A line input's or an effect return's effect sends are the mixer's
// to report: kept, never set.
class MixerPaths
{
public:
    // The model of a model word ("wm12", "wm16", "wm24"), null for any other.
    static const MixerPaths* find(std::string_view modelWord);
    // The same, with a mixer not known yet taken as the largest.
    static const MixerPaths& of(std::string_view modelWord);

    int inputs() const { return m_inputs; }
    int aux() const { return m_aux; }
    int returns() const { return m_returns; }

    // Whether the application may set the parameter at path on this model.
    bool sets(std::string_view path) const;
    // The same for a "SETD^"/"SETS^" line; any other line passes.
    bool sends(const QByteArray& line) const;

    constexpr MixerPaths(int inputs, int aux, int returns)
        : m_inputs(inputs)
        , m_aux(aux)
        , m_returns(returns)
    { }

private:
    int m_inputs;
    int m_aux;
    int m_returns;
};

} // namespace Vorp

/*
 * Decides which setting lines may go out to a given mixer model. A model word is looked up in a
 * constant table of strip counts. sends() then cuts the path out of a line and hands it to sets(),
 * which splits it at the dots and checks the strip number against the count for its first
 * component. The table is constant, so the pointers and references that find() and of() return
 * stay valid.
 */
#include "MixerPaths.h"

#include <algorithm>

namespace Vorp {

namespace {

// The stereo line input and the player have a left and a right side.
constexpr int sides = 2;
constexpr int groups = 6;

struct Model
{
    std::string_view word;
    MixerPaths paths;
};

// The largest model must stay last: of() falls back to the last entry for an unknown word.
constexpr Model models[] = {
    { "wm12", MixerPaths(8, 2, 3) },
    { "wm16", MixerPaths(12, 4, 4) },
    { "wm24", MixerPaths(20, 8, 4) },
};

// The path's components up to the fourth.
struct Parts
{
    std::string_view at[4];
    int count = 0;
};

Parts split(std::string_view path)
{
    Parts parts;
    std::size_t start = 0;
    // The fourth component ends at its own dot, so "i.3.eq.b1.freq" gives "i", "3", "eq" and "b1",
    // and the rest is left out.
    while (parts.count < 4) {
        const std::size_t dot = path.find('.', start);
        parts.at[parts.count++] = path.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return parts;
}

// A strip's number below count, written as the mixer writes it.
bool below(std::string_view number, int count)
{
    // The limit of three digits also keeps the sum below far from overflowing an int.
    if (number.empty() || number.size() > 3 || (number.size() > 1 && number.front() == '0')
        || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int value = 0;
    for (char c : number)
        value = value * 10 + (c - '0');
    return value < count;
}

} // namespace

const MixerPaths* MixerPaths::find(std::string_view modelWord)
{
    for (const Model& model : models)
        if (model.word == modelWord)
            return &model.paths;
    return nullptr;
}

const MixerPaths& MixerPaths::of(std::string_view modelWord)
{
    const MixerPaths* known = find(modelWord);
    return known != nullptr ? *known : std::end(models)[-1].paths;
}

bool MixerPaths::sets(std::string_view path) const
{
    const Parts parts = split(path);
    const std::string_view target = parts.at[0];
    int count = -1;
    if (target == "i" || target == "hw")
        count = m_inputs;
    else if (target == "l" || target == "p")
        count = sides;
    else if (target == "f")
        count = m_returns;
    else if (target == "a")
        count = m_aux;
    else if (target == "s")
        count = groups;
    // Targets without a number: the master, the mute groups, the settings,
    // the player's state.
    if (count < 0)
        return true;
    // A strip alone, such as "i.3", names no parameter and is refused; on "wm12" "i.7.mix" passes
    // and "i.8.mix" does not.
    if (parts.count < 3 || !below(parts.at[1], count))
        return false;
    return parts.at[2] != "fx" || target == "i";
}

bool MixerPaths::sends(const QByteArray& line) const
{
    if (!line.startsWith("SETD^") && !line.startsWith("SETS^"))
        return true;
    const int end = line.indexOf('^', 5);
    const int size = (end < 0 ? line.size() : end) - 5;
    return sets(std::string_view(line.constData() + 5, static_cast<std::size_t>(size)));
}

} // namespace Vorp

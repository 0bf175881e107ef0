/*
 * Works out which band values to set when an equaliser's flatten switch is turned. The constructor
 * records the bands' start values from the tree; Switched then returns the values for the caller
 * to set and changes no tree itself. Whether m_kept holds a value is the switch's state: filled
 * means flat.
 */
#include "EqualiserFlatten.h"

#include "wire/Conversions.h"

#include <algorithm>

namespace SimSpeaker {

namespace {

bool IsBand(const std::string& name)
{
    // "B_", the band number, "_", the value's name.
    if (name.size() < 5 || name.compare(0, 2, "B_") != 0)
        return false;
    const std::size_t end = name.find('_', 2);
    // "B_1_Gain" passes with its second underscore at 3; "B__Gain" has no number and "B_1_" no
    // name, so both fail.
    return end != std::string::npos && end > 2 && end + 1 < name.size()
        && std::all_of(name.begin() + 2, name.begin() + static_cast<std::ptrdiff_t>(end),
            [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

EqualiserFlatten::EqualiserFlatten(const ModelledTree& tree)
{
    for (const ModelledFolder& folder : tree) {
        const auto& parameters = folder.parameters;
        const bool hasSwitch = std::any_of(
            parameters.begin(), parameters.end(), [](const auto& parameter) { return parameter.first == "Flatten"; });
        if (!hasSwitch || !folder.writable)
            continue;
        const std::string base = "/Node/" + folder.name + "/";
        for (const auto& parameter : parameters)
            if (IsBand(parameter.first))
                m_flat.emplace_back(base + parameter.first, parameter.second);
        // A folder with the switch but no bands is passed over, and the search ends at the first
        // one that has both.
        if (!m_flat.empty()) {
            m_switchPath = Vexlink3::ToLowerClassic(base + "Flatten");
            return;
        }
    }
}

bool EqualiserFlatten::IsSwitch(const std::string& path) const
{
    if (m_switchPath.empty())
        return false;
    std::string given = Vexlink3::ToLowerClassic(path);
    if (!given.empty() && given.back() == '/')
        given.pop_back();
    return given == m_switchPath;
}

EqualiserFlatten::Values EqualiserFlatten::Switched(const std::string& text, const Reader& current)
{
    // The switch's two states by label or by number.
    const std::string state = Vexlink3::ToLowerClassic(text);
    if ((state == "flat" || state == "1") && !m_kept) {
        Values kept;
        for (const auto& band : m_flat)
            kept.emplace_back(band.first, current(band.first));
        // The current settings are all read before the flat ones are returned, since the caller
        // may overwrite them next.
        m_kept = std::move(kept);
        return m_flat;
    }
    if ((state == "restore" || state == "0") && m_kept) {
        Values kept = std::move(*m_kept);
        // A moved-from optional still counts as filled, so it must be reset or the next "Flat"
        // would be ignored.
        m_kept.reset();
        return kept;
    }
    // A repeated state, a "Restore" with nothing kept and any other text end here with nothing to
    // set.
    return Values();
}

} // namespace SimSpeaker

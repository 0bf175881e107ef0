#pragma once

#include "ModelledTree.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace SimSpeaker {

// The flatten switch of a loudspeaker's parametric equaliser as the
// loudspeaker carries it out: "Flat" keeps every band's settings and puts the
// bands to their start values, "Restore" puts the kept settings back. A
// switch to the state it is in changes nothing, so a second "Flat" cannot
// overwrite what was kept with the flat values.
class EqualiserFlatten
{
public:
    // Values by path ("/Node/<folder>/<name>"), as the tree holds them.
    using Values = std::vector<std::pair<std::string, std::string>>;
    using Reader = std::function<std::string(const std::string& path)>;

    // Finds the folder holding "Flatten" beside its bands ("B_<n>_<name>").
    explicit EqualiserFlatten(const ModelledTree& tree);

    // Whether the path (in any case, with or without a closing "/") names
    // the switch; never true for a tree without an equaliser.
    bool IsSwitch(const std::string& path) const;
    // The band values to set now that the switch reads the text; the
    // current ones are read from the tree before the bands are flattened.
    Values Switched(const std::string& text, const Reader& current);

private:
    std::string m_switchPath; // lower case
    Values m_flat;
    std::optional<Values> m_kept;
};

} // namespace SimSpeaker

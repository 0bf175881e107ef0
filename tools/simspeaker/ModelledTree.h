#pragma once

#include <string>
#include <utility>
#include <vector>

namespace SimSpeaker {

// One folder under /Node and its parameters' start values.
struct ModelledFolder
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;
    // Whether a peer's Set may change its parameters.
    bool writable = true;
};
using ModelledTree = std::vector<ModelledFolder>;

} // namespace SimSpeaker

#pragma once

#include <string>

namespace TQ2 {

// A fresh name beside path for a file that is renamed over path once whole.
std::string temporaryPathFor(const std::string& path);

} // namespace TQ2

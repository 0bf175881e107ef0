#pragma once

#include <functional>
#include <string>

namespace vexlinklibrary {

// Receives every trace text the library builds. Discards it unless a sink was
// installed (tests read the texts through one).
void debugTrace(const std::string& text);

// States a design limit the callers keep; returns the condition and never
// stops the program.
bool debugAssert(bool condition);

// For tests: installs a sink that receives every trace text from now on; an
// empty function restores discarding. Install before starting threads that trace.
void setDebugTraceSink(std::function<void(const std::string&)> sink);

} // namespace vexlinklibrary

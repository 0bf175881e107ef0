#pragma once

#include <functional>
#include <string>

namespace TQ2 {

// Where the script host's own messages go: script traces, debugger lines,
// native-function failures and start-up notes. Standard output unless a
// receiver is set (tests capture it this way).
using ScriptOutputReceiver = std::function<void(const std::string& text)>;

// An empty receiver restores standard output.
void setScriptOutputReceiver(ScriptOutputReceiver receiver);
void scriptOutput(const std::string& text);

} // namespace TQ2

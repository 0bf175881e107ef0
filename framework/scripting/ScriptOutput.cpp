/*
 * Keeps one process-wide receiver in a function-local static, created on first use, and writes to
 * standard output, flushed each time, while it is empty.
 */
#include "scripting/ScriptOutput.h"

#include <iostream>

namespace TQ2 {

namespace {

ScriptOutputReceiver& receiver()
{
    static ScriptOutputReceiver current;
    return current;
}

} // namespace

void setScriptOutputReceiver(ScriptOutputReceiver newReceiver)
{
    receiver() = std::move(newReceiver);
}

void scriptOutput(const std::string& text)
{
    if (receiver())
        receiver()(text);
    else
        std::cout << text << std::flush;
}

} // namespace TQ2

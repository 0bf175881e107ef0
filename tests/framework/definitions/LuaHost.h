#pragma once

#include "scripting/ScriptManager.h"
#include "scripting/ScriptOutput.h"

#include <string>

namespace FrameworkTest {

// The process's Lua host started for a test, its messages kept out of the
// test's output. Each test runs in a process of its own, so it starts fresh.
class LuaHost
{
public:
    LuaHost()
    {
        TQ2::setScriptOutputReceiver([this](const std::string& text) { output += text; });
        TQ2::ScriptManager::getInstance().initialise();
    }
    ~LuaHost() { TQ2::setScriptOutputReceiver(nullptr); }
    LuaHost(const LuaHost&) = delete;
    LuaHost& operator=(const LuaHost&) = delete;

    std::string output;
};

} // namespace FrameworkTest

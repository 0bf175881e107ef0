#pragma once

#include "scripting/CLuaVirtualMachine.h"
#include "scripting/ScriptManager.h"
#include "scripting/ScriptOutput.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace ScriptTest {

// The started script host with its messages captured (each test runs in a
// process of its own, so the process-wide host starts fresh).
class ScriptHost : public testing::Test
{
protected:
    ScriptHost()
    {
        TQ2::setScriptOutputReceiver([this](const std::string& text) { output += text; });
        manager.replaceGlobalScript({});
        manager.initialise();
    }
    ~ScriptHost() override { TQ2::setScriptOutputReceiver(nullptr); }

    lua_State* state() { return manager.getMachine().getLuaState(); }

    // Runs a chunk with the full globals; the text of its first result, or
    // "<failed>" / "<none>".
    std::string run(const std::string& chunk)
    {
        const int top = lua_gettop(state());
        std::string result = "<none>";
        if (!manager.getMachine().executeText(chunk.data(), chunk.size()))
            result = "<failed>";
        else if (lua_gettop(state()) > top)
            result = lua_isstring(state(), top + 1) ? lua_tostring(state(), top + 1) : luaL_typename(state(), top + 1);
        lua_settop(state(), top);
        return result;
    }

    TQ2::ScriptManager& manager = TQ2::ScriptManager::getInstance();
    std::string output;
};

} // namespace ScriptTest

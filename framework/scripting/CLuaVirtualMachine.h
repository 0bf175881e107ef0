#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

struct lua_State;

namespace TQ2 {

class CLuaDebugger;

// The framework's one Lua state: opens it with the standard libraries and
// the bit library, runs chunks and makes protected calls. Every entry into
// Lua runs in the classic locale.
class CLuaVirtualMachine
{
public:
    CLuaVirtualMachine() = default;
    CLuaVirtualMachine(const CLuaVirtualMachine&) = delete;
    CLuaVirtualMachine& operator=(const CLuaVirtualMachine&) = delete;
    virtual ~CLuaVirtualMachine();
    virtual bool isOpen() const { return m_open; }

    // A fresh state; an open one is closed first. False when none can be made.
    bool open();
    bool close();
    lua_State* getLuaState() const { return m_state; }
    void setDebugger(CLuaDebugger* debugger) { m_debugger = debugger; }
    CLuaDebugger* getDebugger() const { return m_debugger; }

    // Runs the text as one chunk ("Temp" when unnamed), keeping all its
    // results on the stack. On failure Lua's error value is left on top.
    bool executeText(const char* text, std::size_t length, const char* chunkName = nullptr);
    bool executeFile(const char* path);
    // The same, reusing the chunk compiled for an equal text. The cache holds
    // its chunks strongly, so the collector steps the expression evaluations
    // take do not empty it; it is bounded instead: at most chunkCacheSize
    // chunks of texts up to chunkCacheTextLimit bytes (longer texts are
    // compiled each time), the oldest giving way to a new one. An expression
    // as descriptions write them takes about 0.5 kB (text, chunk, entry), so
    // a full cache about 130 kB; texts at the limit about 5 kB each, 1.4 MB.
    bool executeCachedText(const std::string& text, const char* chunkName = nullptr);
    static constexpr std::size_t chunkCacheSize = 256;
    static constexpr std::size_t chunkCacheTextLimit = 1024;
    // Runs the text with the sandboxed globals as its environment, so the
    // functions it defines keep them; fails when no sandbox is in place.
    bool executeSandboxedText(const char* text, std::size_t length, const char* chunkName);
    // Takes the table on top of the stack as the sandboxed globals.
    void setSandbox();
    // Pushes the sandboxed globals (nil when none are in place).
    void pushSandbox();

    // Protected call of the function below the arguments; false and nothing
    // called when that value is not a function.
    bool callFunction(int argumentCount, int resultCount);

private:
    bool run(int loadStatus);
    // Files the chunk on top of the stack under its text.
    void rememberChunk(const std::string& text);

    lua_State* m_state = nullptr;
    bool m_open = false;
    CLuaDebugger* m_debugger = nullptr;
    // The cache: texts to the registry references of their chunks, and the
    // texts in the order of entry (a ring whose next slot is the oldest once
    // it is full).
    std::unordered_map<std::string, int> m_chunks;
    std::vector<const std::string*> m_chunkOrder;
    std::size_t m_nextChunkSlot = 0;
};

} // namespace TQ2

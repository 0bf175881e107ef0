#pragma once

#include "scripting/ScriptLimits.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct lua_State;
struct lua_Debug;

namespace TQ2 {

class CLuaDebugger;

// The framework's one Lua state: opens it with the standard libraries and
// the bit library, runs chunks and makes protected calls. Every entry into
// Lua runs in the classic locale, within the limits: a run from the host
// that executes more instructions than its budget, or makes the state hold
// more memory than the cap, fails, and every script it called into fails
// with it.
class CLuaVirtualMachine
{
public:
    // Why the latest run from the host was stopped.
    enum class Stop
    {
        None,
        Instructions,
        Memory
    };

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
    // The machine whose state this is (or a thread of it).
    static CLuaVirtualMachine& of(lua_State* state);

    void setLimits(const ScriptLimits& limits) { m_limits = limits; }
    const ScriptLimits& getLimits() const { return m_limits; }
    Stop getStop() const { return m_stop; }
    // After a failed run: writes the log line naming the owner when the run
    // was stopped by a limit; nothing otherwise.
    void reportStop(const std::string& owner) const;
    std::size_t getMemoryInUse() const { return m_memoryInUse; }

    // Runs the text as one chunk ("Temp" when unnamed), keeping all its
    // results on the stack. On failure Lua's error value is left on top.
    bool executeText(const char* text, std::size_t length, const char* chunkName = nullptr);
    bool executeFile(const char* path);
    // The same, reusing the chunk compiled for an equal text, run with the
    // table at the given (absolute) stack index as its globals (0: the
    // globals). The
    // cache holds its chunks strongly, so the collector steps the expression
    // evaluations take do not empty it; it is bounded instead: at most
    // chunkCacheSize chunks of texts up to chunkCacheTextLimit bytes (longer
    // texts are compiled each time), the oldest giving way to a new one. An
    // expression as descriptions write them takes about 0.5 kB (text, chunk,
    // entry), so a full cache about 130 kB; texts at the limit about 5 kB
    // each, 1.4 MB.
    bool executeCachedText(const std::string& text, int environment = 0, const char* chunkName = nullptr);
    static constexpr std::size_t chunkCacheSize = 256;
    static constexpr std::size_t chunkCacheTextLimit = 1024;
    // Drops the cached chunk of the text, and with it what its last run left
    // in the chunk's environment.
    void forgetCachedText(const std::string& text);
    // Runs the text with the table at the given (absolute) stack index as its
    // globals, so the functions it defines keep them.
    bool executeTextIn(const char* text, std::size_t length, const char* chunkName, int environment);
    // Runs the text with the sandboxed globals as its environment; fails when
    // no sandbox is in place.
    bool executeSandboxedText(const char* text, std::size_t length, const char* chunkName);
    // Takes the table on top of the stack as the sandboxed globals.
    void setSandbox();
    // Pushes the sandboxed globals (nil when none are in place).
    void pushSandbox();

    // Protected call of the function below the arguments; false and nothing
    // called when that value is not a function.
    bool callFunction(int argumentCount, int resultCount);

    // Allocations of host code that a script called, for as long as it
    // lives: never refused, so that no memory error jumps over the host's
    // C++ objects. Nothing else in its scope may raise a Lua error.
    class HostAllocations
    {
    public:
        explicit HostAllocations(lua_State* state);
        ~HostAllocations();
        HostAllocations(const HostAllocations&) = delete;
        HostAllocations& operator=(const HostAllocations&) = delete;

    private:
        CLuaVirtualMachine& m_machine;
        bool m_capped;
    };

private:
    class Run;

    // Loads with the cap in force: the parser runs protected, so a refused
    // allocation only fails the load.
    int load(const char* text, std::size_t length, const char* chunkName);
    // Calls the loaded chunk or function when the load succeeded, with the
    // cap in force.
    bool call(int loadStatus, int argumentCount, int resultCount);
    // Files the chunk on top of the stack under its text.
    void rememberChunk(const std::string& text);

    static void* allocate(void* machine, void* block, std::size_t oldSize, std::size_t newSize);
    static void hook(lua_State* state, lua_Debug* event);
    // Hooks the count event every count instructions, keeping the events the
    // hook found in place asks for.
    void armHook(int count);
    void stopRun(Stop reason);
    // An entry that fails without running is not the stopped one.
    void forgetStop();

    lua_State* m_state = nullptr;
    bool m_open = false;
    CLuaDebugger* m_debugger = nullptr;
    // The cache: texts to the registry references of their chunks, and the
    // texts in the order of entry (a ring whose next slot is the oldest once
    // it is full; a forgotten text leaves its slot empty).
    std::unordered_map<std::string, int> m_chunks;
    std::vector<const std::string*> m_chunkOrder;
    std::size_t m_nextChunkSlot = 0;

    ScriptLimits m_limits;
    std::size_t m_memoryInUse = 0;
    // Whether allocations count against the cap: while a script runs, and
    // not while host code it called allocates.
    bool m_capped = false;
    // Nesting of runs from the host; the outermost one holds the budget.
    int m_runDepth = 0;
    Stop m_stop = Stop::None;
    bool m_collectBeforeNextRun = false;
    std::uint64_t m_instructionsLeft = 0;
    int m_hookCount = 0;
    // The hook in place when the outermost run began, given its events and
    // put back when that run ends.
    void (*m_outerHook)(lua_State*, lua_Debug*) = nullptr;
    int m_outerMask = 0;
    int m_outerCount = 0;
};

} // namespace TQ2

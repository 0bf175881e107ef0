/*
 * Owns a Lua state and runs chunks and functions in it under an instruction budget and a memory
 * cap. The execute methods and callFunction work inside a Run, the outermost of which resets the
 * stop and arms the count hook; load and call switch the cap on for allocate. Exceeding either
 * limit leads to stopRun, after which the hook raises a Lua error at each instruction. The reason
 * stays in m_stop until the next outermost run, forgetStop or close, so reportStop can still name
 * it afterwards. open has to succeed first; on a closed machine the entry points return false.
 */
#include "scripting/CLuaVirtualMachine.h"

#include "scripting/CLuaDebugger.h"
#include "scripting/ClassicLocaleScope.h"
#include "scripting/ScriptOutput.h"

#include <lua.hpp>

extern "C" int luaopen_bit(lua_State*);

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace TQ2 {

namespace {

// Where the sandboxed globals are kept: out of reach of every script.
const char sandboxKey[] = "quillon.sandbox";

// A Lua error outside every protected call: nothing can be done here.
int panic(lua_State*)
{
    return 0;
}

// Writes the text with the caller's source and line.
int trace(lua_State* state)
{
    const char* text = lua_isstring(state, 1) ? lua_tostring(state, 1) : luaL_typename(state, 1);
    lua_Debug caller;
    const char* source = "?";
    int line = -1;
    if (lua_getstack(state, 1, &caller) != 0 && lua_getinfo(state, "Snl", &caller) != 0) {
        source = caller.source;
        line = caller.currentline;
    }
    scriptOutput(std::string("SCRIPT: ") + text + " -- at " + source + " line " + std::to_string(line) + "\n");
    return 0;
}

// Calls the opener through Lua inside a protected call, so that an error does not reach the panic
// handler. The final settop empties the stack, so nothing worth keeping may be on it.
void openLibrary(lua_State* state, lua_CFunction opener, const char* name)
{
    lua_pushcfunction(state, opener);
    lua_pushstring(state, name);
    lua_pcall(state, 1, 0, 0);
    lua_settop(state, 0);
}

int hookCountFor(std::uint64_t instructions)
{
    return static_cast<int>(std::clamp<std::uint64_t>(instructions, 1, INT_MAX));
}

} // namespace

// One entry from the host into Lua. The outermost holds the instruction
// budget, which the runs it causes share, so that no script escapes its
// budget by calling into another.
class CLuaVirtualMachine::Run
{
public:
    explicit Run(CLuaVirtualMachine& machine)
        : m_machine(machine)
    {
        // Only the step from 0 to 1 begins a run, so a nested one neither refills the budget nor
        // saves the machine's own hook as the outer one.
        if (m_machine.m_runDepth++ == 0)
            begin();
    }
    ~Run()
    {
        if (--m_machine.m_runDepth == 0)
            end();
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

private:
    void begin()
    {
        lua_State* state = m_machine.m_state;
        // What a run stopped at the cap left behind goes before the next
        // one may allocate.
        if (m_machine.m_collectBeforeNextRun) {
            m_machine.m_collectBeforeNextRun = false;
            lua_gc(state, LUA_GCCOLLECT, 0);
        }
        m_machine.m_stop = Stop::None;
        m_machine.m_instructionsLeft = m_machine.m_limits.instructionBudget;
        // The hook found here, such as CLuaDebugger's, is kept so that hook can pass events on and
        // end can put it back. armHook reads m_outerMask, so this comes before it.
        m_machine.m_outerHook = lua_gethook(state);
        m_machine.m_outerMask = lua_gethookmask(state);
        m_machine.m_outerCount = lua_gethookcount(state);
        // An outer count hook keeps its own interval, or it would be called at the wrong counts;
        // the budget is then charged in steps of that interval.
        m_machine.armHook((m_machine.m_outerMask & LUA_MASKCOUNT) != 0 ? m_machine.m_outerCount
                                                                       : hookCountFor(m_machine.m_instructionsLeft));
    }
    void end()
    {
        lua_sethook(m_machine.m_state, m_machine.m_outerHook, m_machine.m_outerMask, m_machine.m_outerCount);
        m_machine.m_outerHook = nullptr;
        if (m_machine.m_stop == Stop::Memory)
            m_machine.m_collectBeforeNextRun = true;
    }

    CLuaVirtualMachine& m_machine;
};

// Lifts the cap for allocations the host makes while a script runs; the destructor puts the former
// value back, so scopes may nest.
CLuaVirtualMachine::HostAllocations::HostAllocations(lua_State* state)
    : m_machine(of(state))
    , m_capped(m_machine.m_capped)
{
    m_machine.m_capped = false;
}

CLuaVirtualMachine::HostAllocations::~HostAllocations()
{
    m_machine.m_capped = m_capped;
}

CLuaVirtualMachine::~CLuaVirtualMachine()
{
    close();
}

// The allocator's user pointer is the machine given to lua_newstate, and coroutines share it, so
// their states lead back here too.
CLuaVirtualMachine& CLuaVirtualMachine::of(lua_State* state)
{
    void* machine = nullptr;
    lua_getallocf(state, &machine);
    return *static_cast<CLuaVirtualMachine*>(machine);
}

// Serves Lua's allocator contract: newSize 0 frees, anything else allocates or resizes, and null
// reports a failure with the old block intact. m_memoryInUse therefore changes only when the
// operation succeeded.
void* CLuaVirtualMachine::allocate(void* machinePointer, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto& machine = *static_cast<CLuaVirtualMachine*>(machinePointer);
    if (block == nullptr)
        oldSize = 0;
    if (newSize == 0) {
        std::free(block);
        machine.m_memoryInUse -= oldSize;
        return nullptr;
    }
    if (machine.m_capped && newSize > oldSize) {
        const std::size_t growth = newSize - oldSize;
        const std::size_t cap = machine.m_limits.memoryCap;
        // Written with a subtraction so that no sum can overflow. With a cap of 1000 and 900 in
        // use, growth of 100 passes (900 > 900 is false) and growth of 150 is refused (900 > 850).
        if (growth > cap || machine.m_memoryInUse > cap - growth) {
            machine.stopRun(Stop::Memory);
            return nullptr;
        }
    }
    void* resized = std::realloc(block, newSize);
    if (resized != nullptr)
        machine.m_memoryInUse = machine.m_memoryInUse - oldSize + newSize;
    return resized;
}

void CLuaVirtualMachine::armHook(int count)
{
    m_hookCount = count;
    lua_sethook(m_state, hook, m_outerMask | LUA_MASKCOUNT, count);
}

void CLuaVirtualMachine::stopRun(Stop reason)
{
    if (m_stop == Stop::None)
        m_stop = reason;
    // From here on every instruction raises, so that no script catches the
    // stop and goes on.
    armHook(1);
}

void CLuaVirtualMachine::hook(lua_State* state, lua_Debug* event)
{
    CLuaVirtualMachine& machine = of(state);
    // A mask bit is 1 shifted by the event code, but a tail return has no bit of its own and comes
    // under the return mask.
    const int kind = event->event == LUA_HOOKTAILRET ? LUA_HOOKRET : event->event;
    if (machine.m_outerHook != nullptr && (machine.m_outerMask & (1 << kind)) != 0)
        machine.m_outerHook(state, event);
    if (event->event != LUA_HOOKCOUNT)
        return;
    if (machine.m_stop == Stop::None) {
        // min keeps the unsigned remainder from wrapping. With 1000 left and an outer interval of
        // 300 it goes 700, 400, 100, 0, so the stop comes at the fourth event.
        const auto spent = std::min<std::uint64_t>(machine.m_instructionsLeft, machine.m_hookCount);
        machine.m_instructionsLeft -= spent;
        if (machine.m_instructionsLeft > 0) {
            // Shortens the last interval to what is left: a budget of 5,000,000,000 runs two
            // intervals of INT_MAX, and the remaining 705,032,706 become the final one.
            if ((machine.m_outerMask & LUA_MASKCOUNT) == 0 && machine.m_instructionsLeft < std::uint64_t(INT_MAX))
                machine.armHook(hookCountFor(machine.m_instructionsLeft));
            return;
        }
        machine.stopRun(Stop::Instructions);
    }
    lua_pushliteral(state, "script stopped");
    lua_error(state);
}

// Called where an entry fails before its Run starts, so that reportStop does not name the reason
// of an earlier run.
void CLuaVirtualMachine::forgetStop()
{
    // Inside a run that was stopped, the stop still holds.
    if (m_runDepth == 0)
        m_stop = Stop::None;
}

void CLuaVirtualMachine::reportStop(const std::string& owner) const
{
    switch (m_stop) {
    case Stop::Instructions:
        scriptOutput("Script stopped: more than " + std::to_string(m_limits.instructionBudget) + " instructions in "
            + owner + "\n");
        break;
    case Stop::Memory:
        scriptOutput("Script stopped: more than " + std::to_string(m_limits.memoryCap) + " bytes of script memory in "
            + owner + "\n");
        break;
    case Stop::None:
        break;
    }
}

bool CLuaVirtualMachine::open()
{
    if (m_open)
        close();
    m_state = lua_newstate(allocate, this);
    if (m_state == nullptr)
        return false;
    m_open = true;
    const ClassicLocaleScope locale;
    openLibrary(m_state, luaopen_base, "");
    openLibrary(m_state, luaopen_package, LUA_LOADLIBNAME);
    openLibrary(m_state, luaopen_table, LUA_TABLIBNAME);
    openLibrary(m_state, luaopen_io, LUA_IOLIBNAME);
    openLibrary(m_state, luaopen_os, LUA_OSLIBNAME);
    openLibrary(m_state, luaopen_string, LUA_STRLIBNAME);
    openLibrary(m_state, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(m_state, luaopen_debug, LUA_DBLIBNAME);
    openLibrary(m_state, luaopen_bit, "bit");
    lua_register(m_state, "trace", trace);
    lua_atpanic(m_state, panic);
    return true;
}

bool CLuaVirtualMachine::close()
{
    m_chunks.clear();
    m_chunkOrder.clear();
    m_nextChunkSlot = 0;
    if (m_state != nullptr) {
        lua_close(m_state);
        m_state = nullptr;
        m_open = false;
    }
    m_runDepth = 0;
    m_capped = false;
    m_stop = Stop::None;
    m_collectBeforeNextRun = false;
    return true;
}

// Leaves the compiled chunk, or the error message, on top of the stack. The former cap flag is
// restored because this may run inside a HostAllocations scope or another capped call.
int CLuaVirtualMachine::load(const char* text, std::size_t length, const char* chunkName)
{
    const bool capped = m_capped;
    m_capped = true;
    const int status = luaL_loadbuffer(m_state, text, length, chunkName != nullptr ? chunkName : "Temp");
    m_capped = capped;
    return status;
}

bool CLuaVirtualMachine::executeText(const char* text, std::size_t length, const char* chunkName)
{
    if (!m_open)
        return false;
    const ClassicLocaleScope locale;
    const Run run(*this);
    return call(load(text, length, chunkName), 0, LUA_MULTRET);
}

bool CLuaVirtualMachine::executeCachedText(const std::string& text, int environment, const char* chunkName)
{
    if (!m_open)
        return false;
    const ClassicLocaleScope locale;
    const Run run(*this);
    int status = 0;
    const auto found = m_chunks.find(text);
    if (found != m_chunks.end()) {
        lua_rawgeti(m_state, LUA_REGISTRYINDEX, found->second);
    } else {
        status = load(text.data(), text.size(), chunkName);
        if (status == 0 && text.size() <= chunkCacheTextLimit)
            rememberChunk(text);
    }
    if (status == 0) {
        // As freshly loaded, or in the given environment: a chunk may have
        // changed its own.
        lua_pushvalue(m_state, environment != 0 ? environment : LUA_GLOBALSINDEX);
        lua_setfenv(m_state, -2);
    }
    return call(status, 0, LUA_MULTRET);
}

// Keeps the chunk on top of the stack in the registry and files it in a ring of chunkCacheSize
// slots, replacing the oldest once the ring is full. The slots point at the map's own keys, so
// those must not move while other entries come and go.
void CLuaVirtualMachine::rememberChunk(const std::string& text)
{
    // luaL_ref pops what it stores, so a copy is pushed and the chunk itself stays for the caller
    // to run.
    lua_pushvalue(m_state, -1);
    const int reference = luaL_ref(m_state, LUA_REGISTRYINDEX);
    if (m_chunkOrder.size() == chunkCacheSize) {
        if (const std::string* oldest = m_chunkOrder[m_nextChunkSlot]) {
            const auto entry = m_chunks.find(*oldest);
            luaL_unref(m_state, LUA_REGISTRYINDEX, entry->second);
            m_chunks.erase(entry);
        }
        m_chunkOrder[m_nextChunkSlot] = &m_chunks.emplace(text, reference).first->first;
    } else {
        m_chunkOrder.push_back(&m_chunks.emplace(text, reference).first->first);
    }
    m_nextChunkSlot = (m_nextChunkSlot + 1) % chunkCacheSize;
}

void CLuaVirtualMachine::forgetCachedText(const std::string& text)
{
    const auto entry = m_chunks.find(text);
    if (entry == m_chunks.end())
        return;
    // The slot is nulled, not removed, to keep the ring positions, and this precedes the erase
    // because the slot is found by the key's address.
    std::replace(m_chunkOrder.begin(), m_chunkOrder.end(), &entry->first, static_cast<const std::string*>(nullptr));
    luaL_unref(m_state, LUA_REGISTRYINDEX, entry->second);
    m_chunks.erase(entry);
}

bool CLuaVirtualMachine::executeFile(const char* path)
{
    if (!m_open)
        return false;
    const ClassicLocaleScope locale;
    const Run run(*this);
    return call(luaL_loadfile(m_state, path), 0, LUA_MULTRET);
}

// The environment must be an absolute or pseudo index: load pushes the chunk, so -1 would then
// mean the chunk and not the table.
bool CLuaVirtualMachine::executeTextIn(const char* text, std::size_t length, const char* chunkName, int environment)
{
    if (!m_open)
        return false;
    const ClassicLocaleScope locale;
    const Run run(*this);
    const int status = load(text, length, chunkName);
    if (status == 0) {
        lua_pushvalue(m_state, environment);
        lua_setfenv(m_state, -2);
    }
    return call(status, 0, LUA_MULTRET);
}

bool CLuaVirtualMachine::executeSandboxedText(const char* text, std::size_t length, const char* chunkName)
{
    if (!m_open)
        return false;
    pushSandbox();
    if (!lua_istable(m_state, -1)) {
        forgetStop();
        // Never fall back to the full globals.
        lua_pop(m_state, 1);
        lua_pushliteral(m_state, "no sandbox");
        return false;
    }
    const int sandbox = lua_gettop(m_state);
    const bool ran = executeTextIn(text, length, chunkName, sandbox);
    // What the chunk left (results or its error) stays.
    lua_remove(m_state, sandbox);
    return ran;
}

void CLuaVirtualMachine::setSandbox()
{
    lua_setfield(m_state, LUA_REGISTRYINDEX, sandboxKey);
}

void CLuaVirtualMachine::pushSandbox()
{
    lua_getfield(m_state, LUA_REGISTRYINDEX, sandboxKey);
}

// A failed load skips the call and keeps its status, with its message already on the stack; a
// failed call leaves its message there too.
bool CLuaVirtualMachine::call(int loadStatus, int argumentCount, int resultCount)
{
    int status = loadStatus;
    if (status == 0) {
        const bool capped = m_capped;
        m_capped = true;
        status = lua_pcall(m_state, argumentCount, resultCount, 0);
        m_capped = capped;
    }
    if (status != 0 && m_debugger != nullptr)
        m_debugger->reportError(status);
    return status == 0;
}

bool CLuaVirtualMachine::callFunction(int argumentCount, int resultCount)
{
    if (!m_open)
        return false;
    // The function lies under its arguments: with two of them it is at -3.
    if (!lua_isfunction(m_state, -(argumentCount + 1))) {
        forgetStop();
        return false;
    }
    const ClassicLocaleScope locale;
    const Run run(*this);
    return call(0, argumentCount, resultCount);
}

} // namespace TQ2

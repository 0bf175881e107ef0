#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace TQ2 {

class CLuaVirtualMachine;

// Calls functions of the KDN table with pushed arguments and hands their
// results to the subclass while they are on the stack. The owner names the
// script in the log line of a run stopped by the host's limits.
class CLuaScript
{
public:
    explicit CLuaScript(CLuaVirtualMachine& machine, std::string owner = "a script")
        : m_machine(&machine)
        , m_owner(std::move(owner))
    { }
    CLuaScript(const CLuaScript&) = delete;
    CLuaScript& operator=(const CLuaScript&) = delete;
    virtual ~CLuaScript() = default;

    // A failed chunk leaves nothing behind on the stack.
    bool compileText(const char* text, std::size_t length, const char* chunkName = nullptr);
    bool compileFile(const char* path);

    // Pushes KDN[name] when it is a function; the name must outlive the call.
    bool prepareCall(const char* name);
    bool hasFunction(const char* name);
    void pushArgument(const std::string& text);
    void pushArgument(int value);
    void pushArgument(double value);
    // Hands the results to onResults, then pops them; a failed call leaves
    // nothing behind.
    bool call(int resultCount);

    CLuaVirtualMachine& getMachine() const { return *m_machine; }

protected:
    // Runs while the call's results are the topmost values of the stack.
    virtual void onResults(CLuaVirtualMachine& machine, const char* functionName) = 0;

    // Compiles with the sandboxed globals as the chunk's environment.
    bool compileSandboxedText(const char* text, std::size_t length, const char* chunkName);

private:
    // Runs the load; a failed one leaves the stack as it was.
    template <typename Load> bool compileWith(Load&& load);
    bool pushArgumentSlot();

    CLuaVirtualMachine* m_machine;
    std::string m_owner;
    int m_argumentCount = 0;
    const char* m_functionName = nullptr;
};

} // namespace TQ2

#pragma once

#include <list>
#include <string>

namespace TQ2 {

class Console;

// A hook attached to any number of consoles; it may answer command lines
// before the console's interpreter sees them.
class ConsoleExtension
{
public:
    ConsoleExtension() = default;
    ConsoleExtension(const ConsoleExtension&) = delete;
    ConsoleExtension& operator=(const ConsoleExtension&) = delete;
    // Every console it is attached to drops it.
    virtual ~ConsoleExtension();

    virtual void attach(Console* console);
    // Removes every occurrence of the console.
    virtual void detach(Console* console);
    // True when the extension answered the line itself.
    virtual bool handleCommand(Console* console, const std::string& line, std::string& reply);

    const std::list<Console*>& getConsoles() const { return m_consoles; }

private:
    std::list<Console*> m_consoles;
};

} // namespace TQ2

/*
 * Keeps the list of consoles an extension is attached to and has them drop it on destruction.
 */
#include "scripting/ConsoleExtension.h"

#include "scripting/Console.h"

namespace TQ2 {

ConsoleExtension::~ConsoleExtension()
{
    // A copy is walked, because a detach during the loop would invalidate the iterator.
    const std::list<Console*> consoles = m_consoles;
    for (Console* console : consoles)
        console->removeExtension(this);
    m_consoles.clear();
}

void ConsoleExtension::attach(Console* console)
{
    m_consoles.push_back(console);
}

void ConsoleExtension::detach(Console* console)
{
    m_consoles.remove(console);
}

bool ConsoleExtension::handleCommand(Console*, const std::string&, std::string&)
{
    return false;
}

} // namespace TQ2

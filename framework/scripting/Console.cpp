#include "scripting/Console.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void Console::registerInterface(std::uint32_t, VexInterface*)
{
    unbuilt("Console::registerInterface");
}

VexInterface& Console::getInterface(std::uint32_t) const
{
    unbuilt("Console::getInterface");
}

const ConsoleAddress& Console::getAddress() const
{
    unbuilt("Console::getAddress");
}

VexString Console::execute(const VexString&)
{
    unbuilt("Console::execute");
}

void Console::addExtension(ConsoleExtension*)
{
    unbuilt("Console::addExtension");
}

} // namespace TQ2

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SimSpeaker {

// What the simulated loudspeaker's command line asks for.
struct CommandLine
{
    enum class Action
    {
        Run,
        Help,
        Refuse,
    };

    // The arguments after the program's name.
    static CommandLine Parse(const std::vector<std::string>& arguments);
    static const char* Usage();

    Action action = Action::Run;
    // Host order.
    std::uint32_t address = 0x7F000001u;
    std::uint32_t mask = 0xFF000000u;
    std::uint16_t port = 3804;
    // Why the arguments were refused.
    std::string error;
};

} // namespace SimSpeaker

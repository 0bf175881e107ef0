#pragma once

#include <cstdint>
#include <map>
#include <set>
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

    // The arguments after the program's name; a program with options of its
    // own names them, each taking a value, found in extras.
    static CommandLine Parse(const std::vector<std::string>& arguments, const std::set<std::string>& extraOptions = {});
    static const char* Usage();

    Action action = Action::Run;
    // Host order.
    std::uint32_t address = 0x7F000001u;
    std::uint32_t mask = 0xFF000000u;
    std::uint16_t port = 3804;
    // The values of the extra options given, by option ("--name").
    std::map<std::string, std::string> extras;
    // Why the arguments were refused.
    std::string error;
};

} // namespace SimSpeaker

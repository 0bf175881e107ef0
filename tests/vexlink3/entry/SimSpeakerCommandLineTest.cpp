/*
 * Parses a table of argument lists and compares the resulting action, error text and network
 * settings with the expected ones. Rows that run or ask for help are checked in full, rows that
 * are refused only for their action and message.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

using SimSpeaker::CommandLine;
using Action = CommandLine::Action;

TEST(SimSpeakerCommandLine, Table)
{
    struct Case
    {
        std::vector<std::string> arguments;
        Action action;
        std::uint32_t address;
        std::uint32_t mask;
        std::uint16_t port;
        const char* error;
    };
    const Case cases[] = {
        { {}, Action::Run, 0x7F000001u, 0xFF000000u, 3804, "" },
        { { "--address", "10.77.0.11", "--mask", "255.255.255.0", "--port", "4000" }, Action::Run, 0x0A4D000Bu,
            0xFFFFFF00u, 4000, "" },
        { { "--help" }, Action::Help, 0x7F000001u, 0xFF000000u, 3804, "" },
        { { "--port", "4000", "--help" }, Action::Help, 0x7F000001u, 0xFF000000u, 4000, "" },
        // Not an address: refused, never read as 0.0.0.0 (every interface).
        { { "--address", "bogus" }, Action::Refuse, 0, 0, 0, "not an address: bogus" },
        { { "--address", "300.0.0.1" }, Action::Refuse, 0, 0, 0, "not an address: 300.0.0.1" },
        { { "--mask", "255.255.255" }, Action::Refuse, 0, 0, 0, "not an address: 255.255.255" },
        { { "--port", "0" }, Action::Refuse, 0, 0, 0, "not a port: 0" },
        { { "--port", "65536" }, Action::Refuse, 0, 0, 0, "not a port: 65536" },
        { { "--port", "12x" }, Action::Refuse, 0, 0, 0, "not a port: 12x" },
        // A single, trailing or unknown argument is not ignored.
        { { "--address" }, Action::Refuse, 0, 0, 0, "--address needs a value" },
        { { "--port", "4000", "--mask" }, Action::Refuse, 0, 0, 0, "--mask needs a value" },
        { { "--verbose" }, Action::Refuse, 0, 0, 0, "unknown option --verbose" },
        { { "10.0.0.1" }, Action::Refuse, 0, 0, 0, "unknown option 10.0.0.1" },
    };
    for (const Case& c : cases) {
        // front() needs a non-empty list, hence the separate name for the row without arguments.
        const std::string name = c.arguments.empty() ? "(none)" : c.arguments.front();
        const CommandLine line = CommandLine::Parse(c.arguments);
        EXPECT_EQ(line.action, c.action) << name;
        EXPECT_EQ(line.error, c.error) << name;
        // The zeros in the refused rows are not compared.
        if (c.action == Action::Refuse)
            continue;
        EXPECT_EQ(line.address, c.address) << name;
        EXPECT_EQ(line.mask, c.mask) << name;
        EXPECT_EQ(line.port, c.port) << name;
    }
}

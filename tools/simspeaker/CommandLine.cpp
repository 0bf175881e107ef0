/*
 * Turns the argument list into a CommandLine in one pass from left to right, starting from the
 * defaults in the struct. The first problem ends the pass with a Refuse result that carries only
 * the error text, and a caller's own options are stored as text for it to check.
 */
#include "CommandLine.h"

#include "wire/Conversions.h"

namespace SimSpeaker {

namespace {

CommandLine Refused(std::string error)
{
    CommandLine refused;
    refused.action = CommandLine::Action::Refuse;
    refused.error = std::move(error);
    return refused;
}

bool ReadPort(const std::string& text, std::uint16_t& port)
{
    // Five digits at most keep stoul within range; 99999 gets this far and is refused by the check
    // below.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(text);
    if (value == 0 || value > 0xFFFF)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

} // namespace

const char* CommandLine::Usage()
{
    return "Usage: vexlink3-simspeaker [--address A.B.C.D] [--mask A.B.C.D] [--port N]\n"
           "Runs a simulated loudspeaker until interrupted (default 127.0.0.1, mask 255.0.0.0, port 3804).\n"
           "Start it inside the network sandbox (scripts/netns-run), never on a real LAN.\n";
}

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments, const std::set<std::string>& extraOptions)
{
    CommandLine result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Help ends the pass at once: later arguments are not looked at, but a bad one before it
        // has already been refused.
        if (option == "--help" || option == "-h") {
            result.action = Action::Help;
            return result;
        }
        const bool extra = extraOptions.count(option) != 0;
        if (option != "--address" && option != "--mask" && option != "--port" && !extra)
            return Refused("unknown option " + option);
        if (i + 1 == arguments.size())
            return Refused(option + " needs a value");
        // The next argument is taken whatever it looks like, so "--port --help" is refused as a
        // port. A repeated option keeps its last value.
        const std::string& value = arguments[++i];
        if (extra) {
            result.extras[option] = value;
        } else if (option == "--port") {
            if (!ReadPort(value, result.port))
                return Refused("not a port: " + value);
        } else if (!Vexlink3::ParseIPv4(value.c_str(), option == "--address" ? result.address : result.mask)) {
            return Refused("not an address: " + value);
        }
    }
    return result;
}

} // namespace SimSpeaker

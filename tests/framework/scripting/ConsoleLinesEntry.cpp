/*
 * Feeds arbitrary bytes to a console as command lines and collects what it answers. Each call
 * builds its own device, users and storage, so nothing carries over to the next call. After the
 * line loop the whole text goes through runText on the same console, which by then is in the state
 * the lines left, and that pass adds nothing to the returned replies.
 */
#include "ConsoleLinesEntry.h"

#include "FixtureDevice.h"
#include "objects/User.h"
#include "scripting/Console.h"
#include "values/DataBlockProviderRegistry.h"
#include "values/MemDataBlockProvider.h"
#include "values/TQ2Exception.h"

#include <string>

namespace FrameworkTest {

std::string runConsoleLines(const std::uint8_t* data, std::size_t size)
{
    auto device = makeFixtureDevice();
    TQ2::UserTable users;
    users.addUser(TQ2::User("op", "pw"));
    TQ2::MemDataBlockProvider memory;
    memory.writeAll("block", std::string(1500, 'x'));
    TQ2::DataBlockProviderRegistry storage;
    storage.addProvider("mem", &memory);
    TQ2::Console console(&device->getInterface(), true);
    console.setStorage(&storage);
    // Half the inputs run with security on.
    if (size > 0 && (data[0] & 1) != 0)
        console.setUserTable(&users);

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    std::string line;
    std::string replies;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // The line keeps its newline; a last line without one is taken to the end of the text.
        line = text.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
        start = end == std::string::npos ? text.size() : end + 1;
        try {
            replies += console.execute(line);
        } catch (const TQ2::TQ2Exception&) {
            // A failing storage transfer reaches the caller.
        }
        // Reuses line as the output buffer, which the next round refills before executing it.
        while (console.takeOutput(line))
            replies += line;
    }
    console.runText(text, "Node");
    return replies;
}

} // namespace FrameworkTest

#pragma once

#include "LoadedLoudspeakers.h"
#include "RecordingCommandResponse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuillonAppTest {

// The same for a test, with a recording facade to go online with.
class LoudspeakerFixture : public testing::Test, public LoadedLoudspeakers
{
protected:
    // The device is online: the facade records, the device has a connection.
    Vexlink3::ConnectionHandle goOnline(TQ2::Device* device)
    {
        link.commands = &commands;
        const Vexlink3::ConnectionHandle connection = commands.addConnection();
        link.connections[device->getDeviceId()] = connection;
        return connection;
    }

    // A "Set" the facade received.
    struct Set
    {
        Vexlink3::ConnectionHandle connection;
        std::string path;
        std::string value;
        bool hasFormat;
    };
    std::vector<Set> sets() const
    {
        std::vector<Set> found;
        for (const RecordedCall& call : commands.calls())
            if (call.method == "SendSet")
                found.push_back({ call.connection, call.arguments.at(0).value_or(""), call.arguments.at(1).value_or(""),
                    call.arguments.at(2).has_value() });
        return found;
    }

    RecordingCommandResponse commands;
};

} // namespace QuillonAppTest

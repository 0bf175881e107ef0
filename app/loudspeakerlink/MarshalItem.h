#pragma once

#include "core/ProtocolLibrary.h"

#include <memory>
#include <string>
#include <vector>

namespace Vexlink3 {

// One library event on its way from the io thread to the user-interface
// thread. It holds only copies: the io thread never touches a framework
// object or a node record, so the node's device and console are made, found
// and deleted when the item is applied.
struct MarshalItem
{
    enum class Kind : std::uint8_t
    {
        NodeConnected, // guid, disco, connection
        NodeClosed, // guid (nil when the library had forgotten it), connection
        Value, // path (a state-variable path), text (the value), connection, flag (over TCP)
        Meters, // values, connection, flag (a reply)
        Sync, // text (the JSON), connection, flag (a reply)
        FirmwareMode, // connection, flag (a reply)
    };

    Kind kind = Kind::Value;
    bool flag = false;
    ConnectionHandle connection;
    ConnectionGuid guid;
    std::string path;
    std::string text;
    std::vector<std::string> values;
    std::unique_ptr<Disco> disco;
};

} // namespace Vexlink3

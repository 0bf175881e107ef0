#pragma once

#include "transport/IVexlinkLibrary.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vexlink3 {

class Folder;

// A node's identity: 16 bytes; all zero is the nil GUID.
struct ConnectionGuid
{
    std::array<std::uint32_t, 4> words {};

    bool IsNil() const { return words == std::array<std::uint32_t, 4> {}; }
    friend bool operator==(const ConnectionGuid& a, const ConnectionGuid& b) { return a.words == b.words; }
    friend bool operator!=(const ConnectionGuid& a, const ConnectionGuid& b) { return !(a == b); }

    // The 16 bytes in UUID order.
    static ConnectionGuid FromBytes(const std::array<std::uint8_t, 16>& bytes);
    std::array<std::uint8_t, 16> ToBytes() const;
    // The 36-character lower-case UUID form.
    std::string ToString() const;
    // Also takes upper case, braces and the 32-character form; false for
    // any other text.
    static bool Parse(const std::string& text, ConnectionGuid& guid);
};

// What the library knows of one connection.
struct ConnectionContext
{
    ConnectionResult connection;
    ConnectionGuid guid;
    // The connection's console folder; null on the client (no tree).
    Folder* currentFolder = nullptr;
    std::uint8_t ackEnabled = 1;
    // Set only in the shared empty context, which stands for "none".
    bool empty = false;

    bool IsEmpty() const { return empty; }
    // The same as IsEmpty: this stands for "no context".
    bool IsNull() const { return empty; }
};

// The context that lookups return when they find none.
const ConnectionContext& SharedEmptyContext();

// Implemented by both runners. Contexts are handed out as copies: the table
// behind them changes on the io thread.
class IConnectionContextProvider
{
public:
    virtual ConnectionContext GetConnectionContext(ConnectionHandle connection) = 0;
    virtual std::vector<ConnectionContext> GetConnectionContexts() = 0;
    virtual bool SetCurrentFolder(ConnectionHandle connection, Folder* folder) = 0;
    virtual bool SetAckEnabled(ConnectionHandle connection, bool enabled) = 0;
    virtual bool IsAckEnabled(ConnectionHandle connection) = 0;

protected:
    ~IConnectionContextProvider() = default;
};

} // namespace Vexlink3

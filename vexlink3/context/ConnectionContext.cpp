/*
 * Converts a connection's GUID between its four words, 16 raw bytes and UUID text, and holds the
 * one context that lookups return for "none"; the text forms go through the byte form and Boost's
 * UUID type.
 */
#include "context/ConnectionContext.h"

#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <cstring>

namespace Vexlink3 {

ConnectionGuid ConnectionGuid::FromBytes(const std::array<std::uint8_t, 16>& bytes)
{
    ConnectionGuid guid;
    // A plain byte copy: the words' numeric values depend on the host's byte order, but ToBytes
    // gives back the same 16 bytes.
    std::memcpy(guid.words.data(), bytes.data(), bytes.size());
    return guid;
}

std::array<std::uint8_t, 16> ConnectionGuid::ToBytes() const
{
    std::array<std::uint8_t, 16> bytes;
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

std::string ConnectionGuid::ToString() const
{
    boost::uuids::uuid uuid;
    const std::array<std::uint8_t, 16> bytes = ToBytes();
    std::memcpy(uuid.data, bytes.data(), bytes.size());
    return boost::uuids::to_string(uuid);
}

bool ConnectionGuid::Parse(const std::string& text, ConnectionGuid& guid)
{
    // Boost throws a runtime_error on malformed text, before guid is assigned, so the caller's
    // value survives a failure.
    try {
        const boost::uuids::uuid uuid = boost::uuids::string_generator()(text);
        std::array<std::uint8_t, 16> bytes;
        std::memcpy(bytes.data(), uuid.data, bytes.size());
        guid = FromBytes(bytes);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

const ConnectionContext& SharedEmptyContext()
{
    static const ConnectionContext empty = [] {
        ConnectionContext context;
        context.empty = true;
        return context;
    }();
    return empty;
}

} // namespace Vexlink3

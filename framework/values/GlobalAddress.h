#pragma once

#include "values/LocalObjectAddress.h"

#include <cstdint>

namespace TQ2 {

class Console;
class VexStream;

// The session a requester acts in: 0 no rights, 1 every right, any other id
// a user who logged in through a device's user table.
class Session
{
public:
    Session() = default;
    Session(std::uint16_t id)
        : id(id)
    { }
    Session(const Session&) = default;
    Session& operator=(const Session&) = default;
    virtual ~Session() = default;

    void writeToStream(VexStream& stream) const;
    void readFromStream(VexStream& stream);

    std::uint16_t id = 0;
};

// The requester of a guarded operation. Addresses are values and are never
// deleted through this type.
class GlobalAddress
{
public:
    enum Kind
    {
        NetObject = 0,
        ConsoleSession = 1,
        Internal = 2
    };

    GlobalAddress() = default;
    GlobalAddress(const GlobalAddress&) = default;
    GlobalAddress& operator=(const GlobalAddress&) = default;

    virtual int getType() const = 0;
    virtual bool operator==(const GlobalAddress& other) const = 0;
    bool operator!=(const GlobalAddress& other) const { return !(*this == other); }

    void writeToStream(VexStream& stream) const { session.writeToStream(stream); }

    Session session;

protected:
    ~GlobalAddress() = default;
};

// The full network address of an object; sessions play no part in equality.
class NetObjectAddress : public GlobalAddress
{
public:
    NetObjectAddress() = default;
    NetObjectAddress(std::uint16_t deviceAddress, std::uint8_t vdId, std::uint32_t objectId)
        : deviceAddress(deviceAddress)
        , objectAddress(vdId, objectId)
    { }
    NetObjectAddress(std::uint16_t deviceAddress, std::uint32_t packedLocalAddress)
        : deviceAddress(deviceAddress)
        , objectAddress(packedLocalAddress)
    { }

    int getType() const override { return NetObject; }
    bool operator==(const GlobalAddress& other) const override
    {
        return other.getType() == NetObject && equals(static_cast<const NetObjectAddress&>(other));
    }
    bool equals(const NetObjectAddress& other) const
    {
        return deviceAddress == other.deviceAddress && objectAddress == other.objectAddress;
    }

    // Session, device, VD, object; the session is read only from streams
    // newer than version 7.
    void writeToStream(VexStream& stream) const;
    void readFromStream(VexStream& stream);

    std::uint16_t deviceAddress = 0;
    LocalObjectAddress objectAddress;
};

// Code inside the process; every internal address equals every other.
class InternalAddress : public GlobalAddress
{
public:
    InternalAddress() { session.id = 1; }
    explicit InternalAddress(std::uint16_t sessionId) { session.id = sessionId; }

    int getType() const override { return Internal; }
    bool operator==(const GlobalAddress& other) const override { return other.getType() == Internal; }
    bool equals(const InternalAddress&) const { return true; }
};

// A console session; the console puts in the session of a successful login.
class ConsoleAddress : public GlobalAddress
{
public:
    explicit ConsoleAddress(Console& console)
        : console(&console)
    { }
    ConsoleAddress(const ConsoleAddress&) = default;

    int getType() const override { return ConsoleSession; }
    bool operator==(const GlobalAddress& other) const override
    {
        return other.getType() == ConsoleSession && static_cast<const ConsoleAddress&>(other).console == console;
    }

    Console* console;
};

VexStream& operator<<(VexStream& stream, const LocalObjectAddress& address);
VexStream& operator>>(VexStream& stream, LocalObjectAddress& address);
VexStream& operator<<(VexStream& stream, const NetObjectAddress& address);
VexStream& operator>>(VexStream& stream, NetObjectAddress& address);

namespace {
// Each source file holds its own copies, as framework code expects.
const LocalObjectAddress nullObjectAddress(0, 0);
const InternalAddress noSessionRequester(0);
const InternalAddress internalRequester;
} // namespace

} // namespace TQ2

/*
 * Declares what the owner offers to services and the facade: its signals, the sinks for completed
 * blocks, discovery and goodbye requests, and the state of pending blocks. The destructors are
 * protected and not virtual, so holders of these interfaces cannot delete the object and Release
 * is the way to end an owner. Signals come back as pointers that stay the property of the
 * implementation.
 */
#pragma once

#include "dispatch/ICombineMessageSignalMaps.h"
#include "dispatch/IReportInterface.h"
#include "dispatch/IResponder.h"
#include "jsonmode/IJSONMessageInfo.h"
#include "transport/IVexlinkLibrary.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vexlink3 {

class IBasicSignals
{
public:
    virtual Signal<MessageSignalData>* GetUnrecognizedSignal() = 0;
    virtual Signal<MessageSignalData>* GetErrorSignal() = 0;
    virtual Signal<MessageSignalData>* GetRebootSignal() = 0;
    virtual Signal<MessageSignalData>* GetSetIPSignal() = 0;

protected:
    ~IBasicSignals() = default;
};

class IBatchSignals
{
public:
    virtual Signal<MessageSignalData>* GetBatchSignal() = 0;

protected:
    ~IBatchSignals() = default;
};

class IDiscoverySignals
{
public:
    virtual Signal<MessageSignalData>* GetDiscoSignal() = 0;
    virtual Signal<MessageSignalData>* GetGoodbyeSignal() = 0;

protected:
    ~IDiscoverySignals() = default;
};

// Receivers of completed blocks (the folder modification service).
class IRawTextSink
{
public:
    // Called with the whole text once a block is full, before any JSON in it is processed.
    virtual void OnRawText(ConnectionHandle connection, const std::string& text) = 0;

protected:
    ~IRawTextSink() = default;
};

class IRawBinarySink
{
public:
    virtual void OnRawBinary(ConnectionHandle connection, const std::vector<std::uint8_t>& bytes) = 0;

protected:
    ~IRawBinarySink() = default;
};

// Discovery keys of SendDiscoRequest, by id.
enum DiscoKey
{
    // The values index DiscoKeyNames in VexlinkLibraryOwner.cpp, so a new key must be added to
    // both in the same position.
    DiscoVexlinkVersion = 0,
    DiscoIP,
    DiscoPort,
    DiscoName,
    DiscoMAC,
    DiscoClassname,
    DiscoNode,
    DiscoSubnetMask,
    DiscoGateway,
    DiscoDhcp,
    DiscoDeviceState,
    DiscoGuid
};

// Goodbye reasons of SendGoodbye.
enum GoodbyeReasonCode
{
    // Starts at 1, and SendGoodbye subtracts 1 to index its table of reason names. Keep both in
    // the same order.
    GoodbyeKeepaliveTimeout = 1,
    GoodbyeRebooting,
    GoodbyeBusy,
    GoodbyeShutdown
};

class IVexlinkLibraryOwnerService
{
public:
    virtual void SendDiscoRequest(ConnectionHandle connection, const std::vector<int>& keys) = 0;
    virtual void SendGoodbye(ConnectionHandle connection, int reason) = 0;

protected:
    ~IVexlinkLibraryOwnerService() = default;
};

class IVexlinkLibraryOwner : public IBasicSignals,
                             public IBatchSignals,
                             public IDiscoverySignals,
                             public ICombineMessageSignalMaps,
                             public IResponder,
                             public IJSONModeConverter,
                             public IVexlinkLibraryOwnerService,
                             public IReportInterface
{
public:
    // The library pointer is kept, not owned, and must stay valid until Release has stopped it.
    virtual bool Attach(const NetworkInfo& networkInfo, IVexlinkLibrary* library, int transportMask) = 0;
    // Stops the library and deletes the owner.
    virtual void Release() = 0;
    // False as long as a text block is held for the connection, including while its JSON is being
    // processed.
    virtual bool IsLineMode(ConnectionHandle connection) = 0;
    virtual bool IsBinaryPending(ConnectionHandle connection) = 0;

protected:
    ~IVexlinkLibraryOwner() = default;
};

} // namespace Vexlink3
